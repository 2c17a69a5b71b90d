/*
 * Builds the stock movement dialogs. A shared base lays out the header boxes, the year combo, an
 * optional customer combo and a grid whose columns, summaries and row colours depend on
 * perCustomer; the two subclasses set only their names, and the per-customer one also fills its
 * customer list in hazirla. Loading waits for the first showEvent, which runs hazirla, fills the
 * years and the previous code, then connects the combos and calls yenile, so filling the combos
 * starts no query. yenile runs one stored procedure for the chosen year with either the product's
 * own code or its previous code. A double click opens a read-only detail form for the focused row
 * in a salesperson login.
 */
#include "stock_movements.h"

#include "data_grid.h"
#include "db_query.h"
#include "display_format.h"
#include "program_user.h"
#include "properties.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Every box made here is read-only and carries an object name, optionally with initial text.
QLineEdit *box(QWidget *parent, const QString &name, const QString &text = QString())
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// The field name is used both as the column's name and as its data field; the function returns
// what addColumn returns.
int addCol(DataGrid *g, const QString &field, const QString &caption, int width, const QString &format = QString(),
           bool visible = true)
{
    GridColumn c;
    c.name = field;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    c.visible = visible;
    return g->addColumn(c);
}

// The shadow marks which code box is being queried; setGraphicsEffect deletes an effect that is
// already installed, so switching on or off never stacks effects.
void shadow(QLineEdit *e, bool on)
{
    if (on) {
        auto *s = new QGraphicsDropShadowEffect(e);
        s->setBlurRadius(8);
        s->setOffset(2, 2);
        e->setGraphicsEffect(s);
    } else {
        e->setGraphicsEffect(nullptr);
    }
}

} // namespace

TStokHareketBase::TStokHareketBase(StatementEngine &db, const TProperties &props, const TProgramUser &user,
                                   const QString &stokKodu, const QString &stokAdi, bool perCustomer, QWidget *parent)
    : QDialog(parent), m_db(db), m_props(props), m_user(user), fStokKodu(stokKodu), fStokAdi(stokAdi),
      m_perCustomer(perCustomer)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    m_kod = box(this, QStringLiteral("edtStokKodu"), stokKodu);
    top->addWidget(new QLabel(QStringLiteral("Stok Kodu"), this), 0, 0);
    top->addWidget(m_kod, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Stok Adı"), this), 0, 2);
    top->addWidget(box(this, QStringLiteral("edtStokAdi"), stokAdi), 0, 3);
    m_onceki = box(this, QStringLiteral("edtOncekiKodu"));
    top->addWidget(new QLabel(QStringLiteral("Önceki Kodu"), this), 1, 0);
    top->addWidget(m_onceki, 1, 1);
    m_oncekiButton = new QPushButton(QStringLiteral("Önceki kodu ile sorgula"), this);
    m_oncekiButton->setObjectName(QStringLiteral("btnOncekiKod"));
    m_oncekiButton->setAutoDefault(false);
    connect(m_oncekiButton, &QPushButton::clicked, this, &TStokHareketBase::oncekiKodDegistir);
    top->addWidget(m_oncekiButton, 1, 2);
    m_yil = new QComboBox(this);
    m_yil->setObjectName(QStringLiteral("cmbYil"));
    top->addWidget(new QLabel(QStringLiteral("Yıl"), this), 1, 3);
    top->addWidget(m_yil, 1, 4);
    // The customer combo exists only in the per-customer form; elsewhere m_cari stays null, and
    // showEvent checks for that before connecting it.
    if (perCustomer) {
        m_cari = new QComboBox(this);
        m_cari->setObjectName(QStringLiteral("cmbCari"));
        top->addWidget(new QLabel(QStringLiteral("Cari Kodu"), this), 2, 0);
        top->addWidget(m_cari, 2, 1);
        top->addWidget(new QLabel(QStringLiteral("Cari Adı"), this), 2, 2);
        // The customer name box is filled once from the user's Cariisim.
        top->addWidget(box(this, QStringLiteral("edtCariAdi"), user.Cariisim), 2, 3, 1, 2);
    }
    layout->addLayout(top);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdStokHareket"));
    const QString amount = QString::fromLatin1(kAmountMask);
    addCol(m_grid, QStringLiteral("STHAR_TARIH"), QStringLiteral("Tarih"), 85, QString::fromLatin1(kDateMask));
    addCol(m_grid, QStringLiteral("FISNO"), perCustomer ? QStringLiteral("Belge No") : QStringLiteral("Fiş No"), 120);
    addCol(m_grid, QStringLiteral("STHAR_HTUR"), perCustomer ? QStringLiteral("Tip") : QStringLiteral("Tipi"), 120);
    // The all-movements form shows the net price with four decimals, and the per-customer form
    // uses the amount mask.
    addCol(m_grid, QStringLiteral("STHAR_NF"), QStringLiteral("Fiyat"), 85, perCustomer ? amount : QStringLiteral(",0.0000;-,0.0000"));
    addCol(m_grid, QStringLiteral("KDVLI"), QStringLiteral("Kdv'li Fiyat"), 85, amount);
    addCol(m_grid, QStringLiteral("STHAR_DOVTIP"), perCustomer ? QStringLiteral("Döviz Tipi") : QStringLiteral("Doviz Tipi"), 70);
    addCol(m_grid, QStringLiteral("STHAR_DOVFIAT"), QStringLiteral("Döviz Fiyat"), 80, amount);
    addCol(m_grid, QStringLiteral("SUBE_KODU"), QStringLiteral("Şube Kodu"), 70);
    addCol(m_grid, QStringLiteral("DEPO_KODU"), QStringLiteral("Depo Kodu"), 70);
    addCol(m_grid, QStringLiteral("CLC_GIRIS_MIK"), QStringLiteral("Giriş Miktarı"), 85, QString::fromLatin1(kQuantityMask));
    addCol(m_grid, QStringLiteral("CLC_CIKIS_MIK"), QStringLiteral("Çıkış Miktarı"), 85, QString::fromLatin1(kQuantityMask));
    if (perCustomer) {
        addCol(m_grid, QStringLiteral("tutar"), QStringLiteral("Tutar"), 90, amount);
        addCol(m_grid, QStringLiteral("iskonto_yapilmis_tutar"), QStringLiteral("İskontolu Tutar"), 100, amount);
        addCol(m_grid, QStringLiteral("kdv_tutar"), QStringLiteral("KDV Tutarı"), 90, amount);
        // Adds a sum footer to each of the three per-customer money columns.
        for (const char *f : {"tutar", "iskonto_yapilmis_tutar", "kdv_tutar"})
            m_grid->addSummary({QString::fromLatin1(f), QString(), SummaryKind::Sum, QStringLiteral("#,##0.00")});
    } else {
        addCol(m_grid, QStringLiteral("YBAKIYE"), QStringLiteral("Y. Bakiye"), 85, QString::fromLatin1(kQuantityMask));
        addCol(m_grid, QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 220);
        // STHAR_GCKOD is loaded but hidden; the row style below reads it to colour each line.
        addCol(m_grid, QStringLiteral("STHAR_GCKOD"), QStringLiteral("G/C"), 30, QString(), false);
        m_grid->addSummary({QStringLiteral("CLC_CIKIS_MIK"), QString(), SummaryKind::Sum, QStringLiteral("#,##0.00")});
        m_grid->addSummary({QStringLiteral("CLC_GIRIS_MIK"), QString(), SummaryKind::Sum, QStringLiteral("#,##0.00")});
        m_grid->addSummary({QStringLiteral("ACIKLAMA"), QString(), SummaryKind::None, QString()});
        // With sorting off, rows stay in the order the query returns them.
        m_grid->tableView()->setSortingEnabled(false);
        // Incoming lines light red, the rest light green.
        m_grid->setRowStyle([](const RowSet &rows, int row) -> std::optional<CellStyle> {
            // The column is looked up on each call; without it the row gets no style.
            const int c = rows.columnIndex(u"STHAR_GCKOD");
            if (c < 0)
                return std::nullopt;
            CellStyle s;
            // Only an exact "G" gives red; any other value, null included, gives green.
            s.background = rows.value(row, c).toString() == QLatin1String("G") ? QColor(255, 191, 191) : QColor(193, 255, 193);
            return s;
        });
    }
    m_grid->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row index in the signal is ignored; detayAc works on the grid's current row.
    connect(m_grid, &DataGrid::activated, this, [this](int) { detayAc(); });
    layout->addWidget(m_grid, 1);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    kapat->setAutoDefault(false);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(kapat);
    layout->addLayout(bottom);
    resize(1150, 560);
    // A new dialog queries the product's own code (fGercekKod starts true), so that box starts
    // with the shadow.
    shadow(m_kod, true);
}

void TStokHareketBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Setup runs only on the first show; later shows only call the base handler, so the combos are
    // filled and connected once.
    if (m_ready)
        return;
    m_ready = true;
    if (parentWidget())
        setPalette(parentWidget()->palette());
    // hazirla runs before any signal is connected, so a subclass can fill m_cari without starting
    // a query.
    hazirla();
    // Years come newest first, so index 0, chosen below, is the latest year.
    DbQuery years(m_db, QStringLiteral("SELECT SIRKET,YIL FROM TB_STOKTABLO ORDER BY YIL DESC"));
    FillImageCombo(m_yil, years.exec());
    DbQuery onceki(m_db, QStringLiteral("SELECT ONCEKI_KOD FROM TB_STOKSABIT WHERE STOK_KODU = :STKODU"));
    onceki.bind(QStringLiteral(":STKODU"), fStokKodu);
    onceki.exec();
    // When the code has no row, the previous-code box stays empty and the switch button is
    // disabled.
    m_onceki->setText(onceki.next() ? onceki.text(u"ONCEKI_KOD") : QString());
    m_oncekiButton->setEnabled(!m_onceki->text().isEmpty());
    m_yil->setCurrentIndex(m_yil->count() > 0 ? 0 : -1);
    // Connected only after the combos are filled and set, so the single explicit yenile below
    // loads the first view.
    connect(m_yil, &QComboBox::currentIndexChanged, this, &TStokHareketBase::yenile);
    if (m_cari)
        connect(m_cari, &QComboBox::currentIndexChanged, this, &TStokHareketBase::yenile);
    yenile();
}

void TStokHareketBase::yenile()
{
    // With no year (an empty year table) the grid is cleared instead of queried.
    if (m_yil->currentIndex() < 0) {
        m_grid->setRowSet(RowSet());
        return;
    }
    // fGercekKod picks the product's own code; otherwise the previous code shown in its box is
    // sent.
    const QString kod = fGercekKod ? fStokKodu : m_onceki->text();
    // An empty salesperson code is bound as a null QVariant rather than as an empty string.
    const QVariant plasiyer = m_user.CariPlasiyerKodu.isEmpty() ? QVariant() : QVariant(m_user.CariPlasiyerKodu);
    DbQuery q(m_db, m_perCustomer ? QStringLiteral("EXEC ap_GetCariStokHareket :STOKKODU,:CARIKOD,:YIL,:PLASIYERKODU")
                                  : QStringLiteral("EXEC ap_GetStokHareket :STOKKODU,:SUBEKODU,:YIL,:PLASIYERKODU"));
    q.bind(QStringLiteral(":STOKKODU"), kod);
    // The per-customer procedure takes the chosen customer code, and the other takes a branch
    // parameter in the same place.
    if (m_perCustomer)
        q.bind(QStringLiteral(":CARIKOD"), m_cari->currentText());
    else
        q.bind(QStringLiteral(":SUBEKODU"), 0);
    // The year sent is the combo item's data, not its visible text.
    q.bind(QStringLiteral(":YIL"), m_yil->currentData().toString());
    q.bind(QStringLiteral(":PLASIYERKODU"), plasiyer);
    m_grid->setRowSet(q.exec());
}

void TStokHareketBase::oncekiKodDegistir()
{
    // With no previous code there is nothing to switch to; the button is disabled in that case
    // too.
    if (m_onceki->text().isEmpty())
        return;
    // Each click toggles between the two codes and moves the shadow to the box now in use before
    // querying again.
    fGercekKod = !fGercekKod;
    shadow(m_kod, fGercekKod);
    shadow(m_onceki, !fGercekKod);
    yenile();
}

void TStokHareketBase::detayAc()
{
    // Double clicks do nothing for logins that are not a salesperson.
    if (!m_user.isSalesperson())
        return;
    const int row = m_grid->currentRow();
    // Guards against an empty grid and against no current row.
    if (m_grid->rowSet().isEmpty() || row < 0)
        return;
    // The detail form gets the whole row set and the row index, and reads its values itself.
    TFrmStokHareketDetay d(m_grid->rowSet(), row, this);
    d.exec();
}

TfrmStokHareket::TfrmStokHareket(StatementEngine &db, const TProperties &props, const TProgramUser &user,
                                 const QString &stokKodu, const QString &stokAdi, QWidget *parent)
    : TStokHareketBase(db, props, user, stokKodu, stokAdi, true, parent)
{
    setObjectName(QStringLiteral("frmStokHareket"));
    setWindowTitle(QStringLiteral("Cari Bazda Stok Hareket"));
}

void TfrmStokHareket::hazirla()
{
    // Lists every customer code that shares the user's AyniCari value; the AYNICARI <> '' test
    // stops an empty value from matching every customer without a link.
    DbQuery q(m_db, QStringLiteral("SELECT CARI_KOD FROM VW_CARI WHERE AYNICARI <> '' AND AYNICARI =:AYNICARI"));
    q.bind(QStringLiteral(":AYNICARI"), m_user.AyniCari);
    const RowSet &rows = q.exec();
    QStringList codes;
    for (int i = 0; i < rows.rowCount(); ++i)
        codes << rows.value(i, 0).toString();
    // With no linked customers, the user's own code is the only choice.
    if (codes.isEmpty())
        codes << m_user.CariKodu;
    m_cari->addItems(codes);
    // Selects the user's own code; this runs before showEvent connects the combo, so it starts no
    // query.
    m_cari->setCurrentText(m_user.CariKodu);
    // One company's set-up shows no VAT or currency prices.
    const bool hide = m_props.FCompanyBr == QLatin1String("Fidmar");
    // These three columns are hidden or shown together by a single exact, case-sensitive
    // comparison of the company setting.
    for (const char *c : {"KDVLI", "STHAR_DOVTIP", "STHAR_DOVFIAT"})
        m_grid->setColumnVisible(QString::fromLatin1(c), !hide);
}

TfrmTumStokHareket::TfrmTumStokHareket(StatementEngine &db, const TProperties &props, const TProgramUser &user,
                                       const QString &stokKodu, const QString &stokAdi, QWidget *parent)
    : TStokHareketBase(db, props, user, stokKodu, stokAdi, false, parent)
{
    setObjectName(QStringLiteral("frmTumStokHareket"));
    setWindowTitle(QStringLiteral("Stok Hareket"));
}

TFrmStokHareketDetay::TFrmStokHareketDetay(const RowSet &rows, int row, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStokHareketDetay"));
    setWindowTitle(QStringLiteral("Stok Hareket Detay"));
    if (parent)
        setPalette(parent->palette());
    auto *form = new QFormLayout(this);
    const QString amount = QString::fromLatin1(kAmountMask);
    // Each entry holds a caption, a column name and a number format; an empty format prints the
    // raw value through FormatDisplayValue.
    const struct {
        const char *caption, *field, *format;
    } fields[] = {{"Net Fiyat", "STHAR_NF", kAmountMask},      {"Brüt Fiyat", "STHAR_BF", kAmountMask},
                  {"KDV Oranı", "STHAR_KDV", ",0;-,0"},        {"Plasiyer Kodu", "PLASIYER_KODU", ""},
                  {"Har.Açıklama", "STHAR_ACIKLAMA", ""},      {"Har.Tipi", "STHAR_HTUR", ""},
                  {"Fiş No", "FISNO", ""},                     {"İrsaliye No", "IRSALIYE_NO", ""},
                  {"İrsaliye Tarihi", "IRSALIYE_TARIH", ""},   {"Sat. İsk.1 ", "STHAR_SATISK1", kAmountMask},
                  {"Sat. İsk.2", "STHAR_SATISK2", kAmountMask}, {"Sat. İsk.3", "STRA_SATISK3", kAmountMask},
                  {"Sat. İsk.4", "STRA_SATISK4", kAmountMask}, {"Sat. İsk.5", "STRA_SATISK5", kAmountMask},
                  {"Sat. İsk.6", "STRA_SATISK6", kAmountMask}, {"Mal Fazlası İsk.", "STHAR_MALFISK", kAmountMask},
                  {"Ödeme Günü", "STHAR_ODEGUN", ""},          {"Dagıtıcı Kodu", "S_YEDEK2", ""}};
    for (const auto &f : fields) {
        const int c = rows.columnIndex(QString::fromLatin1(f.field));
        // A missing column or an out-of-range row gives an empty QVariant, so a box is still added
        // for every caption.
        const QVariant v = c >= 0 && row >= 0 && row < rows.rowCount() ? rows.value(row, c) : QVariant();
        const QString format = QString::fromLatin1(f.format);
        const QString text = format.isEmpty() ? FormatDisplayValue(v) : FormatFloat(format, v.toDouble());
        // Box names are "edt" followed by the field, e.g. edtSTHAR_NF.
        form->addRow(QString::fromUtf8(f.caption), box(this, QStringLiteral("edt") + QLatin1String(f.field), text));
    }
    Q_UNUSED(amount);
    auto *ok = new QPushButton(QStringLiteral("Kapat"), this);
    ok->setObjectName(QStringLiteral("btnKapat"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(QString(), ok);
}

} // namespace varendo
