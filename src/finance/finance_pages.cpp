/*
 * Builds the finance area's page widgets, hands each one to the host through the FinanceHost
 * callbacks, and fills their grids from stored procedures run on the host's StatementEngine.
 * install() must run first: each build function creates a page, wires its buttons to this class's
 * handlers and appends its DataGrid to m_grids, and the handlers later find those grids by object
 * name through grid(). Some pages reload each time they are shown, through ShowWatcher filters;
 * the rest load only on a button click. m_unlocked is shared state: hesapSifresi sets it after a
 * password dialog, and btnFinansClick and a hide filter on "tabFinans" clear it. Reports go
 * through showReport, which uses an injected sink before the preview window.
 */
#include "finance_pages.h"

#include "embedded_web.h"

#include "account_reports.h"
#include "data_grid.h"
#include "db_query.h"
#include "display_format.h"
#include "finance_dialogs.h"
#include "finance_rules.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "report_preview.h"
#include "stock_movements.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Builds one column whose internal name may differ from its data field, and passes back whatever
// DataGrid::addColumn returns; no page builder here uses that value.
int addCol(DataGrid *g, const QString &name, const QString &field, const QString &caption, int width,
           const QString &format = QString(), bool visible = true)
{
    GridColumn c;
    c.name = name;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    c.visible = visible;
    return g->addColumn(c);
}

// Shorthand for the common case where the column name equals the field name; only the two hidden
// "grdEvrakView" columns use the longer form.
int addCol(DataGrid *g, const QString &field, const QString &caption, int width, const QString &format = QString(),
           bool visible = true)
{
    return addCol(g, field, field, caption, width, format, visible);
}

// Converted once from the Latin-1 mask and reused both as the amount column format and as the
// FormatFloat mask for the total boxes.
const QString kAmount = QString::fromLatin1(kAmountMask);

// Auto-default is switched off so a focused button does not become the default button that the
// Enter key presses.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Busy cursor for the time a call blocks the window; restored on every way out.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Runs its function on every Show event of the watched widget, so the action repeats each time the
// page becomes visible, not only the first time. Returning false lets the widget handle the event
// normally.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QObject *parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && m_f)
            m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

// Accepts either a real date-time value or text. When the variant does not convert, the first ten
// characters are read as an ISO date at midnight. If that also fails, the result stays invalid.
QDateTime toDateTime(const QVariant &v)
{
    QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(v.toString().left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

} // namespace

// Only references to props and user are kept, so both must outlive this object. No widgets exist
// until install() runs.
TFinancePages::TFinancePages(TProperties &props, TProgramUser &user, FinanceHost host, QObject *parent)
    : QObject(parent), m_props(props), m_user(user), m_host(std::move(host))
{
}

// Null when the host supplied no engine callback or the callback returns null; every handler
// checks this and returns early.
StatementEngine *TFinancePages::db() const
{
    StatementEngine *e = m_host.engine ? m_host.engine() : nullptr;
    return e;
}

// A null result leaves dialogs and previews without a parent window.
QWidget *TFinancePages::window() const { return m_host.window ? m_host.window() : nullptr; }

// Linear search by object name; the first match wins. QPointer entries turn null once their grid
// is destroyed, so those are skipped. Without a match the result is null.
DataGrid *TFinancePages::grid(const QString &name) const
{
    for (const auto &g : m_grids)
        if (g && g->objectName() == name)
            return g;
    return nullptr;
}

// The watcher is parented to content, so it is deleted with the page and never outlives the widget
// it filters.
void TFinancePages::onShown(QWidget *content, std::function<void()> f)
{
    content->installEventFilter(new ShowWatcher(content, std::move(f)));
}

// A sink set through setReportSink takes precedence, and the preview is then never shown.
void TFinancePages::showReport(const Report &report)
{
    if (m_reportSink)
        m_reportSink(report);
    else
        ShowReportPreview(report, window());
}

// Each build call creates a page and appends its grids to m_grids. registerGrid runs only after
// all pages are built, so every grid reaches the host, and only when the host supplied that
// callback.
void TFinancePages::install()
{
    m_host.setPageContent(QStringLiteral("tabCariHareket"), buildCariHareket());
    m_host.setPageContent(QStringLiteral("tabEvrakListesi"), buildEvrak());
    m_host.setPageContent(QStringLiteral("tabBABS"), buildBABS());
    m_host.setPageContent(QStringLiteral("tabBankaHesaplari"), buildBanka());
    m_host.setPageContent(QStringLiteral("tabPuan"), buildPuan());
    m_host.setPageContent(QStringLiteral("tabPlsTahsilat"), buildTahsilatListesi());
    m_host.setPageContent(QStringLiteral("tabPlsBolgeYaslandirma"), buildBolgeYaslandirma());
    m_host.setPageContent(QStringLiteral("tabPlsBABS"), buildPlsBABS());
    if (m_host.registerGrid)
        for (const auto &g : m_grids)
            m_host.registerGrid(g);
    // Leaving the finance area locks the movements again.
    if (QWidget *finans = m_host.page ? m_host.page(QStringLiteral("tabFinans")) : nullptr) {
        // Clears the flag on every Hide of the finance page, so the next visit asks for the
        // password again. The watcher is owned by that page and writes through a raw pointer into
        // this object.
        class HideWatcher : public QObject {
        public:
            HideWatcher(QObject *p, bool *flag) : QObject(p), m_flag(flag) {}
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide)
                    *m_flag = false;
                return false;
            }
            bool *m_flag;
        };
        finans->installEventFilter(new HideWatcher(finans, &m_unlocked));
    }
}

// ---------------------------------------------------------------- Cari Hareket

QWidget *TFinancePages::buildCariHareket()
{
    // The movement page: a button bar with three read-only total boxes, an optional monthly debt
    // grid, and the movement grid whose double click depends on the cell's column.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlCariHareket"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *getir = button(w, QStringLiteral("btnCariHesap"), QStringLiteral("Cari Hesap Getir"));
    auto *yazdir = button(w, QStringLiteral("btnCariHesapYazdir"), QStringLiteral("Cari Hesap Yazdır"));
    auto *yas = button(w, QStringLiteral("btnYaslandirma"), QStringLiteral("Yaşlandırma Hesapla"));
    auto *onceki = button(w, QStringLiteral("btnOncekiSene"), QStringLiteral("Önceki Sene "));
    connect(getir, &QPushButton::clicked, this, &TFinancePages::btnCariHesapClick);
    // Printing and aging here always use the logged-in customer's code, unlike the regional aging
    // menu, which passes the selected row's code.
    connect(yazdir, &QPushButton::clicked, this, [this] { CariHareketRaporu(m_user.CariKodu); });
    connect(yas, &QPushButton::clicked, this, [this] { YaslandirmaRaporu(m_user.CariKodu); });
    connect(onceki, &QPushButton::clicked, this, &TFinancePages::btnOncekiSeneClick);
    for (QPushButton *b : {getir, yazdir, yas, onceki})
        bar->addWidget(b);
    bar->addStretch(1);
    // Adds a titled group box holding one read-only, right-aligned edit to the bar and returns the
    // edit. The group's name drops the edit name's first three characters: "edtBakiye" gives
    // "grpBakiye". The group is returned through the out pointer only when one is given.
    auto total = [&](const QString &caption, const QString &name, QGroupBox **group) {
        auto *g = new QGroupBox(caption, w);
        g->setObjectName(QStringLiteral("grp") + name.mid(3));
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(4, 0, 4, 2);
        auto *e = new QLineEdit(g);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(120);
        e->setText(QStringLiteral("0,00"));
        l->addWidget(e);
        bar->addWidget(g);
        if (group)
            *group = g;
        return e;
    };
    m_borc = total(QStringLiteral("Borç Toplamı"), QStringLiteral("edtBorcToplami"), nullptr);
    m_alacak = total(QStringLiteral("Alacak Toplamı"), QStringLiteral("edtAlacakToplami"), nullptr);
    // Only the balance group is kept, because btnCariHesapClick retitles it with the caption that
    // BakiyeHesapla returns.
    m_bakiye = total(FinanceTexts::BorcBakiye, QStringLiteral("edtBakiye"), &m_bakiyeGroup);
    layout->addLayout(bar);

    auto *aylik = new QWidget(w);
    aylik->setObjectName(QStringLiteral("pnlAylikCari"));
    auto *al = new QVBoxLayout(aylik);
    al->setContentsMargins(0, 0, 0, 0);
    auto *ag = new DataGrid(aylik);
    ag->setObjectName(QStringLiteral("grdAylikBorc"));
    addCol(ag, QStringLiteral("SURE"), QStringLiteral("Tarih Aralığı"), 220);
    addCol(ag, QStringLiteral("BORCT"), QStringLiteral("Borç"), 140, kAmount);
    ag->setMaximumHeight(150);
    al->addWidget(ag);
    // Visibility is fixed by the property at build time; btnCariHesapClick fills this grid only
    // under the same property.
    aylik->setVisible(m_props.AylikBorcGoster);
    layout->addWidget(aylik);
    m_grids << ag;

    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdCarihareket"));
    addCol(g, QStringLiteral("TARIH"), QStringLiteral("Tarih"), 85, QString::fromLatin1(kDateMask));
    addCol(g, QStringLiteral("BELGE_NO"), QStringLiteral("Belge No"), 130);
    addCol(g, QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 200);
    addCol(g, QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 90);
    addCol(g, QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi"), 85, QString::fromLatin1(kDateMask));
    addCol(g, QStringLiteral("BORC"), QStringLiteral("Borç"), 110, kAmount);
    addCol(g, QStringLiteral("ALACAK"), QStringLiteral("Alacak"), 110, kAmount);
    addCol(g, QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 110, kAmount);
    {
        GridColumn c;
        c.name = QStringLiteral("EBELGE");
        c.fieldName = QStringLiteral("EBELGE");
        c.caption = QStringLiteral("E-Belge");
        c.width = 70;
        // The cell reads "Yazdır" only where the stored value is "Getir"; every other value shows
        // as empty text.
        c.text = [](const QVariant &v, const RowSet &, int) {
            return v.toString() == QLatin1String("Getir") ? QStringLiteral("Yazdır") : QString();
        };
        // Marks the same "Getir" cells in bold blue. The column index is looked up on each call,
        // and no style is returned when the row set has no EBELGE field.
        c.style = [](const RowSet &rows, int row) -> std::optional<CellStyle> {
            const int col = rows.columnIndex(u"EBELGE");
            if (col < 0 || rows.value(row, col).toString() != QLatin1String("Getir"))
                return std::nullopt;
            CellStyle s;
            s.foreground = QColor(0, 70, 180);
            s.bold = true;
            return s;
        };
        g->addColumn(c);
    }
    // These hidden columns carry the data the double-click handler reads: the cargo flag and link,
    // and the e-document id and type.
    addCol(g, QStringLiteral("KARGO"), QStringLiteral("Kargo Nerede"), 90, QString(), false);
    addCol(g, QStringLiteral("UUID"), QStringLiteral("UUID"), 80, QString(), false);
    addCol(g, QStringLiteral("TIP"), QStringLiteral("TIP"), 60, QString(), false);
    addCol(g, QStringLiteral("KARGOHTML"), QStringLiteral("KARGOHTML"), 80, QString(), false);
    // Sorting stays off, so the rows keep the query's order and the last row, which
    // btnCariHesapClick selects, stays last.
    g->tableView()->setSortingEnabled(false);
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The activated signal gives only the row. The column comes from the view's current index,
    // falling back to column 0, and is mapped to the column's name, so the action depends on the
    // cell that was double-clicked.
    connect(g, &DataGrid::activated, this, [this, g](int row) {
        const QModelIndex i = g->tableView()->currentIndex();
        const int col = i.isValid() ? i.column() : 0;
        const QString name = col >= 0 && col < g->columns().size() ? g->columns().at(col).name : QString();
        hareketCiftTiklandi(row, name);
    });
    layout->addWidget(g, 1);
    m_grids << g;

    onShown(w, [this] {
        // The account password guards the movements of a customer login.
        if (!hesapSifresi())
            return;
    });
    return w;
}

// Returns true without asking when access is already unlocked, the user is a salesperson, the
// password property is off, or a dialog is already open. It returns false when there is no engine.
// A rejected dialog sends the host to the "tabArama" page.
bool TFinancePages::hesapSifresi()
{
    if (m_unlocked || m_user.isSalesperson() || !m_props.IsHesapPassword || m_asking)
        return true;
    StatementEngine *e = db();
    if (!e)
        return false;
    // The flag is set around exec because the modal dialog runs a nested event loop, in which
    // another Show event of the page would otherwise open a second dialog.
    m_asking = true;
    TfrmNetsisSifre dlg(*e, m_user, window());
    const bool ok = dlg.exec() == QDialog::Accepted;
    m_asking = false;
    // Only an accepted dialog unlocks; the flag then holds until the finance page hides or
    // btnFinansClick clears it.
    if (ok) {
        m_unlocked = true;
        return true;
    }
    if (m_host.showPage)
        m_host.showPage(QStringLiteral("tabArama"), QString());
    return false;
}

// Locks the movements again, sets the points page's visibility from its property, and opens the
// finance tab on the movement sub-page when that sub-page is visible or the host cannot say.
// Otherwise it opens the bank accounts sub-page.
void TFinancePages::btnFinansClick()
{
    m_unlocked = false;
    if (m_host.setPageVisible)
        m_host.setPageVisible(QStringLiteral("tabPuan"), m_props.PuanUygulamasi);
    const bool cari = !m_host.isPageVisible || m_host.isPageVisible(QStringLiteral("tabCariHareket"));
    m_host.showPage(QStringLiteral("tabFinans"), cari ? QStringLiteral("tabCariHareket") : QStringLiteral("tabBankaHesaplari"));
}

// Empty before install(), since the group box does not exist yet.
QString TFinancePages::balanceCaption() const { return m_bakiyeGroup ? m_bakiyeGroup->title() : QString(); }

// Fills the movement grid and the three totals for the logged-in customer. With no rows, all three
// boxes show zero and the balance caption keeps its previous title. Otherwise the last row becomes
// current, and the balance box and its title both come from BakiyeHesapla on the two sums.
void TFinancePages::btnCariHesapClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    // Wait cursor from here until the function returns, covering both queries.
    BusyCursor busy;
    DataGrid *g = grid(QStringLiteral("grdCarihareket"));
    const CariHareketSonucu s = CariHareketGetir(*e, m_user.CariKodu);
    g->setRowSet(s.rows);
    if (s.rows.isEmpty()) {
        for (QLineEdit *box : {m_borc, m_alacak, m_bakiye})
            box->setText(FormatFloat(kAmount, 0.0));
    } else {
        g->setCurrentRow(s.rows.rowCount() - 1);
        m_borc->setText(FormatFloat(kAmount, s.borc));
        m_alacak->setText(FormatFloat(kAmount, s.alacak));
        const BakiyeKutusu b = BakiyeHesapla(s.borc, s.alacak);
        m_bakiye->setText(FormatFloat(kAmount, b.tutar.toDouble()));
        m_bakiyeGroup->setTitle(b.baslik);
    }
    if (m_props.AylikBorcGoster)
        grid(QStringLiteral("grdAylikBorc"))->setRowSet(AylikBorcGetir(*e, m_user.CariKodu));
}

// Chooses the action by column name. The e-document column opens the document, and the cargo
// column opens the cargo link, each only when its flag reads "Getir". Any other column opens
// invoice detail, but only for rows whose HAREKET_TURU is "B" or "C", a field read from the row
// set though it has no grid column.
void TFinancePages::hareketCiftTiklandi(int row, const QString &column)
{
    DataGrid *g = grid(QStringLiteral("grdCarihareket"));
    const RowSet &rows = g->rowSet();
    if (row < 0 || row >= rows.rowCount())
        return;
    if (column == QLatin1String("EBELGE")) {
        if (StatementEngine *e = db(); e && asText(rows.value(row, u"EBELGE")) == QLatin1String("Getir"))
            EBelgeGoster(*e, m_props.MusteriID, asText(rows.value(row, u"UUID")), asText(rows.value(row, u"TIP")), window());
        return;
    }
    if (column == QLatin1String("KARGO")) {
        const QString address = asText(rows.value(row, u"KARGOHTML"));
        if (asText(rows.value(row, u"KARGO")) == QLatin1String("Getir"))
            OpenInSystemBrowser(address); // refuses anything but http(s) with a message
        return;
    }
    const QString tur = asText(rows.value(row, u"HAREKET_TURU"));
    if (tur != QLatin1String("B") && tur != QLatin1String("C"))
        return;
    StatementEngine *e = db();
    if (!e)
        return;
    // The customer name comes from the host's name bar when that callback exists, otherwise from
    // the user's Cariisim.
    FaturaDetayGoster(*e, m_props, asText(rows.value(row, u"BELGE_NO")), m_user.CariKodu, toDateTime(rows.value(row, u"TARIH")),
                      m_host.customerHeaderName ? m_host.customerHeaderName() : m_user.Cariisim, window());
}

// The wait cursor covers only report preparation; its scope closes before the report is shown. An
// empty optional shows nothing and no message.
void TFinancePages::CariHareketRaporu(const QString &cariKod)
{
    StatementEngine *e = db();
    if (!e)
        return;
    std::optional<Report> r;
    {
        BusyCursor busy;
        r = CariHareketRaporuHazirla(*e, cariKod, m_props.FirmaUnvan);
    }
    if (r)
        showReport(*r);
}

// With no rows, a positive message replaces the report. A non-empty error text is shown as a
// warning, but the report still follows.
void TFinancePages::YaslandirmaRaporu(const QString &cariKod)
{
    StatementEngine *e = db();
    if (!e)
        return;
    YaslandirmaVerisi v;
    {
        BusyCursor busy;
        v = YaslandirmaGetir(*e, cariKod, m_props.FirmaUnvan, m_user.isSalesperson());
    }
    if (v.rows.isEmpty()) {
        ShowMessageForm(FinanceTexts::BorcYok, MessagePositive);
        return;
    }
    if (!v.hata.isEmpty())
        ShowMessageForm(v.hata, MessageAttention);
    // Qualified with the namespace because the unqualified name would find this member function,
    // which hides the free function that builds the report.
    showReport(varendo::YaslandirmaRaporu(v));
}

// The report header is filled from the properties and the logged-in user. An empty result shows a
// message instead of a report.
void TFinancePages::btnOncekiSeneClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    CariBaslik b;
    b.firmaUnvan = m_props.FirmaUnvan;
    b.kod = m_user.CariKodu;
    b.isim = m_user.Cariisim;
    b.adres = m_user.CariAdres;
    b.il = m_user.CariIl;
    b.ilce = m_user.CariIlce;
    b.tel = m_user.CariTel;
    const std::optional<Report> r = OncekiSeneRaporuHazirla(*e, b);
    if (!r) {
        ShowMessageForm(FinanceTexts::OncekiSeneYok, MessagePositive);
        return;
    }
    showReport(*r);
}

// Does nothing when the warning property is off, there is no engine, or no customer is logged in.
// VadeKontrolMesaji turns the overdue amount, the lower limit and the configured text into an
// optional message, and it is shown only when one is returned.
void TFinancePages::VadeKontrol()
{
    if (!m_props.Vade_UyariSistemi)
        return;
    StatementEngine *e = db();
    if (!e || m_user.CariKodu.isEmpty())
        return;
    if (const auto text = VadeKontrolMesaji(VadeKontrolTutari(*e, m_user.CariKodu, m_props.Vade_GecmisGun),
                                            m_props.Vade_AltLimit, m_props.Vade_Mesaj))
        ShowMessageForm(*text, MessageAttention);
}

// Besides the warning, this fills the document list grid, so that page already holds today's rows.
// The message text is chosen from the first row's EVRAK_TIPI only.
void TFinancePages::CekSenetUyari()
{
    if (!m_props.CekSenetBugunUyari)
        return;
    StatementEngine *e = db();
    if (!e || m_user.CariKodu.isEmpty())
        return;
    DbQuery q(*e, QStringLiteral("EXEC ap_CekSenet_BuGun :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu);
    const RowSet &rows = q.exec();
    grid(QStringLiteral("grdEvrak"))->setRowSet(rows);
    if (!rows.isEmpty())
        ShowMessageForm(CekSenetMesaji(asText(rows.value(0, u"EVRAK_TIPI"))), MessageAttention);
}

// ---------------------------------------------------------------- lists

QWidget *TFinancePages::buildEvrak()
{
    // The document list loads only when its "Getir" button is pressed; its footer sums TUTAR with
    // the second amount mask.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlEvrakListesi"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *getir = button(w, QStringLiteral("btnEvrakGetir"), QStringLiteral("Getir"));
    connect(getir, &QPushButton::clicked, this, &TFinancePages::btnEvrakGetirClick);
    bar->addWidget(getir);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdEvrak"));
    addCol(g, QStringLiteral("EVRAK_TIPI"), QStringLiteral("Evrak Tipi"), 80);
    addCol(g, QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), 100);
    addCol(g, QStringLiteral("VADETARIH"), QStringLiteral("Vade Tarihi"), 90, QString::fromLatin1(kDateMask));
    addCol(g, QStringLiteral("ASIL_BORCLU"), QStringLiteral("Asıl Borçlu"), 200);
    addCol(g, QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 110, kAmount);
    addCol(g, QStringLiteral("EVRAK_BILGI"), QStringLiteral("Bankası / Düzenlendiği Yer"), 240);
    // Hidden columns whose names differ from their CIRO_TARIH and CIRO_ISIM fields, which is why
    // the long form of addCol is used.
    addCol(g, QStringLiteral("grdEvrakViewCiroTarih"), QStringLiteral("CIRO_TARIH"), QStringLiteral("Ciro Tarihi"), 90,
           QString::fromLatin1(kDateMask), false);
    addCol(g, QStringLiteral("grdEvrakViewCiroAdi"), QStringLiteral("CIRO_ISIM"), QStringLiteral("Ciro Edilen"), 180, QString(),
           false);
    addCol(g, QStringLiteral("SERINO"), QStringLiteral("Seri No"), 80);
    g->addSummary({QStringLiteral("TUTAR"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask2)});
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(g, 1);
    m_grids << g;
    return w;
}

void TFinancePages::btnEvrakGetirClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    BusyCursor busy;
    DbQuery q(*e, QStringLiteral("EXEC ap_CekSenet :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu);
    grid(QStringLiteral("grdEvrak"))->setRowSet(q.exec());
}

namespace {
// The columns of both BA / BS grids (the customer's own and the staff's list of all customers).
void addBABSColumns(DataGrid *g)
{
    addCol(g, QStringLiteral("CARI_KODU"), QStringLiteral("Cari Kodu"), 100);
    addCol(g, QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 240);
    addCol(g, QStringLiteral("vergi_dairesi"), QStringLiteral("Veri Dairesi"), 120);
    addCol(g, QStringLiteral("vergi_no"), QStringLiteral("Vergi No"), 100);
    addCol(g, QStringLiteral("AY"), QStringLiteral("Ay"), 70);
    addCol(g, QStringLiteral("BELGE_ADEDI"), QStringLiteral("Belge Adedi"), 80);
    addCol(g, QStringLiteral("TIP"), QStringLiteral("Tip"), 50);
    addCol(g, QStringLiteral("NETTOPLAM"), QStringLiteral("Toplam"), 120, kAmount);
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
}
} // namespace

// The customer's own BA / BS grid reloads on every show of the page.
QWidget *TFinancePages::buildBABS()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlBABS"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdBABS"));
    addBABSColumns(g);
    layout->addWidget(g, 1);
    m_grids << g;
    onShown(w, [this] { loadBABS(); });
    return w;
}

// The staff list loads only when "Yenile" is pressed, since it queries all customers.
QWidget *TFinancePages::buildPlsBABS()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlPlsBABS"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *yenile = button(w, QStringLiteral("btnPlsBABSYenile"), QStringLiteral("Yenile"));
    connect(yenile, &QPushButton::clicked, this, &TFinancePages::btnPlsBABSClick);
    bar->addWidget(yenile);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdPlsBABS"));
    addBABSColumns(g);
    layout->addWidget(g, 1);
    m_grids << g;
    return w;
}

void TFinancePages::btnPlsBABSClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    BusyCursor busy;
    DbQuery q(*e, QStringLiteral("EXEC ap_BABS :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), QVariant()); // every customer
    grid(QStringLiteral("grdPlsBABS"))->setRowSet(q.exec());
}

// Skipped without a customer code, which leaves any earlier rows in the grid.
void TFinancePages::loadBABS()
{
    StatementEngine *e = db();
    if (!e || m_user.CariKodu.isEmpty())
        return;
    BusyCursor busy;
    DbQuery q(*e, QStringLiteral("EXEC ap_BABS :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu);
    grid(QStringLiteral("grdBABS"))->setRowSet(q.exec());
}

// Bank accounts reload on every show; the procedure takes no customer parameter, so every user
// sees the same list.
QWidget *TFinancePages::buildBanka()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlBankaHesaplari"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdBanka"));
    addCol(g, QStringLiteral("banka_adi"), QStringLiteral("Banka Adı"), 220);
    addCol(g, QStringLiteral("subesi"), QStringLiteral("Şubesi"), 160);
    addCol(g, QStringLiteral("hesap_no"), QStringLiteral("Hesap No"), 120);
    addCol(g, QStringLiteral("iban_no"), QStringLiteral("IBAN No"), 260);
    addCol(g, QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 160);
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(g, 1);
    m_grids << g;
    onShown(w, [this] { loadBanka(); });
    return w;
}

void TFinancePages::loadBanka()
{
    StatementEngine *e = db();
    if (!e)
        return;
    DbQuery q(*e, QStringLiteral("EXEC ap_BankaBilgileri"));
    grid(QStringLiteral("grdBanka"))->setRowSet(q.exec());
}

// The points page; btnFinansClick decides whether it is visible. The PUAN column has its own
// format string with a separate negative section, while the footer sum uses the second amount
// mask.
QWidget *TFinancePages::buildPuan()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlPuan"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *getir = button(w, QStringLiteral("BtnPuan"), QStringLiteral("Getir"));
    connect(getir, &QPushButton::clicked, this, &TFinancePages::BtnPuanClick);
    bar->addWidget(getir);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdPuan"));
    addCol(g, QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90, QString::fromLatin1(kDateMask));
    addCol(g, QStringLiteral("BELGE_NO"), QStringLiteral("Belge No"), 140);
    addCol(g, QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 240);
    addCol(g, QStringLiteral("PUAN"), QStringLiteral("Puan"), 90, QStringLiteral(",0.00;-,0.00"));
    g->addSummary({QStringLiteral("PUAN"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask2)});
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(g, 1);
    m_grids << g;
    return w;
}

void TFinancePages::BtnPuanClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    DbQuery q(*e, QStringLiteral("EXEC ap_Puan :CARIKOD"));
    q.bind(QStringLiteral(":CARIKOD"), m_user.CariKodu);
    grid(QStringLiteral("grdPuan"))->setRowSet(q.exec());
}

// ---------------------------------------------------------------- salesperson pages

QWidget *TFinancePages::buildTahsilatListesi()
{
    // Collection visit list for salespeople. The range defaults to the seven days before today
    // through today, computed once when the page is built. m_bas and m_bit are kept for
    // btnTahsilatGetirClick.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlTahsilatListesi"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto dateBox = [&](const QString &name, const QDate &d) {
        auto *e = new QDateEdit(d, w);
        e->setObjectName(name);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        return e;
    };
    const QDate today = QDate::currentDate();
    m_bas = dateBox(QStringLiteral("edtTahsilatBaslangic"), today.addDays(-7));
    m_bit = dateBox(QStringLiteral("edtTahsilatBitis"), today);
    m_bas->setAccessibleName(QStringLiteral("Başlangıç"));
    m_bit->setAccessibleName(QStringLiteral("Bitiş"));
    bar->addWidget(new QLabel(QStringLiteral("Başlangıç"), w));
    bar->addWidget(m_bas);
    bar->addWidget(new QLabel(QStringLiteral("Bitiş"), w));
    bar->addWidget(m_bit);
    auto *getir = button(w, QStringLiteral("btnTahsilatGetir"), QStringLiteral("Getir"));
    auto *kayit = button(w, QStringLiteral("btnTahsilatKayit"), QStringLiteral("Tahsilat Kaydet"));
    connect(getir, &QPushButton::clicked, this, &TFinancePages::btnTahsilatGetirClick);
    connect(kayit, &QPushButton::clicked, this, &TFinancePages::btnTahsilatKayitClick);
    bar->addWidget(getir);
    bar->addWidget(kayit);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdUListesi"));
    addCol(g, QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 90);
    addCol(g, QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90, QString::fromLatin1(kDateMask));
    addCol(g, QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod"), 100);
    addCol(g, QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 260);
    addCol(g, QStringLiteral("IL"), QStringLiteral("İl"), 100);
    addCol(g, QStringLiteral("ILCE"), QStringLiteral("İlçe"), 100);
    addCol(g, QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat Miktarı"), 120, kAmount);
    // Two footers: the sum of the collected amounts, and the row count shown under the salesperson
    // column.
    g->addSummary({QStringLiteral("TAHSILAT"), QStringLiteral("Toplam"), SummaryKind::Sum, QStringLiteral("#,###.##")});
    g->addSummary({QStringLiteral("PLASIYER_KODU"), QString(), SummaryKind::Count, QString()});
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the collection dialog for that row's customer on the row's date;
    // toDateTime lets a text-typed TARIH still give a date.
    connect(g, &DataGrid::activated, this, [this, g](int row) {
        const RowSet &rows = g->rowSet();
        if (row < 0 || row >= rows.rowCount())
            return;
        TahsilatAc(asText(rows.value(row, u"CARI_KOD")), asText(rows.value(row, u"CARI_ISIM")),
                   toDateTime(rows.value(row, u"TARIH")).date());
    });
    layout->addWidget(g, 1);
    m_grids << g;
    return w;
}

// A start date after the end date is rejected, while equal dates are allowed. Both bounds are sent
// at midnight, and an empty salesperson code is sent as null.
void TFinancePages::btnTahsilatGetirClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    if (m_bas->date() > m_bit->date()) {
        ShowMessageForm(QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."), MessageAttention);
        return;
    }
    BusyCursor busy;
    DbQuery q(*e, QStringLiteral("EXEC ap_ZiyaretListesi :PLSKODU,:BAS,:BIT"));
    q.bind(QStringLiteral(":PLSKODU"), m_user.CariPlasiyerKodu.isEmpty() ? QVariant() : QVariant(m_user.CariPlasiyerKodu));
    q.bind(QStringLiteral(":BAS"), QDateTime(m_bas->date(), QTime(0, 0)));
    q.bind(QStringLiteral(":BIT"), QDateTime(m_bit->date(), QTime(0, 0)));
    grid(QStringLiteral("grdUListesi"))->setRowSet(q.exec());
}

// Records a collection for the logged-in customer, dated today.
void TFinancePages::btnTahsilatKayitClick() { TahsilatAc(m_user.CariKodu, m_user.Cariisim, QDate::currentDate()); }

// Nothing opens without an engine or for an empty customer code. The dialog's aging callback goes
// back through YaslandirmaRaporu, so it uses the same wait cursor, messages and report sink.
void TFinancePages::TahsilatAc(const QString &cariKod, const QString &cariIsim, const QDate &gun)
{
    StatementEngine *e = db();
    if (!e || cariKod.isEmpty())
        return;
    TfrmTahsilat dlg(*e, m_user, cariKod, cariIsim, gun, window());
    dlg.setYaslandirma([this](const QString &code) { YaslandirmaRaporu(code); });
    dlg.exec();
}

// Regional aging list with six bucket columns named S1 to S6. The captions array is indexed in
// step with them: i = 0 gives column "S1" with caption "[-60..0]". The balance and all six buckets
// get footer sums.
QWidget *TFinancePages::buildBolgeYaslandirma()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("pnlBolgeYaslandirma"));
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    auto *yenile = button(w, QStringLiteral("btnYaslandirmaYenile"), QStringLiteral("Yenile"));
    connect(yenile, &QPushButton::clicked, this, &TFinancePages::btnYaslandirmaYenileClick);
    bar->addWidget(yenile);
    bar->addStretch(1);
    layout->addLayout(bar);
    auto *g = new DataGrid(w);
    g->setObjectName(QStringLiteral("grdBolgeYaslandirma"));
    addCol(g, QStringLiteral("KOD_ACIKLAMA"), QStringLiteral("Bölge"), 110);
    addCol(g, QStringLiteral("PLASIYER_KODU"), QStringLiteral("Plasiyer Kodu"), 80);
    addCol(g, QStringLiteral("IL"), QStringLiteral("İl"), 90);
    addCol(g, QStringLiteral("ILCE"), QStringLiteral("İlçe"), 90);
    addCol(g, QStringLiteral("CARI_KOD"), QStringLiteral("Cari Kod"), 90);
    addCol(g, QStringLiteral("CARI_ISIM"), QStringLiteral("Cari İsim"), 200);
    addCol(g, QStringLiteral("KOSUL_KODU"), QStringLiteral("Koşul Kodu"), 70);
    addCol(g, QStringLiteral("VADE"), QStringLiteral("Vade"), 50, QString::fromLatin1(kQuantityMask));
    addCol(g, QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 100, kAmount);
    addCol(g, QStringLiteral("KILIT"), QStringLiteral("Kilit"), 40);
    const char *captions[] = {"[-60..0]", "[1..15]", "[16..30]", "[31..45]", "[46..90]", "[91..9999]"};
    for (int i = 0; i < 6; ++i)
        addCol(g, QStringLiteral("S%1").arg(i + 1), QString::fromLatin1(captions[i]), 90, kAmount);
    for (const char *f : {"BAKIYE", "S1", "S2", "S3", "S4", "S5", "S6"})
        g->addSummary({QString::fromLatin1(f), QString(), SummaryKind::Sum, QStringLiteral("###,###,##0.00")});
    g->tableView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // New actions are inserted before the menu's first action so they appear at the top. On an
    // empty menu, value(0) yields null, and insertAction then appends.
    QMenu *menu = g->contextMenu();
    QAction *first = menu->actions().value(0);
    auto *hareket = new QAction(QStringLiteral("Cari Hareket Göster"), g);
    hareket->setObjectName(QStringLiteral("mnCariHareketGoster"));
    auto *yas = new QAction(QStringLiteral("Yaşlandırma Göster"), g);
    yas->setObjectName(QStringLiteral("mnYaslandirmaGoster"));
    menu->insertAction(first, hareket);
    menu->insertAction(first, yas);
    connect(hareket, &QAction::triggered, this, [this, g] {
        // Uses the current row's customer code; with no row or an empty code the action does
        // nothing.
        const QString code = asText(g->currentValue(QStringLiteral("CARI_KOD")));
        if (!code.isEmpty())
            CariHareketRaporu(code);
    });
    connect(yas, &QAction::triggered, this, [this, g] {
        const QString code = asText(g->currentValue(QStringLiteral("CARI_KOD")));
        if (!code.isEmpty())
            YaslandirmaRaporu(code);
    });
    layout->addWidget(g, 1);
    m_grids << g;
    return w;
}

// An empty salesperson code is sent as null.
void TFinancePages::btnYaslandirmaYenileClick()
{
    StatementEngine *e = db();
    if (!e)
        return;
    BusyCursor busy;
    DbQuery q(*e, QStringLiteral("EXEC ap_BolgeYaslandirmaListesi :PLASIYERKODU"));
    q.bind(QStringLiteral(":PLASIYERKODU"), m_user.CariPlasiyerKodu.isEmpty() ? QVariant() : QVariant(m_user.CariPlasiyerKodu));
    grid(QStringLiteral("grdBolgeYaslandirma"))->setRowSet(q.exec());
}

// Opens the per-customer movement dialog when perCustomer is set, otherwise the all-movements
// dialog; an empty stock code or a missing engine opens nothing.
void TFinancePages::StokHareketAc(const QString &stokKodu, const QString &stokAdi, bool perCustomer)
{
    StatementEngine *e = db();
    if (!e || stokKodu.isEmpty())
        return;
    if (perCustomer) {
        TfrmStokHareket dlg(*e, m_props, m_user, stokKodu, stokAdi, window());
        dlg.exec();
    } else {
        TfrmTumStokHareket dlg(*e, m_props, m_user, stokKodu, stokAdi, window());
        dlg.exec();
    }
}

// The calculator dialog needs no engine, so it opens even without a connection.
void TFinancePages::OrtalamaVadeHesabi()
{
    TFrmVade dlg(window());
    dlg.exec();
}

} // namespace varendo
