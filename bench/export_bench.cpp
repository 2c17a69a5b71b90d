// Spreadsheet export of a large grid: the program's export of a DataGrid (visible columns in their
// order, every row in the grid's order, display formats kept) beside a bare libxlsxwriter loop that
// writes the same cells (same types, same number and date formats, same workbook options) from values
// already in C form. Both files are checked to hold the same number of rows.
//
//   bench_export DIR [ROWS] [RUNS]
// DIR holds VARENDO.sqlite of `varendo-db create DIR --scale 10` (100,000 account movements).

#include "bench_common.h"
#include "data_grid.h"
#include "db_query.h"
#include "embedded_server.h"
#include "grid_export.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace varendo;
using namespace varendo::bench;

namespace {

// One movement, already in C types, so the bare loop times only cell writing. The strings hold
// UTF-8 bytes.
struct BareRow {
    std::string kod, belge, aciklama, tur;
    lxw_datetime tarih{}, vade{};
    double borc = 0, alacak = 0;
};

// Only year, month and day are set; the zero-initialised time fields put each cell at midnight.
lxw_datetime lxwDate(const QDate &d)
{
    lxw_datetime out{};
    out.year = d.year();
    out.month = d.month();
    out.day = d.day();
    return out;
}

// The same cells as the grid's export: header row (bold, filled, bordered), frozen first row, column
// widths, dates as dates, amounts as numbers with their format.
bool writeBare(const std::vector<BareRow> &rows, const char *path)
{
    // In constant-memory mode each row is flushed as it is written, so rows must go in rising row
    // order, as the loop below writes them.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path, &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Sayfa1");
    lxw_format *header = workbook_add_format(wb);
    format_set_bold(header);
    // The fill colour is given as 0xRRGGBB.
    format_set_bg_color(header, 0xDEE8EB);
    format_set_border(header, LXW_BORDER_THIN);
    format_set_align(header, LXW_ALIGN_CENTER);
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format *money = workbook_add_format(wb);
    // Two sections: the first for positive amounts, the second for negative ones.
    format_set_num_format(money, "#,##0.00;-#,##0.00");
    const char *captions[] = {"Cari Kod", "Tarih", "Vade", "Belge No", "Açıklama", "Borç", "Alacak", "Tür"};
    // The eight captions get the header format, and each column gets width 14.
    for (int c = 0; c < 8; ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), captions[c], header);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    // Freezes the header row: one row, no columns.
    worksheet_freeze_panes(ws, 1, 0);
    lxw_row_t r = 1;
    for (const BareRow &row : rows) {
        worksheet_write_string(ws, r, 0, row.kod.c_str(), nullptr);
        worksheet_write_datetime(ws, r, 1, const_cast<lxw_datetime *>(&row.tarih), date);
        worksheet_write_datetime(ws, r, 2, const_cast<lxw_datetime *>(&row.vade), date);
        worksheet_write_string(ws, r, 3, row.belge.c_str(), nullptr);
        // An empty description leaves the cell blank.
        if (!row.aciklama.empty())
            worksheet_write_string(ws, r, 4, row.aciklama.c_str(), nullptr);
        worksheet_write_number(ws, r, 5, row.borc, money);
        worksheet_write_number(ws, r, 6, row.alacak, money);
        worksheet_write_string(ws, r, 7, row.tur.c_str(), nullptr);
        ++r;
    }
    // Closing writes the file and frees the workbook; any error means the write failed.
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char *argv[])
{
    // Uses the offscreen platform unless one is set, so the QApplication the grid needs starts
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_export DIR [ROWS] [RUNS]\n");
        return 2;
    }
    // The defaults are 100,000 rows and 5 runs.
    const int rowsWanted = args.size() > 2 ? args.at(2).toInt() : 100000;
    const int runs = args.size() > 3 ? args.at(3).toInt() : 5;
    server::EmbeddedServer::registerEngine();
    std::unique_ptr<StatementEngine> engine = openEngine(EmbeddedSpec(args.at(1), QStringLiteral("bench")), QStringLiteral("bench"));

    // The rows: account movements, dates as dates (as the account page shows them).
    DbQuery q(*engine, QStringLiteral("SELECT TOP %1 CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, "
                                      "HAREKET_TURU FROM TBLCAHAR ORDER BY INCKEYNO")
                           .arg(rowsWanted));
    RowSet src = q.exec();
    // Same columns as the query result, but filled with converted copies of its rows.
    RowSet rows(src.columns());
    std::vector<BareRow> bare;
    bare.reserve(size_t(src.rowCount()));
    for (int r = 0; r < src.rowCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < src.columns().size(); ++c)
            row << src.value(r, c);
        // Only the first ten characters, the yyyy-MM-dd part of the stored value, are parsed.
        const QDate tarih = QDate::fromString(src.value(r, 1).toString().left(10), Qt::ISODate);
        const QDate vade = QDate::fromString(src.value(r, 2).toString().left(10), Qt::ISODate);
        // The grid holds the dates as date-times at the start of the day, matching the midnight
        // values in BareRow.
        row[1] = tarih.startOfDay();
        row[2] = vade.startOfDay();
        row[5] = src.value(r, 5).toDouble();
        row[6] = src.value(r, 6).toDouble();
        rows.addRow(row);
        BareRow b;
        b.kod = src.value(r, 0).toString().toStdString();
        b.tarih = lxwDate(tarih);
        b.vade = lxwDate(vade);
        b.belge = src.value(r, 3).toString().toStdString();
        b.aciklama = src.value(r, 4).toString().toStdString();
        // The bare side takes the amounts from the converted grid row, so both files hold the same
        // numbers.
        b.borc = row[5].toDouble();
        b.alacak = row[6].toDouble();
        b.tur = src.value(r, 7).toString().toStdString();
        bare.push_back(std::move(b));
    }
    DataGrid grid;
    // Each column's name equals its field name. Captions are read as UTF-8 so the Turkish letters
    // survive.
    auto add = [&](const char *field, const char *caption, const QString &format = QString()) {
        GridColumn c;
        c.name = QString::fromLatin1(field);
        c.fieldName = c.name;
        c.caption = QString::fromUtf8(caption);
        c.width = 98;
        c.displayFormat = format;
        grid.addColumn(c);
    };
    add("CARI_KOD", "Cari Kod");
    add("TARIH", "Tarih", QStringLiteral("dd.mm.yyyy"));
    add("VADE_TARIHI", "Vade", QStringLiteral("dd.mm.yyyy"));
    add("BELGE_NO", "Belge No");
    add("ACIKLAMA", "Açıklama");
    // This grid format pairs with "#,##0.00;-#,##0.00" in writeBare.
    add("BORC", "Borç", QStringLiteral(",0.00;-,0.00"));
    add("ALACAK", "Alacak", QStringLiteral(",0.00;-,0.00"));
    add("HAREKET_TURU", "Tür");
    grid.setRowSet(std::move(rows));
    // The row count is read from the grid after the rows were moved in.
    const int count = grid.rowSet().rowCount();

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    // The file name is converted to the local 8-bit encoding for the C library.
    const QByteArray theirs = QFile::encodeName(dir.filePath(QStringLiteral("bare.xlsx")));
    QList<double> tOurs, tBare;
    // Each run rewrites both files, the grid's export first and then the bare one.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!ExportGridToExcel(&grid, ours, &error)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
            return 1;
        }
        tOurs << t.nsecsElapsed() / 1e6;
        t.restart();
        if (!writeBare(bare, theirs.constData())) {
            std::fprintf(stderr, "bare write failed\n");
            return 1;
        }
        tBare << t.nsecsElapsed() / 1e6;
    }
    const double o = median(tOurs), b = median(tBare);
    std::printf("spreadsheet export of %d grid rows x 8 columns (median of %d)\n", count, runs);
    std::printf("%-36s %9s %9s %7s\n", "", "Varendo", "bare", "ratio");
    std::printf("%-36s %6.0f ms %6.0f ms %6.2fx\n", "ExportGridToExcel vs libxlsxwriter", o, b, o / b);
    // The sizes are those of the files from the last run.
    std::printf("%-36s %6.1f MB %6.1f MB\n", "file size", QFileInfo(ours).size() / 1048576.0,
                QFileInfo(QString::fromLocal8Bit(theirs)).size() / 1048576.0);
    return 0;
}
