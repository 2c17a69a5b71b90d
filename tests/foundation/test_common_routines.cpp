/*
 * Qt Test cases for shared routines: spelling amounts in Turkish words, the 64-character text
 * codec and its Windows-1254 code page, ANSI conversions, and password hashing checked against
 * system tools. Further cases cover the version stamp embedded in files and message routing
 * through a recording presenter. Each data-driven case pairs a _data slot, which adds rows, with a
 * slot of the same name that fetches the columns by name and type, so the two must agree.
 */
#include "amount_words.h"
#include "ansi_text.h"
#include "file_version.h"
#include "password_hash.h"
#include "recording_presenter.h"
#include "text_codec.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace varendo;

class TestCommonRoutines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows show mode 0 giving the lira and kuruş parts, mode 1 only lira and mode 2 only
    // kuruş. Each part ends with its unit tag and a trailing space.
    void amountToWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("words");
        QTest::newRow("lira and kurus") << 1250.5 << 0 << u"BİNİKİYÜZELLİ.TL / ELLİ.KR "_qs;
        QTest::newRow("two million") << 2000000.0 << 1 << u"İKİMİLYON.TL "_qs;
        // Zero keeps both tags with no words before them, and -0.0 is treated like 0 rather than
        // as a negative amount.
        QTest::newRow("zero") << 0.0 << 0 << u".TL / .KR "_qs;
        QTest::newRow("negative zero") << -0.0 << 0 << u".TL / .KR "_qs;
        // 1000 gives BİN without BİR, while the row for one million keeps BİRMİLYON.
        QTest::newRow("thousand") << 1000.0 << 1 << u"BİN.TL "_qs;
        QTest::newRow("thousand one") << 1001.0 << 1 << u"BİNBİR.TL "_qs;
        QTest::newRow("hundred") << 100.0 << 1 << u"YÜZ.TL "_qs;
        QTest::newRow("hundred one thousand") << 101000.0 << 1 << u"YÜZBİRBİN.TL "_qs;
        QTest::newRow("one million keeps BİR") << 1000000.0 << 1 << u"BİRMİLYON.TL "_qs;
        QTest::newRow("five kurus") << 0.05 << 2 << u"BEŞ.KR "_qs;
        QTest::newRow("fifty kurus") << 0.5 << 2 << u"ELLİ.KR "_qs;
        // 12.349 gives OTUZDÖRT (34): digits past the second decimal are cut off, not rounded up
        // to 35.
        QTest::newRow("fraction is cut") << 12.349 << 0 << u"ONİKİ.TL / OTUZDÖRT.KR "_qs;
        // 1.1 gives ON: a single fraction digit counts as tens of kuruş.
        QTest::newRow("one digit fraction") << 1.1 << 0 << u"BİR.TL / ON.KR "_qs;
        QTest::newRow("mixed groups") << 211001.07 << 0 << u"İKİYÜZONBİRBİNBİR.TL / YEDİ.KR "_qs;
        // Mode 2 on a whole amount leaves only the kuruş tag.
        QTest::newRow("mode 2 of whole amount") << 15.0 << 2 << u".KR "_qs;
        // Fifteen nines is the largest amount accepted; 1e15, one above it, gives an empty string.
        QTest::newRow("largest")
            << 999999999999999.0 << 1
            << u"DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYARDOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİN"
               u"DOKUZYÜZDOKSANDOKUZ.TL "_qs;
        // Outside the range: empty.
        QTest::newRow("exponent form large") << 1e15 << 1 << QString();
        // 0.00001 is also refused with an empty string, like the large exponent-form amount.
        QTest::newRow("exponent form small") << 0.00001 << 0 << QString();
        QTest::newRow("negative") << -5.0 << 0 << QString();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0 << QString();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0 << QString();
        // A mode outside 0 to 2 gives an empty string.
        QTest::newRow("unknown mode") << 5.0 << 3 << QString();
    }
    void amountToWords()
    {
        QFETCH(double, amount);
        QFETCH(int, mode);
        QFETCH(QString, words);
        QCOMPARE(AmountToWords(amount, mode), words);
    }

    void textCodecAlphabetIsSixtyFourDistinctCharacters()
    {
        const QString alphabet = QString::fromLatin1(kTextCodecAlphabet);
        QCOMPARE(alphabet.size(), 64);
        QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 64);
        // '=' and space must be outside the alphabet, because decoding stops at such characters
        // (see decodeStopsOutsideTheAlphabet).
        QVERIFY(!alphabet.contains(u'=') && !alphabet.contains(u' '));
        QVERIFY(alphabet != QLatin1String("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"));
    }

    void textCodecRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encodedLength");
        // The lengths follow ceil(8 × bytes / 6) with no padding: 1 char gives 2, 2 give 3, 3 give
        // 4, and 9 give 72 / 6 = 12.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one char") << "a" << 2;
        QTest::newRow("two chars") << "ab" << 3;
        QTest::newRow("three chars") << "abc" << 4;
        QTest::newRow("password") << "Pa55w0rd!" << 12;
        // Five characters become 7 symbols (40 bits / 6, rounded up). '€' counts as one byte, so
        // the input is the code-page byte and not UTF-8.
        QTest::newRow("control and ansi letters") << QString::fromUtf8("\x01ÿ€ x") << 7;
        // Twelve Turkish letters give 16 symbols (96 bits / 6): one byte per letter.
        QTest::newRow("turkish letters") << u"şğİŞĞıüöçÜÖÇ"_qs << 16;
        // Builds each character from its single Windows-1254 byte, so all 256 byte values go
        // through the round trip: 2048 bits / 6 = 341.3, giving 342.
        QTest::newRow("every windows-1254 character") << [] {
            QString s;
            for (int i = 0; i < 256; ++i)
                s += FromAnsi(QByteArray(1, char(i))).at(0);
            return s;
        }() << 342;
    }
    void textCodecRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(int, encodedLength);
        const QString encoded = EncodeText(text);
        QCOMPARE(encoded.size(), encodedLength);
        // Every output character must come from the alphabet.
        for (QChar c : encoded)
            QVERIFY(QString::fromLatin1(kTextCodecAlphabet).contains(c));
        QCOMPARE(DecodeText(encoded), text);
    }

    void textCodecKnownValue()
    {
        // Values stored on the server and in the program were written with this alphabet.
        QCOMPARE(EncodeText(QStringLiteral("VrdTorval#09")), QStringLiteral("my8GmkRlp7bhJctY"));
    }

    void decodeStopsOutsideTheAlphabet_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::newRow("equals") << "=";
        QTest::newRow("space") << " ";
        QTest::newRow("turkish letter") << u"ş"_qs;
    }
    void decodeStopsOutsideTheAlphabet()
    {
        QFETCH(QString, separator);
        // Decoding returns what it has read up to the first character outside the alphabet and
        // ignores the rest. A separator at the start therefore gives an empty string.
        QCOMPARE(DecodeText(EncodeText("abc") + separator + EncodeText("xyz")), QStringLiteral("abc"));
        QCOMPARE(DecodeText(separator + EncodeText("abc")), QString());
    }

    void textCodecUsesTheTurkishCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("turkish letters") << u"şğİŞĞı"_qs << u"şğİŞĞı"_qs;
        QTest::newRow("euro sign") << u"€"_qs << u"€"_qs;
        // Latin-1 letters that Windows-1254 replaced by Turkish ones have no byte of their own.
        QTest::newRow("latin-1 only letters") << u"þÐÝ"_qs << "???";
        QTest::newRow("no ansi form") << u"a中b"_qs << "a?b";
        // The emoji is two QChars yet becomes a single '?', so characters without an ANSI form are
        // replaced per code point.
        QTest::newRow("outside the BMP") << u"x😀y"_qs << "x?y";
    }
    void textCodecUsesTheTurkishCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeText(EncodeText(text)), decoded);
    }

    void storedTurkishValuesKeepTheirBytes()
    {
        // Written by the earlier program from the Windows-1254 bytes of the text: the same bytes now
        // decode to the Turkish letters, and encoding gives the stored value back.
        const QString stored = QStringLiteral("d717V7vr5zcp3U");
        QCOMPARE(DecodeText(stored), u"Şifre-ğüİı"_qs);
        QCOMPARE(EncodeText(u"Şifre-ğüİı"_qs), stored);
        // Ties the decoded text to its exact Windows-1254 byte values, one byte per letter.
        QCOMPARE(ToAnsi(DecodeText(stored)), QByteArray("\xDE" "ifre-\xF0\xFC\xDD\xFD"));
    }

    void ansiConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("back");
        QTest::newRow("turkish") << u"İşĞğıÜüÖöÇç"_qs << QByteArray("\xDD\xFE\xD0\xF0\xFD\xDC\xFC\xD6\xF6\xC7\xE7")
                                 << u"İşĞğıÜüÖöÇç"_qs;
        QTest::newRow("ascii") << "Abc 123" << QByteArray("Abc 123") << "Abc 123";
        QTest::newRow("euro") << u"€"_qs << QByteArray("\x80") << u"€"_qs;
        QTest::newRow("no ansi form") << u"x中y"_qs << QByteArray("x?y") << "x?y";
        // Empty text and empty bytes map to each other in both directions.
        QTest::newRow("empty") << QString() << QByteArray() << QString();
    }
    void ansiConversion()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, back);
        QCOMPARE(ToAnsi(text), bytes);
        QCOMPARE(FromAnsi(bytes), back);
    }

    void undefinedAnsiBytesKeepTheirCode()
    {
        // Bytes that Windows-1254 leaves undefined come back as the character with the same code,
        // not as '?'.
        QCOMPARE(FromAnsi(QByteArray("\x81\x90")), QString(QChar(0x81)) + QChar(0x90));
    }

    void latinChars()
    {
        // Only the six Turkish-only letters change, each to the Latin-1 letter with the same byte
        // value. Ç, Ö, Ü and ASCII are left as they are.
        QCOMPARE(ToLatinChars(u"ŞşİıĞğ ÇçÖöÜü abc"_qs), u"ÞþÝýÐð ÇçÖöÜü abc"_qs);
        // The Latin letters are the same Windows-1254 bytes.
        QCOMPARE(QString::fromLatin1(ToAnsi(u"ŞşİıĞğ"_qs)), ToLatinChars(u"ŞşİıĞğ"_qs));
        QString text = QStringLiteral("a.b.c");
        // ReplaceChar changes every occurrence in place.
        ReplaceChar(text, u'.', u',');
        QCOMPARE(text, QStringLiteral("a,b,c"));
    }

    void hashPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << "secret123";
        QTest::newRow("turkish") << u"Şifreğİı2024"_qs;
    }
    void hashPassword()
    {
        QFETCH(QString, password);
        // md5sum of the Windows-1254 bytes, made by the system tools.
        QProcess sh;
        // The password is passed as $1 and not pasted into the script, so quotes or '$' in it need
        // no escaping. printf %s adds no newline that would change the digest.
        sh.start("sh", {"-c", "printf %s \"$1\" | iconv -f UTF-8 -t WINDOWS-1254 | md5sum", "sh", password});
        QVERIFY(sh.waitForFinished());
        // md5sum prints the hex digest followed by a file name. The first 32 characters are the
        // digest, upper-cased to match HashPassword.
        const QString expected = QString::fromLatin1(sh.readAllStandardOutput().left(32)).toUpper();
        // If iconv or md5sum fails, the output is shorter than 32 characters and the test fails
        // here instead of comparing against a wrong value.
        QCOMPARE(expected.size(), 32);
        QCOMPARE(HashPassword(password), expected);
        if (password.isEmpty())
            QCOMPARE(HashPassword(password), QStringLiteral("D495655882F9D46F63A4F23FEACB0C09"));
    }

    void fileVersion()
    {
        // VARENDO_VERSION comes from the build. The test binary's own file carries the stamp, and
        // ProgramVersionText reports the same text.
        QCOMPARE(GetFileVersionText(QCoreApplication::applicationFilePath()), QStringLiteral(VARENDO_VERSION));
        QCOMPARE(ProgramVersionText(), QStringLiteral(VARENDO_VERSION));

        QTemporaryDir dir;
        auto write = [&](const char *name, const QByteArray &content) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(content);
            return f.fileName();
        };
        // Without the marker, an empty file, a missing path and a directory all give an empty
        // string.
        QCOMPARE(GetFileVersionText(write("plain.bin", QByteArray(5000, 'x'))), QString());
        QCOMPARE(GetFileVersionText(write("empty.bin", QByteArray())), QString());
        QCOMPARE(GetFileVersionText(dir.filePath("missing.bin")), QString());
        QCOMPARE(GetFileVersionText(dir.path()), QString());
        // Built from two literals, so the whole marker text is assembled only at run time.
        const QByteArray marker = QByteArray("VARENDO-FILE") + "-VERSION:";
        // A marker whose value is "1.2" gives an empty string.
        QCOMPARE(GetFileVersionText(write("broken.bin", QByteArray("ab\0", 3) + marker + QByteArray("1.2\0", 4))),
                 QString());
        QCOMPARE(GetFileVersionText(write("other.bin", QByteArray("xx\0", 3) + marker + "x" + QByteArray("\0", 1) +
                                                         QByteArray("\0", 1) + marker + QByteArray("2.3.40.5\0zz", 11))),
                 QStringLiteral("2.3.40.5"));
    }

    void everyExecutableCarriesTheStamp()
    {
        // An executable that links the library but never reads a version still carries the stamp.
        const QString other = QCoreApplication::applicationDirPath() + "/test_program_user";
        // Built with every test: a missing file is a fault of the build, not a reason to skip.
        QVERIFY2(QFile::exists(other), qPrintable(other + QStringLiteral(" is not built")));
        // The other executable is expected in the same folder as this test binary.
        QCOMPARE(GetFileVersionText(other), QStringLiteral(VARENDO_VERSION));
    }

    void presenterRecordsMessagesAndAnswersQuestions()
    {
        RecordingPresenter recorder;
        recorder.defaultAnswer = false;
        // Queued answers are used first, then defaultAnswer: the first question gets true and the
        // second false.
        recorder.answers.enqueue(true);
        {
            ScopedPresenter scope(&recorder);
            ShowMessageForm("Kaydedildi.", 0);
            QCOMPARE(AskQuestion("Silinsin mi?"), true);
            QCOMPARE(AskQuestion("Emin misiniz?"), false);
            // The system error becomes entries[3], after one message and two questions, and is not
            // counted by messages().
            ShowSystemError(u"Ini dosyadan okunamadı"_qs, "Hata");
        }
        QCOMPARE(recorder.messages(), QStringList{"Kaydedildi."});
        QCOMPARE(recorder.lastKind(), 0);
        QCOMPARE(recorder.questions(), (QStringList{"Silinsin mi?", "Emin misiniz?"}));
        QCOMPARE(recorder.entries.at(3).caption, QStringLiteral("Hata"));
        // Restored: the default presenter answers "no" and shows nothing.
        QCOMPARE(CurrentMessagePresenter(), nullptr);
        QCOMPARE(AskQuestion("?"), false);
        QCOMPARE(recorder.entries.size(), 4);
    }
};

// Builds a main with a QCoreApplication and no GUI, which applicationFilePath and
// applicationDirPath need.
QTEST_GUILESS_MAIN(TestCommonRoutines)
#include "test_common_routines.moc"
