/*
 * Exercises the grid stack. RowSet holds named fields and rows of variants, and RowSetModel
 * presents them to Qt views with display formats, alignment, check states, row styles and lazy
 * hints. DataGrid wraps that model with a table view, a card view, footer summaries, layout saving
 * and a context menu. Columns are defined with AddGridColumn or AddGridColumnEditor before
 * setRowSet. Sorting goes through the view, while currentRow and the activated signal keep using
 * row-set rows. The Excel export tests write real files and read them back with openpyxl in a
 * python3 child process, so that module must be installed.
 */
#include "data_grid.h"
#include "grid_export.h"
#include "grid_model.h"
#include "recording_presenter.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;

namespace {

// Rows are stored in the order B, A, C, D, so any sort visibly reorders them. Nulls are spread
// out: a price in D-400, a quantity in A-100 and a date in C-300. The names start with C, Ç, D and
// dotless ı, which lets Turkish collation be checked.
RowSet sampleRows()
{
    RowSet rows({QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("FIYAT"),
                 QStringLiteral("MIKTAR"), QStringLiteral("TARIH"), QStringLiteral("AKTIF")});
    rows.addRow({QStringLiteral("B-200"), QStringLiteral("Çelik jant"), 1234.5, 3, QDate(2024, 3, 5), QStringLiteral("E")});
    rows.addRow({QStringLiteral("A-100"), QStringLiteral("Dal fren"), 10.0, QVariant(), QDate(2024, 1, 2), QStringLiteral("H")});
    rows.addRow({QStringLiteral("C-300"), QStringLiteral("Cam suyu"), -5.25, 12, QVariant(), QStringLiteral("E")});
    rows.addRow({QStringLiteral("D-400"), QStringLiteral("ılık hava"), QVariant(), 1, QDate(2023, 12, 31), QStringLiteral("H")});
    return rows;
}

// The column order matches the row set's field order, so view columns 0 to 5 are STOK_KODU to
// AKTIF throughout the tests. The Currency editor alone gives the price its format. The quantity
// format is set on the model by index.
void defineColumns(DataGrid &grid)
{
    AddGridColumn(&grid, QStringLiteral("Stok Kodu"), QStringLiteral("STOK_KODU"), 90);
    AddGridColumn(&grid, QStringLiteral("Stok Adı"), QStringLiteral("STOK_ADI"), 200);
    const int price = AddGridColumnEditor(&grid, QStringLiteral("Fiyat"), QStringLiteral("FIYAT"), EditorKind::Currency, 90);
    QCOMPARE(grid.columns().at(price).displayFormat, QStringLiteral(",0.00;-,0.00"));
    const int qty = AddGridColumn(&grid, QStringLiteral("Miktar"), QStringLiteral("MIKTAR"), 60);
    grid.model()->setColumnFormat(qty, QStringLiteral(",0.;-,0."));
    AddGridColumnEditor(&grid, QStringLiteral("Tarih"), QStringLiteral("TARIH"), EditorKind::Date, 90);
    AddGridColumnEditor(&grid, QStringLiteral("Aktif"), QStringLiteral("AKTIF"), EditorKind::CheckBox, 50);
}

QString python()
{
    // Prefers /usr/bin/python3 when it exists, otherwise leaves the lookup to PATH.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// Reads a workbook back with openpyxl: every row's values and the number format of every cell.
QJsonObject readWorkbook(const QString &file)
{
    // The printed JSON has "rows", holding each cell's value with dates as yyyy-mm-dd strings, and
    // "formats", each cell's number format in the same row and column layout.
    const QString script = QStringLiteral(
        "import json,sys,datetime\n"
        "import openpyxl\n"
        "wb=openpyxl.load_workbook(sys.argv[1])\n"
        "ws=wb.active\n"
        "def v(c):\n"
        "  x=c.value\n"
        "  if isinstance(x,(datetime.datetime,datetime.date)): return x.strftime('%Y-%m-%d')\n"
        "  return x\n"
        "print(json.dumps({'rows':[[v(c) for c in r] for r in ws.iter_rows()],"
        "'formats':[[c.number_format for c in r] for r in ws.iter_rows()]}))\n");
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), script, file});
    // A 30-second timeout or a non-zero exit prints stderr and returns an empty object, so the
    // caller's comparisons fail instead of the test hanging.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelPassesTester()
    {
        RowSetModel model;
        // The tester watches every signal and structural change of the model and turns
        // inconsistencies into QtTest failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Without defined columns, setRowSet creates one per field, captioned with the field name.
        model.setRowSet(sampleRows()); // automatic columns
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("FIYAT"));
        GridColumn c;
        c.fieldName = QStringLiteral("FIYAT");
        c.caption = QStringLiteral("Fiyat");
        c.displayFormat = QStringLiteral(",0.00;-,0.00");
        model.addColumn(c); // replaces the automatic columns
        QCOMPARE(model.columnCount(), 1);
        // Sorting, then replacing the row set, sorting again and clearing feed the tester resets
        // and reorders to check.
        model.sort(0, Qt::DescendingOrder);
        model.setRowSet(sampleRows());
        model.sort(0, Qt::AscendingOrder);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void cellRoles()
    {
        DataGrid grid;
        defineColumns(grid);
        int hintCalls = 0;
        GridColumn hinted;
        hinted.name = QStringLiteral("hinted");
        hinted.fieldName = QStringLiteral("STOK_KODU");
        // The hint counts its calls so the test can prove it runs only on demand.
        hinted.hint = [&](const RowSet &rows, int row) {
            ++hintCalls;
            return QStringLiteral("Kod %1").arg(rows.value(row, 0).toString());
        };
        // Added after defineColumns' six columns, the hinted column lands at index 6.
        const int hintColumn = grid.addColumn(hinted);
        grid.setRowSet(sampleRows());
        RowSetModel *m = grid.model();
        // Display text uses a dot for thousands and a comma for decimals: 1234.5 under
        // ",0.00;-,0.00" gives "1.234,50", -5.25 gives "-5,25" and a null price gives an empty
        // string.
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("1.234,50"));
        QCOMPARE(m->index(2, 2).data().toString(), QStringLiteral("-5,25"));
        QCOMPARE(m->index(3, 2).data().toString(), QString());
        QCOMPARE(m->index(2, 3).data().toString(), QStringLiteral("12"));
        QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("05.03.2024"));
        QVERIFY(m->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
        QVERIFY(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
        // AKTIF "E" maps to Checked and "H" to Unchecked, while EditRole returns the raw number
        // instead of formatted text.
        QCOMPARE(m->index(0, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(1, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(m->index(0, 2).data(Qt::EditRole).toDouble(), 1234.5);
        // Hints are computed only when asked for (hover), never while painting.
        for (int r = 0; r < m->rowCount(); ++r)
            for (int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::DecorationRole)})
                m->index(r, hintColumn).data(role);
        QCOMPARE(hintCalls, 0);
        // Only ToolTipRole calls the hint, once, for row 1, the A-100 row.
        QCOMPARE(m->index(1, hintColumn).data(Qt::ToolTipRole).toString(), QStringLiteral("Kod A-100"));
        QCOMPARE(hintCalls, 1);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Stok Adı"));
    }

    void rowStylesAndAlternation()
    {
        DataGrid grid;
        defineColumns(grid);
        GridStyles styles;
        styles.oddRow = QColor(Qt::white);
        styles.evenRow = QColor(0xEB, 0xE8, 0xDE);
        grid.setStyles(styles);
        // The row style overrides alternation only for the row it matches. Here that is B-200 with
        // AKTIF "E", row 0, which gets a yellow background, red text and a bold font.
        grid.setRowStyle([](const RowSet &rows, int row) -> std::optional<CellStyle> {
            if (rows.value(row, QStringLiteral("AKTIF")).toString() == QLatin1String("E") && rows.value(row, 0) == QStringLiteral("B-200"))
                return CellStyle{QColor(Qt::yellow), QColor(Qt::red), true};
            return std::nullopt;
        });
        grid.setRowSet(sampleRows());
        RowSetModel *m = grid.model();
        QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(m->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(m->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
        // Row 1 takes evenRow and row 2 takes oddRow, so parity counts from one: row 0 is the
        // first, odd row.
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), styles.evenRow);
        QCOMPARE(m->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), styles.oddRow);
    }

    // Ascending, a null price sorts before every number (D-400 first); descending puts it last.
    // Names follow Turkish order, C, Ç, D and then ı. Dates are chronological with the null date
    // of C-300 first.
    void sorting_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("number ascending, null first") << "FIYAT" << int(Qt::AscendingOrder)
                                                      << QStringList{"D-400", "C-300", "A-100", "B-200"};
        QTest::newRow("number descending") << "FIYAT" << int(Qt::DescendingOrder)
                                           << QStringList{"B-200", "A-100", "C-300", "D-400"};
        QTest::newRow("Turkish alphabet: C, Ç, D, ı") << "STOK_ADI" << int(Qt::AscendingOrder)
                                                       << QStringList{"C-300", "B-200", "A-100", "D-400"};
        QTest::newRow("dates") << "TARIH" << int(Qt::AscendingOrder) << QStringList{"C-300", "D-400", "A-100", "B-200"};
    }
    void sorting()
    {
        QFETCH(QString, field);
        QFETCH(int, order);
        QFETCH(QStringList, codes);
        DataGrid grid;
        defineColumns(grid);
        grid.setRowSet(sampleRows());
        // Row 0 is the row-set row of B-200. After sorting, currentRow must still be 0 and still
        // read B-200, so the cursor follows data, not view position.
        grid.setCurrentRow(0); // B-200
        grid.tableView()->sortByColumn(grid.findColumn(field), Qt::SortOrder(order));
        QStringList got;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            got << grid.model()->index(r, 0).data().toString();
        QCOMPARE(got, codes);
        // The cursor stays on the same row of data.
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(grid.currentValue(QStringLiteral("STOK_KODU")).toString(), QStringLiteral("B-200"));
    }

    void keyboardAndFlags()
    {
        DataGrid grid;
        defineColumns(grid);
        grid.resize(800, 300);
        grid.show();
        grid.setRowSet(sampleRows());
        grid.tableView()->sortByColumn(0, Qt::AscendingOrder); // A-100 first
        grid.tableView()->setFocus();
        grid.tableView()->setCurrentIndex(grid.model()->index(0, 2));
        QSignalSpy activated(&grid, &DataGrid::activated);
        // After sorting, A-100 is at view row 0 but activated must report row-set row 1. Ctrl+C
        // then copies the current cell's display text, "10,00".
        QTest::keyClick(grid.tableView(), Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 1); // the row-set row of A-100
        QTest::keyClick(grid.tableView(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10,00"));

        // The field name matches regardless of case. The call returns 1 for the one matched column
        // and 0 for an unknown name.
        QCOMPARE(grid.setColumnVisible(QStringLiteral("fiyat"), false), 1);
        QVERIFY(grid.tableView()->isColumnHidden(2));
        QVERIFY(!grid.isColumnVisible(QStringLiteral("FIYAT")));
        QCOMPARE(grid.setColumnVisible(QStringLiteral("NO_SUCH"), false), 0);
        QVERIFY(!grid.visibleColumns().contains(2));
        grid.setColumnVisible(QStringLiteral("FIYAT"), true);
        QVERIFY(!grid.tableView()->isColumnHidden(2));

        // Saved layout round trip.
        grid.setColumnWidth(QStringLiteral("STOK_ADI"), 321);
        grid.setColumnVisible(QStringLiteral("TARIH"), false);
        // The layout restores onto a second grid with the same definitions, bringing back
        // STOK_ADI's width of 321 at column 1 and the hidden TARIH.
        const QVariantMap layout = grid.saveLayout();
        DataGrid other;
        defineColumns(other);
        other.restoreLayout(layout);
        QCOMPARE(other.tableView()->columnWidth(1), 321);
        QVERIFY(!other.isColumnVisible(QStringLiteral("TARIH")));

        // The Excel export entry must be the first context menu action. Card mode swaps which view
        // is visible.
        QCOMPARE(grid.contextMenu()->actions().first()->text(), QStringLiteral("Excel'e Aktar"));
        grid.setCardMode(true);
        QVERIFY(grid.cardMode());
        QVERIFY(grid.cardView()->isVisible());
        grid.setCardMode(false);
        QVERIFY(grid.tableView()->isVisible());
    }

    void footerSummaries()
    {
        DataGrid grid;
        defineColumns(grid);
        // Sum over FIYAT: 1234.5 + 10.0 - 5.25, with the null price skipped, is 1239.25, shown as
        // "Toplam: 1.239,25". Count gives 4 over the four rows, and a field without a summary
        // gives an empty string.
        AddGridSummary(&grid, QStringLiteral("FIYAT"), QStringLiteral("Toplam"), SummaryKind::Sum, QStringLiteral("###,##0.00"));
        AddGridSummary(&grid, QStringLiteral("STOK_KODU"), QStringLiteral("Adet"), SummaryKind::Count, QString());
        grid.setRowSet(sampleRows());
        QVERIFY(!grid.footer()->isHidden());
        QCOMPARE(grid.summaryText(QStringLiteral("FIYAT")), QStringLiteral("Toplam: 1.239,25"));
        QCOMPARE(grid.summaryText(QStringLiteral("STOK_KODU")), QStringLiteral("Adet: 4"));
        QCOMPARE(grid.summaryText(QStringLiteral("MIKTAR")), QString());
        // An edit in the grid changes the footer.
        grid.model()->columnRef(2).editable = true;
        QVERIFY(grid.model()->setData(grid.model()->index(1, 2), 20.0));
        QCOMPARE(grid.summaryText(QStringLiteral("FIYAT")), QStringLiteral("Toplam: 1.249,25"));
    }

    void exportReadBack()
    {
        QTemporaryDir dir;
        DataGrid grid;
        defineColumns(grid);
        grid.setRowSet(sampleRows());
        grid.setColumnVisible(QStringLiteral("AKTIF"), false);
        // ExportGridToExcel writes only visible columns, in the view's sorted order. That gives a
        // header row of captions plus four data rows, without the hidden AKTIF.
        grid.tableView()->sortByColumn(0, Qt::AscendingOrder);
        const QString file = dir.filePath(QStringLiteral("liste.xlsx"));
        QString error;
        QVERIFY2(ExportGridToExcel(&grid, file, &error), qPrintable(error));
        const QJsonObject book = readWorkbook(file);
        const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(0).toArray().toVariantList(),
                 (QVariantList{"Stok Kodu", "Stok Adı", "Fiyat", "Miktar", "Tarih"}));
        // Sorted like the grid, numbers and dates as values, nulls empty.
        QCOMPARE(rows.at(1).toArray().at(0).toString(), QStringLiteral("A-100"));
        // Prices arrive as numbers, the null quantity as an empty cell and dates as date cells.
        QCOMPARE(rows.at(1).toArray().at(2).toDouble(), 10.0);
        QVERIFY(rows.at(1).toArray().at(3).isNull());
        QCOMPARE(rows.at(1).toArray().at(4).toString(), QStringLiteral("2024-01-02"));
        QCOMPARE(rows.at(2).toArray().at(1).toString(), QStringLiteral("Çelik jant"));
        QCOMPARE(rows.at(2).toArray().at(2).toDouble(), 1234.5);
        const QJsonArray formats = book.value(QStringLiteral("formats")).toArray().at(2).toArray();
        // The grid format ",0.00;-,0.00" becomes the workbook format #,##0.00;"-"#,##0.00, and
        // date cells carry dd.mm.yyyy.
        QCOMPARE(formats.at(2).toString(), QStringLiteral("#,##0.00;\"-\"#,##0.00"));
        QCOMPARE(formats.at(4).toString(), QStringLiteral("dd.mm.yyyy"));

        // Every field of the row set, also the hidden one.
        const QString all = dir.filePath(QStringLiteral("tum.xlsx"));
        // The last header cell is the caption "Aktif", not the field name, even though the column
        // is hidden in the grid.
        QVERIFY(ExportViewToExcel(&grid, all, &error));
        const QJsonArray allRows = readWorkbook(all).value(QStringLiteral("rows")).toArray();
        QCOMPARE(allRows.at(0).toArray().size(), 6);
        QCOMPARE(allRows.at(0).toArray().at(5).toString(), QStringLiteral("Aktif"));
        QCOMPARE(allRows.size(), 5);
    }

    // Many rows: every row reaches the file; the time is printed for the record.
    void exportManyRows()
    {
        QTemporaryDir dir;
        RowSet rows({QStringLiteral("STOK_KODU"), QStringLiteral("STOK_ADI"), QStringLiteral("FIYAT"),
                     QStringLiteral("MIKTAR"), QStringLiteral("TARIH"), QStringLiteral("AKTIF")});
        // Prices are i * 1.25, so a descending price sort puts row K-49999, price 62498.75, first.
        // The read-only openpyxl script prints max_row, which is n + 1 with the header, plus that
        // first row's code and price. The timings are only logged and never asserted.
        const int n = 50000;
        rows.reserve(n);
        for (int i = 0; i < n; ++i)
            rows.addRow({QStringLiteral("K-%1").arg(i), QStringLiteral("Ürün %1").arg(i), i * 1.25, i % 97,
                         QDate(2024, 1, 1).addDays(i % 365), (i % 2) ? QStringLiteral("E") : QStringLiteral("H")});
        DataGrid grid;
        defineColumns(grid);
        grid.setRowSet(rows);
        QElapsedTimer timer;
        timer.start();
        grid.tableView()->sortByColumn(2, Qt::DescendingOrder);
        const qint64 sortMs = timer.restart();
        const QString file = dir.filePath(QStringLiteral("cok.xlsx"));
        QVERIFY(ExportGridToExcel(&grid, file));
        const qint64 exportMs = timer.elapsed();
        qInfo("%d rows: sort %lld ms, export %lld ms", n, sortMs, exportMs);
        QProcess p;
        p.start(python(), {QStringLiteral("-c"),
                           QStringLiteral("import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1],read_only=True).active\n"
                                          "r=list(ws.iter_rows(min_row=2,max_row=2,values_only=True))[0]\nprint(ws.max_row, r[0], r[2])"),
                           file});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("%1 K-%2 %3").arg(n + 1).arg(n - 1).arg((n - 1) * 1.25, 0, 'f', 2));
    }

    // SaveToExcel always writes .xlsx. A .xls extension is replaced whatever its case, a missing
    // one is appended and .xlsx is kept. The base name keeps its case, so "RAPOR.XLS" becomes
    // "RAPOR.xlsx".
    void saveToExcelNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("xls becomes xlsx") << "rapor.xls" << "rapor.xlsx";
        QTest::newRow("no extension") << "rapor" << "rapor.xlsx";
        QTest::newRow("xlsx kept") << "rapor.xlsx" << "rapor.xlsx";
        QTest::newRow("upper case") << "RAPOR.XLS" << "RAPOR.xlsx";
    }
    void saveToExcelNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir dir;
        DataGrid grid;
        defineColumns(grid);
        grid.setRowSet(sampleRows());
        QString seenFilter;
        // The chooser callback replaces the save dialog. It receives the parent and filter and
        // returns the path, and nullptr restores the default.
        SetSaveFileChooser([&](QWidget *, const QString &filter) {
            seenFilter = filter;
            return dir.filePath(chosen);
        });
        QCOMPARE(SaveToExcel(&grid, nullptr), dir.filePath(written));
        // The offered filter is "Excel  (*.xls)", with two spaces, even though the written file is
        // .xlsx.
        QCOMPARE(seenFilter, QStringLiteral("Excel  (*.xls)"));
        QVERIFY(QFile::exists(dir.filePath(written)));
        SetSaveFileChooser(nullptr);
    }

    void saveToExcelFailureAndCancel()
    {
        // ScopedPresenter routes user messages to the recording presenter for this scope, so
        // nothing is shown on screen.
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        DataGrid grid;
        defineColumns(grid);
        grid.setRowSet(sampleRows());
        // An empty chosen path counts as a cancel: an empty result and no message.
        SetSaveFileChooser([](QWidget *, const QString &) { return QString(); });
        QCOMPARE(SaveToExcel(&grid, nullptr), QString());
        QVERIFY(presenter.entries.isEmpty());
        // An unwritable path also returns empty. It produces exactly one attention message naming
        // the adjusted .xlsx path.
        SetSaveFileChooser([](QWidget *, const QString &) { return QStringLiteral("/nonexistent-folder/x.xls"); });
        QCOMPARE(SaveToExcel(&grid, nullptr), QString());
        QCOMPARE(presenter.messages().size(), 1);
        QVERIFY(presenter.lastMessage().contains(QStringLiteral("/nonexistent-folder/x.xlsx")));
        QCOMPARE(presenter.lastKind(), int(MessageAttention));
        SetSaveFileChooser(nullptr);
    }

    void combos()
    {
        QComboBox combo;
        // FillCombo replaces any existing items rather than adding to them, so the counts go 2 and
        // then 1.
        FillCombo(&combo, {QStringLiteral("Bir"), QStringLiteral("İki")});
        QCOMPARE(combo.count(), 2);
        FillCombo(&combo, {QStringLiteral("Üç")});
        QCOMPARE(combo.count(), 1);
        RowSet rows({QStringLiteral("KOD"), QStringLiteral("ACIKLAMA")});
        rows.addRow({10, QStringLiteral("Merkez")});
        rows.addRow({20, QStringLiteral("Şube")});
        // FillImageCombo takes each row's second field as the item text and its first field as the
        // item data.
        FillImageCombo(&combo, rows);
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(1), QStringLiteral("Şube"));
        QCOMPARE(combo.itemData(1).toInt(), 20);
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets, key clicks and clipboard here need.
QTEST_MAIN(TestGrid)
#include "test_grid.moc"
