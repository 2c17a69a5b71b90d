// The error report dialog: what it shows, and "Hata Gönder", "Kaydet", "Devam", "Çıkış".

#include "error_handling.h"
#include "error_report_dialog.h"
#include "program_user.h"
#include "recording_presenter.h"
#include "smtp_listener.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace varendo;

// Each slot is one Qt Test case; init runs before and cleanup after every case, so each one starts
// from the same report data, the same user and a fresh presenter scope.
class TestErrorReportDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheError();
    void devamAndCikis_data();
    void devamAndCikis();
    void sendMail();
    void sendFailsStaysOpen();
    void save();

private:
    // Installs a show hook that drives the dialog once it is up, calls ShowErrorReport and returns
    // the choice the dialog produced.
    ErrorReportChoice run(std::function<void(TfrmHata *)> drive);
    ErrorReportInfo m_info;
    TProgramUser m_user;
    // Records what the dialog reports; the cases read entries, messages, lastMessage and lastKind
    // from it.
    RecordingPresenter m_presenter;
    std::unique_ptr<ScopedPresenter> m_scope;
};

void TestErrorReportDialog::init()
{
    m_info.raiserClass = QStringLiteral("TfrmSepet");
    m_info.exceptionClass = QStringLiteral("DbError");
    m_info.caption = QStringLiteral("TORVAL B2B Sipariş");
    m_info.version = QStringLiteral("1.0.0.0");
    // The text carries a connection string with a password, so showsTheError and sendMail can
    // check that "Gizli9" and "UID=sa" appear neither on screen, in Rapor nor in the mail.
    m_info.text = HataText(QStringLiteral("Geçersiz nesne adı 'tb_x'.\nDriver={FreeTDS};Server=db;UID=sa;PWD=Gizli9;"));
    // Reset to a default first so fields set by an earlier case do not carry over.
    m_user = TProgramUser();
    m_user.CariKodu = QStringLiteral("120.01.001");
    m_user.Cariisim = QStringLiteral("ŞİMŞEK OTO");
    m_presenter.clear();
    m_scope = std::make_unique<ScopedPresenter>(&m_presenter);
}

void TestErrorReportDialog::cleanup()
{
    // Both hooks outlive a case, so they are cleared here; otherwise the next ShowErrorReport
    // would run the previous case's lambda or chooser.
    SetErrorReportShowHook(nullptr);
    TfrmHata::setSaveFileChooser(nullptr);
    m_scope.reset();
}

ErrorReportChoice TestErrorReportDialog::run(std::function<void(TfrmHata *)> drive)
{
    bool driven = false;
    SetErrorReportShowHook([&](TfrmHata *d) {
        // The zero-delay timer defers the driving until the event loop runs with the dialog shown;
        // with d as context object the call is dropped if d is destroyed first.
        QTimer::singleShot(0, d, [&, d] {
            driven = true;
            drive(d);
            // A failing QVERIFY returns only from drive, and some cases only inspect; rejecting
            // any dialog still open lets ShowErrorReport return.
            if (d->isVisible())
                d->reject();
        });
    });
    const ErrorReportChoice choice = ShowErrorReport(m_info, nullptr, &m_user);
    // A report that never comes up must not pass for one whose checks all held.
    if (!driven)
        QTest::qFail("the error report dialog was not shown", __FILE__, __LINE__);
    return choice;
}

void TestErrorReportDialog::showsTheError()
{
    run([](TfrmHata *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Hata"));
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edtBASLIK"))->text(), QStringLiteral("TORVAL B2B Sipariş"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edtSINIF"))->text(), QStringLiteral("DbError"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edtGONDEREN"))->text(), QStringLiteral("TfrmSepet"));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edtVersiyon"))->text(), QStringLiteral("1.0.0.0"));
        // Only checked for being filled, since the value depends on the clock.
        QVERIFY(!d->findChild<QLineEdit *>(QStringLiteral("edtZAMAN"))->text().isEmpty());
        const QString hata = d->findChild<QPlainTextEdit *>(QStringLiteral("memHATA"))->toPlainText();
        QVERIFY(hata.startsWith(QStringLiteral("DİKKAT! Hata Algılandı!\nTespit Edilen hata türü : \nGeçersiz nesne adı")));
        QVERIFY2(!hata.contains(QStringLiteral("Gizli9")), qPrintable(hata));
        QVERIFY(!hata.contains(QStringLiteral("UID=sa")));
        QStringList labels;
        for (QLabel *l : d->findChildren<QLabel *>())
            labels << l->text();
        for (const char *t : {"Oluşum Zamanı", "Başlık", "Sınıf Adı", "Hatayı Gönderen", "Program Versiyonu", "Hata açıklaması"})
            QVERIFY2(labels.contains(QString::fromUtf8(t)), t);
        QCOMPARE(d->btnHataGonder->text(), QStringLiteral("Hata Gönder"));
        QCOMPARE(d->btnKaydet->text(), QStringLiteral("Kaydet"));
        QCOMPARE(d->btnDevam->text(), QStringLiteral("Devam"));
        QCOMPARE(d->btnCikis->text(), QStringLiteral("Çıkış"));
        // Rapor is a list of lines; joining them lets a single contains test find the customer's
        // code and name.
        const QString report = d->Rapor().join(u'\n');
        QVERIFY(report.contains(QStringLiteral("<b>120.01.001 - ŞİMŞEK OTO<b>")));
        QVERIFY(!report.contains(QStringLiteral("Gizli9")));
    });
}

void TestErrorReportDialog::devamAndCikis_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("exit");
    QTest::newRow("Devam") << "btnDevam" << false;
    // The empty button name makes devamAndCikis press Escape instead of clicking a button.
    QTest::newRow("Escape") << "" << false;
    QTest::newRow("Çıkış") << "btnCikis" << true;
}

void TestErrorReportDialog::devamAndCikis()
{
    QFETCH(QString, button);
    QFETCH(bool, exit);
    const ErrorReportChoice choice = run([&](TfrmHata *d) {
        if (button.isEmpty())
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->findChild<QPushButton *>(button)->click();
        // Each path must close the dialog by itself; run's fallback reject would otherwise hide a
        // button that does nothing.
        QVERIFY(!d->isVisible());
    });
    // Only the Çıkış row expects ExitProgram; Devam and Escape must yield some other choice.
    QCOMPARE(choice == ErrorReportChoice::ExitProgram, exit);
    // Leaving through these buttons shows no message.
    QVERIFY(m_presenter.entries.isEmpty());
}

void TestErrorReportDialog::sendMail()
{
    test::SmtpListener server;
    // start returns the local port the listener accepts on, which the dialog's mail settings then
    // point at.
    const quint16 port = server.start();
    bool closed = false;
    const ErrorReportChoice choice = run([&](TfrmHata *d) {
        // The mail settings are written straight into the dialog's fields before the click, with
        // STARTTLS off because the listener offers none.
        d->fCompany = QStringLiteral("TORVAL");
        d->fMail.server = QStringLiteral("127.0.0.1");
        d->fMail.port = port;
        d->fMail.account = QStringLiteral("destek@vrd.example");
        d->fMail.password = QStringLiteral("x");
        d->fMail.recipient = QStringLiteral("hata@vrd.example");
        d->fMail.startTls = false;
        d->btnHataGonder->click();
        // Read inside the lambda, right after the click, because run rejects any dialog still open
        // once drive returns.
        closed = !d->isVisible();
    });
    QVERIFY(closed);
    QVERIFY(choice == ErrorReportChoice::Continue);
    QCOMPARE(m_presenter.lastMessage(), QStringLiteral("Hata başarıyla gönderildi"));
    QCOMPARE(m_presenter.lastKind(), int(MessagePositive));
    // Waits up to 10000 ms for the listener to receive the mail before parsing it.
    QVERIFY(server.wait(10000));
    const test::ReceivedMail mail = test::parseMail(server.data);
    QVERIFY(mail.body.contains("<TD Style=\"Color: Navy;\"><b>TORVAL Varendo<b>"));
    QVERIFY(mail.body.contains("<b>120.01.001 - \xDE\xDDM\xDE" "EK OTO<b>"));
    QVERIFY(!mail.body.contains("Gizli9"));
}

void TestErrorReportDialog::sendFailsStaysOpen()
{
    test::SmtpListener server;
    const quint16 port = server.start();
    bool open = false;
    run([&](TfrmHata *d) {
        d->fMail.server = QStringLiteral("127.0.0.1");
        d->fMail.port = port;
        d->fMail.account = QStringLiteral("destek@vrd.example");
        d->fMail.recipient = QStringLiteral("hata@vrd.example");
        d->fMail.startTls = true; // required, and this server offers none
        d->btnHataGonder->click();
        // After a failed send the dialog must be both visible and enabled, so the user can try
        // again.
        open = d->isVisible() && d->isEnabled();
    });
    QVERIFY(open);
    QCOMPARE(m_presenter.messages(), QList<QString>{QStringLiteral("Hata gönderilemedi")});
    QCOMPARE(m_presenter.lastKind(), int(MessageAttention));
    // The wait's result is ignored; what matters is that no mail data arrived.
    server.wait(10000);
    QVERIFY(server.data.isEmpty());
}

void TestErrorReportDialog::save()
{
    QTemporaryDir dir;
    // Given without an extension; the file is expected at this path with ".html" appended.
    const QString path = dir.filePath(QStringLiteral("rapor"));
    // cancelled save dialog: nothing happens
    bool openAfterCancel = false;
    TfrmHata::setSaveFileChooser([](QWidget *) { return QString(); });
    run([&](TfrmHata *d) {
        d->btnKaydet->click();
        // Checked before run rejects the dialog: a cancelled chooser must leave it open.
        openAfterCancel = d->isVisible();
    });
    QVERIFY(openAfterCancel);
    // chosen file (without extension): written as .html in Windows-1254, the dialog closes
    bool closed = false;
    TfrmHata::setSaveFileChooser([&](QWidget *) { return path; });
    run([&](TfrmHata *d) {
        d->btnKaydet->click();
        closed = !d->isVisible();
    });
    QVERIFY(closed);
    QFile f(path + QStringLiteral(".html"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The saved report begins with an html tag followed by CRLF.
    QVERIFY(bytes.startsWith("<html>\r\n"));
    QVERIFY(bytes.contains("120.01.001 - \xDE\xDDM\xDE" "EK OTO"));
    // Saving, like cancelling, shows no message through the presenter.
    QVERIFY(m_presenter.entries.isEmpty());
}

QTEST_MAIN(TestErrorReportDialog)
#include "test_error_report_dialog.moc"
