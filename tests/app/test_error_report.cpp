// The error report: the HTML lines, what never reaches it, saving, and the mail as an SMTP server sees it.

#include "error_report.h"
#include "installation_settings.h"
#include "mail_sender.h"
#include "properties.h"
#include "smtp_listener.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;

// Tests the error report in four layers. BuildErrorReport turns ErrorReportFields into HTML lines
// at fixed positions, ErrorReportText joins them with CRLF, SaveErrorReport writes them to a file
// in Windows-1254, and SendErrorReport mails them over SMTP in iso-8859-9. sample() supplies one
// filled set of fields that most tests modify. ScrubSecrets is checked on its own and again
// through the built report. Mail delivery is checked against a local SmtpListener that records
// what it receives, and MailSettingsFrom reads settings from an installation written under a
// temporary VARENDO_HOME.
class TestErrorReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportLines();
    void reportEdgeCases_data();
    void reportEdgeCases();
    void scrub_data();
    void scrub();
    void saveAsWindows1254();
    void mailReachesServer();
    void mailFailures_data();
    void mailFailures();
    void mailSettingsFromInstallation();
    void latin5();
};

namespace {
// The fields every test starts from. hata passes through HataText, so the error text arrives as
// the three lines the report holds at indexes 33 to 35.
ErrorReportFields sample()
{
    ErrorReportFields f;
    f.senderClassName = QStringLiteral("TfrmSepet");
    f.className = QStringLiteral("DbError");
    f.caption = QStringLiteral("TORVAL B2B");
    f.version = QStringLiteral("1.0.0.0");
    f.hata = HataText(QStringLiteral("Geçersiz sütun adı 'X'."));
    f.time = QStringLiteral("12.12.2026 21:30:00");
    f.company = QStringLiteral("TORVAL");
    f.customerCode = QStringLiteral("120.01.001");
    f.customerName = QStringLiteral("ŞİMŞEK OTO");
    return f;
}
} // namespace

void TestErrorReport::reportLines()
{
    const QStringList l = BuildErrorReport(sample());
    QCOMPARE(l.size(), 41); // 39 lines, the error text having three
    QCOMPARE(l.at(0), QStringLiteral("<html>"));
    QCOMPARE(l.at(2), QStringLiteral("<Body style=\"font-family: verdana;\">"));
    QCOMPARE(l.at(4), QStringLiteral("<H4>VRD Yazılım"));
    QCOMPARE(l.at(10), QStringLiteral("<TD Style=\"Color: Navy;\"><b>TORVAL Varendo<b>"));
    QCOMPARE(l.at(14), QStringLiteral("<TD Style=\"Color: Navy;\"><b>120.01.001 - ŞİMŞEK OTO<b>"));
    QCOMPARE(l.at(18), QStringLiteral("<TD Style=\"Color: Navy;\"><b>1.0.0.0<b>"));
    QCOMPARE(l.at(21), QStringLiteral("<TD Style=\"Color: Navy;\"><B>12.12.2026 21:30:00"));
    QCOMPARE(l.at(23), QStringLiteral("<TD><b>Başlık<TD>"));
    QCOMPARE(l.at(24), QStringLiteral("TORVAL B2B"));
    QCOMPARE(l.at(26), QStringLiteral("<TD><b>Sınf Adı<TD>"));
    QCOMPARE(l.at(27), QStringLiteral("DbError"));
    QCOMPARE(l.at(30), QStringLiteral("TfrmSepet"));
    QCOMPARE(l.at(32), QStringLiteral("<TD><b>Hata açıklaması<TD>"));
    QCOMPARE(l.at(33), QStringLiteral("DİKKAT! Hata Algılandı!"));
    QCOMPARE(l.at(34), QStringLiteral("Tespit Edilen hata türü : "));
    QCOMPARE(l.at(35), QStringLiteral("Geçersiz sütun adı 'X'."));
    QCOMPARE(l.last(), QStringLiteral("</html>"));
    // </Table> is fifth from the end, followed by the closing lines of the body and the document.
    QCOMPARE(l.at(l.size() - 5), QStringLiteral("</Table>"));
    // ErrorReportText joins with CRLF, so the first two lines come out separated by \r\n.
    QVERIFY(ErrorReportText(l).contains(QStringLiteral("<html>\r\n<Title>Hata Bildirim Raporu</Title>\r\n")));
}

void TestErrorReport::reportEdgeCases_data()
{
    // line15 is the expected line at index 14, which holds "code - name". errorLines are the
    // expected lines from index 33 on.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line15");
    QTest::addColumn<QStringList>("errorLines");
    // An empty code and name still leave the " - " separator.
    QTest::newRow("no customer yet") << "" << "" << "x" << "<TD Style=\"Color: Navy;\"><b> - <b>"
                                     << QStringList{"x"};
    // CRLF and a bare LF both split lines, so "bir\r\niki\nüç" gives three lines.
    QTest::newRow("several lines") << "C1" << "A" << "bir\r\niki\nüç"
                                   << "<TD Style=\"Color: Navy;\"><b>C1 - A<b>" << QStringList{"bir", "iki", "üç"};
    // Markup in any field is HTML-escaped, so a closing </Table> inside the message cannot end the
    // table early.
    QTest::newRow("markup is text") << "<b>" << "A & B" << "a < b </Table><script>x</script>"
                                    << "<TD Style=\"Color: Navy;\"><b>&lt;b&gt; - A &amp; B<b>"
                                    << QStringList{"a &lt; b &lt;/Table&gt;&lt;script&gt;x&lt;/script&gt;"};
}

void TestErrorReport::reportEdgeCases()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, line15);
    QFETCH(QStringList, errorLines);
    ErrorReportFields f = sample();
    f.customerCode = code;
    f.customerName = name;
    // message is set directly, not through HataText, so the error lines are just the message's own
    // lines, without the two heading lines sample() has.
    f.hata = message;
    const QStringList l = BuildErrorReport(f);
    QCOMPARE(l.at(14), line15);
    QCOMPARE(l.mid(33, errorLines.size()), errorLines);
    // The table closes right after the last error line, so the report's length follows the number
    // of message lines.
    QCOMPARE(l.at(33 + errorLines.size()), QStringLiteral("</Table>"));
}

void TestErrorReport::scrub_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    // Each row lists substrings that must be gone after scrubbing and substrings that must
    // survive, so the text around a connection string is checked as well as its keys and values.
    QTest::newRow("ole db string")
        << "Bağlantı açılamadı: Provider=SQLOLEDB.1;Persist Security Info=True;User ID=sa;Initial Catalog=B2B;"
           "Data Source=10.0.0.5,2500;Password=Gizli123;Application Name=12345.t2.v1.0\nsonra"
        << QStringList{"Gizli123", "10.0.0.5", "User ID=sa", "SQLOLEDB"} << QStringList{"Bağlantı açılamadı:", "sonra"};
    QTest::newRow("odbc string")
        << "DRIVER={FreeTDS};SERVER=db.local;PORT=1433;UID=b2b;PWD={p;w};DATABASE=x"
        << QStringList{"db.local", "p;w", "UID=b2b"} << QStringList{};
    QTest::newRow("lone password") << "login failed (password=Sır123;) for user"
                                   << QStringList{"Sır123"} << QStringList{"login failed", "for user"};
    QTest::newRow("plain message") << "Geçersiz nesne adı 'tb_x'." << QStringList{}
                                   << QStringList{"Geçersiz nesne adı 'tb_x'."};
}

void TestErrorReport::scrub()
{
    QFETCH(QString, text);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    const QString out = ScrubSecrets(text);
    for (const QString &g : gone)
        QVERIFY2(!out.contains(g), qPrintable(out));
    for (const QString &k : kept)
        QVERIFY2(out.contains(k), qPrintable(out));
    // and the report built from it
    ErrorReportFields f = sample();
    f.hata = HataText(text);
    const QString report = ErrorReportText(BuildErrorReport(f));
    // The report escapes HTML, so the check looks for the escaped form of each removed substring.
    for (const QString &g : gone)
        QVERIFY(!report.contains(g.toHtmlEscaped()));
}

void TestErrorReport::saveAsWindows1254()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hata.html"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x')); // longer than the report: nothing of it may remain
    }
    const QStringList lines = BuildErrorReport(sample());
    QVERIFY(SaveErrorReport(path, lines));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QVERIFY(bytes.startsWith("<html>\r\n<Title>"));
    QVERIFY(bytes.endsWith("</Body>\r\n</html>"));
    // No run of nine 'x' survives, so the longer old file was replaced rather than partly
    // overwritten.
    QVERIFY(!bytes.contains(QByteArray(9, 'x')));
    QVERIFY(bytes.contains("<H4>VRD Yaz\xFDl\xFDm")); // ı = 0xFD
    QVERIFY(bytes.contains("\xDE\xDDM\xDE" "EK OTO")); // ŞİMŞEK
    // A path inside a missing folder makes the save return false.
    QVERIFY(!SaveErrorReport(dir.filePath(QStringLiteral("no/such/folder/x.html")), lines));
}

void TestErrorReport::mailReachesServer()
{
    // The listener records login, envelope and data; start returns the port it listens on.
    test::SmtpListener server;
    server.user = "destek@vrd.example";
    // The password holds a space and a non-ASCII letter, and authPassword is compared to its UTF-8
    // bytes, so the credentials must go out as UTF-8.
    server.password = "p@ss wörd";
    const quint16 port = server.start();

    MailSettings mail;
    mail.server = QStringLiteral("127.0.0.1");
    mail.port = port;
    mail.account = QStringLiteral("destek@vrd.example");
    mail.password = QStringLiteral("p@ss wörd");
    mail.recipient = QStringLiteral("hata@vrd.example");
    // STARTTLS is off because, as the tls failure row shows, this listener offers none.
    mail.startTls = false;
    const QStringList lines = BuildErrorReport(sample());
    QString error;
    QVERIFY2(SendErrorReport(mail, QStringLiteral("TORVAL"), lines, &error), qPrintable(error));
    // Waits up to 10 s for the listener to finish before its recorded fields are read.
    QVERIFY(server.wait(10000));

    QCOMPARE(server.authUser, QByteArray("destek@vrd.example"));
    QCOMPARE(server.authPassword, QString("p@ss wörd").toUtf8());
    QCOMPARE(server.mailFrom.left(22), QByteArray("<destek@vrd.example>"));
    QCOMPARE(server.rcptTo, QList<QByteArray>{"<hata@vrd.example>"});

    const test::ReceivedMail m = test::parseMail(server.data);
    // Subject and sender name are base64 encoded words in iso-8859-9. The expected values are
    // built by base64-encoding the byte strings the same way.
    QCOMPARE(m.header("Subject"), QByteArray("=?iso-8859-9?B?") + QByteArray("Hata Kayd\xFD").toBase64() + "?=");
    QCOMPARE(m.header("From"),
             QByteArray("=?iso-8859-9?B?") + QByteArray("TORVAL - Varendo").toBase64() + "?= <destek@vrd.example>");
    QCOMPARE(m.header("To"), QByteArray("<hata@vrd.example>"));
    QCOMPARE(m.header("Content-Type"), QByteArray("text/html; charset=\"iso-8859-9\""));
    QVERIFY(!m.header("Date").isEmpty());
    // the body is the report, line for line, in iso-8859-9
    QCOMPARE(m.body, TMailSend::toLatin5(ErrorReportText(lines), true));
    QVERIFY(m.body.contains("<TD Style=\"Color: Navy;\"><b>120.01.001 - \xDE\xDDM\xDE" "EK OTO<b>\r\n"));
}

void TestErrorReport::mailFailures_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("wrong password") << "auth";
    QTest::newRow("starttls required, server has none") << "tls";
    QTest::newRow("nobody listening") << "closed";
    QTest::newRow("no server set") << "empty";
}

void TestErrorReport::mailFailures()
{
    QFETCH(QString, what);
    test::SmtpListener server;
    server.user = "destek@vrd.example";
    server.password = "right";
    MailSettings mail;
    mail.server = QStringLiteral("127.0.0.1");
    mail.account = QStringLiteral("destek@vrd.example");
    mail.password = QStringLiteral("wrong");
    mail.recipient = QStringLiteral("hata@vrd.example");
    // Only the tls row requires STARTTLS. The password is always "wrong" while the listener
    // expects "right".
    mail.startTls = what == QLatin1String("tls");
    if (what == QLatin1String("auth") || what == QLatin1String("tls")) {
        mail.port = server.start();
    } else if (what == QLatin1String("closed")) {
        QTcpServer probe; // a port that was free a moment ago
        probe.listen(QHostAddress::LocalHost, 0);
        mail.port = probe.serverPort();
        probe.close();
    } else {
        // In the "no server set" row the host name is empty, no port is set and no listener is
        // started.
        mail.server.clear();
    }
    QString error;
    QVERIFY(!SendErrorReport(mail, QStringLiteral("TORVAL"), BuildErrorReport(sample()), &error));
    QVERIFY(!error.isEmpty());
    // The error text must not contain the password, here "wrong".
    QVERIFY2(!error.contains(QStringLiteral("wrong")), qPrintable(error));
    // Only the rows that started the listener wait for it. Its data must be empty, since login or
    // STARTTLS failed before any message was sent.
    if (server.isRunning() || server.isFinished()) {
        server.wait(10000);
        QVERIFY(server.data.isEmpty()); // nothing was sent
    }
}

void TestErrorReport::mailSettingsFromInstallation()
{
    QTemporaryDir home;
    // MailSettingsFrom reads the installation under VARENDO_HOME, so the variable points at the
    // temporary folder here and is unset at the end.
    qputenv("VARENDO_HOME", home.path().toUtf8());
    InstallationValues v;
    v.mailServer = QStringLiteral("smtp.vrd.example");
    v.mailSender = QStringLiteral("destek@vrd.example");
    v.mailRecipient = QStringLiteral("hata@vrd.example");
    v.mailPassword = QStringLiteral("Şifre 1");
    QVERIFY(WriteInstallation(home.path(), v));
    {
        TProperties props;
        const MailSettings m = MailSettingsFrom(props);
        QCOMPARE(m.server, QStringLiteral("smtp.vrd.example"));
        // An installation that sets no port gives 587.
        QCOMPARE(m.port, 587);
        QCOMPARE(m.account, QStringLiteral("destek@vrd.example")); // no separate login: the sender logs in
        QCOMPARE(m.recipient, QStringLiteral("hata@vrd.example"));
        QCOMPARE(m.password, QStringLiteral("Şifre 1"));
        QVERIFY(m.startTls); // required unless the installation turns it off
    }
    // Turning StartTls off in the Mail section is picked up by a freshly built TProperties.
    QVERIFY(InstallationSettings::setValue(QStringLiteral("Mail"), QStringLiteral("StartTls"), QStringLiteral("0")));
    QVERIFY(!MailSettingsFrom(TProperties()).startTls);
    qunsetenv("VARENDO_HOME");
}

void TestErrorReport::latin5()
{
    // Each of the twelve Turkish letters becomes exactly one byte.
    QCOMPARE(TMailSend::toLatin5(QStringLiteral("ĞÜŞİÖÇğüşıöç"), false), QByteArray("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7"));
    // Characters iso-8859-9 lacks become decimal character references when the flag is set, and
    // '?' when it is not.
    QCOMPARE(TMailSend::toLatin5(QStringLiteral("5 € ✓"), true), QByteArray("5 &#8364; &#10003;"));
    QCOMPARE(TMailSend::toLatin5(QStringLiteral("5 €"), false), QByteArray("5 ?"));
    QCOMPARE(TMailSend::encodeHeaderText(QStringLiteral("plain")), QByteArray("plain"));
    // CR and LF in header text each become a space, so "a\r\nBcc: x@y" cannot start a new header
    // line. Plain ASCII passes unchanged.
    QCOMPARE(TMailSend::encodeHeaderText(QStringLiteral("a\r\nBcc: x@y")), QByteArray("a  Bcc: x@y"));
}

QTEST_GUILESS_MAIN(TestErrorReport)
#include "test_error_report.moc"
