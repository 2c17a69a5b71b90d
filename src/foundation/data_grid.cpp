/*
 * A table view and a card view show one RowSetModel and share one selection model inside a stacked
 * widget. Under them a footer paints per-field summaries aligned with the table's columns. The
 * model maps view rows, which may be sorted, to rows of the RowSet. Every signal and accessor here
 * hands out source rows, converted through sourceRow/viewRow. Column visibility and width are kept
 * in both the model and the table, since the table holds its own hidden/width state. Builder
 * functions at the end add columns and summaries and fill combo boxes.
 */
#include "data_grid.h"

#include "name_lookup.h"

#include "grid_export.h"

#include <QAction>
#include <QCache>
#include <QImage>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace varendo {

// ---------------------------------------------------------------- footer

GridFooter::GridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("gridFooter"));
    setAutoFillBackground(true);
}

// The height follows the tallest summary: a field with two summaries joined by '\n' needs two
// lines, so the hint is 2 × font height + 8.
QSize GridFooter::sizeHint() const
{
    int lines = 1;
    for (const GridColumn &c : m_grid->columns())
        lines = std::max<int>(lines, int(m_grid->summaryText(c.fieldName).count(u'\n')) + 1);
    return QSize(100, fontMetrics().height() * lines + 8);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    const QTableView *table = m_grid->tableView();
    const QHeaderView *header = table->horizontalHeader();
    // Both sit inside the grid: map through it (mapTo needs an ancestor).
    const int offset = table->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::ButtonText));
    const auto &columns = m_grid->columns();
    // A field summarised under several columns is shown under the first visible one only.
    QStringList shown;
    // Columns are walked in logical order, and sectionViewportPosition follows moved sections, so
    // each text still lands under its column after a drag.
    for (int logical = 0; logical < columns.size(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const QString field = columns.at(logical).fieldName;
        if (field.isEmpty() || shown.contains(field, Qt::CaseInsensitive))
            continue;
        const QString text = m_grid->summaryText(field);
        if (text.isEmpty())
            continue;
        shown << field;
        const int x = header->sectionViewportPosition(logical) + offset;
        QRect cell(x + 3, 2, header->sectionSize(logical) - 6, height() - 4);
        // A summary wider than its column may spill to the left, where footers are usually empty.
        const int needed = painter.fontMetrics().horizontalAdvance(text) + 6;
        // Example: in an 80-pixel cell, a text needing 120 pixels moves the left edge to right −
        // 120, but never past the footer's left edge at 0.
        if (needed > cell.width())
            cell.setLeft(std::max(0, cell.right() - needed));
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

// ---------------------------------------------------------------- card view

class CardDelegate : public QStyledItemDelegate {
public:
    explicit CardDelegate(DataCardView *view) : QStyledItemDelegate(view), m_view(view) {}

    // Every card has the size set by setCardSize; the view uses uniform item sizes.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return m_view->cardSize(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *model = qobject_cast<const RowSetModel *>(index.model());
        if (!model)
            return;
        // The source row is used for the picture, the values and the cache key, because view rows
        // change when the table is sorted.
        const int sr = model->sourceRow(index.row());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect card = option.rect.adjusted(4, 4, -4, -4);
        const bool selected = option.state & QStyle::State_Selected;
        // Background: the model's odd-row colour, or else white; a valid BackgroundRole colour of
        // the item overrides both.
        QColor background = model->styles().oddRow.isValid() ? model->styles().oddRow : QColor(Qt::white);
        if (auto bg = index.data(Qt::BackgroundRole); bg.canConvert<QColor>() && bg.value<QColor>().isValid())
            background = bg.value<QColor>();
        painter->setPen(QPen(selected ? option.palette.color(QPalette::Highlight) : QColor(180, 180, 180),
                             selected ? 2 : 1));
        painter->setBrush(background);
        painter->drawRoundedRect(card, 6, 6);

        // Picture: the upper part of the card.
        const int pictureHeight = card.height() * 55 / 100;
        const QRect pictureRect = card.adjusted(8, 8, -8, 0).intersected(
            QRect(card.left() + 8, card.top() + 8, card.width() - 16, pictureHeight - 8));
        const QPixmap pixmap = picture(model, sr);
        if (!pixmap.isNull()) {
            const QPixmap scaled = pixmap.scaled(pictureRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter->drawPixmap(pictureRect.left() + (pictureRect.width() - scaled.width()) / 2,
                                pictureRect.top() + (pictureRect.height() - scaled.height()) / 2, scaled);
        } else {
            painter->setPen(QColor(160, 160, 160));
            painter->drawRect(pictureRect.adjusted(0, 0, -1, -1));
            painter->drawText(pictureRect, Qt::AlignCenter, QStringLiteral("Resim yok"));
        }

        // Lines: "caption: value".
        QRect textRect(card.left() + 8, card.top() + pictureHeight + 4, card.width() - 16,
                       card.height() - pictureHeight - 8);
        const QFontMetrics fm(option.font);
        QFont captionFont = option.font;
        captionFont.setBold(true);
        const QFontMetrics cfm(captionFont);
        int y = textRect.top();
        const QColor text = index.data(Qt::ForegroundRole).canConvert<QColor>()
            ? index.data(Qt::ForegroundRole).value<QColor>()
            : option.palette.color(QPalette::Text);
        // The same columns and order appear on every card; see cardColumns.
        const QList<int> columns = cardColumns(model);
        // One caption column for all lines, as wide as the widest caption (at most 60 % of the card).
        int cw = 0;
        for (int column : columns)
            cw = std::max(cw, cfm.horizontalAdvance(model->column(column).caption + QStringLiteral(": ")));
        // Example: a widest caption of 90 pixels in a 120-pixel text area gives min(96, 72) = 72.
        cw = std::min(cw + 6, textRect.width() * 6 / 10);
        for (int column : columns) {
            // Lines that would cross the bottom of the text area are not drawn; later fields
            // simply do not appear on the card.
            if (y + fm.height() > textRect.bottom() + 1)
                break;
            const QString caption = model->column(column).caption + QStringLiteral(": ");
            painter->setFont(captionFont);
            painter->setPen(QColor(70, 70, 70));
            painter->drawText(QRect(textRect.left(), y, cw, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              cfm.elidedText(caption, Qt::ElideRight, cw));
            painter->setFont(option.font);
            painter->setPen(text.isValid() ? text : option.palette.color(QPalette::Text));
            const QString value = model->displayText(sr, column);
            painter->drawText(QRect(textRect.left() + cw, y, textRect.width() - cw, fm.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              fm.elidedText(value, Qt::ElideRight, textRect.width() - cw));
            y += fm.height() + 2;
        }
        painter->restore();
    }

    // With card fields set, each name is looked up with findColumn in the given order and unknown
    // names are skipped. Otherwise the first five visible columns are used, leaving out image
    // columns and the picture field.
    QList<int> cardColumns(const RowSetModel *model) const
    {
        QList<int> out;
        if (!m_view->cardFields().isEmpty()) {
            for (const QString &f : m_view->cardFields()) {
                const int c = model->findColumn(f);
                if (c >= 0)
                    out << c;
            }
            return out;
        }
        for (int c = 0; c < model->columnCount() && out.size() < 5; ++c) {
            const GridColumn &col = model->column(c);
            if (col.visible && col.editor != EditorKind::Image
                && col.fieldName.compare(m_view->pictureField(), Qt::CaseInsensitive) != 0)
                out << c;
        }
        return out;
    }

    // Only QByteArray values are decoded. The result, scaled into a 220 × 220 box, is cached under
    // the source row. Bytes that fail to decode are cached as a null pixmap, so they are not
    // decoded again and the card shows "Resim yok".
    QPixmap picture(const RowSetModel *model, int sourceRow) const
    {
        const int fi = model->rowSet().columnIndex(m_view->pictureField());
        if (fi < 0 || sourceRow < 0)
            return QPixmap();
        const QVariant v = model->rowSet().value(sourceRow, fi);
        if (v.typeId() != QMetaType::QByteArray)
            return QPixmap();
        const QByteArray bytes = v.toByteArray();
        const qint64 key = qint64(sourceRow);
        // A new model or a different row count clears the cache, since a row number may then hold
        // another picture.
        if (m_cacheRows != model->rowCount() || m_cacheModel != model) {
            m_cache.clear();
            m_cacheRows = model->rowCount();
            m_cacheModel = model;
        }
        if (QPixmap *p = m_cache.object(key))
            return *p;
        QImage image;
        QPixmap pixmap;
        if (image.loadFromData(bytes))
            pixmap = QPixmap::fromImage(image.scaled(220, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The cache takes ownership of the new pixmap.
        m_cache.insert(key, new QPixmap(pixmap));
        return pixmap;
    }

private:
    DataCardView *m_view;
    // Each insert costs 1, so at most 200 pixmaps are kept; the least recently used ones are
    // dropped first.
    mutable QCache<qint64, QPixmap> m_cache{200};
    mutable int m_cacheRows = -1;
    mutable const RowSetModel *m_cacheModel = nullptr;
};

// Icon mode with wrapping and Adjust: cards flow left to right and wrap again on resize. Static
// movement keeps them from being dragged.
DataCardView::DataCardView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("cardView"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new CardDelegate(this));
    // A double-click reports the card's source row, the same as the table's activated signal does.
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (auto *m = qobject_cast<RowSetModel *>(model()))
            Q_EMIT activatedRow(m->sourceRow(index.row()));
    });
}

void DataCardView::setPictureField(const QString &fieldName)
{
    m_pictureField = fieldName;
    // Only a repaint is needed, because the card size does not change.
    viewport()->update();
}

void DataCardView::setCardFields(const QStringList &namesOrFields)
{
    m_cardFields = namesOrFields;
    viewport()->update();
}

void DataCardView::setCardSize(const QSize &size)
{
    m_cardSize = size;
    // The size hint changed, and with uniform item sizes the layout must be redone to pick it up.
    doItemsLayout();
}

void DataCardView::keyPressEvent(QKeyEvent *event)
{
    // Enter on the current card opens its row and is not passed on to QListView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        if (auto *m = qobject_cast<RowSetModel *>(model()))
            Q_EMIT activatedRow(m->sourceRow(currentIndex().row()));
        return;
    }
    QListView::keyPressEvent(event);
}

// ---------------------------------------------------------------- grid

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), m_model(new RowSetModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->verticalHeader()->setVisible(false);
    // The row height is the font height plus 8; an image column raises it to 52 in
    // applyColumnLayout.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing on an editable cell start editing at once.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    // Tab leaves the grid instead of moving between cells.
    m_table->setTabKeyNavigation(false);
    m_table->setMouseTracking(true);
    // The filter takes Copy and Enter before the table sees them; see eventFilter.
    m_table->installEventFilter(this);
    m_stack->addWidget(m_table);

    m_cards = new DataCardView(m_stack);
    m_cards->setModel(m_model);
    // Because both views share the table's selection model, the selection and current row survive
    // a switch between views. currentRow() reads the same model in card mode.
    m_cards->setSelectionModel(m_table->selectionModel());
    m_stack->addWidget(m_cards);
    layout->addWidget(m_stack, 1);

    m_footer = new GridFooter(this);
    m_footer->setVisible(false);
    layout->addWidget(m_footer);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("gridMenu"));
    m_excelAction = m_menu->addAction(QStringLiteral("Excel'e Aktar"));
    m_excelAction->setObjectName(QStringLiteral("mnItemExcel"));
    connect(m_excelAction, &QAction::triggered, this, &DataGrid::exportToExcel);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_cards->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is shown only when it still has actions, so removing the Excel action turns the
    // popup off.
    auto popup = [this](QAbstractItemView *view, const QPoint &pos) {
        if (!m_menu->isEmpty())
            m_menu->popup(view->viewport()->mapToGlobal(pos));
    };
    connect(m_table, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint &p) { popup(m_table, p); });
    connect(m_cards, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint &p) { popup(m_cards, p); });

    // A double-click on an editable cell starts editing (see the edit triggers), so only
    // non-editable cells open the row.
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!(m_model->flags(index) & Qt::ItemIsEditable))
            Q_EMIT activated(m_model->sourceRow(index.row()));
    });
    connect(m_cards, &DataCardView::activatedRow, this, &DataGrid::activated);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Q_EMIT currentRowChanged(m_model->sourceRow(current.row())); });

    // updateGeometry is called because a change in summary line count changes the footer's height.
    auto refreshFooter = [this] {
        m_footer->updateGeometry();
        m_footer->update();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, refreshFooter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, refreshFooter);
    // The table does not read hidden state or widths from the model, so they are applied again
    // after a column reset.
    connect(m_model, &RowSetModel::columnsReset, this, &DataGrid::applyColumnLayout);
    connect(m_model, &RowSetModel::columnVisibilityChanged, this, [this](int column, bool visible) {
        m_table->setColumnHidden(column, !visible);
        m_footer->update();
        m_cards->viewport()->update();
    });
    // Footer texts follow the header sections, so resizing, moving or scrolling the columns
    // repaints the footer.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_table->horizontalHeader(), &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

void DataGrid::setRowSet(RowSet rows)
{
    // The current source row is kept if it is below the new row count; otherwise the first view
    // row's source row is used. Example: current row 7 with a new set of 5 rows selects
    // sourceRow(0).
    const int keep = currentRow();
    m_model->setRowSet(std::move(rows));
    if (m_model->rowCount() > 0)
        setCurrentRow(keep >= 0 && keep < m_model->rowCount() ? keep : m_model->sourceRow(0));
}

void DataGrid::clear() { m_model->clear(); }

int DataGrid::addColumn(GridColumn column) { return m_model->addColumn(std::move(column)); }

void DataGrid::clearColumns()
{
    m_model->clearColumns();
    // Summaries refer to fields of the columns, so they go with them.
    m_summaries.clear();
    m_footer->setVisible(false);
}

void DataGrid::applyColumnLayout()
{
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        m_table->setColumnHidden(i, !cols.at(i).visible);
        if (cols.at(i).width > 0)
            m_table->setColumnWidth(i, cols.at(i).width);
        // One image column sets the height of every row to 52.
        if (cols.at(i).editor == EditorKind::Image)
            m_table->verticalHeader()->setDefaultSectionSize(52);
    }
    m_footer->update();
}

// Every column whose name or field name matches is changed, since several columns may show the
// same field. The count is returned, and 0 is reported as a name miss.
int DataGrid::setColumnVisible(const QString &nameOrField, bool visible)
{
    int matched = 0;
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).name.compare(nameOrField, Qt::CaseInsensitive) == 0
            || cols.at(i).fieldName.compare(nameOrField, Qt::CaseInsensitive) == 0) {
            m_model->setColumnVisible(i, visible);
            m_table->setColumnHidden(i, !visible);
            ++matched;
        }
    }
    if (matched == 0)
        ReportNameMiss(QStringLiteral("column"), nameOrField, objectName());
    return matched;
}

bool DataGrid::isColumnVisible(const QString &nameOrField) const
{
    // findColumn gives only the first match, so with several matching columns only that one is
    // asked.
    const int c = m_model->findColumn(nameOrField);
    if (c < 0)
        ReportNameMiss(QStringLiteral("column"), nameOrField, objectName());
    return c >= 0 && m_model->column(c).visible;
}

void DataGrid::setColumnCaption(const QString &nameOrField, const QString &caption)
{
    const int c = m_model->findColumn(nameOrField);
    if (c < 0) {
        ReportNameMiss(QStringLiteral("column"), nameOrField, objectName());
        return;
    }
    m_model->setColumnCaption(c, caption);
}

void DataGrid::setColumnWidth(const QString &nameOrField, int width)
{
    const int c = m_model->findColumn(nameOrField);
    if (c < 0) {
        ReportNameMiss(QStringLiteral("column"), nameOrField, objectName());
        return;
    }
    // The width is also stored in the model, so saveLayout can return it while the column is
    // hidden.
    m_model->columnRef(c).width = width;
    m_table->setColumnWidth(c, width);
}

// Indices are given in visual order, so moved columns appear as on screen; hidden columns are left
// out.
QList<int> DataGrid::visibleColumns() const
{
    QList<int> out;
    const QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < m_model->columnCount() && m_model->column(logical).visible)
            out << logical;
    }
    return out;
}

void DataGrid::addSummary(GridSummary summary)
{
    m_summaries << std::move(summary);
    m_footer->setVisible(true);
    m_footer->updateGeometry();
    m_footer->update();
}

void DataGrid::clearSummaries()
{
    m_summaries.clear();
    m_footer->setVisible(false);
}

// Each matching summary is recomputed over the whole row set on every call, and the footer calls
// this in both paint and size hint.
QString DataGrid::summaryText(const QString &fieldName) const
{
    QStringList parts;
    for (const GridSummary &s : m_summaries)
        if (s.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            parts << SummaryText(s, ComputeSummary(m_model->rowSet(), s.fieldName, s.kind));
    return parts.join(u'\n');
}

void DataGrid::setFooterVisible(bool visible) { m_footer->setVisible(visible); }

// Both the active and inactive groups are set, so the selection keeps its colour when the grid
// loses focus.
void DataGrid::setStyles(const GridStyles &styles)
{
    m_model->setStyles(styles);
    QPalette pal = m_table->palette();
    if (styles.selection.isValid()) {
        pal.setColor(QPalette::Highlight, styles.selection);
        pal.setColor(QPalette::Inactive, QPalette::Highlight, styles.selection);
    }
    if (styles.selectionText.isValid()) {
        pal.setColor(QPalette::HighlightedText, styles.selectionText);
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, styles.selectionText);
    }
    m_table->setPalette(pal);
    m_cards->setPalette(pal);
    if (styles.headerText.isValid()) {
        QPalette hp = m_table->horizontalHeader()->palette();
        hp.setColor(QPalette::ButtonText, styles.headerText);
        m_table->horizontalHeader()->setPalette(hp);
    }
}

int DataGrid::currentRow() const
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    return current.isValid() ? m_model->sourceRow(current.row()) : -1;
}

void DataGrid::setCurrentRow(int sourceRow)
{
    // A source row with no view row is ignored and the current row stays as it was.
    const int view = m_model->viewRow(sourceRow);
    if (view < 0)
        return;
    int column = 0;
    const QList<int> visible = visibleColumns();
    if (!visible.isEmpty())
        column = visible.first();
    // The first visible column is made current, so the cursor never sits on a hidden column.
    const QModelIndex index = m_model->index(view, column);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index);
}

// The field is looked up in the RowSet, not among the grid's columns, so fields without a column
// can be read too. An unknown field or no current row gives an invalid QVariant.
QVariant DataGrid::currentValue(const QString &fieldName) const
{
    const int row = currentRow();
    const int column = m_model->rowSet().columnIndex(fieldName);
    if (row < 0 || column < 0)
        return QVariant();
    return m_model->rowSet().value(row, column);
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> views;
    for (const QModelIndex &i : m_table->selectionModel()->selectedRows())
        views << i.row();
    // Sorting by view row returns the source rows in on-screen order.
    std::sort(views.begin(), views.end());
    QList<int> out;
    for (int v : views)
        out << m_model->sourceRow(v);
    return out;
}

void DataGrid::setCardMode(bool cards) { m_stack->setCurrentWidget(cards ? static_cast<QWidget *>(m_cards) : m_table); }

bool DataGrid::cardMode() const { return m_stack->currentWidget() == m_cards; }

QVariantMap DataGrid::saveLayout() const
{
    QVariantMap out;
    const auto &cols = m_model->columns();
    for (int i = 0; i < cols.size(); ++i) {
        QVariantMap c;
        // A hidden table column reports width 0, so the model's stored width is saved for it
        // instead.
        c.insert(QStringLiteral("width"), m_table->isColumnHidden(i) ? cols.at(i).width : m_table->columnWidth(i));
        c.insert(QStringLiteral("visible"), cols.at(i).visible);
        out.insert(cols.at(i).name, c);
    }
    return out;
}

// Entries are matched by column name or field; unknown names are skipped. A width of 0 or a
// missing width leaves the column's width alone, and visibility changes only when the entry has
// it.
void DataGrid::restoreLayout(const QVariantMap &layout)
{
    for (auto it = layout.cbegin(); it != layout.cend(); ++it) {
        const int c = m_model->findColumn(it.key());
        if (c < 0)
            continue;
        const QVariantMap entry = it.value().toMap();
        const int width = entry.value(QStringLiteral("width")).toInt();
        if (width > 0) {
            m_model->columnRef(c).width = width;
            m_table->setColumnWidth(c, width);
        }
        if (entry.contains(QStringLiteral("visible"))) {
            const bool visible = entry.value(QStringLiteral("visible")).toBool();
            m_model->setColumnVisible(c, visible);
            m_table->setColumnHidden(c, !visible);
        }
    }
}

void DataGrid::copyCurrentCell()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    // An empty display text falls back to the raw value.
    QString text = m_model->data(current, Qt::DisplayRole).toString();
    if (text.isEmpty())
        text = m_model->data(current, RowSetModel::RawValueRole).toString();
    QApplication::clipboard()->setText(text);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true stops the table's own copy handling.
        if (key->matches(QKeySequence::Copy)) {
            copyCurrentCell();
            return true;
        }
        // While a cell is edited the editor has the keys, so Enter here always means "open the row".
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = m_table->currentIndex();
            if (current.isValid())
                Q_EMIT activated(m_model->sourceRow(current.row()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The export takes the grid itself as its source.
void DataGrid::exportToExcel() { SaveToExcel(this, this); }

// ---------------------------------------------------------------- builders

int AddGridColumn(DataGrid *grid, const QString &caption, const QString &fieldName, int width)
{
    GridColumn c;
    c.name = fieldName;
    c.fieldName = fieldName;
    c.caption = caption;
    c.width = width;
    return grid->addColumn(c);
}

int AddGridColumnEditor(DataGrid *grid, const QString &caption, const QString &fieldName, EditorKind editor,
                        int width)
{
    GridColumn c;
    c.name = fieldName;
    c.fieldName = fieldName;
    c.caption = caption;
    c.width = width;
    c.editor = editor;
    // Only currency and date editors get a default display format; other editors keep the column's
    // default.
    if (editor == EditorKind::Currency)
        c.displayFormat = QStringLiteral(",0.00;-,0.00");
    else if (editor == EditorKind::Date)
        c.displayFormat = QStringLiteral("dd.mm.yyyy");
    return grid->addColumn(c);
}

void AddGridSummary(DataGrid *grid, const QString &fieldName, const QString &displayText, SummaryKind kind,
                    const QString &format)
{
    grid->addSummary(GridSummary{fieldName, displayText, kind, format});
}

void FillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
}

// Column 0 of each row becomes the item's data and column 1, when present, its text. With one
// column the value's text is used for both, and with no columns the combo stays empty.
void FillImageCombo(QComboBox *combo, const RowSet &rows)
{
    combo->clear();
    if (rows.columnCount() < 1)
        return;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant value = rows.value(r, 0);
        const QString description = rows.columnCount() > 1 ? rows.value(r, 1).toString() : value.toString();
        combo->addItem(description, value);
    }
}

} // namespace varendo
