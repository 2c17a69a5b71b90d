/*
 * Presents a RowSet as a table for views. Columns are GridColumn definitions; when none are
 * defined, one automatic column per field is made, and m_fieldIndex caches each column's field
 * position and is rebuilt whenever rows or columns change. Sorting never moves rows: m_order maps
 * view rows to source rows, and every role, edit and export goes through sourceRow. Pictures
 * decoded from byte-array fields are cached in m_pictures, keyed by source row and column, and
 * dropped whenever rows or fields change. Cell colours and boldness come from merging a row style
 * callback with each column's own style.
 */
#include "grid_model.h"

#include "display_format.h"

#include <QCollator>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <algorithm>

namespace varendo {

namespace {

// Smallest side, in pixels, of a scaled picture.
constexpr int kPictureSide = 48;

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Numbers and bools compare numerically (true as 1); every other type gives no number.
std::optional<double> asNumber(const QVariant &v)
{
    if (IsNumericValue(v) || v.typeId() == QMetaType::Bool)
        return v.toDouble();
    return std::nullopt;
}

} // namespace

// Each picture is inserted with the default cost of 1, so the cache keeps at most 400 pictures.
RowSetModel::RowSetModel(QObject *parent) : QAbstractTableModel(parent), m_pictures(400) {}

// Automatic columns are rebuilt from the new fields, while defined columns stay and only have
// their field positions looked up again. columnsReset fires when columns were automatic before or
// after, and the last sort is applied again to the new rows.
void RowSetModel::setRowSet(RowSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_order.clear();
    m_pictures.clear();
    const bool autoBefore = m_autoColumns;
    ensureAutoColumns();
    m_fieldIndex.clear();
    for (const GridColumn &c : m_columns)
        m_fieldIndex << (c.fieldName.isEmpty() ? -1 : m_rows.columnIndex(c.fieldName));
    endResetModel();
    if (m_autoColumns || autoBefore)
        Q_EMIT columnsReset();
    if (m_sortColumn >= 0 && m_sortColumn < m_columns.size())
        sort(m_sortColumn, m_sortOrder);
}

// Keeps the field names and drops every row.
void RowSetModel::clear() { setRowSet(RowSet(m_rows.columns())); }

// Defined columns are kept as they are; an empty column list, or automatic columns, get one
// 100-pixel column per field, named and captioned by the field.
void RowSetModel::ensureAutoColumns()
{
    if (!m_columns.isEmpty() && !m_autoColumns)
        return;
    m_columns.clear();
    m_autoColumns = true;
    for (const QString &field : m_rows.columns()) {
        GridColumn c;
        c.name = field;
        c.fieldName = field;
        c.caption = field;
        c.width = 100;
        m_columns << c;
    }
}

// An empty list falls back to automatic columns; the sort is forgotten because column indexes
// change.
void RowSetModel::setColumns(QList<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_autoColumns = false;
    m_order.clear();
    m_sortColumn = -1;
    m_pictures.clear();
    ensureAutoColumns();
    m_fieldIndex.clear();
    for (const GridColumn &c : m_columns)
        m_fieldIndex << (c.fieldName.isEmpty() ? -1 : m_rows.columnIndex(c.fieldName));
    endResetModel();
    Q_EMIT columnsReset();
}

// The first defined column replaces the automatic ones through a full reset; then the column is
// appended as an insertion. The name defaults to the field name, and the return value is the new
// column's index.
int RowSetModel::addColumn(GridColumn column)
{
    if (m_autoColumns) {
        // The first defined column replaces the automatic ones.
        QList<GridColumn> none;
        m_autoColumns = false;
        beginResetModel();
        m_columns.clear();
        m_fieldIndex.clear();
        m_sortColumn = -1;
        m_order.clear();
        endResetModel();
    }
    if (column.name.isEmpty())
        column.name = column.fieldName;
    const int at = int(m_columns.size());
    beginInsertColumns(QModelIndex(), at, at);
    m_fieldIndex << (column.fieldName.isEmpty() ? -1 : m_rows.columnIndex(column.fieldName));
    m_columns << std::move(column);
    endInsertColumns();
    Q_EMIT columnsReset();
    return at;
}

void RowSetModel::clearColumns() { setColumns({}); }

// All names are searched before any field name, both ignoring case, so a column named like another
// column's field wins.
int RowSetModel::findColumn(const QString &nameOrField) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).fieldName.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Emits only on a real change; the column stays in the model either way.
void RowSetModel::setColumnVisible(int index, bool visible)
{
    if (index < 0 || index >= m_columns.size() || m_columns[index].visible == visible)
        return;
    m_columns[index].visible = visible;
    Q_EMIT columnVisibilityChanged(index, visible);
}

void RowSetModel::setColumnCaption(int index, const QString &caption)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
}

void RowSetModel::setColumnField(int index, const QString &fieldName)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].fieldName = fieldName;
    // Relies on m_fieldIndex holding one entry per column, as every column change above keeps it.
    m_fieldIndex[index] = fieldName.isEmpty() ? -1 : m_rows.columnIndex(fieldName);
    m_pictures.clear(); // pictures of the old field (or size) go
    if (rowCount() > 0)
        Q_EMIT dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

void RowSetModel::setColumnFormat(int index, const QString &format)
{
    if (index < 0 || index >= m_columns.size())
        return;
    m_columns[index].displayFormat = format;
    if (rowCount() > 0)
        Q_EMIT dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

void RowSetModel::setRowStyle(StyleCallback style)
{
    m_rowStyle = std::move(style);
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RowSetModel::setStyles(const GridStyles &styles)
{
    m_styles = styles;
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

// Out-of-range view rows give -1; an empty m_order means unsorted, where view and source rows are
// the same.
int RowSetModel::sourceRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= m_rows.rowCount())
        return -1;
    return m_order.isEmpty() ? viewRow : m_order.at(viewRow);
}

int RowSetModel::viewRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= m_rows.rowCount())
        return -1;
    if (m_order.isEmpty())
        return sourceRow;
    // Linear search of the order, -1 when not found.
    return int(m_order.indexOf(sourceRow));
}

int RowSetModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex.at(column) : -1;
}

QVariant RowSetModel::rawValue(int sourceRow, int column) const
{
    const int fi = fieldIndex(column);
    if (fi < 0 || sourceRow < 0 || sourceRow >= m_rows.rowCount())
        return QVariant();
    return m_rows.value(sourceRow, fi);
}

// Strings count as checked only for "E", "1" or "true" in any case ("H" is unchecked); any other
// non-null value is checked when it is non-zero as a number.
bool RowSetModel::isChecked(const QVariant &v) const
{
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("E") || v.toString() == QLatin1String("1")
            || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return v.toDouble() != 0.0;
}

// A text callback wins; checkboxes read "Evet"/"Hayır", Image columns have no text, and an
// ImageCombo shows the matching item's description, else the formatted value.
QString RowSetModel::displayText(int sourceRow, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    const GridColumn &c = m_columns.at(column);
    const QVariant v = rawValue(sourceRow, column);
    if (c.text)
        return c.text(v, m_rows, sourceRow);
    switch (c.editor) {
    case EditorKind::CheckBox:
        return isChecked(v) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    case EditorKind::Image:
        return QString();
    case EditorKind::ImageCombo:
        for (const ImageComboItem &item : c.comboItems)
            if (!isNull(item.value) && item.value.toString() == v.toString())
                return item.description;
        return FormatDisplayValue(v, c.displayFormat);
    default:
        return FormatDisplayValue(v, c.displayFormat);
    }
}

// Three quarters of the column width less 4, kept within 48..196: width 100 gives 71, width 40
// gives 48, width 300 gives 196.
int GridPictureSide(int columnWidth) { return qBound(kPictureSide, columnWidth * 3 / 4 - 4, 196); }

QPixmap RowSetModel::picture(int sourceRow, int column) const
{
    // Source row in the upper bits, column in the low 16 bits.
    const qint64 key = (qint64(sourceRow) << 16) | column;
    if (QPixmap *cached = m_pictures.object(key))
        return *cached;
    const QVariant v = rawValue(sourceRow, column);
    QPixmap pixmap;
    if (v.typeId() == QMetaType::QByteArray) {
        QImage image;
        if (image.loadFromData(v.toByteArray()))
        {
            const int side = GridPictureSide(m_columns.value(column).width);
            pixmap = QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
    // Values that are not pictures, or that fail to decode, are cached as null pixmaps too, so
    // they are not decoded again.
    m_pictures.insert(key, new QPixmap(pixmap));
    return pixmap;
}

int RowSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int RowSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const int sr = sourceRow(index.row());
    const int col = index.column();
    const GridColumn &c = m_columns.at(col);

    // The row style is the base; the column's own style replaces only the colours it sets and sets
    // bold when it asks for bold.
    auto cellStyle = [&]() -> std::optional<CellStyle> {
        std::optional<CellStyle> style;
        if (m_rowStyle)
            style = m_rowStyle(m_rows, sr);
        if (c.style) {
            if (auto own = c.style(m_rows, sr)) {
                CellStyle merged = style.value_or(CellStyle{});
                if (own->background.isValid())
                    merged.background = own->background;
                if (own->foreground.isValid())
                    merged.foreground = own->foreground;
                if (own->bold)
                    merged.bold = own->bold;
                style = merged;
            }
        }
        return style;
    };

    switch (role) {
    case Qt::DisplayRole:
        // Checkboxes and pictures are drawn from CheckStateRole and DecorationRole, so they show
        // no text.
        if (c.editor == EditorKind::CheckBox || c.editor == EditorKind::Image)
            return QVariant();
        return displayText(sr, col);
    case Qt::EditRole:
    case RawValueRole:
        return rawValue(sr, col);
    case SourceRowRole:
        return sr;
    case Qt::ToolTipRole:
        if (c.hint)
            return c.hint(m_rows, sr);
        if (c.editor == EditorKind::Memo)
            return displayText(sr, col);
        return QVariant();
    case Qt::DecorationRole:
        if (c.editor == EditorKind::Image)
            return picture(sr, col);
        if (c.icon)
            return c.icon(m_rows, sr);
        if (c.editor == EditorKind::ImageCombo) {
            const QVariant v = rawValue(sr, col);
            for (const ImageComboItem &item : c.comboItems)
                if (item.value.toString() == v.toString())
                    return item.icon;
        }
        return QVariant();
    case Qt::CheckStateRole:
        if (c.editor == EditorKind::CheckBox)
            return isChecked(rawValue(sr, col)) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::TextAlignmentRole: {
        // An explicit alignment without a vertical part gets AlignVCenter added.
        if (c.alignment)
            return QVariant::fromValue(c.alignment | (c.alignment & Qt::AlignVertical_Mask ? Qt::Alignment() : Qt::AlignVCenter));
        if (c.editor == EditorKind::CheckBox || c.editor == EditorKind::Image)
            return QVariant::fromValue(Qt::AlignCenter);
        // Currency and integer editors, number masks and numeric values align right; everything
        // else aligns left.
        const bool numeric = c.editor == EditorKind::Currency || c.editor == EditorKind::Integer
            || (!c.displayFormat.isEmpty() && !IsDateMask(c.displayFormat)) || IsNumericValue(rawValue(sr, col));
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole: {
        const auto style = cellStyle();
        if (style && style->background.isValid())
            return style->background;
        // Striping goes by view row, so the first, third, fifth rows on screen take oddRow.
        const QColor alternate = index.row() % 2 == 0 ? m_styles.oddRow : m_styles.evenRow;
        if (alternate.isValid())
            return alternate;
        return QVariant();
    }
    case Qt::ForegroundRole: {
        const auto style = cellStyle();
        if (style && style->foreground.isValid())
            return style->foreground;
        // Hyperlink cells are blue unless a style sets the colour, and always underlined.
        if (c.editor == EditorKind::Hyperlink)
            return QColor(0, 0, 200);
        return QVariant();
    }
    case Qt::FontRole: {
        const auto style = cellStyle();
        const bool bold = style && style->bold.value_or(false);
        if (!bold && c.editor != EditorKind::Hyperlink)
            return QVariant();
        QFont font;
        font.setBold(bold);
        font.setUnderline(c.editor == EditorKind::Hyperlink);
        return font;
    }
    default:
        return QVariant();
    }
}

bool RowSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only cells that flags() allows to be edited or checked are written, and only through a
    // field.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int sr = sourceRow(index.row());
    const int fi = fieldIndex(index.column());
    if (fi < 0)
        return false;
    const GridColumn &c = m_columns.at(index.column());
    QVariant stored = value;
    // The new check state keeps the stored value's kind: strings get "E"/"H", numbers 1/0,
    // anything else a bool.
    if (role == Qt::CheckStateRole && c.editor == EditorKind::CheckBox) {
        const bool on = value.toInt() == Qt::Checked;
        const QVariant old = m_rows.value(sr, fi);
        if (old.typeId() == QMetaType::QString)
            stored = on ? QStringLiteral("E") : QStringLiteral("H");
        else if (IsNumericValue(old))
            stored = on ? 1 : 0;
        else
            stored = on;
    } else if (role != Qt::EditRole) {
        return false;
    }
    // Writes straight into the row set; cellEdited carries the source row and field name so
    // listeners need not map view rows.
    m_rows.row(sr)[fi] = stored;
    Q_EMIT dataChanged(index, index);
    Q_EMIT cellEdited(sr, c.fieldName, stored);
    return true;
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers number the view rows from 1.
    if (orientation != Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return section + 1;
        return QVariant();
    }
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).caption;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case Qt::ForegroundRole:
        return m_styles.headerText.isValid() ? QVariant(m_styles.headerText) : QVariant();
    case Qt::ToolTipRole:
        return m_columns.at(section).caption;
    default:
        return QVariant();
    }
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const GridColumn &c = m_columns.at(index.column());
    // Editing needs an editable column bound to a field; checkboxes are checkable instead of
    // editable, and Image columns are never editable.
    if (c.editable && fieldIndex(index.column()) >= 0) {
        if (c.editor == EditorKind::CheckBox)
            f |= Qt::ItemIsUserCheckable;
        else if (c.editor != EditorKind::Image)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

// Builds a stable view order instead of moving rows. In ascending order nulls come first, then
// numbers and bools by value, dates and date-times by time, and everything else by a Turkish
// collator with numeric mode, so "item2" sorts before "item10". Descending swaps the arguments,
// which puts nulls last and keeps equal values in source order. A column without a field gives the
// unsorted order. Persistent indexes are moved to follow their source rows.
void RowSetModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    const int fi = fieldIndex(column);
    const int n = m_rows.rowCount();

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Source rows are taken from the old order, before m_order is replaced.
    const QModelIndexList persistent = persistentIndexList();
    QVector<int> persistentSource;
    persistentSource.reserve(persistent.size());
    for (const QModelIndex &p : persistent)
        persistentSource << sourceRow(p.row());

    QVector<int> order_(n);
    for (int i = 0; i < n; ++i)
        order_[i] = i;
    if (fi >= 0) {
        QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto less = [&](int a, int b) {
            const QVariant &x = m_rows.value(a, fi);
            const QVariant &y = m_rows.value(b, fi);
            const bool nx = isNull(x), ny = isNull(y);
            if (nx || ny)
                return nx && !ny;
            const auto dx = asNumber(x), dy = asNumber(y);
            if (dx && dy)
                return *dx < *dy;
            const bool tx = x.typeId() == QMetaType::QDateTime || x.typeId() == QMetaType::QDate;
            const bool ty = y.typeId() == QMetaType::QDateTime || y.typeId() == QMetaType::QDate;
            if (tx && ty)
                return x.toDateTime() < y.toDateTime();
            return collator.compare(x.toString(), y.toString()) < 0;
        };
        if (order == Qt::AscendingOrder)
            std::stable_sort(order_.begin(), order_.end(), less);
        else
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
    }
    m_order = order_;

    // Maps each source row to its new view row, for moving the persistent indexes.
    QVector<int> inverse(n);
    for (int i = 0; i < n; ++i)
        inverse[m_order[i]] = i;
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (int i = 0; i < persistent.size(); ++i) {
        const int sr = persistentSource.at(i);
        moved << (sr < 0 ? QModelIndex() : index(inverse[sr], persistent.at(i).column()));
    }
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace varendo
