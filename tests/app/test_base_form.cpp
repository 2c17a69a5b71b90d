// The data-entry base form: buttons follow the record's state, the record writes through bound values,
// Enter moves on, Escape closes, the dimming hooks run.

#include "base_form.h"
#include "lookup_test_engine.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace varendo;

// Each test slot gets its own SQLite-backed engine from init(), dropped again in cleanup().
class TestBaseForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void buttonsFollowState();
    void recordWrites();
    void valuesAreBound();
    void enterMovesEscapeCloses();
    void dimmingAndColour();

private:
    QStringList words();
    std::unique_ptr<test::SqliteLookupEngine> m_db;
};

void TestBaseForm::init()
{
    m_db = std::make_unique<test::SqliteLookupEngine>();
    m_db->run(QStringLiteral("create table tb_robot (inckeyno integer primary key autoincrement, d_kelime text, y_kelime text)"));
    m_db->run(QStringLiteral("insert into tb_robot (d_kelime, y_kelime) values ('FREN','FERN FRN'),('BUJI','BUJ BJI')"));
    // Forms made during a test obtain their database through this hook, so they read and write
    // this test's tb_robot with its two rows.
    dialogContext().mainConnection = [this] { return m_db.get(); };
}

void TestBaseForm::cleanup()
{
    // Resets the shared dialog context before the engine goes, so no later test keeps hooks from
    // this one, including the lambda that captures this.
    dialogContext() = DialogContext();
    m_db.reset();
}

// Gives each row as "d=y" in insertion order, e.g. "FREN=FERN FRN", so tests can compare table
// contents as one list.
QStringList TestBaseForm::words()
{
    QStringList out;
    const RowSet rows = m_db->execute(QStringLiteral("select d_kelime, y_kelime from tb_robot order by inckeyno"), {});
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.value(i, 0).toString() + u'=' + rows.value(i, 1).toString();
    return out;
}

void TestBaseForm::buttonsFollowState()
{
    TBaseForm form;
    // Encodes the enabled state of Add, Delete, Save and Cancel as four digits: "0000" closed,
    // "1100" browsing, "0011" inserting or editing.
    auto enabled = [&] {
        QString s;
        for (QPushButton *b : {form.btnKayitEkle, form.btnKayitSil, form.btnKaydet, form.btnVazgec})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    };
    QCOMPARE(form.lblIslemler->text(), QStringLiteral("İşlemler"));
    QCOMPARE(form.btnKayitEkle->text(), QStringLiteral("Kayıt Ekle"));
    QCOMPARE(form.btnKayitSil->text(), QStringLiteral("Kayıt Sil"));
    QCOMPARE(form.btnKaydet->text(), QStringLiteral("Kaydet"));
    QCOMPARE(form.btnVazgec->text(), QStringLiteral("Vazgeç"));
    QCOMPARE(enabled(), QStringLiteral("0000")); // closed
    // Table, key field and SQL are set before open; binding "%" to the LIKE parameter loads both
    // rows.
    form.qryKayit->setTableName(QStringLiteral("tb_robot"));
    form.qryKayit->setKeyField(QStringLiteral("inckeyno"));
    form.qryKayit->setSql(QStringLiteral("select * from tb_robot where d_kelime like :d_kelime"));
    form.qryKayit->bind(QStringLiteral(":d_kelime"), QStringLiteral("%"));
    form.qryKayit->open();
    QCOMPARE(enabled(), QStringLiteral("1100")); // browsing
    form.btnKayitEkle->click();
    QCOMPARE(form.qryKayit->state(), TRecordQuery::Insert);
    QCOMPARE(enabled(), QStringLiteral("0011"));
    form.btnVazgec->click();
    QCOMPARE(enabled(), QStringLiteral("1100"));
    // Writing a value to a browsed record switches it to Edit without a separate edit call.
    form.qryKayit->setValue(QStringLiteral("y_kelime"), QStringLiteral("FRENN")); // typing edits
    QCOMPARE(form.qryKayit->state(), TRecordQuery::Edit);
    QCOMPARE(enabled(), QStringLiteral("0011"));
    form.btnKaydet->click();
    QCOMPARE(enabled(), QStringLiteral("1100"));
    // Save wrote to the current row, the first one loaded, so FREN now carries the new value.
    QCOMPARE(words().first(), QStringLiteral("FREN=FRENN"));
    form.qryKayit->close();
    QCOMPARE(enabled(), QStringLiteral("0000"));
}

void TestBaseForm::recordWrites()
{
    TRecordQuery q;
    q.setEngine(m_db.get());
    q.setTableName(QStringLiteral("tb_robot"));
    q.setKeyField(QStringLiteral("inckeyno"));
    q.setSql(QStringLiteral("select * from tb_robot where inckeyno=:inckeyno"));
    // Key 0 matches no row, giving an open but empty record with current row -1 to append to.
    q.bind(QStringLiteral("inckeyno"), 0);
    q.open();
    QVERIFY(q.isEmpty());
    QCOMPARE(q.currentRow(), -1);
    q.append();
    // Field names are matched without regard to case: written as D_KELIME, read back as d_kelime.
    q.setValue(QStringLiteral("D_KELIME"), QStringLiteral("SAFT"));
    q.setValue(QStringLiteral("y_kelime"), QStringLiteral("SAF"));
    QCOMPARE(q.value(QStringLiteral("d_kelime")).toString(), QStringLiteral("SAFT"));
    q.post();
    // After post the row is in the table and the record still shows the posted values.
    QCOMPARE(words(), (QStringList{"FREN=FERN FRN", "BUJI=BUJ BJI", "SAFT=SAF"}));
    QCOMPARE(q.value(QStringLiteral("y_kelime")).toString(), QStringLiteral("SAF"));

    // edit a loaded record, cancel, then delete it
    q.setSql(QStringLiteral("select * from tb_robot where d_kelime=:d_kelime"));
    // Setting new SQL and opening again replaces the loaded rows with the single BUJI row.
    q.bind(QStringLiteral("d_kelime"), QStringLiteral("BUJI"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    q.setValue(QStringLiteral("y_kelime"), QStringLiteral("X"));
    // Cancel throws away the unposted edit, so the stored value comes back.
    q.cancel();
    QCOMPARE(q.value(QStringLiteral("y_kelime")).toString(), QStringLiteral("BUJ BJI"));
    q.deleteRecord();
    QCOMPARE(words(), (QStringList{"FREN=FERN FRN", "SAFT=SAF"}));
    QVERIFY(q.isEmpty());
    // Deleting on an empty record changes nothing, as the row count shows.
    q.deleteRecord(); // nothing left: nothing happens
    QCOMPARE(words().size(), 2);

    // a closed record cannot be written
    q.close();
    // Writing to a closed record raises DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, q.setValue(QStringLiteral("y_kelime"), 1));
}

void TestBaseForm::valuesAreBound()
{
    TRecordQuery q;
    q.setEngine(m_db.get());
    q.setTableName(QStringLiteral("tb_robot"));
    q.setKeyField(QStringLiteral("inckeyno"));
    q.setSql(QStringLiteral("select * from tb_robot"));
    q.open();
    q.append();
    // The value carries a quote and SQL text; storing it literally, with three rows left, shows it
    // was not read as SQL.
    const QString evil = QStringLiteral("x'); delete from tb_robot; --");
    q.setValue(QStringLiteral("d_kelime"), evil);
    q.setValue(QStringLiteral("y_kelime"), QStringLiteral("O'NEIL"));
    q.post();
    // The text sent to the engine does not contain the value, so the values travelled as bound
    // parameters.
    QVERIFY(!m_db->lastStatement.contains(QStringLiteral("NEIL")));
    QCOMPARE(words().size(), 3);
    QCOMPARE(words().last(), evil + QStringLiteral("=O'NEIL"));
    // a field name that is not a plain name never reaches a statement
    q.append();
    // A field name containing punctuation makes post() raise DbError, and no row is written.
    q.setValue(QStringLiteral("d_kelime) values (1); --"), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, q.post());
    QCOMPARE(words().size(), 3);
}

void TestBaseForm::enterMovesEscapeCloses()
{
    TBaseForm form;
    // Both editors go into the form's content area, where Enter is expected to move focus from a
    // to b.
    auto *a = new QLineEdit(form.contentArea());
    a->setObjectName(QStringLiteral("a"));
    auto *b = new QLineEdit(form.contentArea());
    b->setObjectName(QStringLiteral("b"));
    auto *layout = new QVBoxLayout(form.contentArea());
    layout->addWidget(a);
    layout->addWidget(b);
    bool maximised = false;
    bool closed = false;
    // Runs after exec() has started the dialog's loop, so focus and keys are tested on the shown
    // dialog; if Escape did not close it, reject() stops exec() from hanging.
    QTimer::singleShot(0, &form, [&] {
        maximised = form.windowState() & Qt::WindowMaximized;
        a->setFocus();
        QTRY_VERIFY(a->hasFocus());
        QTest::keyClick(a, Qt::Key_Return);
        QTRY_VERIFY(b->hasFocus());
        QTest::keyClick(b, Qt::Key_Escape);
        closed = !form.isVisible();
        if (!closed)
            form.reject();
    });
    // exec() returns Rejected whether the dialog was closed by Escape or by the fallback reject.
    QCOMPARE(form.exec(), int(QDialog::Rejected));
    QVERIFY(maximised);
    QVERIFY(closed);
}

void TestBaseForm::dimmingAndColour()
{
    int begins = 0, ends = 0;
    // The hooks count how often dimming starts and ends around modal dialogs.
    dialogContext().modalBegin = [&](QWidget *) { ++begins; };
    dialogContext().modalEnd = [&](QWidget *) { ++ends; };
    dialogContext().formColor = QColor(0x11, 0x22, 0x33);
    {
        TBaseDialog modeless;
        // show() without exec() is not modal, so the begin hook is not called.
        modeless.show(); // not modal: no dimming
        QCOMPARE(begins, 0);
        modeless.hide();
    }
    {
        TBaseDialog dialog;
        // formColor from the context is set as the Window colour of the palette when the dialog is
        // built.
        QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0x11, 0x22, 0x33));
        // Inside exec() the begin hook has run once and the end hook not yet.
        QTimer::singleShot(0, &dialog, [&] {
            QCOMPARE(begins, 1);
            QCOMPARE(ends, 0);
            dialog.accept();
        });
        dialog.exec();
        // The end hook runs once the modal dialog has closed.
        QCOMPARE(ends, 1);
    }
    QCOMPARE(begins, 1);
    QCOMPARE(ends, 1);
}

QTEST_MAIN(TestBaseForm)
#include "test_base_form.moc"
