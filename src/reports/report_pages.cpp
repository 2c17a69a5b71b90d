/*
 * Builds each field report page's widgets from its ReportDefinition and runs its loads.
 * TFieldReportPages creates one TReportPage per definition, keyed by page name, and wires the
 * page's loader button and row activation. On a load it turns the page's inputs into a ReportCall
 * through PlanReportCall, fills the first grid, and then fills the detail grid through
 * PlanDetailCall. Salesperson codes are loaded once, on the first program-driven show or first
 * load of a page with a salesperson box, and shared by every such page. TQuickCustomerPanel keeps
 * the current filter, marks its buttons and runs the statement built by BuildQuickCustomerQuery
 * into a card-mode grid.
 */
#include "report_pages.h"

#include "data_grid.h"
#include "db_query.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace varendo {

namespace {

// Sets the wait cursor for the object's lifetime. The destructor restores it during stack
// unwinding too, so a DbError thrown by RunReportCall or exec does not leave the cursor stuck.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The date boxes of the dated reports, by page.
QPair<QString, QString> dateNames(const QString &page)
{
    static const QHash<QString, QPair<QString, QString>> names = {
        {QStringLiteral("tabBugunSiparis"), {QStringLiteral("dtPAnalizIlk"), QStringLiteral("dtPAnalizSon")}},
        {QStringLiteral("tabPlsPrim"), {QStringLiteral("dtPrimBas"), QStringLiteral("dtPrimBit")}},
        {QStringLiteral("tabPlsTumPrim"), {QStringLiteral("dtTumPrimBas"), QStringLiteral("dtTumPrimBit")}},
        {QStringLiteral("tabSdTumPrim"), {QStringLiteral("dtSdTumPrimBas"), QStringLiteral("dtSdTumPrimBit")}},
        {QStringLiteral("tabPlsSanalPos"), {QStringLiteral("dtsPlsSanalPOSBas"), QStringLiteral("dtsPlsSanalPOSBit")}},
    };
    // Any page not listed falls back to its own name with "Bas" and "Bit" appended, e.g. "tabX"
    // yields "tabXBas" and "tabXBit".
    return names.value(page, {page + QStringLiteral("Bas"), page + QStringLiteral("Bit")});
}

// Adds the columns in definition order, then the summaries. Each column name is the grid's
// objectName plus the field, which keeps names distinct between a master and a detail grid that
// show the same field.
void shapeGrid(DataGrid *grid, const QList<FieldReportColumn> &columns, const QList<GridSummary> &summaries)
{
    for (const FieldReportColumn &c : columns) {
        GridColumn gc;
        gc.name = grid->objectName() + c.field;
        gc.fieldName = c.field;
        gc.caption = c.caption;
        gc.width = c.width;
        // Currency takes precedence over an explicit format: a column with both set gets the
        // thousands-separated two-decimal mask.
        if (c.currency)
            gc.displayFormat = QStringLiteral(",0.00;-,0.00");
        else if (!c.format.isEmpty())
            gc.displayFormat = c.format;
        grid->addColumn(gc);
    }
    for (const GridSummary &s : summaries)
        grid->addSummary(s);
}

// Accepts a QDate, a QDateTime or text. Text is cut to its first ten characters and read as ISO
// yyyy-MM-dd, so a timestamp with a time part still parses; anything else gives an invalid QDate.
QDate toDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

// ---------------------------------------------------------------- TReportPage

TReportPage::TReportPage(const ReportDefinition &report, QWidget *parent) : QWidget(parent), m_report(report)
{
    // Page names are expected to carry a three-letter prefix; mid(3) strips it to build the pnl,
    // cmb and spl object names, e.g. "tabPlsPrim" gives "pnlPlsPrim".
    setObjectName(QStringLiteral("pnl") + report.page.mid(3));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    const QString shortName = report.page.mid(3);
    // Only Chosen-scope reports get a salesperson box. TFieldReportPages tests for this box to
    // decide whether to load salespeople and whether to warn about an empty choice.
    if (report.scope == ReportScope::Chosen) {
        bar->addWidget(new QLabel(QStringLiteral("Plasiyer Kodu"), this));
        m_pls = new QComboBox(this);
        m_pls->setObjectName(QStringLiteral("cmb") + shortName + QStringLiteral("Plasiyer"));
        m_pls->setMinimumWidth(120);
        m_pls->setAccessibleName(QStringLiteral("Plasiyer Kodu"));
        bar->addWidget(m_pls);
    }
    if (report.period == ReportPeriod::Dates) {
        const auto names = dateNames(report.page);
        bar->addWidget(new QLabel(QStringLiteral("Başlangıç"), this));
        m_from = new QDateEdit(this);
        m_from->setObjectName(names.first);
        m_from->setCalendarPopup(true);
        m_from->setAccessibleName(QStringLiteral("Başlangıç"));
        m_from->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        bar->addWidget(m_from);
        bar->addWidget(new QLabel(QStringLiteral("Bitiş"), this));
        m_to = new QDateEdit(this);
        m_to->setObjectName(names.second);
        m_to->setCalendarPopup(true);
        m_to->setAccessibleName(QStringLiteral("Bitiş"));
        m_to->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        bar->addWidget(m_to);
        // The initial period is computed once, at construction, from the current date.
        const ReportInputs start = DefaultReportInputs(report, QDate::currentDate());
        m_from->setDate(start.from);
        m_to->setDate(start.to);
    } else if (report.period == ReportPeriod::Months) {
        bar->addWidget(new QLabel(QStringLiteral("Başlangıç"), this));
        m_m1 = new QComboBox(this);
        m_m1->setObjectName(QStringLiteral("cmb") + shortName + QStringLiteral("Bas"));
        m_m1->setAccessibleName(QStringLiteral("Başlangıç ayı"));
        bar->addWidget(m_m1);
        bar->addWidget(new QLabel(QStringLiteral("Bitiş"), this));
        m_m2 = new QComboBox(this);
        m_m2->setObjectName(QStringLiteral("cmb") + shortName + QStringLiteral("Bit"));
        m_m2->setAccessibleName(QStringLiteral("Bitiş ayı"));
        bar->addWidget(m_m2);
        // Each month item carries its number 1..12 as item data; inputs() reads that data, not the
        // index or the name.
        for (int m = 0; m < 12; ++m) {
            m_m1->addItem(MonthNames().at(m), m + 1);
            m_m2->addItem(MonthNames().at(m), m + 1);
        }
        const ReportInputs start = DefaultReportInputs(report, QDate::currentDate());
        // setCurrentIndex is 0-based, so month 3 selects index 2.
        m_m1->setCurrentIndex(start.startMonth - 1);
        m_m2->setCurrentIndex(start.endMonth - 1);
    }
    // Pages without a period only reload the same list, so their button reads "Yenile";
    // report.button only supplies the objectName.
    const bool refresh = report.period == ReportPeriod::None;
    m_loader = new QPushButton(refresh ? QStringLiteral("Yenile") : QStringLiteral("Getir"), this);
    m_loader->setObjectName(report.button);
    m_loader->setAutoDefault(false);
    bar->addWidget(m_loader);
    bar->addStretch(1);
    layout->addLayout(bar);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(report.grid);
    shapeGrid(m_grid, report.columns, report.summaries);
    // With a detail grid, the two grids share a vertical splitter sized 3:2. Moving the first
    // grid's current row refilters the second grid through showDetailOf.
    if (!report.detailGrid.isEmpty()) {
        auto *split = new QSplitter(Qt::Vertical, this);
        split->setObjectName(QStringLiteral("spl") + shortName);
        split->addWidget(m_grid);
        m_detail = new DataGrid(split);
        m_detail->setObjectName(report.detailGrid);
        shapeGrid(m_detail, report.detailColumns, {});
        split->addWidget(m_detail);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        layout->addWidget(split, 1);
        connect(m_grid, &DataGrid::currentRowChanged, this, &TReportPage::showDetailOf);
    } else {
        layout->addWidget(m_grid, 1);
    }
}

// shown is emitted only for non-spontaneous show events, i.e. when the program makes the page
// visible, not when the window system re-exposes it. It drives the lazy salesperson load.
void TReportPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Q_EMIT shown();
}

// Collects only the inputs the page has widgets for; the others keep the ReportInputs defaults
// (null dates, months 0, empty salesperson). The caller fills in company.
ReportInputs TReportPage::inputs() const
{
    ReportInputs in;
    if (m_from) {
        in.from = m_from->date();
        in.to = m_to->date();
    }
    if (m_m1) {
        in.startMonth = m_m1->currentData().toInt();
        in.endMonth = m_m2->currentData().toInt();
    }
    // The leading empty item yields an empty string, which means no salesperson is chosen.
    if (m_pls)
        in.chosenSalesperson = m_pls->currentText();
    return in;
}

// Keeps the whole detail result and immediately shows the lines for the first grid's current row,
// which has just been refilled.
void TReportPage::setDetailRows(RowSet rows)
{
    m_detailAll = std::move(rows);
    showDetailOf(m_grid->currentRow());
}

// Keeps the stored detail rows whose detailKey matches the master row's value, compared as text
// ignoring case; master "p01" matches detail "P01". With no valid current row (e.g. -1), or with
// no key column in the detail set, the grid gets an empty set that keeps the detail columns.
void TReportPage::showDetailOf(int masterRow)
{
    if (!m_detail)
        return;
    RowSet lines(m_detailAll.columns());
    const RowSet &master = m_grid->rowSet();
    const int keyCol = m_detailAll.columnIndex(m_report.detailKey);
    if (masterRow >= 0 && masterRow < master.rowCount() && keyCol >= 0) {
        const QString key = asText(master.value(masterRow, m_report.detailKey));
        for (int r = 0; r < m_detailAll.rowCount(); ++r)
            if (asText(m_detailAll.value(r, keyCol)).compare(key, Qt::CaseInsensitive) == 0)
                lines.addRow(m_detailAll.row(r));
    }
    m_detail->setRowSet(std::move(lines));
}

// ---------------------------------------------------------------- TFieldReportPages

TFieldReportPages::TFieldReportPages(TProperties &props, TProgramUser &user, ReportPagesHost host, QObject *parent)
    : QObject(parent), m_props(props), m_user(user), m_host(std::move(host))
{
}

// Returns null when the host has no engine callback or the callback returns null; every caller
// stops there.
StatementEngine *TFieldReportPages::db() const { return m_host.engine ? m_host.engine() : nullptr; }

// With setPageFactory, each page is built only when its sub-page is first shown, so m_pages fills
// lazily. Otherwise every page is built and placed now. Each factory lambda captures its
// definition by value.
void TFieldReportPages::install()
{
    for (const ReportDefinition &r : FieldReports()) {
        if (m_host.setPageFactory)
            m_host.setPageFactory(r.page, [this, r] { return buildPage(r); });
        else
            m_host.setPageContent(r.page, buildPage(r));
    }
}

// The page is stored under its name, and the connections capture that name rather than the
// pointer; load and rowActivated look the page up again on each call.
TReportPage *TFieldReportPages::buildPage(const ReportDefinition &r)
{
    auto *page = new TReportPage(r);
    m_pages.insert(r.page, page);
    connect(page->loader(), &QPushButton::clicked, this, [this, name = r.page] { load(name); });
    connect(page->grid(), &DataGrid::activated, this, [this, name = r.page](int row) { rowActivated(name, row); });
    if (QComboBox *box = page->salespersonBox()) {
        // Every page with a box calls fillSalespeople when shown, but only the first call that
        // succeeds queries the database.
        connect(page, &TReportPage::shown, this, &TFieldReportPages::fillSalespeople);
        if (m_salespeopleLoaded) // a page built after the others had their list
            fillSalespersonBox(box);
    }
    if (m_host.registerGrid)
        m_host.registerGrid(page->grid());
    return page;
}

// Does nothing without an engine or while the host reports the user is not logged in. In that case
// the list stays unloaded, so a later show or load retries.
void TFieldReportPages::fillSalespeople()
{
    StatementEngine *e = db();
    if (m_salespeopleLoaded || !e || (m_host.loggedIn && !m_host.loggedIn()))
        return;
    m_salespeopleLoaded = true;
    m_salespeople = ChoosableSalespeople(m_user, LoadSalespersonCodes(*e));
    for (TReportPage *page : std::as_const(m_pages))
        if (QComboBox *box = page->salespersonBox())
            fillSalespersonBox(box);
}

// Refills the box with an empty first item followed by the codes. When exactly one code is
// choosable, it is preselected so the report runs without a manual choice. With no codes, only the
// empty item remains.
void TFieldReportPages::fillSalespersonBox(QComboBox *box) const
{
    box->clear();
    box->addItem(QString());
    box->addItems(m_salespeople);
    if (m_salespeople.size() == 1)
        box->setCurrentIndex(1);
}

void TFieldReportPages::load(const QString &name)
{
    TReportPage *page = m_pages.value(name);
    StatementEngine *e = db();
    if (!page || !e)
        return;
    // Fills the box before reading the inputs, so a chosen salesperson can be read even if no show
    // has loaded the list yet.
    if (page->salespersonBox())
        fillSalespeople();
    ReportInputs in = page->inputs();
    in.company = m_props.FCompanyBr;
    const ReportDefinition &r = page->report();
    // A host without a loggedIn callback counts as logged in.
    const bool loggedIn = !m_host.loggedIn || m_host.loggedIn();
    const ReportCall call = PlanReportCall(r, m_user, loggedIn, in);
    if (!call.runs) {
        // The one refusal a user can put right: a report for a chosen salesperson with none chosen.
        if (loggedIn && page->salespersonBox() && in.chosenSalesperson.trimmed().isEmpty()) {
            // Focus moves to the box so the user can pick a code and press the loader again; any
            // other refusal returns silently.
            ShowMessageForm(QStringLiteral("Lütfen bir plasiyer kodu seçiniz."), MessageAttention);
            page->salespersonBox()->setFocus();
        }
        return;
    }
    // The busy cursor covers both queries. A DbError from either query propagates to the caller
    // after the cursor is restored.
    BusyCursor busy;
    RowSet rows = RunReportCall(*e, call);
    // hasRows is taken before the move, because rows is not read after being handed to the grid.
    const bool hasRows = !rows.isEmpty();
    page->grid()->setRowSet(std::move(rows));
    // The second list follows only when the first has rows; otherwise it stays as it was.
    if (hasRows && page->detailGrid())
        page->setDetailRows(RunReportCall(*e, PlanDetailCall(r, call)));
}

// Opens an invoice only when the host supplies openInvoice and RowOpensInvoice accepts the row.
// invoiceFields are read as number, customer, date and name, so any definition that opens invoices
// needs all four entries.
void TFieldReportPages::rowActivated(const QString &name, int row)
{
    TReportPage *page = m_pages.value(name);
    if (!page || !m_host.openInvoice)
        return;
    const ReportDefinition &r = page->report();
    const RowSet &rows = page->grid()->rowSet();
    if (!RowOpensInvoice(r, rows, row))
        return;
    // The date cell passes through toDate and is sent at midnight, so any time part in the cell is
    // dropped.
    m_host.openInvoice(asText(rows.value(row, r.invoiceFields.at(0))), asText(rows.value(row, r.invoiceFields.at(1))),
                       QDateTime(toDate(rows.value(row, r.invoiceFields.at(2))), QTime(0, 0)),
                       asText(rows.value(row, r.invoiceFields.at(3))));
}

// ---------------------------------------------------------------- TQuickCustomerPanel

TQuickCustomerPanel::TQuickCustomerPanel(TProperties &props, TProgramUser &user, std::function<StatementEngine *()> engine,
                                         QWidget *parent)
    : QWidget(parent), m_props(props), m_user(user), m_engine(std::move(engine))
{
    setObjectName(QStringLiteral("pnlCari"));
    setMinimumWidth(260);
    setMaximumWidth(340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    // Tümü is not checkable: the All filter is shown by Sepet, Online and Ara all being unmarked.
    auto button = [&](const char *name, const QString &caption, bool checkable) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(checkable);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto *tumu = button("btnTumCari", QStringLiteral("Tümü"), false);
    m_sepet = button("btnSepetCari", QStringLiteral("Sepet"), true);
    m_online = button("btnOnlineCari", QStringLiteral("Online"), true);
    layout->addLayout(buttons);
    auto *search = new QHBoxLayout;
    m_ara = new QLineEdit(this);
    m_ara->setObjectName(QStringLiteral("edtCariAra"));
    m_ara->setPlaceholderText(QStringLiteral("Cari kod veya isim"));
    m_ara->setMaxLength(60);
    m_ara->setAccessibleName(QStringLiteral("Cari ara"));
    search->addWidget(m_ara, 1);
    m_araButton = new QPushButton(QStringLiteral("Ara"), this);
    m_araButton->setObjectName(QStringLiteral("btnCariAra"));
    m_araButton->setCheckable(true);
    m_araButton->setAutoDefault(false);
    search->addWidget(m_araButton);
    layout->addLayout(search);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdHizliCari"));
    // BAKIYE and GECIKME are the currency columns and get the two-decimal mask.
    shapeGrid(m_grid,
              {{QStringLiteral("Cari Kod"), QStringLiteral("CARI_KOD"), 80, false},
               {QStringLiteral("Cari İsim"), QStringLiteral("CARI_ISIM"), 200, false},
               {QStringLiteral("Koşul Kodu"), QStringLiteral("Kosul_Kodu"), 70, false},
               {QStringLiteral("Bakiye"), QStringLiteral("BAKIYE"), 90, true},
               {QStringLiteral("Vadesi Geçmiş"), QStringLiteral("GECIKME"), 90, true}},
              {});
    // The grid starts in card mode, with 250x112 cards showing the same five fields as the
    // columns.
    m_grid->cardView()->setCardFields({QStringLiteral("CARI_KOD"), QStringLiteral("CARI_ISIM"), QStringLiteral("Kosul_Kodu"),
                                       QStringLiteral("BAKIYE"), QStringLiteral("GECIKME")});
    m_grid->cardView()->setCardSize(QSize(250, 112));
    m_grid->setCardMode(true);
    layout->addWidget(m_grid, 1);
    connect(tumu, &QPushButton::clicked, this, &TQuickCustomerPanel::btnTumCariClick);
    connect(m_sepet, &QPushButton::clicked, this, &TQuickCustomerPanel::btnSepetCariClick);
    connect(m_online, &QPushButton::clicked, this, &TQuickCustomerPanel::btnOnlineCariClick);
    connect(m_araButton, &QPushButton::clicked, this, &TQuickCustomerPanel::btnAraClick);
    // Pressing Enter in the search box does the same as the Ara button: it applies the Search
    // filter.
    connect(m_ara, &QLineEdit::returnPressed, this, &TQuickCustomerPanel::btnAraClick);
    // Activating a row emits its CARI_KOD; a row with an empty code emits nothing.
    connect(m_grid, &DataGrid::activated, this, [this](int row) {
        const QString code = asText(m_grid->rowSet().value(row, u"CARI_KOD"));
        if (!code.isEmpty())
            Q_EMIT customerChosen(code);
    });
}

void TQuickCustomerPanel::refresh(QuickCustomerFilter filter)
{
    // At most one of "Sepet", "Online" and "Ara" is marked: the filter in force.
    m_filter = filter;
    // The buttons are marked before the checks below, so the marks change even when no query runs.
    m_sepet->setChecked(filter == QuickCustomerFilter::Basket);
    m_online->setChecked(filter == QuickCustomerFilter::Online);
    m_araButton->setChecked(filter == QuickCustomerFilter::Search);
    StatementEngine *e = m_engine ? m_engine() : nullptr;
    // With no engine, or with SepetRehber_HizliCari off, nothing runs and the grid keeps its
    // previous rows.
    if (!e || !m_props.SepetRehber_HizliCari)
        return;
    // The trimmed search text is passed for every filter, together with the user's
    // PlasiyerCariKisit restriction fragments and the overdue-day setting.
    const QuickCustomerQuery q = BuildQuickCustomerQuery(filter, m_ara->text().trimmed(), m_user.PlasiyerCariKisit,
                                                         m_props.Vade_GecmisGun, m_props.KDatabase);
    DbQuery query(*e, q.statement);
    // Every bind returned by the builder is applied by name, so the search text reaches the
    // database as a value, not as statement text.
    for (auto it = q.binds.cbegin(); it != q.binds.cend(); ++it)
        query.bind(it.key(), it.value());
    BusyCursor busy;
    m_grid->setRowSet(query.exec());
}

} // namespace varendo
