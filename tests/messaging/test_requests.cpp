// Requests and links: the request text is bound and length-checked (what is stored is exactly what
// was typed), the return request numbers, which addresses may be opened, the chat and tracking
// links, the demo pages, the request form and the calculator.
#include "../orders/orders_fixture.h"

#include "cargo_tracking.h"
#include "db_query.h"
#include "embedded_web.h"
#include "recording_presenter.h"
#include "request_dialogs.h"
#include "requests.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace varendo;
using orders_fixture::Database;

// Unlike the messaging tests, all slots share one database created once. Each check compares
// counts before and after, so rows left by earlier slots do not change the outcome.
class TestRequests : public QObject {
    Q_OBJECT
    Database m_db;
    // Opened once in initTestCase and used by every slot and helper.
    std::unique_ptr<StatementEngine> m_engine;

    QStringList storedRequest()
    {
        // Reads the newest request by the highest INCKEYNO. An empty list means the table has no
        // rows.
        DbQuery q(*m_engine, QStringLiteral("SELECT CARI_KOD, KAYITID, MESSAGE FROM TB_ISTEKSIKAYET ORDER BY INCKEYNO DESC"));
        q.exec();
        if (!q.next())
            return {};
        return {q.text(u"CARI_KOD"), q.text(u"KAYITID"), q.text(u"MESSAGE")};
    }
    int requestCount()
    {
        // A COUNT query always returns one row, so next() is not checked.
        DbQuery q(*m_engine, QStringLiteral("SELECT COUNT(*) AS N FROM TB_ISTEKSIKAYET"));
        q.exec();
        q.next();
        return q.integer(u"N");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db.create();
        m_engine = m_db.open();
    }

    // Stored as typed, whoever sends it: quotes, markup and SQL are data.
    void requestIsStoredAsTyped_data()
    {
        QTest::addColumn<bool>("salesperson");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kayitId");
        QTest::newRow("customer") << false << "Kargo saatlerini öğrenebilir miyim?" << "C1";
        QTest::newRow("salesperson") << true << "Müşteri katalog istiyor." << "PL1";
        // The text must come back unchanged, so the quote and statement end up inside MESSAGE and
        // the table still gains exactly one row.
        QTest::newRow("quotes and sql") << false << "O'Neil'); DELETE FROM TB_ISTEKSIKAYET; --" << "C1";
        QTest::newRow("markup") << false << "<b>kalın</b> <script>alert(1)</script>" << "C1";
        // Only spaces is not refused like the empty text; it is stored as typed.
        QTest::newRow("only spaces") << false << "   " << "C1";
        // The limit is measured in QString characters, so a text at the maximum made of a
        // non-ASCII letter is still accepted.
        QTest::newRow("longest") << false << QString(kIstekMesajEnFazla, u'ş') << "C1";
    }
    void requestIsStoredAsTyped()
    {
        QFETCH(bool, salesperson);
        QFETCH(QString, text);
        QFETCH(QString, kayitId);
        const TProgramUser user = salesperson ? orders_fixture::salesperson() : orders_fixture::customer();
        const int before = requestCount();
        IstekKaydet(*m_engine, user, text);
        QCOMPARE(requestCount(), before + 1);
        // CARI_KOD is C1 for both logins, while KAYITID follows the login kind: the customer code
        // for a customer and PL1 for a salesperson.
        QCOMPARE(storedRequest(), (QStringList{QStringLiteral("C1"), kayitId, text}));
    }

    void requestRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Mesaj Boş geçilemez";
        QTest::newRow("one too long") << QString(kIstekMesajEnFazla + 1, u'a') << "Mesaj en fazla 1000 karakter";
    }
    void requestRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The check returns a text that starts with the reason. Saving the same text throws
        // DbError and adds no row.
        QVERIFY(IstekMesajHatasi(text).startsWith(message));
        const int before = requestCount();
        QVERIFY_THROWS_EXCEPTION(DbError, IstekKaydet(*m_engine, orders_fixture::customer(), text));
        QCOMPARE(requestCount(), before);

        // The form says why and stays open with the text.
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        TfrmIstekSikayet form(*m_engine, orders_fixture::customer());
        form.memo()->setPlainText(text);
        form.findChild<QPushButton *>(QStringLiteral("btnGonder"))->click();
        // A result of 0 means the dialog was not accepted: it refuses, shows exactly one message
        // and keeps the typed text for correction.
        QCOMPARE(form.result(), 0);
        QCOMPARE(presenter.messages().size(), 1);
        QVERIFY(presenter.messages().first().startsWith(message));
        QCOMPARE(form.memo()->toPlainText(), text);
        QCOMPARE(requestCount(), before);
    }

    void requestFormSendsAndIgnoresEnter()
    {
        TfrmIstekSikayet form(*m_engine, orders_fixture::customer());
        form.show();
        form.memo()->setFocus();
        QTest::keyClicks(form.memo(), QStringLiteral("iki"));
        // The text is typed as "iki", then Return, then " satir". Return neither sends the form
        // nor adds a line break, so the memo reads "iki satir" and the form stays open.
        QTest::keyClick(form.memo(), Qt::Key_Return);
        QTest::keyClicks(form.memo(), QStringLiteral(" satir"));
        QCOMPARE(form.memo()->toPlainText(), QStringLiteral("iki satir"));
        QVERIFY(form.isVisible());
        form.findChild<QPushButton *>(QStringLiteral("btnGonder"))->click();
        // Only the send button accepts the form and stores the text.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(storedRequest().value(2), QStringLiteral("iki satir"));
        // The form's own text is never read as markup.
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("lblIstekAciklama"))->textFormat(), Qt::PlainText);
    }

    // Every showing of the return page makes a new request; the fields follow the login kind.
    void returnRequests()
    {
        const TProgramUser customer = orders_fixture::customer();
        // Each call stores a new return request and returns its number. Consecutive calls give
        // consecutive numbers.
        const int first = IadeIstekKaydet(*m_engine, customer);
        const int second = IadeIstekKaydet(*m_engine, orders_fixture::salesperson());
        QVERIFY(first > 0);
        QCOMPARE(second, first + 1);
        DbQuery q(*m_engine, QStringLiteral("SELECT CARI_KOD, KULLID, KULLISIM, PLASIYERMI FROM TB_IADEISTEK WHERE IADENO IN (:A,:B) "
                                            "ORDER BY IADENO"));
        q.bind(QStringLiteral(":A"), first).bind(QStringLiteral(":B"), second);
        q.exec();
        QVERIFY(q.next());
        // The customer's row carries user id "1" and PLASIYERMI 0. The salesperson's row carries
        // PL1, an empty name and PLASIYERMI 1.
        QCOMPARE(q.text(u"KULLID"), QStringLiteral("1"));
        QCOMPARE(q.integer(u"PLASIYERMI"), 0);
        QVERIFY(q.next());
        QCOMPARE(q.text(u"KULLID"), QStringLiteral("PL1"));
        QCOMPARE(q.text(u"KULLISIM"), QString());
        QCOMPARE(q.integer(u"PLASIYERMI"), 1);
        // The request number is added to the given return address as the iadegirisid query value.
        QCOMPARE(IadeAdresi(QStringLiteral("https://iade.example.com/IadeGiris"), 42),
                 QStringLiteral("https://iade.example.com/IadeGiris?iadegirisid=42"));
        // An unknown customer is refused by the server.
        TProgramUser nobody = customer;
        nobody.CariKodu = QStringLiteral("YOK");
        QVERIFY_THROWS_EXCEPTION(DbError, IadeIstekKaydet(*m_engine, nobody));
    }

    // Only http(s) addresses are opened; anything else is refused with a message and nothing opens.
    void addressRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://www.example.com/kampanyalar" << true;
        QTest::newRow("http with query") << "http://iade.example.com/IadeGiris?iadegirisid=3" << true;
        // The scheme is matched without regard to case, and the surrounding spaces are trimmed
        // before checking.
        QTest::newRow("upper-case scheme") << "HTTPS://www.example.com/" << true;
        QTest::newRow("spaces around") << "  https://www.example.com/  " << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("ftp") << "ftp://files.example.com/a" << false;
        QTest::newRow("custom scheme") << "whatsapp://send?phone=90" << false;
        // The http(s) scheme alone is not enough: an address without a host is refused.
        QTest::newRow("no host") << "https:///yol" << false;
        QTest::newRow("no scheme") << "www.example.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addressRule()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QCOMPARE(IsWebAddress(address), opens);
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        QList<QUrl> opened;
        // Replaces the system browser with a recorder, so the test can count what would have
        // opened without launching anything.
        SetSystemBrowserOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QCOMPARE(OpenInSystemBrowser(address), opens);
        // Clears the recorder again right after the single call.
        SetSystemBrowserOpener({});
        QCOMPARE(opened.size(), opens ? 1 : 0);
        // Exactly one message for a refused address, and none when it opens.
        QCOMPARE(presenter.messages().size(), opens ? 0 : 1);
        if (!opens)
            QVERIFY(presenter.messages().first().startsWith(QStringLiteral("Bu adres açılamaz")));
    }

    void chatLink_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("link");
        // Only digits are kept and the leading 0 becomes the country code 90: "0532 123 45 67"
        // gives 905321234567.
        QTest::newRow("groups with spaces") << "0532 123 45 67" << "https://api.whatsapp.com/send?phone=905321234567";
        QTest::newRow("area code in brackets") << "0 (532) 123 45 67" << "https://api.whatsapp.com/send?phone=905321234567";
        QTest::newRow("no spaces") << "05321234567" << "https://api.whatsapp.com/send?phone=905321234567";
        // Digits only: from "0532<b>1</b>&x" the digits 0, 5, 3, 2, 1 remain, so the number is
        // 905321.
        QTest::newRow("markup is dropped") << "0532<b>1</b>&x" << "https://api.whatsapp.com/send?phone=905321";
    }
    void chatLink()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, link);
        QCOMPARE(WhatsAppAdresi(mobile), link);
        QVERIFY(IsWebAddress(WhatsAppAdresi(mobile)));
        // A 400-digit number is cut so the whole link stays within 299 characters.
        QVERIFY(WhatsAppAdresi(QString(400, u'1')).size() <= 299);
    }

    void trackingLink_data()
    {
        QTest::addColumn<QString>("belge");
        QTest::addColumn<QString>("number");
        // Keeps the last six characters: "FCX000123456" gives "123456". Shorter numbers are used
        // whole.
        QTest::newRow("long document number") << "FCX000123456" << "123456";
        QTest::newRow("exactly six") << "A12345" << "A12345";
        QTest::newRow("shorter is whole") << "F12" << "F12";
    }
    void trackingLink()
    {
        QFETCH(QString, belge);
        QFETCH(QString, number);
        QCOMPARE(KargoNoOfBelge(belge), number);
        QCOMPARE(KargoTakipAdresi(QStringLiteral("https://takip.example.com"), number, QStringLiteral("777")),
                 QStringLiteral("https://takip.example.com/iactive/mngkargo_gonderitakip.asp?txtSiparisNo=%1&musterino=777").arg(number));
        // A number is a value of the query, never more query.
        QCOMPARE(KargoTakipAdresi(QStringLiteral("https://t.example.com/"), QStringLiteral("1&musterino=9"), QStringLiteral("7")),
                 QStringLiteral("https://t.example.com/iactive/mngkargo_gonderitakip.asp?txtSiparisNo=1%26musterino%3D9&musterino=7"));
    }

    // Demo addresses (".example") are the pages that travel with the program; others stay as they are.
    void demoPages_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file");
        // The page file is chosen by host, and for one host by path as well. A path such as a PDF
        // name on the catalogue host still opens the catalogue page.
        QTest::newRow("catalogue") << "https://katalog.torval.example/" << "katalog.html";
        QTest::newRow("catalogue pdf") << "https://katalog.torval.example/fren.pdf" << "katalog.html";
        QTest::newRow("announcements") << "https://www.torval.example/duyurular" << "duyurular.html";
        QTest::newRow("campaigns") << "https://www.torval.example/kampanyalar" << "kampanyalar.html";
        QTest::newRow("returns") << "https://iade.torval.example/IadeGiris?iadegirisid=5" << "iade.html";
        QTest::newRow("tracking") << "https://kargotakip.torval.example/iactive/mngkargo_gonderitakip.asp?txtSiparisNo=1" << "kargo.html";
        QTest::newRow("statement tracking") << "https://kargo.torval.example/takip?no=7" << "kargo.html";
        QTest::newRow("other") << "https://www.torval.example/havale" << "sayfa.html";
        // A host outside the demo names comes back unchanged as text.
        QTest::newRow("real address") << "https://www.example.com/duyurular" << "";
    }
    void demoPages()
    {
        QFETCH(QString, address);
        QFETCH(QString, file);
        const QUrl local(DemoWebAddress(address));
        if (file.isEmpty()) {
            QCOMPARE(local.toString(), address);
            return;
        }
        // Demo addresses become local files that must exist next to the program.
        QVERIFY(local.isLocalFile());
        QCOMPARE(QFileInfo(local.toLocalFile()).fileName(), file);
        QVERIFY(QFile::exists(local.toLocalFile()));
        // The page keeps the query it was asked with.
        if (QUrl(address).hasQuery())
            QVERIFY(local.query().startsWith(QUrl(address).query()));
    }

    void calculator_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("display");
        QTest::newRow("sum") << QStringList{"1", "2", "+", "3", "0", "="} << "42";
        // Operators apply left to right as they are pressed: 2+3 gives 5, then *4 gives 20, not
        // 14.
        QTest::newRow("chain") << QStringList{"2", "+", "3", "*", "4", "="} << "20";
        QTest::newRow("decimals") << QStringList{"1", ",", "5", "*", "3", "="} << "4,5";
        // Percent takes a share of the first value: 10 % of 200 is 20, so 200+20 gives 220.
        QTest::newRow("percent of") << QStringList{"2", "0", "0", "+", "1", "0", "%", "="} << "220";
        // Dividing by zero shows "Hata". C clears it, so the next digit starts a fresh number.
        QTest::newRow("divide by zero") << QStringList{"5", "/", "0", "="} << "Hata";
        QTest::newRow("clear after error") << QStringList{"5", "/", "0", "=", "C", "7"} << "7";
        // ← removes the last digit and ± changes the sign of the shown number.
        QTest::newRow("backspace") << QStringList{"1", "2", "3", "←"} << "12";
        QTest::newRow("sign") << QStringList{"8", "±"} << "-8";
    }
    void calculator()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, display);
        TfrmHesapMakinesi calc;
        for (const QString &k : keys)
            calc.press(k);
        QCOMPARE(calc.displayText(), display);
    }

    void calculatorKeyboard()
    {
        TfrmHesapMakinesi calc;
        calc.show();
        QTest::keyClicks(&calc, QStringLiteral("7*6"));
        // From the keyboard, digits and operators are typed directly and Return works as "=": 7*6
        // gives 42.
        QTest::keyClick(&calc, Qt::Key_Return);
        QCOMPARE(calc.displayText(), QStringLiteral("42"));
    }
};

QTEST_MAIN(TestRequests)
#include "test_requests.moc"
