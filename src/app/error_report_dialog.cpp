/*
 * Builds and runs the modal error report dialog. ShowErrorReport copies the handler's description,
 * the Company and mail settings and the current customer into a TfrmHata, then execs it. On first
 * show the dialog puts the scrubbed values and the current time into read-only fields. Rapor turns
 * the stored fields plus that shown time into report lines; HataGonder mails them on a worker
 * thread and Kaydet writes them to a file, and each closes the dialog as accepted when it
 * succeeds. Two function-local statics, a save-path chooser and a show hook, let tests replace the
 * file dialog and drive the dialog before exec.
 */
#include "error_report_dialog.h"

#include "error_handling.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace varendo {

namespace {
// Empty until setSaveFileChooser stores one; askSaveFile then uses it instead of the file dialog.
TfrmHata::SaveFileChooser &saveChooser()
{
    static TfrmHata::SaveFileChooser chooser;
    return chooser;
}

// Empty unless SetErrorReportShowHook installs one; ShowErrorReport calls it after filling the
// dialog and just before exec.
std::function<void(TfrmHata *)> &showHook()
{
    static std::function<void(TfrmHata *)> hook;
    return hook;
}

// Returns the chosen path, or an empty string on cancel or when nothing was selected. A set
// chooser takes over entirely and no file dialog is built.
QString askSaveFile(QWidget *parent)
{
    if (saveChooser())
        return saveChooser()(parent);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds .html to a typed name without a suffix; Kaydet adds it again for paths that
    // come from a chooser.
    dialog.setDefaultSuffix(QStringLiteral("html"));
    dialog.setNameFilter(QStringLiteral("*.html"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
} // namespace

TfrmHata::TfrmHata(QWidget *parent)
    : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("frmHata"));
    setWindowTitle(QStringLiteral("Hata"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(432, 448);

    imgHata = new QLabel(this);
    imgHata->setObjectName(QStringLiteral("imgHata"));
    imgHata->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    auto *title = new QLabel(QStringLiteral("Hata Bildirim Raporu"), this);
    title->setObjectName(QStringLiteral("lblBaslik"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    auto *head = new QHBoxLayout;
    head->addWidget(imgHata);
    head->addWidget(title, 1);

    auto makeEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    edtZAMAN = makeEdit("edtZAMAN");
    edtBASLIK = makeEdit("edtBASLIK");
    edtSINIF = makeEdit("edtSINIF");
    edtGONDEREN = makeEdit("edtGONDEREN");
    edtVersiyon = makeEdit("edtVersiyon");
    memHATA = new QPlainTextEdit(this);
    memHATA->setObjectName(QStringLiteral("memHATA"));
    memHATA->setReadOnly(true);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Oluşum Zamanı"), edtZAMAN);
    form->addRow(QStringLiteral("Başlık"), edtBASLIK);
    form->addRow(QStringLiteral("Sınıf Adı"), edtSINIF);
    form->addRow(QStringLiteral("Hatayı Gönderen"), edtGONDEREN);
    form->addRow(QStringLiteral("Program Versiyonu"), edtVersiyon);
    auto *memLabel = new QLabel(QStringLiteral("Hata açıklaması"), this);
    memLabel->setBuddy(memHATA);

    auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(30);
        return b;
    };
    btnHataGonder = makeButton("btnHataGonder", QStringLiteral("Hata Gönder"));
    btnKaydet = makeButton("btnKaydet", QStringLiteral("Kaydet"));
    btnDevam = makeButton("btnDevam", QStringLiteral("Devam"));
    btnCikis = makeButton("btnCikis", QStringLiteral("Çıkış"));
    // Devam is the default button and also gets focus in showEvent, so Enter continues rather than
    // sending or exiting.
    btnDevam->setDefault(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnHataGonder, btnKaydet, btnDevam, btnCikis})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(form);
    layout->addWidget(memLabel);
    layout->addWidget(memHATA, 1);
    layout->addLayout(buttons);

    connect(btnHataGonder, &QPushButton::clicked, this, &TfrmHata::HataGonder);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmHata::Kaydet);
    // Only Çıkış ends with ExitProgram (2). Reject, accept after a send or save, and closing the
    // window all give other results, which ShowErrorReport maps to Continue.
    connect(btnDevam, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCikis, &QPushButton::clicked, this, [this] { done(ExitProgram); });
}

void TfrmHata::showEvent(QShowEvent *event)
{
    // The fields are filled only once, so a dialog shown again keeps its first time stamp, which
    // Rapor reads back from edtZAMAN.
    if (!m_filled) {
        m_filled = true;
        const QDateTime now = QDateTime::currentDateTime();
        // The date is in the system locale's short format, followed by a space and the 24-hour
        // time, e.g. the short date then 14:05:09.
        edtZAMAN->setText(QLocale::system().toString(now.date(), QLocale::ShortFormat) + u' '
                          + now.time().toString(QStringLiteral("HH:mm:ss")));
        edtBASLIK->setText(ScrubSecrets(fCaption));
        edtSINIF->setText(ScrubSecrets(fClassName));
        edtGONDEREN->setText(ScrubSecrets(fSenderClassName));
        // The version is shown as it is; the other texts pass through ScrubSecrets before display.
        edtVersiyon->setText(fVersion);
        memHATA->setPlainText(ScrubSecrets(fHata));
        btnDevam->setFocus(Qt::OtherFocusReason);
    }
    TBaseDialog::showEvent(event);
}

QStringList TfrmHata::Rapor() const
{
    ErrorReportFields f;
    f.senderClassName = fSenderClassName;
    f.className = fClassName;
    f.caption = fCaption;
    f.version = fVersion;
    f.hata = fHata;
    // The time comes from the edit, so it is empty if the dialog was never shown. The other fields
    // go in raw, because BuildErrorReport escapes and scrubs each value itself.
    f.time = edtZAMAN->text();
    f.company = fCompany;
    f.customerCode = fCariKodu;
    f.customerName = fCariIsim;
    return BuildErrorReport(f);
}

void TfrmHata::HataGonder()
{
    const QStringList lines = Rapor();
    // Local copies, so the worker thread reads only locals of this frame and not members of the
    // dialog.
    const MailSettings mail = fMail;
    const QString company = fCompany;
    bool sent = false;
    QString error;

    // The mail may take a while (connection, TLS, server); keep the window painting meanwhile.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda captures by reference. That works because the event loop and wait() below keep
    // this frame alive until the thread has ended.
    QThread *worker = QThread::create([&] { sent = SendErrorReport(mail, company, lines, &error); });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Painting and timers keep running while user input is excluded. With the window also
    // disabled, a second click cannot start another send.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Waiting after finished makes sure the thread has fully stopped before it is deleted.
    worker->wait();
    delete worker;
    QApplication::restoreOverrideCursor();
    setEnabled(true);

    if (sent) {
        ShowMessageForm(QStringLiteral("Hata başarıyla gönderildi"), MessagePositive);
        accept();
    } else {
        // On failure the dialog stays open, so the user can retry, save or continue.
        qWarning("error report mail not sent: %s", qPrintable(ScrubSecrets(error)));
        ShowMessageForm(QStringLiteral("Hata gönderilemedi"), MessageAttention);
    }
}

void TfrmHata::Kaydet()
{
    QString path = askSaveFile(this);
    if (path.isEmpty())
        return;
    // A path without a suffix gets one, e.g. rapor becomes rapor.html, while rapor.txt keeps its
    // own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".html");
    // A successful save closes the dialog as accepted, which means Continue. A failed save keeps
    // the dialog open and shows the path.
    if (SaveErrorReport(path, Rapor())) {
        accept();
        return;
    }
    ShowMessageForm(QStringLiteral("Hata raporu kaydedilemedi: ") + path, MessageAttention);
}

void TfrmHata::setSaveFileChooser(SaveFileChooser chooser)
{
    saveChooser() = std::move(chooser);
}

void SetErrorReportShowHook(std::function<void(TfrmHata *)> hook)
{
    showHook() = std::move(hook);
}

ErrorReportChoice ShowErrorReport(const ErrorReportInfo &info, const TProperties *properties,
                                  const TProgramUser *user, QWidget *parent)
{
    TfrmHata dialog(parent);
    dialog.fSenderClassName = info.raiserClass;
    dialog.fClassName = info.exceptionClass;
    dialog.fCaption = info.caption;
    dialog.fVersion = info.version;
    dialog.fHata = info.text;
    if (properties) {
        // Company is set before the try, so it is kept even when the mail settings cannot be read;
        // fMail then keeps its defaults (port 587, empty server).
        dialog.fCompany = properties->Company;
        try {
            dialog.fMail = MailSettingsFrom(*properties);
        } catch (const std::exception &e) {
            // An unreadable mail setting must not stop the report itself; sending then fails.
            qWarning("mail settings unreadable: %s", qPrintable(ScrubSecrets(QString::fromUtf8(e.what()))));
        }
    }
    // The user may be null before login; the customer fields then stay empty and the report has no
    // customer.
    if (user) {
        dialog.fCariKodu = user->CariKodu;
        dialog.fCariIsim = user->Cariisim;
    }
    QApplication::beep();
    // The hook runs after the fields are set but before exec, so showEvent has not yet copied them
    // into the widgets.
    if (showHook())
        showHook()(&dialog);
    return dialog.exec() == TfrmHata::ExitProgram ? ErrorReportChoice::ExitProgram : ErrorReportChoice::Continue;
}

} // namespace varendo
