// The start-up on a fresh embedded central database with the demo accounts: the login dialog with
// its results and remembered values, the obligatory password change, and the whole start-up sequence.

#include "name_lookup.h"
#include "data_liste_modul.h"
#include "program_fixture.h"
#include "db_query.h"
#include "embedded_server.h"
#include "file_version.h"
#include "ini_file.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "login_rules.h"
#include "lookup_dialog.h"
#include "main_window.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "server_settings.h"
#include "shell_rules.h"
#include "startup.h"
#include "password_hash.h"
#include "text_codec.h"

#include <QRegularExpression>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace varendo;
using varendo::testing::Program;

// Qt test class whose slots run in declaration order against one installation under m_home. Every
// slot sees the same database and the same Ayarlar.ini, so values a slot writes to Ayarlar.ini are
// still on disk when the next slot reads them. m_home stays for the whole run, and the temporary
// folder is removed when the test object is destroyed.
class TestStartup : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    // Writes the terminal number, login mode and user code into the Workstation group of the
    // installation settings. initTestCase sets 1, 1, DEMO01, and the two start-up slots write the
    // same values again before they run.
    void setWorkstation(int terminal, int mode, const QString &code)
    {
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QString::number(terminal));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), QString::number(mode));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), code);
    }

    // Types into the login dialog and presses "Giriş" once it is shown.
    void loginThroughDialog(Program &p, const QString &code, const QString &password, bool remember,
                            std::function<void(TfrmGirisEkrani &)> afterFirstTry = {})
    {
        // The dialog is built on the fixture's window and module, so a successful login shows up
        // in p.window and p.user.
        TfrmGirisEkrani dialog(p.window, p.module);
        // The dialog's update check is replaced by a lambda that always reports false.
        dialog.setUpdateCheck([] { return false; });
        // A zero-delay single shot fires only once exec() below has started its event loop, so the
        // fields exist and the dialog is already showing. Capturing by reference is fine because
        // exec() does not return before this has run.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(code);
            dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(password);
            dialog.findChild<QCheckBox *>(QStringLiteral("chkSifre"))->setChecked(remember);
            dialog.findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
            // Runs straight after the first click, inside the same callback, so it sees the dialog
            // as the first attempt left it: still open after a refused login, already closed after
            // a good one.
            if (afterFirstTry)
                afterFirstTry(dialog);
        });
        dialog.exec();
        // Read right after exec() returns, while the dialog still exists.
        m_forced = dialog.forcedPasswordChange();
    }
    // Holds the result of the most recent loginThroughDialog call. It is overwritten by each call
    // and never reset between slots.
    bool m_forced = false;

private Q_SLOTS:
    // Runs before every test function. The pattern is anchored at the start, and escape() makes
    // the warning text match literally, so any warning that begins with that text fails the
    // running function.
    void init()
    {
        // A name look-up that finds nothing fails the test that caused it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(kNameMissWarning))));
    }

    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Every ini read and write in these tests resolves against this variable.
        // rememberedPasswordDefault points it elsewhere for a while and then restores it.
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path()));
        setWorkstation(1, 1, QStringLiteral("DEMO01"));
    }

    void loginResultsInTheDialog()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        bool stayedOpen = false;
        // A wrong password keeps the dialog open with the message; the right one then logs in.
        loginThroughDialog(p, QStringLiteral("DEMO01"), QStringLiteral("yanlis"), true, [&](TfrmGirisEkrani &dialog) {
            // Still visible here means the wrong password did not close the dialog.
            stayedOpen = dialog.isVisible();
            QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->text(), QStringLiteral("DEMO01"));
            // Second attempt within the same callback: the right password, then "Giriş" again,
            // which ends exec().
            dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
        });
        QVERIFY(stayedOpen);
        // Exactly one message is expected, from the wrong try. The good login adds none.
        QCOMPARE(presenter.messages(), QStringList{QStringLiteral("Şifreniz yanlış tekrar deneyiniz...")});
        QVERIFY(p.window.loginFlag());
        QVERIFY(!m_forced);
        QCOMPARE(p.user.CariKodu, QStringLiteral("DEMO01"));
        QVERIFY(p.window.statusPanelText(0).endsWith(QStringLiteral("DEMO01")));
        QCOMPARE(ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("bayi_kodu")), QStringLiteral("DEMO01"));
        // With the box ticked, PassChk is stored as "-1", which IniBool reads as true (see
        // iniBooleans).
        QCOMPARE(ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("PassChk")), QStringLiteral("-1"));
        // Remembered, but kept enciphered: neither the password nor its text encoding is in the file.
        const QString stored = ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("Pass"));
        QVERIFY(stored.startsWith(QStringLiteral("P1:")));
        // The stored value does not contain the plain encoding of the password, so it is more than
        // EncodeText of "demo".
        QVERIFY(!stored.contains(EncodeText(QStringLiteral("demo"))));
        // Next time the remembered values fill the dialog.
        const RememberedLogin r = ReadRememberedLogin();
        QCOMPARE(r.userCode, QStringLiteral("DEMO01"));
        // ReadRememberedLogin turns the "P1:" value back into the exact password typed.
        QCOMPARE(r.password, QStringLiteral("demo"));
    }

    void unknownUserClosesTheDialog()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        // Remember is left unticked here, so this call also leaves Pass empty.
        loginThroughDialog(p, QStringLiteral("NOBODY"), QStringLiteral("demo"), false);
        QVERIFY(!p.window.loginFlag());
        QCOMPARE(presenter.messages(), QStringList{QStringLiteral("Tanımlamalarınızla ilgili bir problem var. Satıcınızı arayın")});
        // The default "x" is what comes back when the key is absent. An empty result therefore
        // means the key exists and is empty.
        QCOMPARE(ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("Pass"), QStringLiteral("x")),
                 QString());
    }

    void cancelWritesTheBoxes()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        // Built without setUpdateCheck; the cancel path is expected to need no check.
        TfrmGirisEkrani dialog(p.window, p.module);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QCheckBox *>(QStringLiteral("chkSifre"))->setChecked(false);
            dialog.findChild<QPushButton *>(QStringLiteral("btnHayir"))->click();
        });
        dialog.exec();
        QVERIFY(!p.window.loginFlag());
        // Cancelling records nothing at all in the presenter, neither messages nor questions.
        QVERIFY(presenter.entries.isEmpty());
        // The unticked box is still written on cancel, as "0", and the stored password is cleared.
        QCOMPARE(ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("PassChk")), QStringLiteral("0"));
        QCOMPARE(ReadIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("Pass"), QStringLiteral("x")),
                 QString());
        // The window closes without a question when nobody logged in.
        p.window.show();
        // With loginFlag false the close is accepted at once. wholeStartup shows the opposite
        // case, where a logged-in window asks first.
        QVERIFY(p.window.close());
        QVERIFY(presenter.questions().isEmpty());
    }

    void initialPasswordForcesAChange()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        // DEMO02 with its initial password logs in but reports a forced change through
        // forcedPasswordChange().
        loginThroughDialog(p, QStringLiteral("DEMO02"), QStringLiteral("vuj"), false);
        QVERIFY(p.window.loginFlag());
        QVERIFY(m_forced);

        // Obligatory mode: "İptal" is refused with the message.
        TfrmUserPasswordChange dialog(p.module, p.user, &p.window);
        // Set before exec() so the obligatory behaviour is active from the first click.
        dialog.Zorunlu = true;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton *>(QStringLiteral("btnIptal"))->click();
            // The refused cancel leaves the dialog open and adds the first of the three expected
            // messages.
            QVERIFY(dialog.isVisible());
            // Wrong old password, then a good change.
            dialog.findChild<QLineEdit *>(QStringLiteral("edtOldPassword"))->setText(QStringLiteral("xxx"));
            dialog.findChild<QLineEdit *>(QStringLiteral("edtNewPassword"))->setText(QStringLiteral("Yeni1"));
            dialog.findChild<QLineEdit *>(QStringLiteral("edtConfirmPassword"))->setText(QStringLiteral("Yeni1"));
            // Change() is called directly rather than through a button. With a wrong old password
            // it only adds a message and keeps the dialog open.
            dialog.Change();
            QVERIFY(dialog.isVisible());
            dialog.findChild<QLineEdit *>(QStringLiteral("edtOldPassword"))->setText(QStringLiteral("vuj"));
            // The old password is now right and the new one differs from it, so this change
            // succeeds and closes the dialog.
            dialog.Change();
        });
        dialog.exec();
        QCOMPARE(presenter.messages(),
                 (QStringList{QString::fromUtf8(kPasswordObligatory), QStringLiteral("Eski şifreniz doğru değil. Tekrar deneyiniz..."),
                              QString::fromUtf8(kPasswordChanged)}));
        // The last message, the success one, is shown as a positive kind.
        QCOMPARE(presenter.lastKind(), int(MessagePositive));
        // The new password logs in; the old one no longer does.
        QCOMPARE(p.module.KullaniciGirisTest(QStringLiteral("DEMO02"), QStringLiteral("Yeni1"), 1, false), 0);
        // The old password is now refused with a non-zero code, 7 in this case.
        QCOMPARE(p.module.KullaniciGirisTest(QStringLiteral("DEMO02"), QStringLiteral("vuj"), 1, false), 7);
    }

    // A remembered password with Turkish letters is read back exactly and logs in with "Giriş" alone.
    void rememberedTurkishPasswordLogsIn()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        // The _qs literal builds a QString from the UTF-16 text, so the Turkish letters reach the
        // hash and the ini file unchanged.
        const QString password = u"şğİŞĞı-9"_qs;
        // Uses its own Program logged in as DEMO01 and writes the given hash straight into
        // DEMO04's sifre1 column. The login result is checked to be 0 before the update runs.
        auto setPassword = [](const QString &hash) {
            Program admin;
            admin.user.TerninalNo = 1;
            QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
            DbQuery q(admin.module.sirket(), QStringLiteral("update tb_carisabit set sifre1=:S where cari_kod=:K"));
            q.bind(QStringLiteral(":S"), hash);
            q.bind(QStringLiteral(":K"), QStringLiteral("DEMO04"));
            q.exec();
        };
        setPassword(HashPassword(password));
        {
            // Scoped so this Program, and the dialog it used, are gone before the remembered
            // values are read back.
            Program p;
            loginThroughDialog(p, QStringLiteral("DEMO04"), password, true);
            QVERIFY(p.window.loginFlag());
        }
        // The round trip through Ayarlar.ini gives back every character, including the dotted and
        // dotless i.
        QCOMPARE(ReadRememberedLogin().password, password);
        Program next;
        TfrmGirisEkrani dialog(next.window, next.module);
        dialog.setUpdateCheck([] { return false; });
        QString shown;
        // Nothing is typed. The fields are only read, then "Giriş" is clicked, so the login
        // depends only on what the dialog filled in from the remembered values.
        QTimer::singleShot(0, &dialog, [&] {
            shown = dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->text();
            dialog.findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
        });
        dialog.exec();
        QCOMPARE(shown, password);
        // On failure the collected messages are joined into the report.
        QVERIFY2(next.window.loginFlag(), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        QVERIFY(presenter.messages().isEmpty());
        // Sets DEMO04's hash back to that of "demo".
        setPassword(HashPassword(QStringLiteral("demo")));
    }

    // The start-up with its own login dialog, driven like a user would.
    void startupThroughTheLoginDialog()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        setWorkstation(1, 1, QStringLiteral("DEMO01"));
        {
            // The server asks for this program's version.
            Program admin;
            admin.user.TerninalNo = 1;
            QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
            DbQuery q(admin.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V"));
            // The server's VERSIYON is set to this program's own version text, so the start-up
            // version check finds them equal.
            q.bind(QStringLiteral(":V"), ProgramVersionText());
            q.exec();
        }
        Program p;
        bool typed = false;
        bool aloneAtLogin = false;
        // RunStartup blocks and opens the login dialog inside its own loop. A 20 ms polling timer
        // is therefore the only way to reach that dialog from here.
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<TfrmGirisEkrani *>(w);
                // typed keeps the dialog from being filled a second time on later ticks.
                if (!dialog || !dialog->isVisible() || typed)
                    continue;
                typed = true;
                // The login dialog comes first, alone: no window behind it, no work area built yet.
                aloneAtLogin = !p.window.isVisible() && !p.window.isPageBuilt(QStringLiteral("tabArama"))
                               && !p.window.isPageBuilt(QStringLiteral("tabSepet"));
                dialog->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DEMO01"));
                dialog->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                dialog->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
            }
        });
        driver.start();
        StartupHooks hooks;
        bool terminated = false;
        // terminate is expected never to be called on this path; the flag records it if it is.
        hooks.terminate = [&] { terminated = true; };
        int shown = 0;
        // loggedIn must run exactly once. It is the only place that shows the window in this slot.
        hooks.loggedIn = [&] {
            ++shown;
            p.window.show();
        };
        const bool started = RunStartup(p.window, p.module, hooks);
        driver.stop();
        QVERIFY(typed);
        QVERIFY(aloneAtLogin);
        QCOMPARE(shown, 1);
        QVERIFY2(started, qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        QVERIFY(!terminated);
        QVERIFY(p.window.loginFlag());
        QCOMPARE(p.window.statusPanelText(0), QStringLiteral("Kodu : DEMO01"));
        QCOMPARE(p.window.statusPanelText(2), QStringLiteral("Terminal No: 1"));
        // A successful start-up leaves the version check timer running.
        QVERIFY(p.window.windowTimer(QStringLiteral("TimerVersiyonKontrol"))->isActive());
        // Clearing the flag lets close() go through without the exit question that a logged-in
        // window asks.
        p.window.setLoginFlag(false);
        p.window.close();
    }

    // The program's own order: the login dialog is on the screen before the main window exists; the
    // window is made while the dialog waits, and the login goes on into it.
    void mainWindowIsMadeWhileTheLoginDialogWaits()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        setWorkstation(1, 1, QStringLiteral("DEMO01"));
        // Program and window are set up by hand here so that the window can be created on demand
        // through makeWindow.
        TProperties props;
        TProgramUser user;
        TDataListeModul module(props, user);
        module.setWorkstationInfoProvider(varendo::testing::fixedWorkstation);
        module.setBeforeOpenHook([] {});
        std::unique_ptr<TfrmListeMain> window;
        bool dialogShownFirst = false;
        int made = 0;
        // Factory handed to RunStartup. The first call builds the window and notes whether a
        // visible login dialog was already on screen. Every later call, including the one from
        // loggedIn, returns that same window, so made stays 1.
        const auto makeWindow = [&]() -> TfrmListeMain & {
            if (!window) {
                ++made;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (qobject_cast<TfrmGirisEkrani *>(w) && w->isVisible())
                        dialogShownFirst = true;
                window = std::make_unique<TfrmListeMain>(props, user);
                window->setDataModule(&module);
            }
            return *window;
        };
        bool typed = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<TfrmGirisEkrani *>(QApplication::activeModalWidget());
            // The dialog is filled only after the window exists. This checks that the login
            // carries on into a window made while the dialog was waiting.
            if (!dialog || !dialog->isVisible() || typed || !window)
                return;
            typed = true;
            dialog->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DEMO01"));
            dialog->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
            dialog->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
        });
        driver.start();
        StartupHooks hooks;
        // Calls the factory again; it gives back the window already built rather than a new one.
        hooks.loggedIn = [&] { makeWindow().show(); };
        // This overload takes the factory instead of a finished window.
        const bool started = RunStartup(makeWindow, props, user, module, hooks);
        driver.stop();
        QVERIFY(typed);
        QVERIFY(dialogShownFirst);
        QCOMPARE(made, 1);
        QVERIFY2(started, qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        QVERIFY(window->loginFlag());
        QCOMPARE(window->statusPanelText(0), QStringLiteral("Kodu : DEMO01"));
        window->setLoginFlag(false);
        window->close();
    }

    // Each row lists the three inputs and the expected message and focus field. An empty message
    // together with PasswordField::None means the input is accepted.
    void passwordInputChecks_data()
    {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("old empty") << "" << "a" << "a" << "Şifre Boş Bırakılamaz" << int(PasswordField::Old);
        QTest::newRow("new empty") << "a" << "" << "" << "Şifre Boş Bırakılamaz" << int(PasswordField::New);
        QTest::newRow("repeat empty") << "a" << "b" << "" << "Şifre Boş Bırakılamaz" << int(PasswordField::Confirm);
        QTest::newRow("repeat differs") << "a" << "b" << "B" << "Şifreler Uyuşmuyor...." << int(PasswordField::Confirm);
        QTest::newRow("same as old") << "abc" << "abc" << "abc" << "Aynı Şifreyi koyamazsınız. Farklı şifre yazınız..."
                                     << int(PasswordField::New);
        // "abc" changed to "ABC" is accepted, so the comparison with the old password is
        // case-sensitive.
        QTest::newRow("case differs is a new password") << "abc" << "ABC" << "ABC" << "" << int(PasswordField::None);
    }
    void passwordInputChecks()
    {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // Returns nothing when the input is accepted. Otherwise it returns the message together
        // with the field to focus.
        const auto problem = CheckPasswordInput(oldPw, newPw, confirm);
        QCOMPARE(problem ? problem->message : QString(), message);
        QCOMPARE(problem ? int(problem->focus) : int(PasswordField::None), focus);
    }

    void rememberedPasswordDefault()
    {
        // A folder of its own: the installation's Ayarlar.ini stays as it is.
        QTemporaryDir other;
        qputenv("VARENDO_HOME", other.path().toUtf8());
        // The destructor restores VARENDO_HOME on every way out of this function, including the
        // early return of a failed QVERIFY.
        struct Back {
            QByteArray home;
            ~Back() { qputenv("VARENDO_HOME", home); }
        } back{m_home.path().toUtf8()};
        // Only PassChk is written to the empty folder; no Pass key exists yet.
        QVERIFY(WriteIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("PassChk"), QStringLiteral("True")));
        // Ticked without a stored password: the field gets the decoding of "80".
        RememberedLogin r = ReadRememberedLogin();
        QVERIFY(r.remember);
        // Ticked with no stored password, the field gets DecodeText of "80" rather than an empty
        // string.
        QCOMPARE(r.password, DecodeText(QStringLiteral("80")));
        QVERIFY(!r.local);
        QVERIFY(WriteIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Giris"), QStringLiteral("PassChk"), QStringLiteral("0")));
        r = ReadRememberedLogin();
        // Unticked, the password is empty even in this case.
        QVERIFY(r.password.isEmpty());
    }

    void iniBooleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        // Both "-1" and "True" count as true. "0", "false" and the empty string count as false.
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("empty") << "" << false;
    }
    void iniBooleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(IniBool(text), value);
    }

    // Mode 1 rows log in as a customer; mode 0 rows log in as a salesperson who must then pick a
    // customer. chosen is what chooseCustomer returns, and an empty value stands for a cancelled
    // choice. When sameVersion is false, the server's VERSIYON is set to 9.9.9.9. panel0 is the
    // expected text of status panel 0.
    void wholeStartup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("sameVersion");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("panel0");
        QTest::newRow("customer") << "DEMO01" << 1 << "" << true << true << "Kodu : DEMO01";
        QTest::newRow("salesperson chooses a customer") << "P01" << 0 << "DEMO01" << true << true << "Kodu : DEMO01";
        QTest::newRow("salesperson cancels the choice") << "P01" << 0 << "" << true << false << "";
        // The status panel already reads "Kodu : DEMO01" because the login hook shows the customer
        // before the version check refuses to start.
        QTest::newRow("other version on the server") << "DEMO01" << 1 << "" << false << false << "Kodu : DEMO01";
    }
    void wholeStartup()
    {
        QFETCH(QString, code);
        QFETCH(int, mode);
        QFETCH(QString, chosen);
        QFETCH(bool, sameVersion);
        QFETCH(bool, started);
        QFETCH(QString, panel0);
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        bool terminated = false;
        int wizardRuns = 0;
        // The wizard stub counts its runs and always reports failure. With a different server
        // version, that failure leads to the "Güncelleme başarısız.." message checked below.
        p.window.setUpdateWizardRunner([&] {
            ++wizardRuns;
            return false;
        });
        StartupHooks hooks;
        // Takes the dialog's place. It sets the terminal, logs in with mode, writes the version
        // for this row, and loads and shows the customer only in mode 1. Then it sets the login
        // flag and reports no forced change.
        hooks.login = [&](bool *forced) {
            p.user.TerninalNo = 1;
            if (p.module.KullaniciGirisTest(code, QStringLiteral("demo"), mode, false) != 0)
                return false;
            DbQuery q(p.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V"));
            q.bind(QStringLiteral(":V"), sameVersion ? ProgramVersionText() : QStringLiteral("9.9.9.9"));
            q.exec();
            if (mode == 1) {
                p.user.MusteriYukle(p.module.sirket(), code, p.user.TerninalNo);
                p.window.ShowCustomer();
            }
            p.window.setLoginFlag(true);
            *forced = false;
            return true;
        };
        int asked = 0;
        hooks.chooseCustomer = [&] {
            ++asked;
            return chosen;
        };
        hooks.terminate = [&] { terminated = true; };
        QCOMPARE(RunStartup(p.window, p.module, hooks), started);
        // terminate is called exactly when start-up fails.
        QCOMPARE(terminated, !started);
        // The customer choice is asked for only in salesperson mode, and then exactly once.
        QCOMPARE(asked, mode == 0 ? 1 : 0);
        QCOMPARE(p.window.statusPanelText(0), panel0);
        // The wizard runs only on a version mismatch after a login. "customer" gives 0 (same
        // version), "salesperson cancels" gives 0 (same version), "other version" gives 1
        // (different version and panel0 not empty).
        QCOMPARE(wizardRuns, sameVersion || panel0.isEmpty() ? 0 : 1);
        if (!sameVersion)
            QCOMPARE(presenter.lastMessage(), QStringLiteral("Güncelleme başarısız.."));
        // The message and version timers come last; nothing ends the program after them.
        for (const char *name : {"tmrReklam", "tmrReklam2", "TimerVersiyonKontrol"})
            QCOMPARE(p.window.windowTimer(QString::fromLatin1(name))->isActive(), started);
        // For a salesperson, the customer-switch action is enabled even when the choice was
        // cancelled.
        if (mode == 0)
            QVERIFY(p.window.windowAction(QStringLiteral("ackCariSecim"))->isEnabled());
        if (!started)
            return;
        // The title is compared only when the installation defines a company.
        if (!p.props.Company.isEmpty())
            QCOMPARE(p.window.windowTitle(), p.props.Company);
        if (mode == 0) {
            // Ctrl+F1 switches the customer through the customer lookup.
            QString chosenInLookup;
            // The show hook drives the customer lookup. Bul fills the grid, row 1 (the second row)
            // is selected and its ReturnField value read, and Sec takes it. The reject afterwards
            // only runs if the dialog is still open.
            TRehber::setShowHook([&](TBaseRehberForm *dialog) {
                QTimer::singleShot(0, dialog, [&, dialog] {
                    dialog->Bul();
                    dialog->grdRehber->setCurrentRow(1);
                    chosenInLookup = dialog->grdRehber->currentValue(dialog->ReturnField).toString();
                    dialog->Sec();
                    if (dialog->isVisible())
                        dialog->reject(); // never leave the test waiting on a dialog
                });
            });
            // Runs the lookup synchronously through the hook, so chosenInLookup is set once
            // trigger() returns.
            p.window.windowAction(QStringLiteral("ackCariSecim"))->trigger();
            // The hook is cleared so later lookups open normally.
            TRehber::setShowHook(nullptr);
            QVERIFY(!chosenInLookup.isEmpty());
            QCOMPARE(p.user.CariKodu, chosenInLookup);
            QCOMPARE(p.window.statusPanelText(0), QStringLiteral("Kodu : ") + chosenInLookup);
            // Ctrl+M and Ctrl+B open the salesperson's open-basket lookups; Ctrl+N is for staff only.
            int lookups = 0;
            // Every lookup that opens is counted and rejected at once.
            TRehber::setShowHook([&](TBaseRehberForm *dialog) {
                ++lookups;
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            });
            p.window.windowAction(QStringLiteral("ackSepetSecim"))->trigger();
            p.window.windowAction(QStringLiteral("ackMusteriSepetSecim"))->trigger();
            p.window.windowAction(QStringLiteral("ackTumSepetSecim"))->trigger();
            TRehber::setShowHook(nullptr);
            // Only two of the three actions open a lookup for this salesperson; ackTumSepetSecim
            // opens none.
            QCOMPARE(lookups, 2);
            // A rejected lookup leaves the current customer unchanged.
            QCOMPARE(p.user.CariKodu, chosenInLookup);
        }
        // The version timer: the same version keeps it running; another one announces the update,
        // runs the wizard and closes the window.
        QTimer *versionTimer = p.window.windowTimer(QStringLiteral("TimerVersiyonKontrol"));
        // With the same version on the server, one tick leaves the timer running and does not
        // start the wizard.
        p.window.VersionCheckTick();
        QVERIFY(versionTimer->isActive());
        QCOMPARE(wizardRuns, 0);
        if (mode == 1) {
            DbQuery q(p.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V"));
            q.bind(QStringLiteral(":V"), QStringLiteral("9.9.9.9"));
            q.exec();
            presenter.clear();
            // Any question is answered yes.
            presenter.defaultAnswer = true;
            p.window.show();
            p.window.VersionCheckTick();
            // The new-version announcement is the first message of the tick.
            QCOMPARE(presenter.messages().value(0), QString::fromUtf8(NewVersionMessage));
            QCOMPARE(wizardRuns, 1);
            QVERIFY(!versionTimer->isActive());
            QVERIFY(!p.window.isVisible());
            // The window is already hidden, so the close checks below do not apply here.
            return;
        }

        // Closing asks the exit question, logs out and stops the timers.
        presenter.clear();
        presenter.defaultAnswer = true;
        p.window.show();
        QVERIFY(p.window.close());
        // The demo customer may have basket lines: then the basket question comes instead.
        QCOMPARE(presenter.questions().size(), 1);
        QVERIFY(presenter.questions().first() == QString::fromUtf8(kExitQuestion)
                || presenter.questions().first() == QString::fromUtf8(kBasketExitQuestion));
        // Closing stops the message timer.
        QVERIFY(!p.window.windowTimer(QStringLiteral("tmrReklam"))->isActive());
    }
};

// Creates the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
