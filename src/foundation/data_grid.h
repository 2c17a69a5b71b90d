#pragma once

#include "grid_model.h"
#include "grid_summary.h"

#include <QHash>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariantMap>
#include <QWidget>

class QAction;
class QComboBox;
class QMenu;
class QStackedWidget;

namespace varendo {

class DataGrid;

// The footer row under a grid's table: one cell per column, aligned with the header sections,
// showing the summaries of that column's field.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
};

// Cards for the catalogue look: a flowing, scrolling set of cards, each with the row's picture and
// a few "caption: value" lines. Shares the grid's model, so sorting and selection follow the table.
class DataCardView : public QListView {
    Q_OBJECT
public:
    explicit DataCardView(QWidget *parent = nullptr);

    // Field shown as the card's picture (bytes of a PNG/JPEG) and the columns listed under it
    // (column names or fields); without a list the first four visible text columns are used.
    void setPictureField(const QString &fieldName);
    QString pictureField() const { return m_pictureField; }
    void setCardFields(const QStringList &namesOrFields);
    QStringList cardFields() const { return m_cardFields; }
    void setCardSize(const QSize &size);
    QSize cardSize() const { return m_cardSize; }

Q_SIGNALS:
    void activatedRow(int sourceRow);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class CardDelegate;
    QString m_pictureField;
    QStringList m_cardFields;
    QSize m_cardSize{230, 290};
};

// The shared list component: a table over a row set with column definitions, footer summaries,
// row styles, cell hints, column flags, sorting, keyboard work (Enter activates, Ctrl+C copies the
// cell), an optional card view, and the "Excel'e Aktar" context-menu item.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    RowSetModel *model() const { return m_model; }
    QTableView *tableView() const { return m_table; }
    DataCardView *cardView() const { return m_cards; }
    GridFooter *footer() const { return m_footer; }

    void setRowSet(RowSet rows);
    const RowSet &rowSet() const { return m_model->rowSet(); }
    void clear();

    int addColumn(GridColumn column);
    void clearColumns();
    const QList<GridColumn> &columns() const { return m_model->columns(); }
    int findColumn(const QString &nameOrField) const { return m_model->findColumn(nameOrField); }

    // Column flags: show or hide every column with this name or field (permissions, user column
    // settings, company layout). Returns how many columns matched; a name that matches no column is
    // reported as a name miss (name_lookup.h), as it is by the caption and width setters.
    bool hasColumn(const QString &nameOrField) const { return m_model->findColumn(nameOrField) >= 0; }
    int setColumnVisible(const QString &nameOrField, bool visible);
    bool isColumnVisible(const QString &nameOrField) const;
    void setColumnCaption(const QString &nameOrField, const QString &caption);
    void setColumnWidth(const QString &nameOrField, int width);
    // Visible columns in the order the user sees them.
    QList<int> visibleColumns() const;

    // Footer summaries.
    void addSummary(GridSummary summary);
    void clearSummaries();
    const QList<GridSummary> &summaries() const { return m_summaries; }
    // Footer texts of one field, joined by a line break; empty when the field has no summary.
    QString summaryText(const QString &fieldName) const;
    void setFooterVisible(bool visible);

    void setRowStyle(StyleCallback style) { m_model->setRowStyle(std::move(style)); }
    void setStyles(const GridStyles &styles);

    // The row under the cursor as a row-set row; -1 when none.
    int currentRow() const;
    void setCurrentRow(int sourceRow);
    QVariant currentValue(const QString &fieldName) const;
    // Row-set rows of the selected rows, in view order.
    QList<int> selectedRows() const;

    // Card view instead of the table (the catalogue look).
    void setCardMode(bool cards);
    bool cardMode() const;

    QMenu *contextMenu() const { return m_menu; }
    QAction *excelAction() const { return m_excelAction; }

    // Saved layout: column widths and visibility by column name.
    QVariantMap saveLayout() const;
    void restoreLayout(const QVariantMap &layout);

Q_SIGNALS:
    // Enter or double click on a row.
    void activated(int sourceRow);
    void currentRowChanged(int sourceRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumnLayout();
    void copyCurrentCell();
    void exportToExcel();

    RowSetModel *m_model;
    QStackedWidget *m_stack;
    QTableView *m_table;
    DataCardView *m_cards;
    GridFooter *m_footer;
    QMenu *m_menu;
    QAction *m_excelAction;
    QList<GridSummary> m_summaries;
};

// Builders for grids assembled at run time.
int AddGridColumn(DataGrid *grid, const QString &caption, const QString &fieldName, int width);
int AddGridColumnEditor(DataGrid *grid, const QString &caption, const QString &fieldName, EditorKind editor,
                        int width);
void AddGridSummary(DataGrid *grid, const QString &fieldName, const QString &displayText, SummaryKind kind,
                    const QString &format);

// The combo's items become the list.
void FillCombo(QComboBox *combo, const QStringList &items);
// One item per row: the item's data is the first column, its text the second.
void FillImageCombo(QComboBox *combo, const RowSet &rows);

} // namespace varendo
