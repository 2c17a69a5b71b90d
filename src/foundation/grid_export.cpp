/*
 * Turns a grid's rows into an .xlsx file through the function table returned by lxw().
 * WriteSpreadsheet does all the writing; ExportGridToExcel and ExportViewToExcel only build its
 * column list and a list of row-set rows in the model's current view order. SaveToExcel asks for a
 * name, turns it into an .xlsx name with SpreadsheetFileName and shows any failure through the
 * message dialog. Cell formats are made lazily, one per distinct format code, and shared by every
 * column that uses it. A chooser set through SetSaveFileChooser, held in a function-local static,
 * takes the save dialog's place.
 */
#include "grid_export.h"

#include "data_grid.h"
#include "display_format.h"
#include "messages.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>

#include "xlsx_runtime.h"

namespace varendo {

namespace {

// Holds the single chooser; while the std::function is empty, SaveToExcel opens the real
// QFileDialog.
SaveFileChooser &chooserSlot()
{
    static SaveFileChooser chooser;
    return chooser;
}

bool isDateValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// Copies the wall-clock fields one by one; milliseconds go into the fractional seconds, so second
// 12 with msec 250 becomes 12.25.
lxw_datetime toLxw(const QDateTime &dt)
{
    lxw_datetime out;
    out.year = dt.date().year();
    out.month = dt.date().month();
    out.day = dt.date().day();
    out.hour = dt.time().hour();
    out.min = dt.time().minute();
    out.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return out;
}

} // namespace

// Examples: "liste.xls" becomes "liste.xlsx" (the last three characters replaced, so "LISTE.XLS"
// gives "LISTE.xlsx"), "liste" and "a.csv" get ".xlsx" appended, and an empty name (cancel) stays
// empty.
QString SpreadsheetFileName(const QString &chosen)
{
    if (chosen.isEmpty())
        return chosen;
    const QFileInfo info(chosen);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return chosen;
    if (suffix == QLatin1String("xls"))
        return chosen.left(chosen.size() - 3) + QStringLiteral("xlsx");
    return chosen + QStringLiteral(".xlsx");
}

bool WriteSpreadsheet(const RowSet &rows, const QList<GridColumn> &columns, const QList<int> &rowOrder,
                      const QString &fileName, QString *error)
{
    // When the library could not be loaded, its reason goes into the error text and no file is
    // touched.
    const XlsxApi &x = lxw();
    if (!x.loaded) {
        if (error)
            *error = QStringLiteral("Excel dosyası yazılamıyor: %1").arg(x.reason);
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName);
    // Value-initialised so every option not set below is zero.
    lxw_workbook_options options{};
    // Rows go straight to the file as they are written: a long list needs no memory for its cells.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = nullptr;
    lxw_workbook *workbook = x.workbook_new_opt(path.constData(), &options);
    if (!workbook) {
        if (error)
            *error = QStringLiteral("Dosya oluşturulamadı: %1").arg(fileName);
        return false;
    }
    lxw_worksheet *sheet = x.workbook_add_worksheet(workbook, "Sayfa1");

    // Header format, applied only to row 0.
    lxw_format *header = x.workbook_add_format(workbook);
    x.format_set_bold(header);
    x.format_set_bg_color(header, 0xDEE8EB);
    x.format_set_border(header, LXW_BORDER_THIN);
    x.format_set_align(header, LXW_ALIGN_CENTER);

    // One cell format per distinct number format.
    QHash<QString, lxw_format *> formats;
    // Returns nullptr (the default format) for an empty code; otherwise one format per code,
    // cached in `formats`, so two columns with the same mask share one format.
    auto formatFor = [&](const QString &code) -> lxw_format * {
        if (code.isEmpty())
            return nullptr;
        if (auto *f = formats.value(code))
            return f;
        lxw_format *f = x.workbook_add_format(workbook);
        x.format_set_num_format(f, code.toUtf8().constData());
        formats.insert(code, f);
        return f;
    };
    // Fallback formats for date cells in columns without a date mask: a value at midnight gets the
    // date-only form, anything else the full date and time.
    const QString defaultDate = MaskToSpreadsheetFormat(QString::fromLatin1(kDateMask));
    const QString defaultDateTime = QStringLiteral("dd.mm.yyyy hh:mm:ss");

    // Per column, once: the field, and the cell formats of its numbers and dates.
    QVector<int> fieldIndex;
    QVector<lxw_format *> numberFormat, dateFormat;
    QVector<bool> numberMask;
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn &col = columns.at(c);
        // -1 for a column without a field name; otherwise whatever columnIndex returns, and a
        // negative index leaves that column's cells empty below.
        fieldIndex << (col.fieldName.isEmpty() ? -1 : rows.columnIndex(col.fieldName));
        const bool dateMask = IsDateMask(col.displayFormat);
        // Any non-empty mask that is not a date mask counts as a number mask.
        numberMask << (!col.displayFormat.isEmpty() && !dateMask);
        numberFormat << (numberMask.last() ? formatFor(MaskToSpreadsheetFormat(col.displayFormat)) : nullptr);
        dateFormat << (dateMask ? formatFor(MaskToSpreadsheetFormat(col.displayFormat)) : nullptr);
        x.worksheet_write_string(sheet, 0, lxw_col_t(c), col.caption.toUtf8().constData(), header);
        // Pixel width over 7, at least 6 character widths: 100 px gives about 14.3, 35 px gives 6.
        x.worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(6.0, col.width / 7.0), nullptr);
    }
    x.worksheet_freeze_panes(sheet, 1, 0);

    // Row 0 is the header, so row-set row rowOrder[i] goes to sheet row i + 1.
    const int rowCount = rowOrder.isEmpty() ? rows.rowCount() : int(rowOrder.size());
    for (int i = 0; i < rowCount; ++i) {
        const int r = rowOrder.isEmpty() ? i : rowOrder.at(i);
        const lxw_row_t out = lxw_row_t(i + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const GridColumn &col = columns.at(c);
            const QVariant v = fieldIndex.at(c) >= 0 ? rows.value(r, fieldIndex.at(c)) : QVariant();
            const lxw_col_t oc = lxw_col_t(c);
            // A text callback wins over every other rule, even for null values; empty text leaves
            // the cell blank.
            if (col.text) {
                const QString text = col.text(v, rows, r);
                if (!text.isEmpty())
                    x.worksheet_write_string(sheet, out, oc, text.toUtf8().constData(), nullptr);
                continue;
            }
            // Nulls, Image columns and raw bytes leave the cell blank.
            if (!v.isValid() || v.isNull() || col.editor == EditorKind::Image || v.typeId() == QMetaType::QByteArray)
                continue;
            // Writes the description of the item whose value matches as text; the loop does not
            // stop, so the last match wins, and the raw value is written when none matches.
            if (col.editor == EditorKind::ImageCombo) {
                QString text = v.toString();
                for (const ImageComboItem &item : col.comboItems)
                    if (item.value.toString() == v.toString())
                        text = item.description;
                x.worksheet_write_string(sheet, out, oc, text.toUtf8().constData(), nullptr);
                continue;
            }
            if (v.typeId() == QMetaType::Bool) {
                x.worksheet_write_boolean(sheet, out, oc, v.toBool(), nullptr);
                continue;
            }
            if (isDateValue(v)) {
                // A QDate becomes midnight of that day, which then picks the date-only fallback
                // format.
                const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                lxw_format *f = dateFormat.at(c) ? dateFormat.at(c)
                                                 : formatFor(dt.time() == QTime(0, 0) ? defaultDate : defaultDateTime);
                lxw_datetime when = toLxw(dt);
                x.worksheet_write_datetime(sheet, out, oc, &when, f);
                continue;
            }
            if (IsNumericValue(v)) {
                x.worksheet_write_number(sheet, out, oc, v.toDouble(), numberFormat.at(c));
                continue;
            }
            const QString text = v.toString();
            // Text in a number-mask column is written as a number when it parses: " 12.5 " gives
            // 12.5, while "12,5" fails and stays text.
            if (numberMask.at(c)) {
                bool ok = false;
                const double d = text.trimmed().toDouble(&ok);
                if (ok) {
                    x.worksheet_write_number(sheet, out, oc, d, numberFormat.at(c));
                    continue;
                }
            }
            // Cells hold at most 32 767 characters.
            x.worksheet_write_string(sheet, out, oc, text.left(32767).toUtf8().constData(), nullptr);
        }
    }

    // The file is only complete after close; failures found here are reported with the library's
    // own error text.
    const lxw_error result = x.workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("Excel dosyası yazılamadı: %1 (%2)")
                         .arg(fileName, QString::fromUtf8(x.lxw_strerror(result)));
        return false;
    }
    return true;
}

// Visible columns in the grid's order, each with its current on-screen width; the row order is the
// model's source row for each view row, so the sheet follows the current sort.
bool ExportGridToExcel(const DataGrid *grid, const QString &fileName, QString *error)
{
    const RowSetModel *model = grid->model();
    QList<GridColumn> columns;
    for (int c : grid->visibleColumns()) {
        GridColumn col = model->column(c);
        col.width = grid->tableView()->columnWidth(c);
        columns << col;
    }
    QList<int> order;
    for (int v = 0; v < model->rowCount(); ++v)
        order << model->sourceRow(v);
    return WriteSpreadsheet(model->rowSet(), columns, order, fileName, error);
}

// Each row-set field is matched to the first model column with the same field name, ignoring case;
// fieldName is replaced by the row set's own spelling before the column is passed on.
bool ExportViewToExcel(const DataGrid *grid, const QString &fileName, QString *error)
{
    const RowSetModel *model = grid->model();
    const RowSet &rows = model->rowSet();
    QList<GridColumn> columns;
    for (const QString &field : rows.columns()) {
        GridColumn col;
        int defined = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->column(c).fieldName.compare(field, Qt::CaseInsensitive) == 0) {
                defined = c;
                break;
            }
        if (defined >= 0) {
            col = model->column(defined);
            col.fieldName = field;
        } else {
            col.name = field;
            col.fieldName = field;
            col.caption = field;
            col.width = 100;
        }
        columns << col;
    }
    QList<int> order;
    for (int v = 0; v < model->rowCount(); ++v)
        order << model->sourceRow(v);
    return WriteSpreadsheet(rows, columns, order, fileName, error);
}

void SetSaveFileChooser(SaveFileChooser chooser) { chooserSlot() = std::move(chooser); }

QString SaveToExcel(const DataGrid *grid, QWidget *parent)
{
    // The filter offers .xls, but SpreadsheetFileName turns the chosen name into the .xlsx that is
    // actually written.
    const QString filter = QStringLiteral("Excel  (*.xls)");
    QString chosen;
    if (chooserSlot())
        chosen = chooserSlot()(parent, filter);
    else
        chosen = QFileDialog::getSaveFileName(parent, QStringLiteral("Excel'e Aktar"), QString(), filter);
    if (chosen.isEmpty())
        return QString();
    const QString fileName = SpreadsheetFileName(chosen);
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor); // long lists take a moment
    const bool written = ExportGridToExcel(grid, fileName, &error);
    // The cursor is restored before the failure message appears.
    QApplication::restoreOverrideCursor();
    if (!written) {
        ShowMessageForm(error, MessageAttention);
        return QString();
    }
    return fileName;
}

} // namespace varendo
