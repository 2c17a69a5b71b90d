#pragma once

#include "grid_model.h"
#include "row_set.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace varendo {

class DataGrid;

// Writes rows to a spreadsheet file (.xlsx): a bold header row with the captions, then every row in
// the given order, numbers and dates as real cell values carrying the columns' display formats.
// `columns` chooses the columns and their order; `rowOrder` the row-set rows (empty: all in order).
// Returns false and fills `error` when the file cannot be written.
bool WriteSpreadsheet(const RowSet &rows, const QList<GridColumn> &columns, const QList<int> &rowOrder,
                      const QString &fileName, QString *error = nullptr);

// Exports a grid as the user sees it: the visible columns in their on-screen order, every row in
// the current sort order, the columns' display formats kept.
bool ExportGridToExcel(const DataGrid *grid, const QString &fileName, QString *error = nullptr);

// Exports every field of the grid's row set (a column for each field, the grid's caption and
// format where the grid defines a column for the field, else the field name), all rows.
bool ExportViewToExcel(const DataGrid *grid, const QString &fileName, QString *error = nullptr);

// The file actually written for a name chosen in the save dialog: the export writes the .xlsx form,
// so ".xls" becomes ".xlsx" and a name without extension gets ".xlsx".
QString SpreadsheetFileName(const QString &chosen);

// Asks for a file name (save dialog, filter "Excel  (*.xls)") and exports the grid. Shows the
// failure through the message dialog. Returns the written file, empty when cancelled or failed.
QString SaveToExcel(const DataGrid *grid, QWidget *parent);

// Replaces the save dialog (tests). The chooser gets the parent and the filter and returns the
// chosen file name, empty for cancel. Pass nullptr to restore the dialog.
using SaveFileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
void SetSaveFileChooser(SaveFileChooser chooser);

} // namespace varendo
