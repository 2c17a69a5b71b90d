/*
 * Tests RowSet's column lookup. Names match whatever their case, and a missing name gives index
 * -1. Reading a missing column through value throws a DbError whose message names that column.
 */
#include "db_error.h"
#include "row_set.h"

#include <QTest>

using namespace varendo;

class TestRowSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsAreFoundWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "stok_Adi" << 1;
        QTest::newRow("lower") << "stok_adi" << 1;
        QTest::newRow("upper") << "STOK_ADI" << 1;
        QTest::newRow("missing") << "stok" << -1;
    }
    void columnsAreFoundWithoutRegardToCase()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        RowSet rows({"STOK_KODU", "stok_Adi"});
        // With columns STOK_KODU and stok_Adi, any casing of stok_adi gives index 1.
        QCOMPARE(rows.columnIndex(name), index);
    }
    void missingColumnNamesItself()
    {
        RowSet rows({"A"});
        rows.addRow({1});
        QCOMPARE(rows.value(0, u"a").toInt(), 1);
        try {
            rows.value(0, u"SONUC");
            QFAIL("expected DbError");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains("SONUC"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRowSet)
#include "test_row_set.moc"
