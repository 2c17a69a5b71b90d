/*
 * Builds and runs the lookup dialog. Search fields sit in a scrolling panel on the left, a result
 * grid on the right, and the buttons at the bottom. TRehber::RehberCreate creates a
 * TBaseRehberForm, sets its restriction, applies the definition of the requested kind, which adds
 * the fields through TextEditCreate, lets the optional show hook see it, and then runs it modally.
 * Bul reads the edits in the same order as searchFieldNames to build and run the statement, and
 * fills the grid. Sec then copies the current row's ReturnField into ReturnValue, and it works
 * only after a search has produced rows.
 */
#include "lookup_dialog.h"

#include "data_grid.h"
#include "db_error.h"
#include "statement_engine.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace varendo {

namespace {
// One hook held in a function-local static, shared by every lookup; while it is empty,
// RehberCreate calls nothing.
TRehber::ShowHook &showHook()
{
    static TRehber::ShowHook hook;
    return hook;
}

constexpr int kPanelWidth = 178;
constexpr int kBottomBarHeight = 44;
} // namespace

TBaseRehberForm::TBaseRehberForm(StatementEngine *engine, QWidget *parent)
    : TBaseDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("BaseRehberForm"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    resize(682, 440);

    // Left: "Bul" on top, the search fields below it.
    pnlSol = new QWidget;
    pnlSol->setObjectName(QStringLiteral("pnlSol"));
    pnlSol->setAutoFillBackground(true);
    QPalette panel = pnlSol->palette();
    panel.setColor(QPalette::Window, QColor(0xF7, 0xF5, 0xF1)); // $F1F5F7
    pnlSol->setPalette(panel);
    auto *left = new QVBoxLayout(pnlSol);
    left->setContentsMargins(2, 6, 2, 6);
    left->setSpacing(0);
    btnBul = new QPushButton(QStringLiteral("Bul"), pnlSol);
    btnBul->setObjectName(QStringLiteral("btnBul"));
    btnBul->setMinimumHeight(28);
    // Bul starts as the default button, so Enter in a search field runs the search. Tamam and
    // İptal have auto-default off so they never take over Enter.
    btnBul->setDefault(true);
    left->addWidget(btnBul);
    left->addSpacing(6);
    m_fieldsLayout = new QVBoxLayout;
    m_fieldsLayout->setSpacing(0);
    left->addLayout(m_fieldsLayout);
    left->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrSol"));
    m_scroll->setWidget(pnlSol);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The search panel keeps a fixed width, and the grid takes all the extra width through its
    // stretch factor of 1 below.
    m_scroll->setFixedWidth(kPanelWidth);

    // Right: the rows found.
    grdRehber = new DataGrid(this);
    grdRehber->setObjectName(QStringLiteral("grdRehber"));
    QTableView *table = grdRehber->tableView();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionsMovable(false);
    table->horizontalHeader()->setMinimumHeight(25);
    table->horizontalHeader()->setFixedHeight(25);
    // The shared grid styles are applied only when an odd-row colour is set; otherwise the grid
    // keeps its own look.
    if (dialogContext().gridStyles.oddRow.isValid())
        grdRehber->setStyles(dialogContext().gridStyles);

    // Bottom: "Tamam" and "İptal".
    pnlAlt = new QWidget(this);
    pnlAlt->setObjectName(QStringLiteral("pnlAlt"));
    pnlAlt->setFixedHeight(kBottomBarHeight);
    btnTamam = new QPushButton(QStringLiteral("Tamam"), pnlAlt);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setAutoDefault(false);
    btnTamam->setMinimumWidth(90);
    btnIptal = new QPushButton(QStringLiteral("İptal"), pnlAlt);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    btnIptal->setAutoDefault(false);
    btnIptal->setMinimumWidth(90);
    auto *bottom = new QHBoxLayout(pnlAlt);
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addStretch(1);
    bottom->addWidget(btnTamam);
    bottom->addWidget(btnIptal);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(m_scroll);
    top->addWidget(grdRehber, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(pnlAlt);

    connect(btnBul, &QPushButton::clicked, this, &TBaseRehberForm::Bul);
    connect(btnTamam, &QPushButton::clicked, this, &TBaseRehberForm::Sec);
    connect(btnIptal, &QPushButton::clicked, this, [this] {
        // Clearing ReturnValue before rejecting makes RehberCreate report that nothing was chosen.
        ReturnValue.clear();
        reject();
    });
    connect(grdRehber, &DataGrid::activated, this, [this](int) { Sec(); });
    // This connection is application-wide, which is why the destructor removes it by hand.
    connect(qApp, &QApplication::focusChanged, this, &TBaseRehberForm::onFocusChanged);

    // Keyboard: F3 searches from anywhere, Ctrl+E exports the list.
    auto *find = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(find, &QShortcut::activated, this, &TBaseRehberForm::Bul);
    auto *excel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(excel, &QShortcut::activated, grdRehber->excelAction(), &QAction::trigger);
}

TBaseRehberForm::~TBaseRehberForm()
{
    // The buttons go before QObject would cut the link; focus changes must not reach them.
    disconnect(qApp, nullptr, this, nullptr);
}

void TBaseRehberForm::TextEditCreate(const QString &AFieldName, const QString &AFieldCaption, int AFieldWidth, bool amount)
{
    auto *label = new QLabel(QStringLiteral("  ") + AFieldCaption, pnlSol);
    label->setObjectName(QStringLiteral("Label") + AFieldName);
    label->setFixedHeight(22);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette grey = label->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    grey.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(grey);

    auto *edit = new QLineEdit(pnlSol);
    edit->setObjectName(AFieldName);
    edit->setFixedHeight(25);
    edit->setClearButtonEnabled(true);
    label->setBuddy(edit);

    // fPos counts the fields already added, so the 4-pixel gap goes before every field except the
    // first.
    if (fPos > 0)
        m_fieldsLayout->addSpacing(4);
    m_fieldsLayout->addWidget(label);
    m_fieldsLayout->addWidget(edit);
    m_edits.append(edit);

    // An amount field gets a currency editor column; every other field gets a plain column with
    // the same caption, name and width.
    if (amount)
        AddGridColumnEditor(grdRehber, AFieldCaption, AFieldName, EditorKind::Currency, AFieldWidth);
    else
        AddGridColumn(grdRehber, AFieldCaption, AFieldName, AFieldWidth);

    // Tab order: "Bul", the fields in creation order, the grid, "Tamam", "İptal".
    setTabOrder(m_edits.size() > 1 ? m_edits.at(m_edits.size() - 2) : static_cast<QWidget *>(btnBul), edit);
    // Each call links the previous edit, or Bul for the first field, to the new edit, then the new
    // edit to the grid. The next call replaces that last link, so with two fields the order is
    // Bul, edit1, edit2, grid. The order also depends on m_edits holding the fields in creation
    // order.
    setTabOrder(edit, grdRehber->tableView());
    setTabOrder(grdRehber->tableView(), btnTamam);
    setTabOrder(btnTamam, btnIptal);
    ++fPos;
}

void TBaseRehberForm::applyDefinition(const LookupDefinition &definition)
{
    setWindowTitle(definition.caption);
    TableName = definition.tableName;
    ReturnField = definition.returnField;
    for (const LookupField &f : definition.fields)
        TextEditCreate(f.name, f.caption, f.width, f.amount);
    // Sort and focus are set after the fields exist, and the dialog takes the definition's width
    // while keeping its current height.
    SortField = definition.sortField;
    FocusControlName = definition.focusField;
    resize(definition.dialogWidth, height());
}

// The name match ignores case and returns the first match; it returns null when no field has that
// name.
QLineEdit *TBaseRehberForm::searchField(const QString &name) const
{
    for (QLineEdit *e : m_edits)
        if (e->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

QStringList TBaseRehberForm::searchFieldNames() const
{
    QStringList names;
    for (QLineEdit *e : m_edits)
        names << e->objectName();
    return names;
}

void TBaseRehberForm::Bul()
{
    QStringList texts;
    for (QLineEdit *e : m_edits)
        texts << e->text();
    // The statement is built, and lastStatement updated, before the engine check, so it is
    // recorded even when the search then throws for lack of a connection.
    m_lastStatement = buildLookupStatement(TableName, searchFieldNames(), texts, fKisit, SortField);
    if (!m_engine)
        throw DbError(QStringLiteral("Veritabanı bağlantısı yok."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RowSet rows;
    try {
        rows = runLookup(*m_engine, m_lastStatement);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    grdRehber->setRowSet(std::move(rows));
    m_searched = true;
    // When nothing is current, the first row as shown in the view (mapped through sourceRow)
    // becomes current, so Enter or Tamam can pick it at once.
    if (grdRehber->model()->rowCount() > 0 && grdRehber->currentRow() < 0)
        grdRehber->setCurrentRow(grdRehber->model()->sourceRow(0));
    // Moving the focus to the grid triggers onFocusChanged, which takes the default off Bul, so
    // the next Enter chooses the row.
    grdRehber->tableView()->setFocus(Qt::OtherFocusReason);
}

void TBaseRehberForm::Sec()
{
    // Before any search, or after a search that returned no rows, Tamam and Enter do nothing.
    if (!m_searched || grdRehber->model()->rowCount() == 0)
        return;
    int row = grdRehber->currentRow();
    if (row < 0)
        return;
    ReturnValue = lookupReturnValue(grdRehber->rowSet(), row, ReturnField);
    accept();
}

void TBaseRehberForm::onFocusChanged(QWidget *, QWidget *now)
{
    // While the grid has the focus Enter chooses the row, elsewhere it searches.
    const bool inGrid = now && (now == grdRehber || grdRehber->isAncestorOf(now));
    btnBul->setDefault(!inGrid);
}

void TBaseRehberForm::fitHeight()
{
    // The panel holds every search field without scrolling when the screen allows it.
    const int needed = pnlSol->sizeHint().height() + kBottomBarHeight + 8;
    // The dialog only grows, to fit the panel, and is never taller than the screen's available
    // height minus 60. Example: a 500-pixel panel needs 552; at 440 high on a screen of 520 the
    // cap is 460, so it grows to 460.
    int h = std::max(height(), needed);
    if (QScreen *screen = this->screen())
        h = std::min(h, screen->availableGeometry().height() - 60);
    if (h > height())
        resize(width(), h);
}

void TBaseRehberForm::showEvent(QShowEvent *event)
{
    // Runs only on the first show, so later shows keep the size and focus the user left.
    if (!m_shownOnce) {
        m_shownOnce = true;
        fitHeight();
        // The kind's field first; without one the first field, so that typing starts a search at once.
        QLineEdit *focus = FocusControlName.isEmpty() ? nullptr : searchField(FocusControlName);
        if (!focus && !m_edits.isEmpty())
            focus = m_edits.first();
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    TBaseDialog::showEvent(event);
}

// ---------------------------------------------------------------------------------------------------

void TRehber::setShowHook(ShowHook hook)
{
    showHook() = std::move(hook);
}

QString TRehber::RehberCreate(TRehberListType xRehber, bool bZorunlu, const QStringList &sListKisit, QWidget *parent)
{
    QString result;
    // Returns just the chosen key; the bool overload does the work.
    RehberCreate(xRehber, bZorunlu, result, sListKisit, parent);
    return result;
}

bool TRehber::RehberCreate(TRehberListType xRehber, bool /*bZorunlu*/, QString &sonuc, const QStringList &sListKisit,
                           QWidget *parent)
{
    // Cleared first, so any early return or a cancel leaves it empty.
    sonuc.clear();
    // Without a main connection the dialog still opens with a null engine, and only Bul fails, by
    // throwing.
    StatementEngine *engine = dialogContext().mainConnection ? dialogContext().mainConnection() : nullptr;
    auto dialog = std::make_unique<TBaseRehberForm>(engine, parent);
    dialog->fKisit = joinRestrictions(sListKisit);
    dialog->applyDefinition(lookupDefinition(xRehber));
    // The hook runs after the definition is applied and before exec, so it sees every field.
    if (showHook())
        showHook()(dialog.get());
    dialog->exec();
    sonuc = dialog->ReturnValue;
    // The dialog is destroyed when this function returns; a chosen row counts as true only when
    // its return field is not empty.
    return !sonuc.isEmpty();
}

} // namespace varendo
