/*
 * Provides the windows of the login flow: a small always-on-top wait window, a port check dialog,
 * the login dialog and the password change dialog. The login dialog reads the workstation identity
 * when it is built and the remembered login when it is shown. Every close goes through done and
 * closeQuery, which show the wait window, may hand over to the update wizard, test the credentials
 * through the data module and set the main window's login flag. A failed login whose rule says to
 * stay open makes closeQuery return false, so done leaves the dialog up. The password change
 * dialog checks the input, changes the password and refuses every close while Zorunlu is set.
 */
#include "login_dialog.h"

#include "data_liste_modul.h"
#include "file_version.h"
#include "login_rules.h"
#include "main_window.h"
#include "messages.h"
#include "network_utils.h"
#include "program_user.h"
#include "properties.h"
#include "remote_support.h"
#include "update_client.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace varendo {

// ---------------------------------------------------------------- wait window

TfrmPreloader::TfrmPreloader(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPreloader"));
    setFixedSize(179, 42);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *label = new QLabel(QStringLiteral("Lütfen Bekleyin..."), this);
    label->setObjectName(QStringLiteral("lblBekleyin"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    setStyleSheet(QStringLiteral("QWidget#frmPreloader { background: white; border: 1px solid #7a8c96; }"));
    setAttribute(Qt::WA_StyledBackground);
}

void TfrmPreloader::showNow()
{
    // Without a parent the window keeps its current position.
    if (QWidget *p = parentWidget()) {
        const QPoint centre = p->mapToGlobal(p->rect().center());
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
    show();
    raise();
    // An immediate repaint plus pumping non-input events lets the window appear even when the
    // caller blocks right after, as closeQuery does during the login test.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- port check

TfrmTransfer::TfrmTransfer(QString host, int databasePort, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_host(std::move(host)), m_port(databasePort)
{
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(QStringLiteral("Port Kontrol"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_sqlState = new QLabel(this);
    m_sqlState->setObjectName(QStringLiteral("imgSqlPort"));
    m_serviceState = new QLabel(this);
    m_serviceState->setObjectName(QStringLiteral("imgVrdPort"));
    for (QLabel *l : {m_sqlState, m_serviceState})
        l->setFixedSize(18, 18);
    grid->addWidget(new QLabel(QStringLiteral("SQL Port"), this), 0, 0);
    grid->addWidget(m_sqlState, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("VRD Port"), this), 1, 0);
    grid->addWidget(m_serviceState, 1, 1);
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TfrmTransfer::runChecks()
{
    // Each lamp is a drawn 16-pixel circle, green when the port answered and red otherwise, with a
    // matching tooltip.
    auto paint = [](QLabel *label, bool open) {
        QPixmap p(18, 18);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(open ? QColor(40, 170, 60) : QColor(210, 40, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(1, 1, 16, 16);
        painter.end();
        label->setPixmap(p);
        label->setToolTip(open ? QStringLiteral("Açık") : QStringLiteral("Kapalı"));
    };
    // The host may be written as server\instance: the port belongs to the server part.
    const QString server = m_host.section(u'\\', 0, 0);
    // An empty host, e.g. when the settings could not be read, gives two closed lamps without any
    // connection attempt. For db1\inst only db1 is probed, on both the database port and
    // ServicePort.
    m_sqlOpen = !server.isEmpty() && PortIsOpen(server, m_port);
    m_serviceOpen = !server.isEmpty() && PortIsOpen(server, ServicePort);
    paint(m_sqlState, m_sqlOpen);
    paint(m_serviceState, m_serviceOpen);
    m_checked = true;
}

void TfrmTransfer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The checks are queued so the dialog is painted before the blocking probes run; m_checked
    // stops them from running again on a later show.
    if (!m_checked)
        QMetaObject::invokeMethod(this, &TfrmTransfer::runChecks, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- login dialog

TfrmGirisEkrani::TfrmGirisEkrani(TfrmListeMain &main, TDataListeModul &module, QWidget *parent)
    : TfrmGirisEkrani(main.properties(), main.programUser(), [&main]() -> TfrmListeMain & { return main; }, module,
                      parent ? parent : &main)
{
}

TfrmGirisEkrani::TfrmGirisEkrani(TProperties &props, TProgramUser &user, std::function<TfrmListeMain &()> main,
                                 TDataListeModul &module, QWidget *parent)
    : QDialog(parent, parent ? Qt::Tool : Qt::Dialog), m_main(std::move(main)), m_module(module), m_props(props), m_user(user)
{
    setObjectName(QStringLiteral("frmGirisEkrani"));
    setWindowTitle(QStringLiteral("Giriş"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setText(QStringLiteral("<span style='font-size:26px; font-weight:bold; color:#4a3a1a'>Varendo</span><br>"
                                 "<span style='color:#555'>B2B Sipariş</span>"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setMinimumHeight(90);
    logo->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c2b58b, stop:1 #ffffff);"
                                       " border-radius: 4px;"));
    layout->addWidget(logo);

    auto *form = new QFormLayout;
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtKullaniciKodu"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edtKullaniciSifre"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Kullanıcı Kodu"), m_code);
    form->addRow(QStringLiteral("Kullanıcı Şifresi"), m_password);
    layout->addLayout(form);

    auto *boxes = new QHBoxLayout;
    m_local = new QCheckBox(QStringLiteral("Local"), this);
    m_local->setObjectName(QStringLiteral("chkLocal"));
    m_remember = new QCheckBox(QStringLiteral("Şifremi Hatırla"), this);
    m_remember->setObjectName(QStringLiteral("chkSifre"));
    boxes->addWidget(m_remember);
    boxes->addWidget(m_local);
    boxes->addStretch(1);
    layout->addLayout(boxes);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Giriş"), this);
    ok->setObjectName(QStringLiteral("btnEvet"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("btnHayir"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto *links = new QHBoxLayout;
    auto *port = new QLabel(QStringLiteral("<a href='port'>Port Kontrol</a>"), this);
    port->setObjectName(QStringLiteral("lblPortKontrol"));
    auto *help = new QLabel(QStringLiteral("<a href='help'>Yardım</a>"), this);
    help->setObjectName(QStringLiteral("LinkLabel"));
    connect(port, &QLabel::linkActivated, this, [this] {
        QString host;
        int dbPort = 0;
        try {
            // The Local box counts as currently ticked. SetLocalConnection switches the settings
            // to that connection before HostName and Port are read.
            m_props.SetLocalConnection(m_local->isChecked());
            host = m_props.HostName();
            dbPort = m_props.Port();
        } catch (const std::exception &) {
            // An unreadable setting shows as closed ports.
        }
        // Host and port stay empty and zero when reading them threw, so the check shows both ports
        // closed.
        TfrmTransfer dialog(host, dbPort, this);
        dialog.exec();
    });
    connect(help, &QLabel::linkActivated, this, [] { StartRemoteSupportProgram(); });
    links->addWidget(port);
    links->addWidget(help);
    links->addStretch(1);
    auto *version = new QLabel(QStringLiteral("Versiyon: ") + ProgramVersionText(), this);
    version->setObjectName(QStringLiteral("lblVersiyon"));
    links->addWidget(version);
    layout->addLayout(links);
    auto *terminal = new QLabel(this);
    terminal->setObjectName(QStringLiteral("lblTerminal"));
    layout->addWidget(terminal);

    m_preloader = new TfrmPreloader(this);

    // The workstation identity: without it the dialog does not open.
    const WorkstationIdentity id = ReadWorkstationIdentity();
    m_identityValid = id.valid;
    // With an invalid identity, the login mode, terminal number and user code are not taken from
    // it.
    if (id.valid) {
        m_girisSekli = id.loginMode;
        m_user.TerninalNo = id.terminalNo;
        m_user.KullaniciKodu = id.userCode;
    }
    // The Local box is offered only in login mode 0.
    m_local->setVisible(m_girisSekli == 0);
    terminal->setText(QStringLiteral("Terminal : ") + QString::number(m_user.TerninalNo));

    // The check is deferred: the update client is built only when a login is attempted, using the
    // settings as they are at that moment.
    m_updateCheck = [this] {
        const UpdateClient client(m_props.UpdateUrl(), m_props.FCompanyBr, m_props.UpdateUserName(), m_props.UpdatePassword());
        return client.newerVersionAvailable(ProgramVersionText());
    };
    resize(340, sizeHint().height());
}

void TfrmGirisEkrani::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing re-arms the guard, so closeQuery checks the next close.
    m_guard = true;
    const RememberedLogin remembered = ReadRememberedLogin();
    m_code->setText(remembered.userCode);
    m_local->setChecked(remembered.local);
    m_remember->setChecked(remembered.remember);
    // The stored password is restored only when remembering was on; otherwise the field is
    // cleared.
    m_password->setText(remembered.remember ? remembered.password : QString());
    (m_code->text().isEmpty() ? m_code : m_password)->setFocus();
}

void TfrmGirisEkrani::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next field; on a button it presses the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on a focused button clicks it; on any other widget it moves focus on and never
        // reaches the default button.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmGirisEkrani::done(int result)
{
    // Every close passes through here, whether from the buttons, Escape or the window's close. A
    // false answer keeps the dialog open and skips formClose.
    if (!closeQuery(result))
        return;
    formClose();
    QDialog::done(result);
}

bool TfrmGirisEkrani::closeQuery(int result)
{
    // A nested close while a check is running sees the guard off and passes unchecked.
    if (!m_guard)
        return true;
    m_guard = false;
    // The flag is cleared first, so every path that ends without a successful login leaves it
    // false.
    m_main().setLoginFlag(false);
    m_preloader->showNow();
    // Restore runs on every return and on an exception. It re-arms the guard and hides the wait
    // window, including when the dialog stays open for another try.
    struct Restore {
        TfrmGirisEkrani *self;
        ~Restore()
        {
            self->m_guard = true;
            self->m_preloader->hide();
        }
    } restore{this};

    // The Local choice is applied even when the dialog is cancelled.
    m_props.SetLocalConnection(m_local->isChecked());
    if (result != QDialog::Accepted)
        return true;
    // When an update is available the login test is skipped; the wizard runs and the dialog closes
    // with the flag still false.
    if (m_updateCheck && m_updateCheck()) {
        m_preloader->hide();
        m_main().RunUpdateWizard();
        return true; // the login flag stays false: the program ends
    }
    const QString code = m_code->text().trimmed();
    const QString password = m_password->text();
    // Result 0 means success. Any other code goes through LoginResultFor to a message and to
    // whether the dialog stays open.
    const int loginResult = m_module.KullaniciGirisTest(code, password, m_girisSekli, false);
    const LoginResultRule rule = LoginResultFor(loginResult);
    if (loginResult == 0) {
        WriteSuccessfulLogin(code, m_user.TerninalNo);
        m_main().setLoginFlag(true);
        // In login mode 1 the entered code itself is loaded as the customer and shown in the main
        // window.
        if (m_girisSekli == 1) {
            m_user.MusteriYukle(m_module.sirket(), code, m_user.TerninalNo);
            m_main().ShowCustomer();
        }
        // Recorded after a successful login: true when the entered password counts as an initial
        // password.
        m_forcedChange = IsInitialPassword(password);
        return true;
    }
    m_preloader->hide();
    if (!rule.message.isEmpty())
        ShowMessageForm(rule.message, MessageAttention);
    // The password is selected for retyping, and false keeps the dialog open through done.
    if (rule.keepOpen) {
        m_password->selectAll();
        m_password->setFocus();
        return false;
    }
    return true;
}

void TfrmGirisEkrani::formClose()
{
    // The boxes and the password text are written on every close that passes closeQuery, including
    // a cancel.
    WriteLoginBoxes(m_local->isChecked(), m_remember->isChecked(), m_password->text());
}

// ---------------------------------------------------------------- password change

TfrmUserPasswordChange::TfrmUserPasswordChange(TDataListeModul &module, TProgramUser &user, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_module(module), m_user(user)
{
    setObjectName(QStringLiteral("frmUserPasswordChange"));
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_old = new QLineEdit(this);
    m_old->setObjectName(QStringLiteral("edtOldPassword"));
    m_old->setEchoMode(QLineEdit::Password);
    m_new = new QLineEdit(this);
    m_new->setObjectName(QStringLiteral("edtNewPassword"));
    m_new->setEchoMode(QLineEdit::Password);
    m_confirm = new QLineEdit(this);
    m_confirm->setObjectName(QStringLiteral("edtConfirmPassword"));
    m_confirm->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Eski Şifre"), m_old);
    form->addRow(QStringLiteral("Yeni Şifre"), m_new);
    form->addRow(QStringLiteral("Şifre Tekrarı"), m_confirm);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("btnTamam"));
    auto *cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    connect(ok, &QPushButton::clicked, this, &TfrmUserPasswordChange::Change);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(340, sizeHint().height());
}

void TfrmUserPasswordChange::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_old->setFocus();
}

void TfrmUserPasswordChange::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmUserPasswordChange::done(int result)
{
    // While Zorunlu is set every close is refused with a message, including cancel and Escape;
    // only a successful Change clears it before accepting.
    if (Zorunlu) {
        ShowMessageForm(QString::fromUtf8(kPasswordObligatory), MessageAttention);
        return;
    }
    QDialog::done(result);
}

void TfrmUserPasswordChange::Change()
{
    // Moves focus to the field a problem names; None leaves focus where it is.
    auto focus = [this](PasswordField field) {
        switch (field) {
        case PasswordField::Old:
            m_old->setFocus();
            break;
        case PasswordField::New:
            m_new->setFocus();
            break;
        case PasswordField::Confirm:
            m_confirm->setFocus();
            break;
        case PasswordField::None:
            break;
        }
    };
    // The input checks come first and touch no database; only input that passes them reaches
    // ChangePassword.
    if (const auto problem = CheckPasswordInput(m_old->text(), m_new->text(), m_confirm->text())) {
        ShowMessageForm(problem->message, MessageAttention);
        focus(problem->focus);
        return;
    }
    if (const auto problem = ChangePassword(m_module.sirket(), m_user, m_old->text(), m_new->text())) {
        ShowMessageForm(problem->message, MessageAttention);
        focus(problem->focus);
        return;
    }
    ShowMessageForm(QString::fromUtf8(kPasswordChanged), MessagePositive);
    // Zorunlu is cleared before accept, otherwise done would refuse this close too.
    Zorunlu = false;
    accept();
}

} // namespace varendo
