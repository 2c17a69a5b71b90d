#pragma once

#include "grid_summary.h"
#include "row_set.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace varendo {

// How a column shows and edits its value.
enum class EditorKind {
    Text,       // plain text
    Currency,   // number with an amount mask, right aligned
    Integer,    // whole number, right aligned
    Date,       // date with a date mask
    CheckBox,   // true/1/"E" shown as a ticked box
    Image,      // picture bytes (PNG/JPEG) shown as a picture
    ImageCombo, // value shown as a description with a picture from a fixed item list
    Memo,       // long text, shown on one line with the full text as hint
    Hyperlink   // address shown underlined
};

struct ImageComboItem {
    QVariant value;
    QString description;
    QIcon icon;
};

// Colours and font weight of a row or a cell; invalid colours keep the default.
struct CellStyle {
    QColor background;
    QColor foreground;
    std::optional<bool> bold;
};

using RowCallback = std::function<QString(const RowSet &rows, int row)>;
using IconCallback = std::function<QIcon(const RowSet &rows, int row)>;
using StyleCallback = std::function<std::optional<CellStyle>(const RowSet &rows, int row)>;
using TextCallback = std::function<QString(const QVariant &value, const RowSet &rows, int row)>;

// One column of a list: which field it shows, its caption, width and display mask, and the optional
// hooks that compute hints, pictures, texts and styles per row. Hooks receive the row index of the
// row set (not of the sorted view).
struct GridColumn {
    QString name;          // column name, as other code refers to it (e.g. "grdAramaViewResim")
    QString fieldName;     // field of the row set; empty for a computed column
    QString caption;
    int width = 80;
    QString displayFormat; // mask of display_format.h
    Qt::Alignment alignment = {}; // none: numbers right, the rest left
    bool visible = true;
    bool editable = false;
    EditorKind editor = EditorKind::Text;
    QList<ImageComboItem> comboItems; // ImageCombo
    RowCallback hint;      // tooltip, computed only when the mouse rests on the cell
    IconCallback icon;     // picture beside the text
    TextCallback text;     // replaces the formatted text
    StyleCallback style;   // cell style, wins over the row style
};

// The side of the square a picture cell scales its picture into, for a column this wide (48 for
// the narrow picture columns, up to 196 for the catalogue's 200-pixel column).
int GridPictureSide(int columnWidth);

// Colours every list shares (taken from the settings' colour values).
struct GridStyles {
    QColor oddRow;        // first, third, ... row ("IlkSatir")
    QColor evenRow;       // second, fourth, ... row ("IkinciSatir")
    QColor selection;     // "GridSecim"
    QColor selectionText;
    QColor headerText;
};

// A table model over an in-memory row set, with its columns described by GridColumn. Sorting keeps
// the row set untouched and maps view rows to row-set rows.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Value of the check-box editor's raw value, and the raw value itself, for delegates and export.
    static constexpr int RawValueRole = Qt::UserRole + 1;
    static constexpr int SourceRowRole = Qt::UserRole + 2;

    explicit RowSetModel(QObject *parent = nullptr);

    void setRowSet(RowSet rows);
    const RowSet &rowSet() const { return m_rows; }
    void clear();

    // Columns. Without any column definition the model shows every field of the row set with the
    // field name as caption.
    void setColumns(QList<GridColumn> columns);
    int addColumn(GridColumn column);
    void clearColumns();
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int index) const { return m_columns.at(index); }
    GridColumn &columnRef(int index) { return m_columns[index]; }
    // The column with this name, else the first one bound to this field (case-insensitive); -1 if none.
    int findColumn(const QString &nameOrField) const;
    void setColumnVisible(int index, bool visible);
    void setColumnCaption(int index, const QString &caption);
    void setColumnField(int index, const QString &fieldName);
    void setColumnFormat(int index, const QString &format);

    // Row style: decides background, text colour and weight of a whole row (campaign rows, stock
    // colours). Alternating colours apply where the row style leaves the background open.
    void setRowStyle(StyleCallback style);
    void setStyles(const GridStyles &styles);
    const GridStyles &styles() const { return m_styles; }

    int sourceRow(int viewRow) const;
    int viewRow(int sourceRow) const;

    // The text a cell shows (mask, combo description, custom text).
    QString displayText(int sourceRow, int column) const;
    QVariant rawValue(int sourceRow, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

Q_SIGNALS:
    void columnVisibilityChanged(int column, bool visible);
    void columnsReset();
    // An editable cell got a new value from the user.
    void cellEdited(int sourceRow, const QString &fieldName, const QVariant &value);

private:
    void ensureAutoColumns();
    int fieldIndex(int column) const;
    QPixmap picture(int sourceRow, int column) const;
    bool isChecked(const QVariant &v) const;

    RowSet m_rows;
    QList<GridColumn> m_columns;
    bool m_autoColumns = false;
    QVector<int> m_order; // view row -> row-set row; empty while unsorted
    QVector<int> m_fieldIndex; // column -> row-set column, -1 for computed
    StyleCallback m_rowStyle;
    GridStyles m_styles;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable QCache<qint64, QPixmap> m_pictures;
};

} // namespace varendo
