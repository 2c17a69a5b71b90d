/*
 * Builds three modal dialogs used by the basket. The first moves marked lines to another customer:
 * the new code is checked against the store when focus leaves its field, and on "Değiştir" the
 * store moves the lines. The second asks for the shipping type and balance tracking of an order;
 * accept() keeps it open until ShippingRules accepts the choice, and choice() then reads the
 * result. The third lists keyboard shortcuts, with a second column pair for salespeople.
 */
#include "basket_dialogs.h"

#include "basket_store.h"
#include "db_query.h"
#include "messages.h"
#include "program_user.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace varendo {

namespace {
// Read-only fields also refuse focus, so Tab skips them and lands only on editable controls.
QLineEdit *readOnlyField(const QString &name, const QString &text = QString())
{
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

// ---------------------------------------------------------------- moving marked lines

TfrmSepetCariDegistirme::TfrmSepetCariDegistirme(StatementEngine &engine, const TProgramUser &user, bool tumSepet,
                                                 std::function<QString()> lookup, QWidget *parent)
    : QDialog(parent), m_engine(engine), m_user(user), m_tumSepet(tumSepet), m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("frmSepetCariDegistirme"));
    setWindowTitle(QStringLiteral("Sepette seçili ürünleri Farklı Cariye Aktarma"));
    auto *layout = new QVBoxLayout(this);

    auto *eski = new QGroupBox(QStringLiteral("Sepet Cari Bilgileri"));
    auto *ef = new QFormLayout(eski);
    ef->addRow(QStringLiteral("Cari Kodu :"), readOnlyField(QStringLiteral("edtEskiCariKod"), user.CariKodu));
    ef->addRow(QStringLiteral("Cari İsim :"), readOnlyField(QStringLiteral("edtEskiCariIsim"), user.Cariisim));
    layout->addWidget(eski);

    auto *yeni = new QGroupBox(QStringLiteral("Değiştirilecek Cari Bilgiler"));
    auto *yf = new QFormLayout(yeni);
    m_yeniKod = new QLineEdit;
    m_yeniKod->setObjectName(QStringLiteral("edtYeniCariKod"));
    // The dialog watches the code field's focus-out events itself (see eventFilter) rather than
    // waiting for the button.
    m_yeniKod->installEventFilter(this);
    auto *rehber = new QPushButton(QStringLiteral("..."));
    rehber->setObjectName(QStringLiteral("btnCariRehber"));
    rehber->setFixedWidth(32);
    // Not auto-default, so Enter in the code field does not open the lookup.
    rehber->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(m_yeniKod, 1);
    row->addWidget(rehber);
    yf->addRow(QStringLiteral("Cari Kodu :"), row);
    m_yeniIsim = readOnlyField(QStringLiteral("edtYeniCariIsim"));
    yf->addRow(QStringLiteral("Cari İsim :"), m_yeniIsim);
    layout->addWidget(yeni);
    // An empty lookup result leaves the field untouched; a chosen code is checked at once, filling
    // the name.
    connect(rehber, &QPushButton::clicked, this, [this] {
        if (!m_lookup)
            return;
        const QString code = m_lookup();
        if (!code.isEmpty()) {
            m_yeniKod->setText(code);
            checkNewCode();
        }
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *degistir = new QPushButton(QStringLiteral("Değiştir"));
    degistir->setObjectName(QStringLiteral("btnDegistir"));
    auto *iptal = new QPushButton(QStringLiteral("İptal"));
    iptal->setObjectName(QStringLiteral("btnIptal"));
    iptal->setAutoDefault(false);
    buttons->addWidget(degistir);
    buttons->addWidget(iptal);
    layout->addLayout(buttons);
    connect(degistir, &QPushButton::clicked, this, &TfrmSepetCariDegistirme::change);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(460);
}

// Returns false without touching the name for an empty code. Returns false and clears the name
// when the store finds no such customer within the user's CariPlasiyerKodu. Otherwise it shows the
// found name.
bool TfrmSepetCariDegistirme::checkNewCode()
{
    const QString code = m_yeniKod->text().trimmed();
    if (code.isEmpty())
        return false;
    BasketStore store(m_engine);
    const std::optional<QString> name = store.customerName(code, m_user.CariPlasiyerKodu);
    if (!name) {
        m_yeniIsim->clear();
        return false;
    }
    m_yeniIsim->setText(*name);
    return true;
}

bool TfrmSepetCariDegistirme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_yeniKod && event->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(event);
        // Only a move to another field of this dialog is held back; closing or a lookup is not.
        if (fe->reason() == Qt::TabFocusReason || fe->reason() == Qt::BacktabFocusReason) {
            // An empty code also returns false, so Tab cannot leave an empty field either.
            if (!checkNewCode())
                QTimer::singleShot(0, m_yeniKod, [e = m_yeniKod] { e->setFocus(); });
        } else {
            checkNewCode();
        }
    }
    // The event is never consumed, so the field still loses focus normally first.
    return QDialog::eventFilter(watched, event);
}

void TfrmSepetCariDegistirme::change()
{
    const QString yeni = m_yeniKod->text().trimmed();
    // A blank code, or the current customer's own code in any letter case, is refused before the
    // confirmation is asked.
    if (yeni.isEmpty() || yeni.compare(m_user.CariKodu, Qt::CaseInsensitive) == 0) {
        ShowMessageForm(QStringLiteral("Yeni cari Kod girmelisiniz."), MessageAttention);
        return;
    }
    if (!AskQuestion(QStringLiteral("Seçili ürünleri seçilen Cariye aktarılacak eminmisiniz !!...")))
        return;
    BasketStore store(m_engine);
    // m_tumSepet chooses whether marked lines of the whole basket or only the user's lines are
    // moved. If moveMarked throws, m_moved stays false and the dialog stays open.
    store.moveMarked(m_user.CariKodu, yeni, m_user.KullaniciKodu, m_tumSepet);
    m_moved = true;
    QDialog::accept();
}

// ---------------------------------------------------------------- shipping dialog

TfrmSiparisBilgi::TfrmSiparisBilgi(const RowSet &types, bool bakiyeTakibi, const QString &companyBr, QWidget *parent)
    : QDialog(parent), m_types(types), m_bakiyeTakibi(bakiyeTakibi)
{
    setObjectName(QStringLiteral("frmSiparisBilgi"));
    setWindowTitle(QStringLiteral("Sipariş Bilgi"));
    auto *layout = new QVBoxLayout(this);

    m_bakiye = new QGroupBox(QStringLiteral("Bakiye Takibi"));
    m_bakiye->setObjectName(QStringLiteral("grpBakiyeTakibi"));
    auto *bl = new QHBoxLayout(m_bakiye);
    m_bvar = new QRadioButton(QStringLiteral("BAKİYE TAKİBİ VAR"));
    m_bvar->setObjectName(QStringLiteral("rbBakiyeTakibiVar"));
    m_byok = new QRadioButton(QStringLiteral("BAKİYE TAKİBİ YAPILMASIN"));
    m_byok->setObjectName(QStringLiteral("rbBakiyeTakibiYok"));
    m_bvar->setChecked(true);
    bl->addWidget(m_bvar);
    bl->addWidget(m_byok);
    // The balance-tracking choice exists only when tracking is enabled. "Var" is preselected, and
    // choice() ignores the buttons otherwise.
    m_bakiye->setVisible(bakiyeTakibi);
    layout->addWidget(m_bakiye);

    auto *sevk = new QGroupBox(QStringLiteral("Sevkiyat Şekli"));
    auto *sf = new QFormLayout(sevk);
    m_sevkTipi = new QComboBox;
    m_sevkTipi->setObjectName(QStringLiteral("cmbSevkTipi"));
    m_sevkTipi->setMinimumWidth(260);
    m_sevkTipi->setMaxVisibleItems(20);
    const int cTip = types.columnIndex(u"SEVK_TIPI"), cAck = types.columnIndex(u"SEVK_ACIKLAMA"),
              cDet = types.columnIndex(u"SEVK_DETAY");
    // With no shipping types the combo becomes editable, so the user can type a free shipping
    // text.
    if (types.rowCount() == 0) {
        m_sevkTipi->setEditable(true);
    } else {
        // The drop-down lists the three columns.
        auto *model = new QStandardItemModel(0, 3, m_sevkTipi);
        model->setHorizontalHeaderLabels({QStringLiteral("Sevk Tipi"), QStringLiteral("Açıklama"), QStringLiteral("Detay")});
        for (int r = 0; r < types.rowCount(); ++r) {
            QList<QStandardItem *> items;
            items << new QStandardItem(asText(types.value(r, cTip)));
            // Missing description or detail columns (index -1) give empty cells instead of reading
            // a nonexistent column.
            items << new QStandardItem(cAck >= 0 ? asText(types.value(r, cAck)) : QString());
            items << new QStandardItem(cDet >= 0 ? asText(types.value(r, cDet)) : QString());
            model->appendRow(items);
        }
        auto *view = new QTableView;
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setMinimumWidth(460);
        m_sevkTipi->setModel(model);
        m_sevkTipi->setView(view);
        view->resizeColumnsToContents();
        // The starting row depends on the row count and the company branch, as decided by
        // ShippingRules::preselected.
        m_sevkTipi->setCurrentIndex(ShippingRules::preselected(types.rowCount(), companyBr));
    }
    sf->addRow(QStringLiteral("Sevk Tipi :"), m_sevkTipi);
    m_sonSiparis = readOnlyField(QStringLiteral("edtSonSiparis"));
    m_aciklama = readOnlyField(QStringLiteral("edtSevkAciklama"));
    sf->addRow(QStringLiteral("Son sipariş :"), m_sonSiparis);
    sf->addRow(QStringLiteral("Açıklama :"), m_aciklama);
    layout->addWidget(sevk);
    // Connected before the first showRow, so later selections refresh the two read-only fields.
    // The direct call covers the initial index.
    connect(m_sevkTipi, &QComboBox::currentIndexChanged, this, &TfrmSiparisBilgi::showRow);
    showRow(m_sevkTipi->currentIndex());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *tamam = new QPushButton(QStringLiteral("Tamam"));
    tamam->setObjectName(QStringLiteral("btnTamam"));
    tamam->setDefault(true);
    buttons->addWidget(tamam);
    layout->addLayout(buttons);
    connect(tamam, &QPushButton::clicked, this, &TfrmSiparisBilgi::accept);
}

// Index -1 (an editable combo with no rows) or any index past the rows clears both fields. The
// "Son sipariş" field shows SEVK_DETAY and "Açıklama" shows SEVK_ACIKLAMA.
void TfrmSiparisBilgi::showRow(int row)
{
    if (row < 0 || row >= m_types.rowCount()) {
        m_sonSiparis->clear();
        m_aciklama->clear();
        return;
    }
    const int cAck = m_types.columnIndex(u"SEVK_ACIKLAMA"), cDet = m_types.columnIndex(u"SEVK_DETAY");
    m_sonSiparis->setText(cDet >= 0 ? asText(m_types.value(row, cDet)) : QString());
    m_aciklama->setText(cAck >= 0 ? asText(m_types.value(row, cAck)) : QString());
}

ShippingChoice TfrmSiparisBilgi::choice() const
{
    ShippingChoice c;
    // The firm is the combo's visible text, so a typed free text in the editable case is used as
    // is.
    c.sevkFirma = m_sevkTipi->currentText().trimmed();
    // sevkTipi stays at its default when balance tracking is off; otherwise it is "BVAR" or "BYOK"
    // from the radio buttons.
    if (m_bakiyeTakibi)
        c.sevkTipi = m_bvar->isChecked() ? QStringLiteral("BVAR") : QStringLiteral("BYOK");
    return c;
}

void TfrmSiparisBilgi::accept()
{
    // The rule gets the row count, index and text, so it can judge both the list and the free-text
    // case. A refusal shows the message and keeps the dialog open.
    if (!ShippingRules::acceptable(m_types.rowCount(), m_sevkTipi->currentIndex(), m_sevkTipi->currentText())) {
        ShowMessageForm(SubmissionTexts::ChooseShipping, MessageAttention);
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- key help

TfrmTusBilgisi::TfrmTusBilgisi(bool salesperson, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTusBilgisi"));
    setWindowTitle(QStringLiteral("Tuş Bilgisi"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Kısa Yollar"));
    auto *grid = new QGridLayout(group);
    const QList<QPair<QString, QString>> common{
        {QStringLiteral("Enter"), QStringLiteral("Bul")},
        {QStringLiteral("F3"), QStringLiteral("Temizle")},
        {QStringLiteral("F12"), QStringLiteral("İskonto Ekranı")},
        {QStringLiteral("Ctrl + F"), QStringLiteral("Hızlı Arama")},
        {QStringLiteral("Ctrl + S"), QStringLiteral("Sepet")},
        {QStringLiteral("Ctrl + R"), QStringLiteral("Resim")},
        {QStringLiteral("Ctrl + H"), QStringLiteral("Hesap Makinası")},
        {QStringLiteral("Ctrl + D"), QStringLiteral("Muadil Stoklar")},
        {QStringLiteral("F11"), QStringLiteral("Banner Ekranı")}};
    const QList<QPair<QString, QString>> pls{
        {QStringLiteral("Ctrl + M"), QStringLiteral("Plasiyer Açık Sepet Rehberi")},
        {QStringLiteral("Ctrl + N"), QStringLiteral("Tüm Plasiyer Açık Sepet Rehberi")},
        {QStringLiteral("Ctrl + B"), QStringLiteral("Müşteri Açık Sepet Rehberi")},
        {QStringLiteral("Ctrl + 1"), QStringLiteral("Müşteri Değiştirme Rehberi")},
        {QStringLiteral("Ctrl + X"), QStringLiteral("Müşteri Bilgileri")}};
    auto addColumn = [grid](const QList<QPair<QString, QString>> &keys, int col) {
        for (int i = 0; i < keys.size(); ++i) {
            // The key is escaped because the label renders as rich text for the bold markup. The
            // description label is left as plain text.
            auto *k = new QLabel(QStringLiteral("<b>%1</b>").arg(keys[i].first.toHtmlEscaped()));
            auto *t = new QLabel(keys[i].second);
            grid->addWidget(k, i, col);
            grid->addWidget(t, i, col + 1);
        }
    };
    // Common keys fill grid columns 0–1, and salesperson keys fill columns 2–3 beside them, row by
    // row from 0.
    addColumn(common, 0);
    if (salesperson)
        addColumn(pls, 2);
    grid->setHorizontalSpacing(14);
    layout->addWidget(group);
    auto *tamam = new QPushButton(QStringLiteral("Tamam"));
    tamam->setObjectName(QStringLiteral("btnTamam"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(tamam);
    layout->addLayout(row);
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    // A fixed width matched to one or two column pairs: 541 with the salesperson column, 235
    // without.
    setFixedWidth(salesperson ? 541 : 235);
}

} // namespace varendo
