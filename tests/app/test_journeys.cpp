// Ways through the real program where a user used to get stuck: a connection that drops under a
// working session, a fault while the obligatory password change is open, and the payment page opened
// from the basket under the modal messages (with the screen dimming on).

#include "application_errors.h"
#include "basket_page.h"
#include "data_grid.h"
#include "data_liste_modul.h"
#include "db_query.h"
#include "error_report_dialog.h"
#include "file_version.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "main_window.h"
#include "message_dialogs.h"
#include "program_fixture.h"
#include "payment.h"
#include "payment_pages.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "siparis_ekle_dialog.h"
#include "startup.h"
#include "varendo_application.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUrl>

using namespace varendo;
using varendo::testing::Program;

namespace {

void run(StatementEngine &db, const QString &sql, const QVariantHash &params = {})
{
    DbQuery q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(QLatin1Char(':') + it.key(), it.value());
    q.exec();
}

int count(StatementEngine &db, const QString &sql)
{
    DbQuery q(db, sql);
    q.exec();
    return q.next() ? q.integer(u"N") : -1;
}

// Types the user code and password into the login dialog when it comes up.
class LoginDriver : public QObject {
public:
    LoginDriver(QString code, QString password) : m_code(std::move(code)), m_password(std::move(password))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // The message at login: read, and clicked away.
                if (w->objectName() == QLatin1String("frmBildirim") && w->isVisible())
                    QTest::mouseClick(w, Qt::LeftButton);
                auto *login = qobject_cast<TfrmGirisEkrani *>(w);
                if (!login || !login->isVisible() || m_done)
                    continue;
                m_done = true;
                login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(m_code);
                login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(m_password);
                login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
            }
        });
        m_timer.start();
    }

private:
    QString m_code;
    QString m_password;
    QTimer m_timer;
    bool m_done = false;
};

// Which page buttons of the main toolbar are pressed.
QStringList pressedPageButtons(TfrmListeMain &window)
{
    QStringList out;
    auto *bar = window.findChild<QToolBar *>(QStringLiteral("tbrMain"));
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        if (b->isCheckable() && b->isChecked())
            out << b->objectName();
    return out;
}

// Input fields (of `root` and its children, shown ones only) that a screen reader or an automation
// tool cannot name: no accessible name and no label with the field as its buddy.
QStringList unnamedInputs(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w);
        if (!input || !w->isVisibleTo(root))
            continue;
        // Editors inside another input (a combo box's own line edit) are named through it.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            out << w->objectName();
    }
    return out;
}

} // namespace

class TestJourneys : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    // As the administrator: the server asks for this program's version.
    void prepareServer(const std::function<void(StatementEngine &)> &more = {})
    {
        Program admin;
        admin.user.TerninalNo = 1;
        QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
        run(admin.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V"), {{"V", ProgramVersionText()}});
        if (more)
            more(admin.module.sirket());
    }

    // Some event orders of the window system happen only on a real X server. Under the offscreen
    // platform the test function runs again in a child process under xvfb-run (xcb platform); the
    // caller goes on only inside that child. Skips when xvfb-run is missing.
    bool onRealWindowSystem(const char *function)
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            return true;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty()) {
            QTest::qSkip("xvfb-run is not installed", __FILE__, __LINE__);
            return false;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                           QCoreApplication::applicationFilePath(), QString::fromLatin1(function)});
        const bool finished = child.waitForFinished(180000);
        const QByteArray output = child.readAll();
        if (!finished)
            child.kill();
        [&] {
            QVERIFY2(finished, output.constData());
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        }();
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path()));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), QStringLiteral("DEMO01"));
    }

    void cleanup()
    {
        VarendoApplication::instance()->setErrorHandler(nullptr);
        SetErrorReportShowHook(nullptr);
    }

    // The embedded server's link dropped under a working session: the action that meets it reconnects
    // silently, the next one works, and the basket keeps its lines.
    void droppedConnectionReconnectsSilently()
    {
        prepareServer([](StatementEngine &db) {
            run(db, QStringLiteral("delete from tb_sepet where cari_kodu='DEMO01'"));
            DbQuery q(db, QStringLiteral("select STOK_KODU from TB_STOKSABIT order by STOK_KODU"));
            q.exec();
            for (int i = 0; i < 2 && q.next(); ++i)
                run(db, QStringLiteral("insert into tb_sepet (cari_kodu, stok_kodu, miktar, terminal_no) values ('DEMO01', :S, 2, 1)"),
                    {{"S", q.text(u"STOK_KODU")}});
        });
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        int reports = 0;
        SetErrorReportShowHook([&](TfrmHata *dialog) {
            ++reports;
            QTimer::singleShot(0, dialog, [dialog] { dialog->btnDevam->click(); });
        });
        Program p;
        auto *app = VarendoApplication::instance();
        InstallErrorHandler(*app, p.window, p.module);
        p.window.resize(1200, 780);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        LoginDriver login(QStringLiteral("DEMO01"), QStringLiteral("demo"));
        StartupHooks hooks;
        hooks.terminate = [] {};
        QVERIFY2(RunStartup(p.window, p.module, hooks), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        presenter.clear(); // the start-up's own messages (due warnings) are not what this is about

        QToolButton *sepetButton = p.window.toolButton(QStringLiteral("btnSepet"));
        QToolButton *aramaButton = p.window.toolButton(QStringLiteral("btnArama"));
        QTest::mouseClick(sepetButton, Qt::LeftButton);
        QCOMPARE(p.window.basketPage()->lineCount(), 2);
        QTest::mouseClick(aramaButton, Qt::LeftButton);

        // The link goes away under the program.
        StatementEngine *before = p.module.dbSirket();
        before->close();
        const int caught = app->caughtErrors();
        QTest::mouseClick(sepetButton, Qt::LeftButton); // meets the dropped link
        QCOMPARE(app->caughtErrors(), caught + 1);
        QVERIFY(p.module.dbSirket() && p.module.dbSirket()->isOpen());
        QTest::mouseClick(aramaButton, Qt::LeftButton);
        QTest::mouseClick(sepetButton, Qt::LeftButton); // the next action works
        QCOMPARE(app->caughtErrors(), caught + 1);
        QCOMPARE(p.window.currentPageName(), QStringLiteral("tabSepet"));
        QCOMPARE(p.window.basketPage()->lineCount(), 2);
        QCOMPARE(count(p.module.sirket(), QStringLiteral("select count(*) as N from tb_sepet where cari_kodu='DEMO01'")), 2);
        // Silent: no report, no message, no log line; the program goes on.
        QCOMPARE(reports, 0);
        QVERIFY(presenter.entries.isEmpty());
        QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("test_journeys.log"))));
        QVERIFY(p.window.loginFlag());
        QVERIFY(p.window.isVisible());

        p.window.setLoginFlag(false);
        p.window.close();
    }

    // Every input of the login dialog, the main window's pages and the quantity dialog has a name
    // (its caption as the label's buddy, or an accessible name of its own).
    void everyInputHasAName()
    {
        prepareServer();
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        p.window.resize(1200, 780);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        QStringList unnamed;
        bool quantitySeen = false;
        bool loginSeen = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *login = qobject_cast<TfrmGirisEkrani *>(w); login && !loginSeen) {
                    loginSeen = true;
                    for (const QString &name : unnamedInputs(login))
                        unnamed << QStringLiteral("frmGiris/") + name;
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DEMO01"));
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                    login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
                } else if (auto *dialog = qobject_cast<TfrmSiparisEkle *>(w)) {
                    quantitySeen = true;
                    for (const QString &name : unnamedInputs(dialog))
                        unnamed << QStringLiteral("frmSiparisEkle/") + name;
                    dialog->reject();
                }
            }
        });
        driver.start();
        StartupHooks hooks;
        hooks.terminate = [] {};
        QVERIFY(RunStartup(p.window, p.module, hooks));
        // Every page and sub-page of the work area the customer can open.
        const QStackedWidget *area = p.window.findChild<QStackedWidget *>(QStringLiteral("pgcWorkArea"));
        for (QWidget *pg : area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            p.window.showPage(pg->objectName());
            QTest::qWait(20);
            for (const QString &name : unnamedInputs(&p.window))
                unnamed << pg->objectName() + QLatin1Char('/') + name;
            for (QTabWidget *tabs : pg->findChildren<QTabWidget *>())
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    for (const QString &name : unnamedInputs(&p.window))
                        unnamed << pg->objectName() + QLatin1Char('/') + tabs->widget(i)->objectName() + QLatin1Char('/') + name;
                }
        }
        QString code;
        {
            DbQuery q(p.module.sirket(), QStringLiteral("select STOK_KODU from TB_STOKSABIT order by STOK_KODU"));
            q.exec();
            QVERIFY(q.next());
            code = q.text(u"STOK_KODU");
        }
        p.window.SiparisEkle(code, QString());
        driver.stop();
        QVERIFY(loginSeen);
        QVERIFY(quantitySeen);
        unnamed.removeDuplicates();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        p.window.setLoginFlag(false);
        p.window.close();
    }

    // A fault while the obligatory password change is open must not leave a process without a window:
    // "Çıkış" in the error report, or a lost connection that cannot be reopened, end the program.
    void faultDuringObligatoryPasswordChangeEndsTheProgram_data()
    {
        QTest::addColumn<bool>("lostConnection");
        QTest::newRow("Çıkış in the error report") << false;
        QTest::newRow("lost connection") << true;
    }
    void faultDuringObligatoryPasswordChangeEndsTheProgram()
    {
        QFETCH(bool, lostConnection);
        prepareServer();
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        int reports = 0;
        SetErrorReportShowHook([&](TfrmHata *dialog) {
            ++reports;
            QTimer::singleShot(0, dialog, [dialog] { dialog->btnCikis->click(); });
        });
        const QString database = m_home.filePath(QStringLiteral("merkez.sqlite"));
        const QString moved = database + QStringLiteral(".away");
        struct Back {
            QString from, to;
            ~Back()
            {
                if (QFile::exists(from))
                    QFile::rename(from, to);
            }
        } back{moved, database};

        auto p = std::make_unique<Program>();
        InstallErrorHandler(*VarendoApplication::instance(), p->window, p->module);
        p->window.show();
        LoginDriver login(QStringLiteral("DEMO02"), QStringLiteral("vuj"));
        bool faulted = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *change = qobject_cast<TfrmUserPasswordChange *>(w);
                if (!change || !change->isVisible() || faulted)
                    continue;
                faulted = true;
                change->findChild<QLineEdit *>(QStringLiteral("edtOldPassword"))->setText(QStringLiteral("vuj"));
                change->findChild<QLineEdit *>(QStringLiteral("edtNewPassword"))->setText(QStringLiteral("Yeni1"));
                change->findChild<QLineEdit *>(QStringLiteral("edtConfirmPassword"))->setText(QStringLiteral("Yeni1"));
                if (lostConnection) {
                    // The link drops and the server cannot be reached again.
                    QVERIFY(QFile::rename(database, moved));
                    p->module.dbSirket()->close();
                } else {
                    p->user.TerninalNo = 13; // no password column for it: the statement fails
                }
                QTest::mouseClick(change->findChild<QPushButton *>(QStringLiteral("btnTamam")), Qt::LeftButton);
            }
        });
        driver.start();

        bool started = true;
        bool timedOut = false;
        QTimer::singleShot(0, &p->window, [&] { started = RunStartup(p->window, p->module, StartupHooks()); });
        QTimer::singleShot(30000, this, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        const int code = QCoreApplication::exec(); // the program's own loop: it must end by itself
        driver.stop();
        QVERIFY(faulted);
        QVERIFY2(!timedOut, "the program did not end");
        QCOMPARE(code, 0);
        QVERIFY(!started);
        QVERIFY(!p->window.isVisible());
        QVERIFY(!p->window.loginFlag());
        // No dialog is left over the ended program.
        QVERIFY(!QApplication::activeModalWidget());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<TfrmUserPasswordChange *>(w) && !qobject_cast<TfrmHata *>(w), qPrintable(w->objectName()));
        if (lostConnection) {
            QCOMPARE(reports, 0);
            QCOMPARE(presenter.messages(), QStringList{QString::fromUtf8(TDataListeModul::LostConnectionMessage)});
        } else {
            QCOMPARE(reports, 1);
        }
    }

    // The first web page of the session created while a modal dialog is open: on a real X server the
    // window system then sends the blocked/unblocked events out of pairs. Once the dialog is gone the
    // window is not dimmed, and the next dialog dims it and leaves it clear again.
    void firstWebPageUnderAModalDialog()
    {
        if (!onRealWindowSystem("firstWebPageUnderAModalDialog"))
            return;
        TProperties props;
        props.EkrarKarartma = true;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.HookDimming();
        bool dimmed = false;
        QDialog dialog(&w);
        QTimer::singleShot(50, &dialog, [&] {
            w.showPage(QStringLiteral("tabPos"));
            w.paymentPages()->openPaymentAddress(QStringLiteral("about:blank"));
            QTest::qWait(800);
            dimmed = w.dimmingWindow()->isVisible();
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(dimmed);
        QTest::qWait(500);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!w.dimmingWindow()->isVisible());
        QDialog next(&w);
        QTimer::singleShot(50, &next, [&] {
            dimmed = w.dimmingWindow()->isVisible();
            next.accept();
        });
        next.exec();
        QTest::qWait(200);
        QVERIFY(dimmed);
        QVERIFY(!w.dimmingWindow()->isVisible());
    }

    // DEMO01's basket -> "Sipariş Gönder" -> "Evet" -> "Ödeme için Sanal pos'a yönlendiriliyorsunuz." ->
    // "Tamam", with the dimming on and the first web page of the session created meanwhile: the payment
    // page is shown, the window is not dimmed, clicks reach it, and one page button is pressed.
    void paymentPageAfterTheModalMessagesLeavesTheWindowUsable()
    {
        prepareServer([](StatementEngine &db) {
            // The due warnings (start-up and order sending) are tried elsewhere; here they stay off.
            run(db, QStringLiteral("update tb_ayarlar set EKRAN_KARARTMA=1, SANALPOS_ISACTIVE=1, VADE_UYARI=0, "
                                   "CEKSENET_BUGUN_UYARI=0, SANALPOS_WEB_ADRESYENI='https://odeme.torval.example/'"));
            run(db, QStringLiteral("update tb_carisabit set ODEME_ONCE=1 where cari_kod='DEMO01'"));
            run(db, QStringLiteral("delete from tb_sepet where cari_kodu='DEMO01'"));
            DbQuery q(db, QStringLiteral("select STOK_KODU from TB_STOKSABIT order by STOK_KODU"));
            q.exec();
            QVERIFY(q.next());
            run(db, QStringLiteral("insert into tb_sepet (cari_kodu, stok_kodu, miktar, terminal_no) values ('DEMO01', :S, 2, 1)"),
                {{"S", q.text(u"STOK_KODU")}});
        });
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        Program p;
        DialogPresenter presenter; // the real message and question windows
        presenter.setMainWindow(&p.window);
        ScopedPresenter scope(&presenter);
        InstallErrorHandler(*VarendoApplication::instance(), p.window, p.module);
        p.window.resize(1200, 780);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        LoginDriver login(QStringLiteral("DEMO01"), QStringLiteral("demo"));
        StartupHooks hooks;
        hooks.terminate = [] {};
        QVERIFY(RunStartup(p.window, p.module, hooks));
        QVERIFY(p.props.EkrarKarartma);
        QVERIFY(p.window.dimmingHooked());

        // The user answers the windows as they come: "Evet" to questions, "Tamam" to messages.
        QStringList seen;
        bool dimmedUnderMessage = false;
        QTimer answer;
        answer.setInterval(30);
        connect(&answer, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *q = qobject_cast<TfrmSorgu *>(w)) {
                    seen << q->lblMesaj->text();
                    q->btnEvet->click();
                } else if (auto *m = qobject_cast<TfrmUyari *>(w)) {
                    seen << m->lblMesaj->text();
                    dimmedUnderMessage = dimmedUnderMessage || p.window.dimmingWindow()->isVisible();
                    m->btnTamam->click();
                }
            }
        });
        answer.start();

        QTest::mouseClick(p.window.toolButton(QStringLiteral("btnSepet")), Qt::LeftButton);
        TBasketPage *sepet = p.window.basketPage();
        QCOMPARE(sepet->lineCount(), 1);
        sepet->markAll();
        QTest::mouseClick(sepet->findChild<QPushButton *>(QStringLiteral("btnSiparisGonder")), Qt::LeftButton);
        QTRY_VERIFY(seen.contains(QStringLiteral("Ödeme için Sanal pos'a yönlendiriliyorsunuz.")));
        QVERIFY(dimmedUnderMessage);
        QTest::qWait(1500); // the web page comes up
        answer.stop();

        QCOMPARE(p.window.currentPageName(), QStringLiteral("tabSanalPOS"));
        QCOMPARE(p.window.currentSubPageName(QStringLiteral("tabSanalPOS")), QStringLiteral("tabPos"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!p.window.dimmingWindow()->isVisible());
        QCOMPARE(pressedPageButtons(p.window), QStringList{QStringLiteral("btnSanalPos")});
        // The demo's second payment system (active in the demo data) opens its local page as well.
        QVERIFY(p.window.isPageVisible(QStringLiteral("tabPos2")));
        p.window.showPage(QStringLiteral("tabPos2"));
        QTRY_VERIFY(p.window.paymentPages()->lastAddress().contains(QStringLiteral("sanalpos3?")));
        QVERIFY(QFile::exists(QUrl(BrowsableAddress(p.window.paymentPages()->lastAddress())).toLocalFile()));
        // A click reaches the window.
        QTest::mouseClick(p.window.toolButton(QStringLiteral("btnArama")), Qt::LeftButton);
        QCOMPARE(p.window.currentPageName(), QStringLiteral("tabArama"));
        QCOMPARE(pressedPageButtons(p.window), QStringList{QStringLiteral("btnArama")});

        p.window.setLoginFlag(false);
        p.window.close();
    }
};

int main(int argc, char *argv[])
{
    VarendoApplication app(argc, argv);
    TestJourneys test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_journeys.moc"
