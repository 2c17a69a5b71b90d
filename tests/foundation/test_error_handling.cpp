// Lost-connection classification, the error log line and file, the report's content.

#include "db_error.h"
#include "error_handling.h"
#include "file_version.h"
#include "protected_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;

// Each slot covers one stage of error handling: HataKontrol classifies a message, ErrorLogLine
// formats it, ErrorLogPath and AppendErrorLog locate and write the file, and DescribeException
// with HandleApplicationError produce the final outcome.
class TestErrorHandling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The true rows cover driver network failures, closed or unopened connections, the two listed
    // socket error numbers and connection or timeout SQLSTATEs written as "(SQLSTATE x)". The
    // false rows set the limits: a state-like code outside that form, the closed-dataset text with
    // a capital C (so matching is case-sensitive), another socket number, an ordinary error and
    // the empty string.
    void lostConnectionTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("lost");
        QTest::newRow("parameter object") << "Parametre nesnesi hatalı tanımlanmış. Tutarsız bilgi sağlandı." << true;
        QTest::newRow("closed dataset") << "Query: cannot perform this operation on a closed dataset" << true;
        QTest::newRow("dbnetlib") << "[DBNETLIB][ConnectionWrite (send()).]General network error." << true;
        QTest::newRow("connection failed tr") << "Bağlantı başarısız oldu" << true;
        QTest::newRow("10053 inside") << "x Socket Error # 10053\r\nSoftware caused connection abort." << true;
        QTest::newRow("10054 anywhere") << "Read: Socket Error # 10054" << true;
        QTest::newRow("embedded link closed") << "The database connection is closed." << true;
        QTest::newRow("odbc link closed") << "The database connection is closed" << true;
        QTest::newRow("main connection not open") << "The main database connection is not open" << true;
        QTest::newRow("odbc 08S01") << "[FreeTDS][SQL Server]Write to the server failed (SQLSTATE 08S01)" << true;
        QTest::newRow("odbc 08001") << "QODBC: Unable to connect (SQLSTATE 08001)" << true;
        QTest::newRow("odbc 08003") << "Connection not open (SQLSTATE 08003)" << true;
        QTest::newRow("odbc HYT00") << "[FreeTDS][SQL Server]Query timeout expired (SQLSTATE HYT00)" << true;
        QTest::newRow("odbc HYT01") << "Connection timeout expired (SQLSTATE HYT01)" << true;
        QTest::newRow("freetds eof") << "[FreeTDS][SQL Server]Unexpected EOF from the server" << true;
        QTest::newRow("freetds read") << "[FreeTDS][SQL Server]Read from the server failed" << true;
        QTest::newRow("freetds unavailable")
            << "[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist" << true;
        QTest::newRow("odbc bad statement") << "[FreeTDS][SQL Server]Invalid object name 'tb_x'. (SQLSTATE 42S02)" << false;
        QTest::newRow("state-like text elsewhere") << "Stok 08S01 bulunamadı" << false;
        QTest::newRow("case differs") << "Cannot perform this operation on a closed dataset" << false;
        QTest::newRow("other socket error") << "Socket Error # 10061" << false;
        QTest::newRow("ordinary") << "Division by zero" << false;
        QTest::newRow("empty") << "" << false;
    }
    void lostConnectionTexts()
    {
        QFETCH(QString, message);
        QFETCH(bool, lost);
        // HataKontrol must return exactly the expected flag, so a false positive fails as surely
        // as a miss.
        QCOMPARE(HataKontrol(message), lost);
    }

    // Expected lines follow "timestamp : form :  : class : message", with an empty third field and
    // a dd.MM.yyyy HH:mm:ss stamp. CR LF inside a message becomes one space. A UID/PWD fragment or
    // a full connection string is cut from the secret onward and replaced by a fixed Turkish
    // notice plus a space. A lone Password= keeps the text and masks only its value as ***.
    void logLine_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        QTest::newRow("main window") << "frmListeMain" << "EConvertError" << "'abc' is not a valid integer value"
                                     << "05.03.2026 14:07:09 : frmListeMain :  : EConvertError : 'abc' is not a valid integer value";
        QTest::newRow("no form, two lines") << "" << "DbError" << "line one\r\nline two"
                                            << "05.03.2026 14:07:09 :  :  : DbError : line one line two";
        QTest::newRow("secret scrubbed") << "frmGiris" << "DbError" << "login failed: UID=sa;PWD=gizli;APP=x"
                                         << "05.03.2026 14:07:09 : frmGiris :  : DbError : login failed: [bağlantı bilgisi gizlendi] ";
        QTest::newRow("connection string dropped whole")
            << "frmListeMain" << "DbError"
            << "Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Initial Catalog=VARENDO;Data Source=10.0.0.5,1433;Password=Gizli;Application Name=DEMO01.t1.v1.0.0.0"
            << "05.03.2026 14:07:09 : frmListeMain :  : DbError : [bağlantı bilgisi gizlendi] ";
        QTest::newRow("lone password") << "frmGiris" << "DbError" << "bad login; Password=Gizli"
                                       << "05.03.2026 14:07:09 : frmGiris :  : DbError : bad login; Password=***";
    }
    void logLine()
    {
        QFETCH(QString, form);
        QFETCH(QString, cls);
        QFETCH(QString, message);
        QFETCH(QString, line);
        // A fixed timestamp keeps the expected lines exact, independent of the clock.
        const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9));
        QCOMPARE(ErrorLogLine(when, form, cls, message), line);
    }

    void logFileNextToTheProgram()
    {
        QTemporaryDir home;
        // VARENDO_HOME moves ErrorLogPath into the temporary directory, so the test never writes
        // next to the real program.
        qputenv("VARENDO_HOME", home.path().toUtf8());
        // The test program has no extension: ".log" is appended to its name.
        const QString path = ErrorLogPath();
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(home.path()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("test_error_handling.log"));

        // Created when missing, appended afterwards.
        QVERIFY(AppendErrorLog(QStringLiteral("first")));
        QVERIFY(AppendErrorLog(QStringLiteral("ikinci satır")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("first\nikinci satır\n"));
        // An unwritable place is reported, not thrown.
        QVERIFY(!AppendErrorLog(QStringLiteral("x"), home.path() + QStringLiteral("/no/such/dir/x.log")));
        // Unset so later tests fall back to the default home.
        qunsetenv("VARENDO_HOME");
    }

    // A DbError is turned into an ApplicationError carrying its class name and the raiser passed
    // in. It is then handled with a null data module and an explicit log path. The result must be
    // ShowReport with one logged line. The report holds the raiser, class, caption and
    // ProgramVersionText. Its text is a fixed Turkish heading, an empty type line and the message,
    // joined by CR LF.
    void handlerLogsAndDescribesTheReport()
    {
        QTemporaryDir home;
        const QString log = QDir(home.path()).filePath(QStringLiteral("p.log"));
        const QDateTime when(QDate(2026, 3, 5), QTime(9, 0, 0));
        ApplicationError err;
        try {
            // Throwing and catching through std::current_exception follows the same path as a real
            // top-level handler.
            throw DbError(QStringLiteral("Invalid column name 'STOK_ADI2'."));
        } catch (...) {
            err = DescribeException(std::current_exception(), QStringLiteral("TfrmListeMain"));
        }
        QCOMPARE(err.exceptionClass, QStringLiteral("DbError"));
        const ErrorOutcome out = HandleApplicationError(err, nullptr, QStringLiteral("frmListeMain"),
                                                        QStringLiteral("TORVAL B2B"), when, log);
        QCOMPARE(out.action, ErrorOutcome::Action::ShowReport);
        QVERIFY(out.logWritten);
        QCOMPARE(out.logLine, QStringLiteral("05.03.2026 09:00:00 : frmListeMain :  : DbError : Invalid column name 'STOK_ADI2'."));
        QCOMPARE(out.report.raiserClass, QStringLiteral("TfrmListeMain"));
        QCOMPARE(out.report.exceptionClass, QStringLiteral("DbError"));
        QCOMPARE(out.report.caption, QStringLiteral("TORVAL B2B"));
        QCOMPARE(out.report.version, ProgramVersionText());
        QCOMPARE(out.report.text, QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n"
                                                 "Invalid column name 'STOK_ADI2'."));

        // The settings' own error and anything unknown are described too.
        QCOMPARE(DescribeException(std::make_exception_ptr(SettingError(QStringLiteral("Port")))).exceptionClass,
                 QStringLiteral("SettingError"));
        // A thrown int has no known class, so the generic name "Exception" is expected.
        QCOMPARE(DescribeException(std::make_exception_ptr(42)).exceptionClass, QStringLiteral("Exception"));

        // Without the data module a lost connection cannot be reopened: the window must close.
        const ErrorOutcome lost = HandleApplicationError({QStringLiteral("EOleException"),
                                                          QStringLiteral("[DBNETLIB][ConnectionRead (recv()).]"), {}},
                                                         nullptr, QStringLiteral("frmListeMain"), QString(), when, log);
        QCOMPARE(lost.action, ErrorOutcome::Action::ConnectionLost);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A single newline shows the lost-connection case wrote nothing to the same log.
        QCOMPARE(f.readAll().count('\n'), 1); // only the first error was logged
    }
};

// QTEST_GUILESS_MAIN runs these slots without creating a widget application.
QTEST_GUILESS_MAIN(TestErrorHandling)
#include "test_error_handling.moc"
