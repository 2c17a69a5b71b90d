/*
 * Builds the three small order dialogs and performs the write each one confirms. Each constructor
 * lays out a form of named widgets and wires its buttons to a handler. The handler calls the
 * order-store function (LockOrder or UnlockOrder, RetryFailedOrder, UpdateOrderLine) and reports
 * the outcome with ShowMessageForm. A refused input keeps the dialog open, and accept is called
 * only after the store call returns. This lets a caller tell a completed action from a cancel by
 * the result of exec().
 */
#include "order_dialogs.h"

#include "message_dialogs.h"
#include "messages.h"
#include "order_store.h"
#include "order_totals.h"
#include "report_document.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varendo {

namespace {
// Sets the object name along with the text, so each button can be found by name with findChild.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
// Used for values the dialog only displays; nothing typed here is ever read back by a handler.
QLineEdit *readOnly(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}
} // namespace

TfrmSiparisKilit::TfrmSiparisKilit(StatementEngine &engine, int siparisNo, const QString &kilitli,
                                   const QString &kilitSifre, const QString &kilitAciklama, const QString &userCode,
                                   QWidget *parent)
    : QDialog(parent), m_engine(engine), m_siparisNo(siparisNo), m_kilitli(kilitli), m_kilitSifre(kilitSifre),
      m_user(userCode)
{
    setObjectName(QStringLiteral("frmSiparisKilit"));
    // Any lock state other than "H" gets the unlock caption.
    setWindowTitle(kilitli != QLatin1String("H") ? SiparisTexts::KilitAcCaption : SiparisTexts::KilitCaption);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sipariş No"), readOnly(this, "edtSiparisNo", QString::number(siparisNo)));
    m_sifre = new QLineEdit(this);
    m_sifre->setObjectName(QStringLiteral("edtSifre"));
    m_sifre->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Şifre"), m_sifre);
    // Prefilled with the order's current lock reason; the 150-character limit matches the
    // left(150) applied in LockOrder.
    m_sebep = new QLineEdit(kilitAciklama, this);
    m_sebep->setObjectName(QStringLiteral("edtKilitSebebi"));
    m_sebep->setMaxLength(150);
    form->addRow(QStringLiteral("Kilit Sebebi"), m_sebep);
    auto *ok = button(this, "btnTamam", QStringLiteral("Tamam"));
    auto *cancel = button(this, "btnIptal", QStringLiteral("İptal"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmSiparisKilit::tamam);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);
    resize(380, 150);
    m_sifre->setFocus();
}

void TfrmSiparisKilit::tamam()
{
    // An empty password is refused silently: focus goes back to the field, and the dialog stays
    // open.
    if (m_sifre->text().isEmpty()) {
        m_sifre->setFocus();
        return;
    }
    // Only the state "E" takes the unlock path; every other value locks the order with the typed
    // password and reason.
    if (m_kilitli != QLatin1String("E")) {
        LockOrder(m_engine, m_siparisNo, m_sifre->text(), m_sebep->text(), m_user);
        ShowMessageForm(SiparisTexts::Kilitlendi, MessagePositive);
    } else {
        // The typed text is compared with the stored password handed in at construction. On a
        // mismatch nothing is written, and the text is selected so the next keystrokes replace it.
        if (!UnlockOrder(m_engine, m_siparisNo, m_kilitSifre, m_sifre->text())) {
            ShowMessageForm(SiparisTexts::SifreHatali, MessageAttention);
            m_sifre->selectAll();
            m_sifre->setFocus();
            return;
        }
        ShowMessageForm(SiparisTexts::KilitAcildi, MessagePositive);
    }
    accept();
}

TfrmHataAciklama::TfrmHataAciklama(StatementEngine &engine, int siparisNo, const QString &hata, QWidget *parent)
    : QDialog(parent), m_engine(engine), m_siparisNo(siparisNo)
{
    setObjectName(QStringLiteral("frmHataAciklama"));
    setWindowTitle(QStringLiteral("Hata Açıklama Ekranı"));
    auto *text = new QPlainTextEdit(hata, this);
    text->setObjectName(QStringLiteral("mmHata"));
    text->setReadOnly(true);
    auto *retry = button(this, "btnTekrarDene", QStringLiteral("Tekrar Dene"));
    auto *cancel = button(this, "btnIptal", QStringLiteral("İptal"));
    connect(retry, &QPushButton::clicked, this, &TfrmHataAciklama::tekrarDene);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(retry);
    buttons->addWidget(cancel);
    auto *box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("Sipariş No: %1").arg(siparisNo), this));
    box->addWidget(text);
    box->addLayout(buttons);
    resize(460, 240);
}

void TfrmHataAciklama::tekrarDene()
{
    // Moves the order from the failed state "X" back to "H", then closes with accept.
    RetryFailedOrder(m_engine, m_siparisNo);
    accept();
}

TfrmSepetStokGuncel::TfrmSepetStokGuncel(StatementEngine &engine, const LineValues &line, bool iskontoKilitli,
                                         QWidget *parent)
    : QDialog(parent), m_engine(engine), m_line(line)
{
    setObjectName(QStringLiteral("frmSepetStokGuncel"));
    setWindowTitle(QStringLiteral("Stok Güncelleme"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Stok Kodu"), readOnly(this, "edtStokKodu", line.stokKodu));
    form->addRow(QStringLiteral("Ürün Adı"), readOnly(this, "edtStokAdi", line.stokAdi));
    form->addRow(QStringLiteral("Brüt Fiyatı"), readOnly(this, "edtBrutFiyat", MoneyText(line.brutFiyat)));
    // The 'g' format with 12 digits drops trailing zeros: a balance of 40 shows "40" and 2.5 shows
    // "2.5".
    form->addRow(QStringLiteral("Stok Bakiye"), readOnly(this, "edtStokBakiye", QString::number(line.stokBakiye, 'g', 12)));
    form->addRow(QStringLiteral("Koli Adedi"), readOnly(this, "edtKoliAdedi", QString::number(line.koliAdedi)));
    m_miktar = new QLineEdit(QString::number(line.miktar, 'g', 12), this);
    m_miktar->setObjectName(QStringLiteral("edtMiktar"));
    form->addRow(QStringLiteral("Miktar"), m_miktar);
    // When iskontoKilitli is set, the six discount fields are disabled. They still hold the line's
    // rates, which guncelle reads and sends back as shown.
    for (int i = 0; i < 6; ++i) {
        auto *e = new QLineEdit(QString::number(line.isk[size_t(i)], 'g', 10), this);
        e->setObjectName(QStringLiteral("edtIsk%1").arg(i + 1));
        e->setEnabled(!iskontoKilitli);
        m_isk[size_t(i)] = e;
        form->addRow(QStringLiteral("İsk %1").arg(i + 1), e);
    }
    auto *ok = button(this, "btnGuncelle", QStringLiteral("Güncelle"));
    auto *cancel = button(this, "btnIptal", QStringLiteral("İptal"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmSepetStokGuncel::guncelle);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);
}

void TfrmSepetStokGuncel::guncelle()
{
    QStringList isk;
    for (QLineEdit *e : m_isk)
        isk << e->text();
    Decimal miktar;
    std::array<Decimal, 6> rates{};
    // CheckLineEdit returns an empty string when it accepts the input and fills miktar and rates.
    // Any other text is the refusal shown to the user, with focus back on the quantity.
    const QString refusal = CheckLineEdit(m_miktar->text(), isk, &miktar, &rates);
    if (!refusal.isEmpty()) {
        ShowMessageForm(refusal, MessageAttention);
        m_miktar->setFocus();
        return;
    }
    // UpdateOrderLine rolls back and throws if the line cannot be written, for example if it is
    // already deleted. The dialog then shows a general message and stays open. Order totals are
    // not recomputed here.
    try {
        UpdateOrderLine(m_engine, m_line.inckeyno, miktar, rates);
    } catch (const std::exception &) {
        ShowMessageForm(SiparisTexts::IslemTamamlanamadi, MessageAttention);
        return;
    }
    accept();
}

} // namespace varendo
