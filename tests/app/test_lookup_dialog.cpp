// The lookup dialog driven like a user would: fields, search, choosing, cancelling, keyboard, export.

#include "data_grid.h"
#include "grid_export.h"
#include "lookup_dialog.h"
#include "lookup_test_engine.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace varendo;

// Each slot opens a real lookup dialog through run(), backed by an in-memory SQLite engine that
// init() builds before every slot; cleanup() clears the show hook, the dialog context and the
// engine, so no slot sees another's state.
class TestLookupDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fieldsAndLayout_data();
    void fieldsAndLayout();
    void searchWithEnterAndChooseWithEnter();
    void chooseByDoubleClickAndTamam();
    void cancelAndEmptyGrid();
    void restrictionsReachEverySearch();
    void dimmingHooks();
    void exportToExcel();

private:
    // Opens the lookup, runs `drive` once the dialog is shown, returns what RehberCreate returned.
    QString run(TRehberListType kind, std::function<void(TBaseRehberForm *)> drive,
                const QStringList &kisit = QStringList());

    // The dialog context's mainConnection hands out this raw pointer, so the engine must outlive
    // every dialog opened in a slot; cleanup() resets it only after the context is cleared.
    std::unique_ptr<test::SqliteLookupEngine> m_db;
};

void TestLookupDialog::init()
{
    m_db = std::make_unique<test::SqliteLookupEngine>();
    m_db->run(QStringLiteral("create table VW_CARI (cari_kod text, cari_isim text, KOSUL_KODU text, PLASIYER_KODU text)"));
    // The rows are chosen for later checks: O''NEIL is stored as O'NEIL, ŞİŞLİ and ÇAĞDAŞ exercise
    // Turkish letters, and K3 and salesperson 02 exist so the restriction test can exclude rows.
    m_db->run(QStringLiteral("insert into VW_CARI values ('120.001','ŞİŞLİ OTOMOTİV','K1','01'),"
                             "('120.002','O''NEIL YEDEK PARÇA','K2','01'),('120.003','AKSARAY MOTOR','K1','02'),"
                             "('120.004','ÇAĞDAŞ OTO','K3','01')"));
    m_db->run(QStringLiteral("create table VW_SIPARIS_TESLIM (sipno text, cari_kod text, cari_isim text, Tarih text)"));
    m_db->run(QStringLiteral("insert into VW_SIPARIS_TESLIM values ('S1','120.001','ŞİŞLİ OTOMOTİV','2026-12-01')"));
    // The lambda captures this rather than the engine, so each call returns whatever m_db holds at
    // that moment.
    dialogContext().mainConnection = [this] { return m_db.get(); };
}

void TestLookupDialog::cleanup()
{
    // The hook captures run()'s locals by reference, so it must not survive into another slot.
    TRehber::setShowHook(nullptr);
    // This resets every context hook, including mainConnection and the modal hooks set by
    // dimmingHooks, before the engine they refer to is destroyed.
    dialogContext() = DialogContext();
    m_db.reset();
}

QString TestLookupDialog::run(TRehberListType kind, std::function<void(TBaseRehberForm *)> drive,
                              const QStringList &kisit)
{
    bool driven = false;
    // RehberCreate blocks in the dialog's modal loop until the dialog closes. The hook therefore
    // defers drive with a zero timer so it runs inside that loop, after the dialog is shown.
    // Capturing by reference holds only because run() stays on the stack meanwhile.
    TRehber::setShowHook([&](TBaseRehberForm *dialog) {
        // Using the dialog as the timer's context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [&, dialog] {
            driven = true;
            drive(dialog);
            // A failed QCOMPARE returns from drive early; rejecting ends the modal loop so
            // RehberCreate returns.
            if (dialog->isVisible())
                dialog->reject(); // a test that leaves it open must not hang
        });
    });
    const QString result = TRehber::RehberCreate(kind, false, kisit);
    // A lookup that never comes up must not pass for one whose checks all held.
    if (!driven)
        QTest::qFail("the lookup dialog was not shown", __FILE__, __LINE__);
    return result;
}

void TestLookupDialog::fieldsAndLayout_data()
{
    QTest::addColumn<int>("kind");
    for (int k = 0; k < RehberKindCount; ++k)
        QTest::newRow(qPrintable(lookupDefinition(TRehberListType(k)).caption + QString::number(k))) << k;
}

void TestLookupDialog::fieldsAndLayout()
{
    QFETCH(int, kind);
    const LookupDefinition &def = lookupDefinition(TRehberListType(kind));
    run(TRehberListType(kind), [&](TBaseRehberForm *d) {
        QCOMPARE(d->windowTitle(), def.caption);
        QCOMPARE(d->TableName, def.tableName);
        QCOMPARE(d->ReturnField, def.returnField);
        QCOMPARE(d->SortField, def.sortField);
        QCOMPARE(d->fPos, int(def.fields.size()));
        QCOMPARE(d->width(), def.dialogWidth);
        QCOMPARE(d->btnBul->text(), QStringLiteral("Bul"));
        QCOMPARE(d->btnTamam->text(), QStringLiteral("Tamam"));
        QCOMPARE(d->btnIptal->text(), QStringLiteral("İptal"));
        QCOMPARE(d->grdRehber->excelAction()->text(), QStringLiteral("Excel'e Aktar"));
        for (int i = 0; i < def.fields.size(); ++i) {
            const LookupField &f = def.fields.at(i);
            // Controls are found by object name: each edit carries the field name, and its label
            // carries "Label" plus that name, with a text that starts with two spaces.
            auto *edit = d->findChild<QLineEdit *>(f.name);
            QVERIFY2(edit, qPrintable(f.name));
            QVERIFY(edit->text().isEmpty());
            auto *label = d->findChild<QLabel *>(QStringLiteral("Label") + f.name);
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("  ") + f.caption);
            QVERIFY(label->isVisible());
            QVERIFY(edit->isVisible());
            // Grid column i mirrors field i in order, with the same caption and width.
            QCOMPARE(d->grdRehber->columns().at(i).caption, f.caption);
            QCOMPARE(d->grdRehber->columns().at(i).width, f.width);
            // balances and totals read as amounts ("20.707,63"), not as raw numbers
            const bool amount = f.name == QLatin1String("BAKIYE_R") || f.name == QLatin1String("TUTAR");
            QCOMPARE(d->grdRehber->columns().at(i).displayFormat,
                     amount ? QStringLiteral(",0.00;-,0.00") : QString());
        }
        // the kind's field has the focus; without one the first field
        const QString focus = def.focusField.isEmpty() ? def.fields.first().name : def.focusField;
        // QTRY is used because focus may arrive only after further events; focusWidget can be null
        // until then.
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    });
}

void TestLookupDialog::searchWithEnterAndChooseWithEnter()
{
    const QString chosen = run(rbMusteri, [](TBaseRehberForm *d) {
        auto *isim = d->findChild<QLineEdit *>(QStringLiteral("cari_isim"));
        // The lowercase text must still find "O'NEIL YEDEK PARÇA", and the quote must pass through
        // unchanged.
        QTest::keyClicks(isim, QStringLiteral("o'neil"));
        QTest::keyClick(isim, Qt::Key_Return); // "Bul" is the default button
        QCOMPARE(d->grdRehber->model()->rowCount(), 1);
        // Typed text is bound as the parameter ARA_ plus the field name, wrapped in % for a
        // contains match, and keeps its quote as typed.
        QCOMPARE(d->lastStatement().params.value(QStringLiteral("ARA_cari_isim")).toString(), QStringLiteral("%o'neil%"));
        // After a search with results, focus moves to the grid, and there Bul no longer takes
        // Enter.
        QTRY_VERIFY(d->grdRehber->tableView()->hasFocus());
        QVERIFY(!d->btnBul->isDefault()); // inside the grid Enter chooses
        QTest::keyClick(d->grdRehber->tableView(), Qt::Key_Return);
        // Enter in the grid closes the dialog at once, and RehberCreate returns the current row's
        // cari_kod.
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(chosen, QStringLiteral("120.002"));
}

void TestLookupDialog::chooseByDoubleClickAndTamam()
{
    // Empty search lists everything, sorted by code; double click on the third row.
    QString chosen = run(rbMusteri, [](TBaseRehberForm *d) {
        d->btnBul->click();
        QCOMPARE(d->grdRehber->model()->rowCount(), 4);
        QTableView *t = d->grdRehber->tableView();
        // Sorted by cari_kod, the rows are 120.001, 120.002, 120.003 and 120.004, so row 2 is
        // 120.003. Column 1 is cari_isim.
        const QRect cell = t->visualRect(t->model()->index(2, 1));
        // The single click first makes the row current, then the double click chooses it.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    });
    QCOMPARE(chosen, QStringLiteral("120.003"));

    // Turkish letters typed in any form find the row; "Tamam" takes the current row.
    chosen = run(rbMusteri, [](TBaseRehberForm *d) {
        d->findChild<QLineEdit *>(QStringLiteral("cari_isim"))->setText(QStringLiteral("çağdaş")); // no key codes for these
        d->btnBul->click();
        QCOMPARE(d->grdRehber->model()->rowCount(), 1);
        // The one row found becomes current, so Tamam returns 120.004.
        d->btnTamam->click();
    });
    QCOMPARE(chosen, QStringLiteral("120.004"));
}

void TestLookupDialog::cancelAndEmptyGrid()
{
    // Choosing before a search, and with an empty result, does nothing; "İptal" returns empty.
    bool stillOpen = false;
    const QString chosen = run(rbMusteri, [&](TBaseRehberForm *d) {
        d->btnTamam->click();
        QVERIFY(d->isVisible());
        // No cari_kod contains "yok", so the search returns no rows.
        QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("cari_kod")), QStringLiteral("yok"));
        d->btnBul->click();
        QCOMPARE(d->grdRehber->model()->rowCount(), 0);
        d->btnTamam->click();
        QTest::keyClick(d->grdRehber->tableView(), Qt::Key_Return);
        // The state is recorded here because İptal closes the dialog on the next line.
        stillOpen = d->isVisible();
        d->btnIptal->click();
        QVERIFY(!d->isVisible());
    });
    QVERIFY(stillOpen);
    QVERIFY(chosen.isEmpty());

    // Escape cancels too, even after a row was current.
    const QString escaped = run(rbMusteri, [](TBaseRehberForm *d) {
        d->btnBul->click();
        // Escape from the grid cancels even though the search made a row current, so the result is
        // empty.
        QTest::keyClick(d->grdRehber->tableView(), Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(escaped.isEmpty());
}

void TestLookupDialog::restrictionsReachEverySearch()
{
    // Each fragment begins with " AND" because they are joined with no separator and appended
    // after the other conditions.
    const QStringList kisit{QStringLiteral(" AND PLASIYER_KODU = '01'"), QStringLiteral(" AND KOSUL_KODU <> 'K3'")};
    run(rbMusteri, [&](TBaseRehberForm *d) {
        QCOMPARE(d->fKisit, kisit.join(QString()));
        d->btnBul->click();
        // Salesperson 01 keeps 120.001, 120.002 and 120.004; KOSUL_KODU <> 'K3' then drops
        // 120.004.
        QCOMPARE(d->grdRehber->model()->rowCount(), 2); // 120.001, 120.002
        QVERIFY(d->lastStatement().text.contains(kisit.join(QString())));
        QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("cari_isim")), QStringLiteral("aksaray"));
        d->btnBul->click();
        QCOMPARE(d->grdRehber->model()->rowCount(), 0); // AKSARAY is another salesperson's
    }, kisit);
}

void TestLookupDialog::dimmingHooks()
{
    QList<QString> calls;
    dialogContext().modalBegin = [&](QWidget *w) { calls << QStringLiteral("begin ") + w->objectName(); };
    dialogContext().modalEnd = [&](QWidget *w) { calls << QStringLiteral("end ") + w->objectName(); };
    // While the dialog is open, only the begin hook has run.
    run(rbMarka, [&](TBaseRehberForm *) { QCOMPARE(calls.size(), 1); });
    // Both hooks receive the dialog itself, whose object name is BaseRehberForm, and each runs
    // exactly once.
    QCOMPARE(calls, (QList<QString>{"begin BaseRehberForm", "end BaseRehberForm"}));
}

void TestLookupDialog::exportToExcel()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cari.xls"));
    // The chooser is replaced with a function that returns a fixed path, so no file dialog blocks
    // the modal loop.
    SetSaveFileChooser([&](QWidget *, const QString &) { return file; });
    run(rbMusteri, [](TBaseRehberForm *d) {
        d->btnBul->click();
        // The key click reaches the grid's export only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::keyClick(d->grdRehber->tableView(), Qt::Key_E, Qt::ControlModifier);
    });
    // The default chooser is restored so that later code does not write to this directory.
    SetSaveFileChooser(nullptr);
    // SpreadsheetFileName maps the chosen .xls name to the file actually written. An xlsx file is
    // a ZIP archive, so it starts with "PK".
    QFile xlsx(SpreadsheetFileName(file));
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    QVERIFY(xlsx.read(2) == "PK");
}

QTEST_MAIN(TestLookupDialog)
#include "test_lookup_dialog.moc"
