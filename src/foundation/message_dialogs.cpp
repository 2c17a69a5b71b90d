/*
 * Builds the two modal message forms and the presenter that shows them. The TfrmUyari message form
 * and the TfrmSorgu question form share the window set-up, font and centring helpers.
 * DialogPresenter creates a fresh form per call, centres it on the remembered main window through
 * centre, runs it with exec and deletes it on return. System errors bypass these forms and use a
 * stock critical message box.
 */
#include "message_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace varendo {

namespace {

QLabel *pictureLabel(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    // Each picture label starts hidden. The message form creates all three and shows one, and
    // hidden widgets take no room in the layout.
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(parent->style()->standardIcon(icon, nullptr, parent).pixmap(48, 48));
    label->setFixedSize(56, 56);
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

QFont messageFont(bool bold)
{
    // The sans-serif style hint lets Qt pick a similar font where Calibri is not installed.
    QFont font(QStringLiteral("Calibri"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

// Tool window that stays on top, as both forms are.
void setUpWindow(QDialog *dialog)
{
    // Application modality blocks input to every other window of the program until the form
    // closes.
    dialog->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
}

// Centred on the main window while it is on the screen, else on the active window, else on the screen.
void centre(QDialog *dialog, QWidget *mainWindow)
{
    // adjustSize runs first, so rect() has the laid-out size that the centring below uses.
    dialog->adjustSize();
    QRect area;
    if (mainWindow && mainWindow->isVisible() && !mainWindow->isMinimized())
        area = mainWindow->frameGeometry();
    else if (QWidget *owner = QApplication::activeWindow(); owner && owner != dialog)
        area = owner->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no area at all, the form stays where the window system puts it.
    if (area.isValid())
        dialog->move(area.center() - dialog->rect().center());
}

} // namespace

TfrmUyari::TfrmUyari(const QString &text, int kind, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUyari"));
    setUpWindow(this);
    setWindowTitle(QStringLiteral("Uyarı"));
    resize(360, 257);
    setMinimumSize(360, 257);

    imgOlumlu = pictureLabel(this, "imgOlumlu", QStyle::SP_MessageBoxInformation);
    imgDikkat = pictureLabel(this, "imgDikkat", QStyle::SP_MessageBoxWarning);
    imgUyari = pictureLabel(this, "imgUyari", QStyle::SP_MessageBoxCritical);
    // MessagePositive shows imgOlumlu, MessageWarning shows imgUyari, and every other kind falls
    // back to imgDikkat.
    QLabel *picture = kind == MessagePositive ? imgOlumlu : kind == MessageWarning ? imgUyari : imgDikkat;
    picture->show();

    lblMesaj = new QLabel(text, this);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setWordWrap(true);
    lblMesaj->setAlignment(Qt::AlignCenter);
    lblMesaj->setFont(messageFont(false));
    // Plain text keeps any markup in the message literal, and because the text is selectable,
    // parts of it can be copied by mouse.
    lblMesaj->setTextFormat(Qt::PlainText);
    lblMesaj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMesaj->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    btnCopy = new QToolButton(this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnCopy->setToolTip(QStringLiteral("Kopyala"));
    btnCopy->setAutoRaise(true);
    // The copy button takes no focus, so Enter keeps reaching the default Tamam button.
    btnCopy->setFocusPolicy(Qt::NoFocus);
    connect(btnCopy, &QToolButton::clicked, this, [this] {
        // Copies the label's text at click time.
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(lblMesaj->text());
    });

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnTamam->setAutoDefault(true);
    btnTamam->setMinimumWidth(90);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(btnCopy);

    auto *pictures = new QVBoxLayout;
    pictures->addStretch();
    pictures->addWidget(imgOlumlu);
    pictures->addWidget(imgDikkat);
    pictures->addWidget(imgUyari);
    pictures->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addLayout(pictures);
    middle->addWidget(lblMesaj, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnTamam);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 12);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    // Focus goes to Tamam after the layout is set, so Enter or Space closes the form at once.
    btnTamam->setFocus();
}

TfrmSorgu::TfrmSorgu(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSorgu"));
    setUpWindow(this);
    setWindowTitle(QStringLiteral("Onay"));
    resize(360, 180);
    setMinimumSize(320, 160);

    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(48, 48));
    picture->setFixedSize(56, 56);
    picture->setAlignment(Qt::AlignCenter);

    lblMesaj = new QLabel(text, this);
    lblMesaj->setObjectName(QStringLiteral("lblMesaj"));
    lblMesaj->setWordWrap(true);
    lblMesaj->setAlignment(Qt::AlignCenter);
    // The question is bold, unlike the regular-weight message form.
    lblMesaj->setFont(messageFont(true));
    lblMesaj->setTextFormat(Qt::PlainText);
    lblMesaj->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    btnEvet = new QPushButton(QStringLiteral("Evet"), this);
    btnEvet->setObjectName(QStringLiteral("btnEvet"));
    btnEvet->setDefault(true);
    btnEvet->setAutoDefault(true);
    btnEvet->setMinimumWidth(90);
    connect(btnEvet, &QPushButton::clicked, this, &QDialog::accept);

    btnHayir = new QPushButton(QStringLiteral("Hayır"), this);
    btnHayir->setObjectName(QStringLiteral("btnHayir"));
    // Hayır is never auto-default, so Enter always answers Evet. Only Hayır, Escape or closing the
    // window give a rejected result.
    btnHayir->setAutoDefault(false);
    btnHayir->setMinimumWidth(90);
    connect(btnHayir, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects as well

    auto *middle = new QHBoxLayout;
    middle->addWidget(picture, 0, Qt::AlignVCenter);
    middle->addWidget(lblMesaj, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnEvet);
    bottom->addWidget(btnHayir);
    bottom->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    btnEvet->setFocus();
}

void DialogPresenter::showMessage(const QString &text, int kind)
{
    // The form is parented to the active window for stacking, and the unique_ptr deletes it as
    // soon as exec returns.
    auto form = std::make_unique<TfrmUyari>(text, kind, QApplication::activeWindow());
    centre(form.get(), m_main);
    form->exec();
}

bool DialogPresenter::askQuestion(const QString &text)
{
    auto form = std::make_unique<TfrmSorgu>(text, QApplication::activeWindow());
    centre(form.get(), m_main);
    // Only Evet accepts, so true means yes.
    return form->exec() == QDialog::Accepted;
}

void DialogPresenter::showSystemError(const QString &text, const QString &caption)
{
    // A stock box: it is not centred through centre and has no copy button.
    QMessageBox::critical(QApplication::activeWindow(), caption, text);
}

} // namespace varendo
