/*
 * Builds the order delivery and order closing dialogs, the balance-action dialog and the list
 * pages that open them. A list page reloads its stored procedure each time it is shown or
 * refreshed. Activating a row opens TfrmSiparisBirlestirme or TfrmSiparisKapatma for that row's
 * customer through openFor, and the page reloads when the dialog returns. Each dialog loads open
 * order lines into a DataGrid, the user selects rows, and WriteDeliveryNote or CloseOrderLines
 * writes them through the ERP kernel factory. Engines are fetched from context callbacks on every
 * use, so a missing engine makes most actions return without doing anything.
 */
#include "delivery_dialogs.h"

#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "erp/erp_order_form.h"
#include "message_dialogs.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "report_preview.h"
#include "statement_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varendo {

// Copies the shared settings for a delivery write. The series falls back to "I" when empty and
// otherwise keeps only its first character, so "AB" becomes "A". The salesperson code falls back
// to the user code when the user has none.
DeliverySettings MakeDeliverySettings(const TProperties &props, const TProgramUser &user)
{
    DeliverySettings s;
    s.seriNo = props.SeriNo.isEmpty() ? QStringLiteral("I") : props.SeriNo.left(1);
    s.seriOtomatik = props.SeriOtomatik;
    s.projeAktif = props.ProjeAktif;
    s.projeKodu = props.ProjeKodu;
    s.aktarimSirketi = props.AktarimSirketi;
    s.erpUser = user.TicarisetUser;
    s.erpPassword = user.TicarisetPassword;
    s.userCode = user.KullaniciKodu;
    s.plasiyerKodu = user.PlasiyerKodu.isEmpty() ? user.KullaniciKodu : user.PlasiyerKodu;
    return s;
}

// With several branches, the distinct codes come from TB_SUBELER through GROUP BY; otherwise they
// come from the settings table. The first column of each row is read as an int. Errors from
// execute reach the caller, and branchPicker catches DbError.
QList<int> LoadBranchCodes(StatementEngine &main, bool cokluSube)
{
    const RowSet r = main.execute(cokluSube ? QStringLiteral("SELECT SUBE_KODU FROM TB_SUBELER GROUP BY SUBE_KODU")
                                            : QStringLiteral("SELECT SUBE_KODU FROM TB_AYARLAR"),
                                  {});
    QList<int> out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << asInt(r.value(i, 0));
    return out;
}

namespace {

// Builds one grid column. Its object name is "col" plus the field, an empty caption falls back to
// the field name, and a null format leaves the grid's default display.
GridColumn col(const QString &field, const QString &caption, int width, const char *format = nullptr, bool visible = true)
{
    GridColumn c;
    c.name = QStringLiteral("col") + field;
    c.fieldName = field;
    c.caption = caption.isEmpty() ? field : caption;
    c.width = width;
    if (format)
        c.displayFormat = QString::fromLatin1(format);
    c.visible = visible;
    return c;
}

// Display formats shared by every grid here: quantities show up to two decimals, money always
// shows two.
const char *kQty = "#,##0.##";
const char *kMoney = "#,##0.00";

// Enter moves to the next field in a form.
class EnterMovesOn : public QObject {
public:
    using QObject::QObject;
    // On Return or Enter, walks the focus chain to the next widget that accepts tab focus and
    // focuses it. The walk stops if it comes back round to the source widget, which is then
    // focused again. The key is consumed (true), so the edit never handles Enter itself; its
    // editingFinished still fires when it loses focus.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QWidget *>(o)) {
                QWidget *next = static_cast<QWidget *>(o)->nextInFocusChain();
                while (next && next != o && !(next->focusPolicy() & Qt::TabFocus))
                    next = next->nextInFocusChain();
                if (next)
                    next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
};

// A maxLength of 0 leaves QLineEdit's own default limit in place.
QLineEdit *edit(QWidget *parent, const QString &name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Item text is the branch number and item data is the same int, which the callers read with
// currentData().toInt(). A DbError only shows a message. When there is no engine or no rows, a
// single "0" item is added, so a current branch always exists.
QComboBox *branchPicker(QWidget *parent, StatementEngine *main, bool cokluSube)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cmbSube"));
    c->setAccessibleName(QStringLiteral("Şube Kodu"));
    if (main) {
        try {
            for (int s : LoadBranchCodes(*main, cokluSube))
                c->addItem(QString::number(s), s);
        } catch (const DbError &e) {
            ShowMessageForm(e.message(), MessageAttention);
        }
    }
    if (c->count() == 0)
        c->addItem(QStringLiteral("0"), 0);
    c->setCurrentIndex(0);
    return c;
}

// The delivery form (delivery=true) adds stock balance, quantity to cut, condition, discount,
// price, warehouse and due columns. The closing form instead shows the order type and keeps its
// technical columns hidden. Both use extended whole-row selection, because the selected rows feed
// the total and the write.
void addOpenLineColumns(DataGrid *g, bool delivery)
{
    g->addColumn(col(QStringLiteral("STHAR_TARIH"), QStringLiteral("Belge Tarihi"), 80, "dd.mm.yyyy"));
    g->addColumn(col(QStringLiteral("FISNO"), QStringLiteral("Belge No"), 135));
    if (!delivery)
        g->addColumn(col(QStringLiteral("SIPDURUM"), QStringLiteral("Sipariş Türü"), 85));
    g->addColumn(col(QStringLiteral("STRA_SIPKONT"), QStringLiteral("KN"), 35));
    g->addColumn(col(QStringLiteral("STHAR_TESTAR"), QStringLiteral("Teslim Tarihi"), 80, "dd.mm.yyyy"));
    g->addColumn(col(QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu"), 110));
    g->addColumn(col(QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı"), 180));
    g->addColumn(col(QStringLiteral("STHAR_GCMIK"), QStringLiteral("Miktar"), 60, kQty));
    g->addColumn(col(QStringLiteral("TESLIMMIK"), QStringLiteral("Teslim Miktar"), 90, kQty));
    g->addColumn(col(QStringLiteral("KALANMIK"), QStringLiteral("Kalan Miktar"), 85, kQty));
    if (delivery) {
        g->addColumn(col(QStringLiteral("BAKIYE"), QStringLiteral("Stok Bakiye"), 80, kQty));
        g->addColumn(col(QStringLiteral("KESILECEKMIK"), QStringLiteral("Kesilecek Miktar"), 105, kQty));
    }
    g->addColumn(col(QStringLiteral("STHAR_BF"), QStringLiteral("Brüt Fiyat"), 80, kMoney));
    g->addColumn(col(QStringLiteral("INCKEYNO"), QStringLiteral("Sıra"), 50));
    if (delivery) {
        g->addColumn(col(QStringLiteral("STHAR_CARIKOD"), QStringLiteral("Tes.Cari Kodu"), 80));
        g->addColumn(col(QStringLiteral("KOSULKODU"), QStringLiteral("KOSULKODU"), 60));
        g->addColumn(col(QStringLiteral("ACIKLAMA"), QStringLiteral("ACIKLAMA"), 70));
        g->addColumn(col(QStringLiteral("STHAR_SATISK1"), QStringLiteral("İsk 1"), 45, kQty));
        g->addColumn(col(QStringLiteral("STHAR_SATISK2"), QStringLiteral("İsk 2"), 45, kQty));
        // Discounts 3 to 6 come from STRA_ fields, while discounts 1 and 2 come from STHAR_
        // fields.
        for (int i = 3; i <= 6; ++i)
            g->addColumn(col(QStringLiteral("STRA_SATISK%1").arg(i), QStringLiteral("İsk %1").arg(i), 45, kQty));
        g->addColumn(col(QStringLiteral("STHAR_NF"), QStringLiteral("STHAR_NF"), 70, kMoney));
        g->addColumn(col(QStringLiteral("DEPO_KODU"), QStringLiteral("DEPO_KODU"), 50));
        g->addColumn(col(QStringLiteral("INC_KEY_NO"), QStringLiteral("INC_KEY_NO"), 50));
        g->addColumn(col(QStringLiteral("NETTUTAR"), QStringLiteral("Net Tutar"), 70, kMoney, false));
        g->addColumn(col(QStringLiteral("EKALAN1"), QStringLiteral("Ek Alan1"), 90));
        g->addColumn(col(QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarih"), 80, "dd.mm.yyyy"));
        g->addColumn(col(QStringLiteral("STHAR_ODEGUN"), QStringLiteral("Vade Gün"), 50));
    } else {
        g->addColumn(col(QStringLiteral("STHAR_NF"), QStringLiteral("STHAR_NF"), 70, kMoney, false));
        g->addColumn(col(QStringLiteral("DEPO_KODU"), QStringLiteral("DEPO_KODU"), 50, nullptr, false));
        g->addColumn(col(QStringLiteral("INC_KEY_NO"), QStringLiteral("INC_KEY_NO"), 50, nullptr, false));
        g->addColumn(col(QStringLiteral("STHAR_ACIKLAMA"), QStringLiteral("STHAR_ACIKLAMA"), 80, nullptr, false));
    }
    g->tableView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Returns the grid's selected row indexes as DataGrid reports them; the write receives this list
// unchanged.
QList<int> inSelectionOrder(DataGrid *g)
{
    return g->selectedRows();
}

// Uses the message() of an ErpError or a DbError when the exception is one of them, and otherwise
// the UTF-8 decoded what() text.
QString errorText(const std::exception &e)
{
    if (const auto *x = dynamic_cast<const erp::ErpError *>(&e))
        return x->message();
    if (const auto *x = dynamic_cast<const DbError *>(&e))
        return x->message();
    return QString::fromUtf8(e.what());
}

// A missing callback or a null link is turned into a DbError, so it takes the same message path as
// a failing connection. Any std::exception shows the ERP connection text followed by the detail,
// and null is returned. Callers stop when they get null.
StatementEngine *erpLinkOrMessage(const DeliveryContext &ctx)
{
    try {
        StatementEngine *e = ctx.dialogs.erpLink ? ctx.dialogs.erpLink() : nullptr;
        if (!e)
            throw DbError(QStringLiteral("ERP bağlantısı tanımlı değil"));
        return e;
    } catch (const std::exception &e) {
        ShowMessageForm(DeliveryTexts::NetsisBaglanti + QLatin1Char('\n') + errorText(e), MessageAttention);
        return nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------- TfrmSiparisBirlestirme

TfrmSiparisBirlestirme::TfrmSiparisBirlestirme(const DeliveryContext &ctx, TProperties &props, TProgramUser &user, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_props(props), m_user(user)
{
    setObjectName(QStringLiteral("frmSiparisBirlestirme"));
    setWindowTitle(QStringLiteral("Sipariş Birleştirme"));
    resize(1100, 620);
    // One filter object is shared by the four edits it is installed on further down.
    auto *enter = new EnterMovesOn(this);
    auto *top = new QHBoxLayout;
    m_siparisNo = edit(this, QStringLiteral("edtSiparisNo"), 15);
    m_siparisNo->setAccessibleName(QStringLiteral("Sipariş No"));
    auto *btnSiparis = new QPushButton(QStringLiteral("..."), this);
    btnSiparis->setObjectName(QStringLiteral("btnSiparisRehber"));
    btnSiparis->setFixedWidth(28);
    m_cariKodu = edit(this, QStringLiteral("edtCariKodu"));
    m_cariKodu->setAccessibleName(QStringLiteral("Cari Kodu"));
    auto *btnCari = new QPushButton(QStringLiteral("..."), this);
    btnCari->setObjectName(QStringLiteral("btnCariRehber"));
    btnCari->setFixedWidth(28);
    // Building the branch picker already queries the main engine, so the constructor needs a
    // working engine to show real branches.
    m_sube = branchPicker(this, main(), props.IsCokluSube);
    m_bakiye = new QCheckBox(QStringLiteral("Sipariş Bakiye İşlemlerindekini getir"), this);
    m_bakiye->setObjectName(QStringLiteral("chkBakiyeIslem"));
    auto *btnGetir = new QPushButton(QStringLiteral("Stokları Getir"), this);
    btnGetir->setObjectName(QStringLiteral("btnStokGetir"));
    top->addWidget(new QLabel(QStringLiteral("Sipariş No"), this));
    top->addWidget(m_siparisNo);
    top->addWidget(btnSiparis);
    top->addWidget(new QLabel(QStringLiteral("Cari Kodu"), this));
    top->addWidget(m_cariKodu);
    top->addWidget(btnCari);
    top->addWidget(new QLabel(QStringLiteral("Şube Kodu"), this));
    top->addWidget(m_sube);
    top->addWidget(m_bakiye);
    top->addWidget(btnGetir);
    top->addStretch();
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSiparisBirlestirme"));
    addOpenLineColumns(m_grid, true);
    auto *bottom = new QHBoxLayout;
    m_irsaliyeNo = edit(this, QStringLiteral("edtIrsaliyeNo"), 15);
    m_irsaliyeNo->setAccessibleName(QStringLiteral("İrsaliye No"));
    m_tarih = new QDateEdit(QDate::currentDate(), this);
    m_tarih->setObjectName(QStringLiteral("dtTarih"));
    m_tarih->setAccessibleName(QStringLiteral("Tarih"));
    m_tarih->setCalendarPopup(true);
    m_tarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_basim = new QCheckBox(QStringLiteral("Basım"), this);
    m_basim->setObjectName(QStringLiteral("chkBasim"));
    // The print box starts from the program setting.
    m_basim->setChecked(props.IsPrintCheck);
    m_seri = edit(this, QStringLiteral("edtSeri"), 1);
    m_seri->setAccessibleName(QStringLiteral("Seri"));
    // The series edit holds one character and starts from the same fallback as the write settings
    // ("I" when empty).
    m_seri->setText(MakeDeliverySettings(props, user).seriNo);
    m_seri->setFixedWidth(30);
    // The total starts at zero until rows are loaded and selected.
    m_total = new QLabel(SelectionTotalText(0), this);
    m_total->setObjectName(QStringLiteral("lblSecilenTutar"));
    auto *btnOlustur = new QPushButton(QStringLiteral("İrsaliye Oluştur"), this);
    btnOlustur->setObjectName(QStringLiteral("btnIrsaliyeOlustur"));
    bottom->addWidget(new QLabel(QStringLiteral("İrsaliye No"), this));
    bottom->addWidget(m_irsaliyeNo);
    bottom->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    bottom->addWidget(m_tarih);
    bottom->addWidget(m_basim);
    bottom->addWidget(m_seri);
    bottom->addStretch();
    bottom->addWidget(m_total);
    bottom->addWidget(btnOlustur);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bottom);
    for (QWidget *w : {static_cast<QWidget *>(m_siparisNo), static_cast<QWidget *>(m_cariKodu), static_cast<QWidget *>(m_irsaliyeNo),
                       static_cast<QWidget *>(m_seri)})
        w->installEventFilter(enter);

    connect(btnGetir, &QPushButton::clicked, this, &TfrmSiparisBirlestirme::stoklariGetir);
    connect(btnOlustur, &QPushButton::clicked, this, &TfrmSiparisBirlestirme::irsaliyeOlustur);
    // Leaving the order number looks up its customer, which in turn checks that customer through
    // cariKoduLeft.
    connect(m_siparisNo, &QLineEdit::editingFinished, this, &TfrmSiparisBirlestirme::siparisNoLeft);
    connect(m_cariKodu, &QLineEdit::editingFinished, this, [this] { cariKoduLeft(); });
    // Typing in either key field empties the list. The grid, the extra texts and the total then
    // never belong to a different order or customer than the fields show.
    connect(m_siparisNo, &QLineEdit::textEdited, this, &TfrmSiparisBirlestirme::closeList);
    connect(m_cariKodu, &QLineEdit::textEdited, this, &TfrmSiparisBirlestirme::closeList);
    // The lookup callback returns the chosen order number, or an empty text when nothing was
    // chosen. setText does not emit textEdited, so the list is cleared explicitly before the
    // customer is filled in.
    connect(btnSiparis, &QPushButton::clicked, this, [this] {
        if (!m_ctx.lookup)
            return;
        const QString no = m_ctx.lookup(QStringLiteral("rbMusteriSiparis"));
        if (!no.isEmpty()) {
            m_siparisNo->setText(no);
            closeList();
            siparisNoLeft();
        }
    });
    connect(btnCari, &QPushButton::clicked, this, [this] {
        if (!m_ctx.lookup)
            return;
        const QString c = m_ctx.lookup(QStringLiteral("rbCari"));
        if (!c.isEmpty()) {
            m_cariKodu->setText(c);
            closeList();
            cariKoduLeft();
        }
    });
    // Any change of selection recomputes the total shown at the bottom.
    connect(m_grid->tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmSiparisBirlestirme::updateTotal);
}

StatementEngine *TfrmSiparisBirlestirme::main() const
{
    // The engine callback wins over the fixed dialog engine. Either may give null, and every
    // caller checks for that.
    return m_ctx.engine ? m_ctx.engine() : m_ctx.dialogs.engine;
}

// Drops the loaded lines and the extra texts of the previous order, so they cannot be written into
// a note for another order. The total is then recomputed, which gives zero.
void TfrmSiparisBirlestirme::closeList()
{
    m_grid->clear();
    m_open = false;
    m_extra.reset();
    updateTotal();
}

QString TfrmSiparisBirlestirme::totalText() const { return m_total->text(); }

void TfrmSiparisBirlestirme::updateTotal()
{
    // The total covers only the selected rows of the current row set.
    m_total->setText(SelectionTotalText(SelectionTotal(m_grid->rowSet(), m_grid->selectedRows())));
}

void TfrmSiparisBirlestirme::siparisNoLeft()
{
    // Nothing happens for an empty order number or when there is no engine.
    const QString no = m_siparisNo->text().trimmed();
    if (no.isEmpty() || !main())
        return;
    // The typed text is bound to a LIKE, so any pattern characters in it match as patterns. Only
    // the first matching order's customer is used.
    DbQuery q(*main(), QStringLiteral("SELECT CARI_KODU FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :BELGENO AND FTIRSIP='6'"));
    q.bind(QStringLiteral("BELGENO"), no).exec();
    if (q.next()) {
        m_cariKodu->setText(q.text(u"CARI_KODU"));
        cariKoduLeft();
    }
}

// Returns true when the customer exists, and stores whether it has a condition code (ISKOSUL is 1
// for a non-empty KOSUL_KODU) and its salesperson for the write request. For an unknown customer
// it focuses the field, returns false and leaves the stored values as they were.
bool TfrmSiparisBirlestirme::cariKoduLeft()
{
    const QString cari = m_cariKodu->text().trimmed();
    if (cari.isEmpty() || !main())
        return false;
    DbQuery q(*main(), QStringLiteral(
        "SELECT CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,CARI_KOD,"
        "PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD"));
    q.bind(QStringLiteral("CARI_KOD"), cari).exec();
    if (!q.next()) {
        m_cariKodu->setFocus();
        return false;
    }
    m_isKosul = asBool(q.value(u"ISKOSUL"));
    m_plasiyer = q.text(u"PLASIYER_KODU");
    return true;
}

// Entry point used by the list pages. The order number is cleared so the lines are loaded per
// customer. fromActions ticks the balance box, which makes stoklariGetir read the ship actions
// from the main engine. Loading happens only when the customer exists.
void TfrmSiparisBirlestirme::openFor(const QString &cariKodu, bool fromActions)
{
    m_siparisNo->clear();
    m_cariKodu->setText(cariKodu);
    m_bakiye->setChecked(fromActions);
    if (cariKoduLeft())
        stoklariGetir();
}

void TfrmSiparisBirlestirme::stoklariGetir()
{
    // The filter uses the branch picker's int data, not its text.
    OpenLineFilter f;
    f.subeKodu = m_sube->currentData().toInt();
    f.fisNo = m_siparisNo->text().trimmed();
    f.cariKodu = m_cariKodu->text().trimmed();
    // Either an order number or a customer is needed; with neither, focus goes to the customer
    // field.
    if (f.fisNo.isEmpty() && f.cariKodu.isEmpty()) {
        m_cariKodu->setFocus();
        return;
    }
    StatementEngine *link = nullptr;
    // The balance-action source is used only when no order number is given. Lines then come from
    // the main engine with ShipActions; all other cases read from the ERP link, which shows its
    // own message and gives null when missing.
    if (f.fisNo.isEmpty() && m_bakiye->isChecked()) {
        f.actions = OpenLineFilter::ShipActions;
        link = main();
    } else {
        link = erpLinkOrMessage(m_ctx);
    }
    if (!link)
        return;
    try {
        const RowSet rows = LoadDeliveryLines(*link, f);
        m_grid->setRowSet(rows);
        m_open = true;
        // Extra texts are reset first, so a load that returns no rows keeps none from an earlier
        // order.
        m_extra.reset();
        // Extra texts are taken from the first row's order and customer, so only that order's
        // texts go into the request.
        if (rows.rowCount() > 0)
            m_extra = LoadOrderExtraTexts(*link, asText(rows.value(0, u"FATIRS_NO")), asText(rows.value(0, u"CARI_KODU")));
        // When the user gave only an order number, the customer is filled in from the first row
        // and checked, which also sets the condition flag and the salesperson.
        if (f.cariKodu.isEmpty() && rows.rowCount() > 0) {
            m_cariKodu->setText(asText(rows.value(0, u"CARI_KODU")));
            cariKoduLeft();
        }
    } catch (const DbError &e) {
        // Any DbError is reported with the ERP connection text, even when the main engine was the
        // source.
        ShowMessageForm(DeliveryTexts::NetsisBaglanti + QLatin1Char('\n') + e.message(), MessageAttention);
    }
    // Runs after both success and failure, so the label always matches the grid as it now stands.
    updateTotal();
}

// Checks run in order, and each one stops at its own field: an opened empty list, a missing
// customer, a note number that is neither empty nor exactly 15 characters (a 14-character number
// is refused), no selected row, nothing to cut, and finally the confirmation question.
void TfrmSiparisBirlestirme::irsaliyeOlustur()
{
    const RowSet &rows = m_grid->rowSet();
    if (m_open && rows.rowCount() == 0) {
        m_siparisNo->setFocus();
        return;
    }
    if (m_cariKodu->text().trimmed().isEmpty()) {
        m_cariKodu->setFocus();
        return;
    }
    const QString no = m_irsaliyeNo->text().trimmed();
    if (!no.isEmpty() && no.size() != 15) {
        m_irsaliyeNo->setFocus();
        return;
    }
    const QList<int> selected = inSelectionOrder(m_grid);
    if (selected.isEmpty()) {
        ShowMessageForm(DeliveryTexts::SatirSec, MessageAttention);
        return;
    }
    // Negative quantities count as zero. Selected rows with 5, -2 and 0 give 5, so the note is
    // allowed; rows with only 0 and -2 give 0 and are refused with the no-stock message.
    double toDeliver = 0;
    for (int r : selected)
        toDeliver += std::max(0.0, asReal(rows.value(r, u"KESILECEKMIK")));
    // Written as !(x > 0) so a NaN sum is refused as well.
    if (!(toDeliver > 0)) {
        ShowMessageForm(DeliveryTexts::StokYok, MessageAttention);
        return;
    }
    if (!AskQuestion(DeliveryTexts::IrsaliyeSoru))
        return;
    // An empty belgeNo is passed on as is to WriteDeliveryNote, and only the first character of
    // the series is used.
    DeliveryRequest req;
    req.belgeNo = no;
    req.seri = m_seri->text().left(1);
    req.tarih = m_tarih->date();
    req.cariKodu = m_cariKodu->text().trimmed();
    req.plasiyerKodu = m_plasiyer;
    req.isKosul = m_isKosul;
    req.subeKodu = m_sube->currentData().toInt();
    req.closeActions = m_bakiye->isChecked();
    req.extraTexts = m_extra;
    // Settings are rebuilt from the current program settings and user at write time.
    const DeliverySettings settings = MakeDeliverySettings(m_props, m_user);
    QString saved;
    try {
        // Returns the number of the saved note. Only erp::ErpError is caught here. On that error a
        // non-empty req.belgeNo is written back to the field, and the form keeps its rows for
        // another try.
        saved = WriteDeliveryNote(m_ctx.dialogs.kernelFactory(), settings, req, rows, selected);
    } catch (const erp::ErpError &e) {
        if (!req.belgeNo.isEmpty())
            m_irsaliyeNo->setText(req.belgeNo);
        ShowMessageForm(e.message(), MessageAttention);
        return;
    }
    m_irsaliyeNo->setText(saved);
    ShowMessageForm(DeliveryTexts::IrsaliyeTamam, MessagePositive);
    // Printing runs only after the note is saved. The special print builds a control report over
    // the ERP link and hands it to printSink. Otherwise a company session is opened with the ERP
    // credentials and the request's branch, and the ERP printer prints the delivery note for the
    // customer.
    if (m_basim->isChecked()) {
        try {
            StatementEngine *link = m_ctx.dialogs.erpLink ? m_ctx.dialogs.erpLink() : nullptr;
            if (!link)
                throw erp::ErpError(QStringLiteral("ERP bağlantısı yok"));
            if (m_props.IrsaliyeOzelBasim) {
                const Report r = erp::DeliveryControlReport(*link, saved, req.cariKodu, m_user.KullaniciKodu);
                if (m_ctx.dialogs.printSink)
                    m_ctx.dialogs.printSink(r);
            } else {
                erp::ErpSession session(m_ctx.dialogs.kernelFactory());
                erp::CompanyLogin login;
                login.sirket = settings.aktarimSirketi;
                login.kullanici = settings.erpUser;
                login.sifre = settings.erpPassword;
                login.subeKodu = req.subeKodu;
                session.openCompany(login);
                session.printer().print(erp::DocumentKind::DeliveryNote, saved, req.cariKodu);
            }
        } catch (const std::exception &e) {
            // the note stays saved
            ShowMessageForm(SiparisTexts::NetsisUyari(DeliveryTexts::IrsaliyeBasilamadi(errorText(e))), MessageAttention);
        }
    }
    // Resets the form for the next note: fields are cleared, the date goes back to today, the list
    // and extra texts are dropped and the customer field takes focus.
    m_siparisNo->clear();
    m_cariKodu->clear();
    m_irsaliyeNo->clear();
    m_tarih->setDate(QDate::currentDate());
    closeList();
    m_cariKodu->setFocus();
}

// ---------------------------------------------------------------- TfrmSiparisKapatma

TfrmSiparisKapatma::TfrmSiparisKapatma(const DeliveryContext &ctx, TProperties &props, TProgramUser &user, bool byBrand,
                                       QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_props(props), m_user(user), m_byBrand(byBrand)
{
    // byBrand decides which key fields are created: a brand edit, or the order number and customer
    // edits. Only the created ones are used anywhere below.
    setObjectName(byBrand ? QStringLiteral("frmMarkaSiparisKapatma") : QStringLiteral("frmSiparisKapatma"));
    setWindowTitle(QStringLiteral("Sipariş Kapatma"));
    resize(1000, 560);
    auto *enter = new EnterMovesOn(this);
    auto *top = new QHBoxLayout;
    // Makes a "..." button that asks m_ctx.lookup for a value of the given kind and writes it into
    // target. It then clears the list (setText emits no textEdited) and runs after, if set. after
    // is captured by value, so the local lambdas it wraps can go out of scope.
    auto lookupButton = [this](const char *name, const QString &kind, QLineEdit *target, std::function<void()> after) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(28);
        connect(b, &QPushButton::clicked, this, [this, kind, target, after] {
            if (!m_ctx.lookup)
                return;
            const QString v = m_ctx.lookup(kind);
            if (!v.isEmpty()) {
                target->setText(v);
                closeList();
                if (after)
                    after();
            }
        });
        return b;
    };
    if (byBrand) {
        m_marka = edit(this, QStringLiteral("edtMarka"));
    m_marka->setAccessibleName(QStringLiteral("Marka"));
        m_marka->installEventFilter(enter);
        top->addWidget(new QLabel(QStringLiteral("Marka"), this));
        top->addWidget(m_marka);
        // Picking a brand from the lookup runs the same check as leaving the field, which also
        // capitalises it.
        top->addWidget(lookupButton("btnMarkaRehber", QStringLiteral("rbMarka"), m_marka, [this] { markaLeft(); }));
        connect(m_marka, &QLineEdit::editingFinished, this, [this] { markaLeft(); });
        connect(m_marka, &QLineEdit::textEdited, this, &TfrmSiparisKapatma::closeList);
    } else {
        m_siparisNo = edit(this, QStringLiteral("edtSiparisNo"), 15);
    m_siparisNo->setAccessibleName(QStringLiteral("Sipariş No"));
        m_cariKodu = edit(this, QStringLiteral("edtCariKodu"));
    m_cariKodu->setAccessibleName(QStringLiteral("Cari Kodu"));
        m_siparisNo->installEventFilter(enter);
        m_cariKodu->installEventFilter(enter);
        // Only checks that the customer exists and focuses the field when it does not. Unlike the
        // delivery dialog, nothing about the customer is kept here.
        auto cariCheck = [this] {
            if (m_cariKodu->text().trimmed().isEmpty() || !main())
                return;
            DbQuery q(*main(), QStringLiteral("SELECT CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD"));
            q.bind(QStringLiteral("CARI_KOD"), m_cariKodu->text().trimmed()).exec();
            if (!q.next())
                m_cariKodu->setFocus();
        };
        // Fills the customer from the first order matched by LIKE and then checks it, in the same
        // way as the delivery dialog.
        auto siparisLeft = [this, cariCheck] {
            if (m_siparisNo->text().trimmed().isEmpty() || !main())
                return;
            DbQuery q(*main(), QStringLiteral("SELECT CARI_KODU FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :BELGENO AND FTIRSIP='6'"));
            q.bind(QStringLiteral("BELGENO"), m_siparisNo->text().trimmed()).exec();
            if (q.next()) {
                m_cariKodu->setText(q.text(u"CARI_KODU"));
                cariCheck();
            }
        };
        top->addWidget(new QLabel(QStringLiteral("Sipariş No"), this));
        top->addWidget(m_siparisNo);
        top->addWidget(lookupButton("btnSiparisRehber", QStringLiteral("rbMusteriSiparis"), m_siparisNo, siparisLeft));
        top->addWidget(new QLabel(QStringLiteral("Cari Kodu"), this));
        top->addWidget(m_cariKodu);
        top->addWidget(lookupButton("btnCariRehber", QStringLiteral("rbCari"), m_cariKodu, cariCheck));
        connect(m_siparisNo, &QLineEdit::editingFinished, this, siparisLeft);
        connect(m_cariKodu, &QLineEdit::editingFinished, this, cariCheck);
        connect(m_siparisNo, &QLineEdit::textEdited, this, &TfrmSiparisKapatma::closeList);
        connect(m_cariKodu, &QLineEdit::textEdited, this, &TfrmSiparisKapatma::closeList);
    }
    // Built after the key fields; it queries the main engine while the constructor runs.
    m_sube = branchPicker(this, main(), props.IsCokluSube);
    top->addWidget(new QLabel(QStringLiteral("Şube Kodu"), this));
    top->addWidget(m_sube);
    // The balance box exists only in order mode, so later uses check m_bakiye first.
    if (!byBrand) {
        m_bakiye = new QCheckBox(QStringLiteral("Sipariş Bakiye İşlemlerindekini getir"), this);
        m_bakiye->setObjectName(QStringLiteral("chkBakiyeIslem"));
        top->addWidget(m_bakiye);
    }
    auto *btnGetir = new QPushButton(QStringLiteral("Stokları Getir"), this);
    btnGetir->setObjectName(QStringLiteral("btnStokGetir"));
    top->addWidget(btnGetir);
    top->addStretch();
    m_grid = new DataGrid(this);
    m_grid->setObjectName(byBrand ? QStringLiteral("grdMarkaSiparisKapatma") : QStringLiteral("grdSiparisKapatma"));
    addOpenLineColumns(m_grid, false);
    auto *btnKapat = new QPushButton(QStringLiteral("Siparişleri Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnSiparisKapat"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKapat);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_grid, 1);
    lay->addLayout(bottom);
    connect(btnGetir, &QPushButton::clicked, this, &TfrmSiparisKapatma::stoklariGetir);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmSiparisKapatma::siparisleriKapat);
}

StatementEngine *TfrmSiparisKapatma::main() const
{
    return m_ctx.engine ? m_ctx.engine() : m_ctx.dialogs.engine;
}

void TfrmSiparisKapatma::closeList()
{
    // Unlike the delivery dialog there is no total here, so only the list and the opened flag are
    // reset.
    m_grid->clear();
    m_open = false;
}

// Returns true only for a brand found in VW_MARKA. The text is capitalised with Turkish rules, so
// "ikaz" becomes "İKAZ" and not "IKAZ", and it is written back so the filter uses the same text
// the check used.
bool TfrmSiparisKapatma::markaLeft()
{
    if (!m_marka || m_marka->text().trimmed().isEmpty() || !main())
        return false;
    // brands are kept in capitals
    const QString marka = QLocale(QLocale::Turkish).toUpper(m_marka->text().trimmed());
    m_marka->setText(marka);
    DbQuery q(*main(), QStringLiteral("SELECT MARKA FROM VW_MARKA WHERE MARKA =:MARKA"));
    q.bind(QStringLiteral("MARKA"), marka).exec();
    if (!q.next()) {
        m_marka->setFocus();
        return false;
    }
    return true;
}

void TfrmSiparisKapatma::openFor(const QString &cariKodu, bool fromActions)
{
    // In brand mode there are no customer fields, so the call is ignored.
    if (m_byBrand)
        return;
    m_siparisNo->clear();
    m_cariKodu->setText(cariKodu);
    // Unlike the delivery dialog, the customer is not checked first and the lines are loaded
    // straight away.
    m_bakiye->setChecked(fromActions);
    stoklariGetir();
}

void TfrmSiparisKapatma::stoklariGetir()
{
    // This dialog always reads from the main engine and never from the ERP link.
    if (!main())
        return;
    OpenLineFilter f;
    f.subeKodu = m_sube->currentData().toInt();
    if (m_byBrand) {
        if (m_marka->text().trimmed().isEmpty()) {
            m_marka->setFocus();
            return;
        }
        // markaLeft also capitalises the field, so f.marka below takes the checked text.
        if (!markaLeft())
            return;
        f.marka = m_marka->text();
    } else {
        f.fisNo = m_siparisNo->text().trimmed();
        f.cariKodu = m_cariKodu->text().trimmed();
        if (f.fisNo.isEmpty() && f.cariKodu.isEmpty()) {
            m_cariKodu->setFocus();
            return;
        }
        // Cancel actions are read only when no order number is given and the balance box is
        // ticked.
        if (f.fisNo.isEmpty() && m_bakiye->isChecked())
            f.actions = OpenLineFilter::CancelActions;
    }
    try {
        m_grid->setRowSet(LoadClosingLines(*main(), f));
        m_open = true;
    } catch (const DbError &e) {
        // On a failure the grid keeps its previous rows and the opened flag keeps its value.
        ShowMessageForm(e.message(), MessageAttention);
    }
}

void TfrmSiparisKapatma::siparisleriKapat()
{
    // An opened but empty list sends focus back to the key field of the current mode.
    if (m_open && m_grid->rowSet().rowCount() == 0) {
        (m_byBrand ? m_marka : m_siparisNo)->setFocus();
        return;
    }
    const QList<int> selected = inSelectionOrder(m_grid);
    if (selected.isEmpty()) {
        // The brand mode has its own message for a missing selection.
        ShowMessageForm(m_byBrand ? DeliveryTexts::KapatSatirSec : DeliveryTexts::SatirSec, MessageAttention);
        return;
    }
    if (!AskQuestion(DeliveryTexts::KapatSoru))
        return;
    try {
        // The balance flag is passed only in order mode, where the box exists and is ticked.
        CloseOrderLines(m_ctx.dialogs.kernelFactory(), MakeDeliverySettings(m_props, m_user), m_sube->currentData().toInt(),
                        *main(), m_grid->rowSet(), selected, m_bakiye && m_bakiye->isChecked());
    } catch (const erp::ErpError &e) {
        ShowMessageForm(e.message(), MessageAttention);
        // After an ERP failure the lines are reloaded, so the grid shows which lines are still
        // open.
        stoklariGetir();
        return;
    }
    ShowMessageForm(DeliveryTexts::KapatTamam, MessagePositive);
    // Clears the key fields of the current mode; the box is unticked so the next load reads orders
    // again.
    if (m_byBrand) {
        m_marka->clear();
    } else {
        m_siparisNo->clear();
        m_cariKodu->clear();
        m_bakiye->setChecked(false);
    }
    closeList();
}

// ---------------------------------------------------------------- TfrmSiparisBakiyeIslem

namespace {
// Column indexes of the request table. Their order must follow the header labels set in the
// constructor; cCount is the number of columns.
enum RequestColumn { cTarih, cSiparis, cStok, cStokAdi, cUretici, cMarka, cDurum, cBakiye, cKalan, cIslem, cNet, cAciklama, cCount };
}

TfrmSiparisBakiyeIslem::TfrmSiparisBakiyeIslem(StatementEngine &main, TProgramUser &user, const RowSet &balances,
                                               bool showBakiye, QWidget *parent)
    : QDialog(parent), m_main(main), m_user(user), m_balances(balances)
{
    setObjectName(QStringLiteral("frmSiparisBakiyeIslem"));
    setWindowTitle(QStringLiteral("Sipariş Bakiye İşlemleri"));
    resize(1100, 520);
    // One table row is made for each balance row.
    m_table = new QTableWidget(balances.rowCount(), cCount, this);
    m_table->setObjectName(QStringLiteral("grdSiparisBakiyeIslem"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Sipariş No"), QStringLiteral("Stok Kodu"),
                                        QStringLiteral("Stok Adı"), QStringLiteral("Üretici Kodu"), QStringLiteral("Marka"),
                                        QStringLiteral("Durumu"), QStringLiteral("Bakiye"), QStringLiteral("Kalan Miktar"),
                                        QStringLiteral("İşlem"), QStringLiteral("Net Tutar"), QStringLiteral("Açıklama")});
    // A column missing from the row set gives an invalid QVariant instead of indexing with -1.
    auto field = [&balances](int r, const char *name) {
        const int c = balances.columnIndex(QString::fromLatin1(name));
        return c < 0 ? QVariant() : balances.value(r, c);
    };
    for (int r = 0; r < balances.rowCount(); ++r) {
        auto ro = [this, r](int c, const QString &t) {
            auto *i = new QTableWidgetItem(t);
            // Data cells are read-only; only the action combo and the note cell can be changed.
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(r, c, i);
        };
        // Takes the first ten characters as an ISO date and shows them day first. Text that does
        // not parse gives an invalid date, which shows as an empty cell.
        ro(cTarih, QDate::fromString(asText(field(r, "sthar_tarih")).left(10), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")));
        ro(cSiparis, asText(field(r, "FISNO")));
        ro(cStok, asText(field(r, "stok_kodu")));
        ro(cStokAdi, asText(field(r, "stok_Adi")));
        ro(cUretici, asText(field(r, "URETICI_KODU")));
        ro(cMarka, asText(field(r, "MARKA")));
        ro(cDurum, asText(field(r, "STOK_DURUM")));
        ro(cBakiye, QString::number(asReal(field(r, "STOK_BAKIYE")), 'g', 10));
        ro(cKalan, QString::number(asReal(field(r, "KALANMIK")), 'g', 10));
        // The net amount is kept with two decimals, so 10.5 is stored as "10.50" and the total is
        // computed from that rounded value.
        ro(cNet, QString::number(asReal(field(r, "NETTUTAR")), 'f', 2));
        auto *combo = new QComboBox(m_table);
        combo->setObjectName(QStringLiteral("cmbIslem%1").arg(r));
        // Item data is the action code: an empty string for none, IPTAL for cancel, SEVK for ship.
        // rows() reads this data, not the shown text.
        combo->addItem(QString(), QString());
        combo->addItem(QStringLiteral("İptal Et"), QStringLiteral("IPTAL"));
        combo->addItem(QStringLiteral("Sevk Et"), QStringLiteral("SEVK"));
        m_table->setCellWidget(r, cIslem, combo);
        // Changing an action recomputes the total.
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmSiparisBakiyeIslem::updateTotal);
        m_table->setItem(r, cAciklama, new QTableWidgetItem());
    }
    // The net column stays hidden but still holds the amounts the total uses.
    m_table->setColumnHidden(cNet, true);
    // The balance column follows the visibility it has on the page that opened the dialog.
    m_table->setColumnHidden(cBakiye, !showBakiye);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(cIslem, 100);
    // long product names must not push the note column out of sight
    m_table->setColumnWidth(cStokAdi, std::min(m_table->columnWidth(cStokAdi), 240));
    // Cuts a note to 200 characters. setText emits itemChanged again, but the second text is no
    // longer than 200, so the handler stops there.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        if (i->column() == cAciklama && i->text().size() > 200)
            i->setText(i->text().left(200));
    });
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblSecilenTutar"));
    auto *kaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    kaydet->setObjectName(QStringLiteral("btnKaydet"));
    auto *iptal = new QPushButton(QStringLiteral("İptal"), this);
    iptal->setObjectName(QStringLiteral("btnIptal"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_total);
    bottom->addStretch();
    bottom->addWidget(kaydet);
    bottom->addWidget(iptal);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_table, 1);
    lay->addLayout(bottom);
    connect(kaydet, &QPushButton::clicked, this, &TfrmSiparisBakiyeIslem::kaydet);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    updateTotal();
}

// Rebuilt from the table on every call, so it always matches what the user currently sees and has
// chosen.
QList<BalanceRequestRow> TfrmSiparisBakiyeIslem::rows() const
{
    QList<BalanceRequestRow> out;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        BalanceRequestRow row;
        row.tarih = m_table->item(r, cTarih)->text();
        row.fisNo = m_table->item(r, cSiparis)->text();
        row.stokKodu = m_table->item(r, cStok)->text();
        row.kalan = m_table->item(r, cKalan)->text().toDouble();
        row.netTutar = m_table->item(r, cNet)->text().toDouble();
        row.islem = static_cast<QComboBox *>(m_table->cellWidget(r, cIslem))->currentData().toString();
        // The note is cut to 200 characters again here, independent of the cell handler.
        row.aciklama = m_table->item(r, cAciklama)->text().left(200);
        out << row;
    }
    return out;
}

void TfrmSiparisBakiyeIslem::setAction(int row, const QString &islem, const QString &aciklama)
{
    // findData gives -1 for an unknown code, which max turns into index 0, the empty action.
    auto *combo = static_cast<QComboBox *>(m_table->cellWidget(row, cIslem));
    combo->setCurrentIndex(std::max(0, combo->findData(islem)));
    m_table->item(row, cAciklama)->setText(aciklama);
}

QString TfrmSiparisBakiyeIslem::totalText() const { return m_total->text(); }

void TfrmSiparisBakiyeIslem::updateTotal()
{
    // BalanceRequestTotal works from the current rows with their chosen actions.
    m_total->setText(SelectionTotalText(BalanceRequestTotal(rows())));
}

void TfrmSiparisBakiyeIslem::kaydet()
{
    const QList<BalanceRequestRow> r = rows();
    // A non-empty refusal text is shown and the dialog stays open with the choices kept.
    const QString refusal = BalanceRequestRefusal(r);
    if (!refusal.isEmpty()) {
        ShowMessageForm(refusal, MessageAttention);
        return;
    }
    if (!AskQuestion(DeliveryTexts::IslemKaydetSoru))
        return;
    // The record owner is the salesperson code for a salesperson and the customer code otherwise,
    // the same rule the basket page uses.
    const QString kayitId = m_user.isSalesperson() ? m_user.PlasiyerKodu : m_user.CariKodu;
    SaveBalanceRequests(m_main, m_user.CariKodu, kayitId, m_user.TerninalNo, r);
    // Accepting tells the opening page to reload its balances.
    accept();
}

// ---------------------------------------------------------------- list pages

TDeliveryListPage::TDeliveryListPage(Kind kind, const DeliveryContext &ctx, TProperties &props, TProgramUser &user, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_ctx(ctx), m_props(props), m_user(user)
{
    // Both tables are indexed by kind, so their entries follow the order of the Kind values.
    static const char *names[] = {"pgSevkeHazir", "pgSevkEdilemeyen", "pgSiparisBakiyeIslem", "pgPlsSiparisBakiye"};
    static const char *grids[] = {"grdSevkeHazir", "grdSevkEdilemeyen", "grdSdBakiyeIslem", "grdPlsSiparisBakiye"};
    setObjectName(QString::fromLatin1(names[kind]));
    auto *bar = new QHBoxLayout;
    auto *yenile = new QPushButton(QStringLiteral("Yenile"), this);
    // The refresh button's name includes the grid name, which keeps it distinct on each page.
    yenile->setObjectName(QStringLiteral("btnYenile_") + QString::fromLatin1(grids[kind]));
    bar->addWidget(yenile);
    connect(yenile, &QPushButton::clicked, this, &TDeliveryListPage::refresh);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QString::fromLatin1(grids[kind]));
    auto add = [this](const char *f, const QString &c, int w, const char *fmt = nullptr, bool visible = true) {
        m_grid->addColumn(col(QString::fromLatin1(f), c, w, fmt, visible));
    };
    if (kind == SevkeHazir || kind == SevkEdilemeyen) {
        QPushButton *open = nullptr;
        if (kind == SevkeHazir) {
            open = new QPushButton(QStringLiteral("Sipariş İrsaliyeleştirme"), this);
            open->setObjectName(QStringLiteral("btnSiparisIrsaliyelestirme"));
            // The dialog runs through the runDialog hook when one is set, otherwise modally with
            // exec. The page reloads afterwards whatever the dialog result was.
            connect(open, &QPushButton::clicked, this, [this] {
                TfrmSiparisBirlestirme d(m_ctx, m_props, m_user, this);
                runDialog ? runDialog(d) : d.exec();
                refresh();
            });
            bar->addWidget(open);
        } else {
            // The page cannot be shipped from, so it offers two close buttons: one per order and
            // one per brand.
            for (bool byBrand : {false, true}) {
                auto *b = new QPushButton(byBrand ? QStringLiteral("Marka Bazında Sipariş Kapatma") : QStringLiteral("Sipariş Kapatma"), this);
                b->setObjectName(byBrand ? QStringLiteral("btnMarkaSiparisKapatma") : QStringLiteral("btnSiparisKapatma"));
                connect(b, &QPushButton::clicked, this, [this, byBrand] {
                    TfrmSiparisKapatma d(m_ctx, m_props, m_user, byBrand, this);
                    runDialog ? runDialog(d) : d.exec();
                    refresh();
                });
                bar->addWidget(b);
            }
        }
        add("kod1", QStringLiteral("Bölge"), 60);
        add("PLASIYER_KODU", QStringLiteral("Plasiyer"), 60);
        add("CARI_KOD", QStringLiteral("Cari Kodu"), 80);
        add("cari_isim", QStringLiteral("Cari İsim"), 160);
        add("fisno", QStringLiteral("Sipariş No"), 135);
        add("tarih", QStringLiteral("Tarih"), 75, "dd.mm.yyyy");
        add("stok_kodu", QStringLiteral("Stok Kodu"), 100);
        add("stok_adi", QStringLiteral("Stok Adı"), 160);
        add("URETICI_KODU", QStringLiteral("Üretici Kodu"), 90);
        add("MARKA", QStringLiteral("Marka"), 70);
        add("GRUP_KODU", QStringLiteral("Grup Kodu"), 60);
        add("KOD_1", QStringLiteral("Kod 1"), 50);
        add("KOD_2", QStringLiteral("Kod 2"), 50);
        add("KOD_3", QStringLiteral("Kod 3"), 50);
        add("miktar", QStringLiteral("Sipariş Miktarı"), 70, kQty);
        add("TESLIMMIK", QStringLiteral("Sevk Edilen"), 70, kQty);
        add("KALANMIK", QStringLiteral("Kalan Miktar"), 85, kQty);
        // Ready-to-ship lines show their state and stock balance; lines that cannot be shipped
        // show the supplier order quantity instead.
        if (kind == SevkeHazir) {
            add("durumu", QStringLiteral("Durumu"), 60);
            add("BAKIYE", QStringLiteral("Bakiye"), 60, kQty);
        } else {
            add("stok_satsipmik", QStringLiteral("Satıcı Siparişi"), 70, kQty);
        }
        add("kalantutar", QStringLiteral("Kalan Tutar"), 80, kMoney);
    } else if (kind == BakiyeIslemleri) {
        auto *kapat = new QPushButton(QStringLiteral("İşlemleri Kapat"), this);
        kapat->setObjectName(QStringLiteral("btnIslemleriKapat"));
        connect(kapat, &QPushButton::clicked, this, &TDeliveryListPage::islemleriKapat);
        bar->addWidget(kapat);
        add("cari_kod", QStringLiteral("Cari Kodu"), 80);
        add("cari_isim", QStringLiteral("Cari İsim"), 160);
        add("islem_tarih", QStringLiteral("İşlem Tarihi"), 80, "dd.mm.yyyy");
        add("stok_kodu", QStringLiteral("Stok Kodu"), 100);
        add("stok_adi", QStringLiteral("Stok Adı"), 160);
        add("siparis_no", QStringLiteral("Sipariş No"), 135);
        add("kalan_miktar", QStringLiteral("Kalan Miktar"), 85, kQty);
        // Shows the stored action codes as words; any other value is shown as stored.
        GridColumn islem = col(QStringLiteral("islem"), QStringLiteral("İşlem"), 70);
        islem.text = [](const QVariant &value, const RowSet &, int) {
            const QString v = asText(value);
            return v == QLatin1String("SEVK") ? QStringLiteral("Sevk Et") : v == QLatin1String("IPTAL") ? QStringLiteral("İptal Et") : v;
        };
        m_grid->addColumn(islem);
        add("ACIKLAMA", QStringLiteral("Not"), 200);
        add("inc_key_no", QStringLiteral("inc_key_no"), 50, nullptr, false);
    } else {
        add("PLASIYER_KODU", QStringLiteral("Plasiyer"), 60);
        add("cari_isim", QStringLiteral("Cari İsim"), 160);
        add("IL", QStringLiteral("İl"), 80);
        add("ILCE", QStringLiteral("İlçe"), 80);
        add("fisno", QStringLiteral("Sipariş No"), 135);
        add("tarih", QStringLiteral("Tarih"), 75, "dd.mm.yyyy");
        add("stok_kodu", QStringLiteral("Stok Kodu"), 100);
        add("stok_adi", QStringLiteral("Stok Adı"), 160);
        add("URETICI_KODU", QStringLiteral("Üretici Kodu"), 90);
        add("MARKA", QStringLiteral("Marka"), 70);
        add("STOK_BAKIYE", QStringLiteral("Stok Bakiye"), 60, kQty);
        add("miktar", QStringLiteral("Sipariş Miktarı"), 70, kQty);
        add("TESLIMMIK", QStringLiteral("Sevk Edilen"), 70, kQty);
        add("KALANMIK", QStringLiteral("Kalan Miktar"), 85, kQty);
        add("kalantutar", QStringLiteral("Kalan Tutar"), 80, kMoney);
        auto *excel = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
        excel->setObjectName(QStringLiteral("btnPlsBakiyeExcel"));
        // Exports through the grid's own Excel action.
        connect(excel, &QPushButton::clicked, this, [this] { m_grid->excelAction()->trigger(); });
        bar->addWidget(excel);
    }
    // Every kind gets a sum footer over kalantutar.
    m_grid->addSummary({QStringLiteral("kalantutar"), QString(), SummaryKind::Sum, QString::fromLatin1(kMoney)});
    bar->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_grid, 1);
    // Double-click or Enter on a row goes to rowActivated; only two kinds respond to it.
    connect(m_grid, &DataGrid::activated, this, [this](int) { rowActivated(); });
}

void TDeliveryListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Every show reloads the page, so it reflects changes made by the dialogs and other pages.
    refresh();
}

void TDeliveryListPage::refresh()
{
    // Only the engine callback is used here; without it the page keeps its rows.
    StatementEngine *e = m_ctx.engine ? m_ctx.engine() : nullptr;
    if (!e)
        return;
    try {
        switch (m_kind) {
        case SevkeHazir: m_grid->setRowSet(e->execute(QStringLiteral("EXEC ap_SevkeHazirStok"), {})); break;
        case SevkEdilemeyen: m_grid->setRowSet(e->execute(QStringLiteral("EXEC ap_SevkEdilemeyenStok"), {})); break;
        case BakiyeIslemleri: m_grid->setRowSet(e->execute(QStringLiteral("EXEC ap_SiparisBakiyeIslemleri"), {})); break;
        case PlsSiparisBakiye:
            // The salesperson filter comes from the user's customer salesperson code, and the
            // branch is passed as null.
            m_grid->setRowSet(e->execute(QStringLiteral("EXEC ap_PlsSiparisBakiye :PLASIYERKODU,:SUBEKODU"),
                                         {{QStringLiteral("PLASIYERKODU"), m_user.CariPlasiyerKodu},
                                          {QStringLiteral("SUBEKODU"), QVariant()}}));
            break;
        }
    } catch (const DbError &err) {
        // On failure the grid keeps the rows of the last successful load.
        ShowMessageForm(err.message(), MessageAttention);
    }
}

void TDeliveryListPage::rowActivated()
{
    const int r = m_grid->currentRow();
    if (r < 0)
        return;
    if (m_kind == SevkeHazir) {
        TfrmSiparisBirlestirme d(m_ctx, m_props, m_user, this);
        // Ready-to-ship rows open the delivery dialog for the row's customer, reading its open
        // orders.
        d.openFor(asText(m_grid->rowSet().value(r, u"CARI_KOD")), false);
        runDialog ? runDialog(d) : d.exec();
        refresh();
    } else if (m_kind == BakiyeIslemleri) {
        const QString cari = asText(m_grid->rowSet().value(r, u"cari_kod"));
        // A SEVK action opens the delivery dialog and any other action opens the closing dialog.
        // Both load that customer's balance actions through fromActions=true.
        if (asText(m_grid->rowSet().value(r, u"islem")) == QLatin1String("SEVK")) {
            TfrmSiparisBirlestirme d(m_ctx, m_props, m_user, this);
            d.openFor(cari, true);
            runDialog ? runDialog(d) : d.exec();
        } else {
            TfrmSiparisKapatma d(m_ctx, m_props, m_user, false, this);
            d.openFor(cari, true);
            runDialog ? runDialog(d) : d.exec();
        }
        refresh();
    }
}

void TDeliveryListPage::islemleriKapat()
{
    StatementEngine *e = m_ctx.engine ? m_ctx.engine() : nullptr;
    // Nothing is done without an engine or when the page has no rows.
    if (!e || m_grid->rowSet().rowCount() == 0)
        return;
    if (!AskQuestion(DeliveryTexts::IslemKapatSoru))
        return;
    // Settles every listed action, not only the selected ones. The salesperson falls back to the
    // user code as in MakeDeliverySettings.
    SettleAllBalanceActions(*e, m_grid->rowSet(), MakeDeliverySettings(m_props, m_user).plasiyerKodu);
    ShowMessageForm(DeliveryTexts::IslemTamam, MessagePositive);
    refresh();
}

// ---------------------------------------------------------------- customer balances

TSiparisBakiyePage::TSiparisBakiyePage(const DeliveryContext &ctx, TProperties &props, TProgramUser &user, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_props(props), m_user(user)
{
    setObjectName(QStringLiteral("pgSiparisBakiye"));
    auto *bar = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    // The default range runs from January 1 of last year to December 31 of this year.
    m_ilk = new QDateEdit(QDate(today.year() - 1, 1, 1), this);
    m_ilk->setObjectName(QStringLiteral("dtBakiyeIlk"));
    m_son = new QDateEdit(QDate(today.year(), 12, 31), this);
    m_son->setObjectName(QStringLiteral("dtBakiyeSon"));
    m_ilk->setAccessibleName(QStringLiteral("İlk Tarih"));
    m_son->setAccessibleName(QStringLiteral("Son Tarih"));
    for (QDateEdit *d : {m_ilk, m_son}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    auto *getirBtn = new QPushButton(QStringLiteral("Getir"), this);
    getirBtn->setObjectName(QStringLiteral("btnBakiyeGetir"));
    auto *islem = new QPushButton(QStringLiteral("Sipariş İşlemleri"), this);
    islem->setObjectName(QStringLiteral("btnBakiyeSiparisIslem"));
    bar->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    bar->addWidget(m_ilk);
    bar->addWidget(m_son);
    bar->addWidget(getirBtn);
    bar->addWidget(islem);
    bar->addStretch();
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdSiparisBakiye"));
    auto add = [this](const char *f, const QString &c, int w, const char *fmt = nullptr, bool visible = true) {
        m_grid->addColumn(col(QString::fromLatin1(f), c, w, fmt, visible));
    };
    add("FISNO", QStringLiteral("Sipariş No"), 135);
    add("sthar_tarih", QStringLiteral("Tarihi"), 75, "dd.mm.yyyy");
    add("stok_kodu", QStringLiteral("Stok Kodu"), 100);
    add("stok_Adi", QStringLiteral("Stok Adı"), 180);
    add("URETICI_KODU", QStringLiteral("Üretici Kodu"), 90);
    add("MARKA", QStringLiteral("Marka"), 70);
    add("muadil", QStringLiteral("Muadil"), 50);
    add("STOK_DURUM", QStringLiteral("Durumu"), 60);
    // The stock balance column starts hidden; its visibility decides whether the action dialog
    // shows balances.
    add("STOK_BAKIYE", QStringLiteral("Bakiye"), 60, kQty, false);
    add("STHAR_GCMIK", QStringLiteral("Sipariş Miktarı"), 70, kQty);
    add("TESLIMMIK", QStringLiteral("Gönderilen Miktar"), 80, kQty);
    add("KALANMIK", QStringLiteral("Kalan Miktar"), 85, kQty);
    add("NETTUTAR", QStringLiteral("Net Tutar"), 80, kMoney);
    // A footer sums the net amount of all listed balances.
    m_grid->addSummary({QStringLiteral("NETTUTAR"), QString(), SummaryKind::Sum, QString::fromLatin1(kMoney)});
    QMenu *menu = m_grid->contextMenu();
    if (m_ctx.addToWatchList) { // the watch list comes with its own page
        auto *takip = menu->addAction(QStringLiteral("Takip Listesine Ekle"));
        takip->setObjectName(QStringLiteral("mnBakiyeTakipListesi"));
        connect(takip, &QAction::triggered, this, [this] {
            const int r = m_grid->currentRow();
            if (r >= 0)
                m_ctx.addToWatchList(asText(m_grid->rowSet().value(r, u"stok_kodu")));
        });
    }
    // Adds the balance's remaining quantity to the basket and, only if that worked, records a
    // cancel request for the order line.
    auto *sepet = menu->addAction(QStringLiteral("Sepet'e ekle (Sipariş İptal Kaydı da oluşturur)"));
    sepet->setObjectName(QStringLiteral("mnBakiyeSepeteEkle"));
    connect(sepet, &QAction::triggered, this, [this] {
        const int r = m_grid->currentRow();
        StatementEngine *e = m_ctx.engine ? m_ctx.engine() : nullptr;
        // Needs a current row and an engine; the other callbacks are optional.
        if (r < 0 || !e)
            return;
        const RowSet &rows = m_grid->rowSet();
        const QString kod = asText(rows.value(r, u"stok_kodu"));
        const double kalan = asReal(rows.value(r, u"KALANMIK"));
        // the cancel request is written only when the basket took the product
        auto inBasket = [e, this, &kod] {
            // Sums the basket quantity of the product for the logged-in customer, over all
            // writers' lines. Comparing the sums before and after the add call shows whether it
            // took the product.
            return asReal(e->execute(QStringLiteral("select sum(miktar) from tb_sepet where cari_kodu=:c and stok_kodu=:s"),
                                     {{QStringLiteral("c"), m_user.CariKodu}, {QStringLiteral("s"), kod}})
                              .value(0, 0));
        };
        const double before = inBasket();
        if (m_ctx.addToBasket)
            m_ctx.addToBasket(kod, kalan);
        // A sum of 2 before and 5 after writes the request; 2 both times, for example when the add
        // was refused or cancelled, writes nothing.
        if (inBasket() == before)
            return;
        // The request carries the order, the product and the full remaining quantity, with a fixed
        // note saying the balance went to the basket.
        BalanceRequestRow req;
        req.fisNo = asText(rows.value(r, u"FISNO"));
        req.stokKodu = kod;
        req.kalan = kalan;
        req.islem = QStringLiteral("IPTAL");
        req.aciklama = QStringLiteral("Sepete eklendi.");
        SaveBalanceRequests(*e, m_user.CariKodu, m_user.isSalesperson() ? m_user.PlasiyerKodu : m_user.CariKodu,
                            m_user.TerninalNo, {req});
        // Tells the basket views to reload after the cancel request is saved.
        if (m_ctx.basketChanged)
            m_ctx.basketChanged();
    });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_grid, 1);
    connect(getirBtn, &QPushButton::clicked, this, &TSiparisBakiyePage::getir);
    connect(islem, &QPushButton::clicked, this, &TSiparisBakiyePage::siparisIslemleri);
}

void TSiparisBakiyePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    getir();
}

void TSiparisBakiyePage::getir()
{
    StatementEngine *e = m_ctx.engine ? m_ctx.engine() : nullptr;
    // Without an engine or a customer code nothing is loaded and the grid keeps its rows.
    if (!e || m_user.CariKodu.isEmpty())
        return;
    try {
        // Both range ends are sent as the start of their day.
        m_grid->setRowSet(e->execute(QStringLiteral("EXEC ap_MSiparisBak :CARKODS,:ILKTARIH,:SONTARIH"),
                                     {{QStringLiteral("CARKODS"), m_user.CariKodu},
                                      {QStringLiteral("ILKTARIH"), m_ilk->date().startOfDay()},
                                      {QStringLiteral("SONTARIH"), m_son->date().startOfDay()}}));
    } catch (const DbError &err) {
        ShowMessageForm(err.message(), MessageAttention);
    }
}

void TSiparisBakiyePage::siparisIslemleri()
{
    StatementEngine *e = m_ctx.engine ? m_ctx.engine() : nullptr;
    // The dialog needs an engine and at least one listed balance.
    if (!e || m_grid->rowSet().rowCount() == 0)
        return;
    // The dialog gets the current rows and shows the balance column only when the page shows it.
    TfrmSiparisBakiyeIslem d(*e, m_user, m_grid->rowSet(), m_grid->isColumnVisible(QStringLiteral("STOK_BAKIYE")), this);
    // Reloads only when the dialog was accepted, that is after its save ran.
    if (runDialog ? runDialog(d) : d.exec())
        getir();
}

} // namespace varendo
