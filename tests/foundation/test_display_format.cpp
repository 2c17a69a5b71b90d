/*
 * Table-driven checks of value formatting for display, in which the _data slots list cases and
 * each paired slot fetches them and compares one function's result. Number masks print with a dot
 * for thousands and a comma for decimals. Date masks, value formatting by type, the mapping of
 * masks to spreadsheet formats and column summaries over a RowSet are also covered. summaryEdges
 * adds empty sets, missing columns and caption text.
 */
#include "display_format.h"
#include "grid_summary.h"

#include <QDateTime>
#include <QTest>

using namespace varendo;

class TestDisplayFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A mask may have positive, negative and zero sections separated by ;. A comma turns on
    // grouping, # is an optional digit and 0 a required one. Rounding is half away from zero on
    // the decimal digits: 1.005 gives 1,01 even though its double lies just below, and -2.5 gives
    // -3. A value that rounds to zero shows no minus sign and uses the zero section when there is
    // one.
    void numberMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        const QString amount = QString::fromLatin1(kAmountMask);
        QTest::newRow("amount zero") << amount << 0.0 << "0,00";
        QTest::newRow("amount thousands") << amount << 1234.5 << "1.234,50";
        QTest::newRow("amount negative") << amount << -1234.5 << "-1.234,50";
        QTest::newRow("amount millions") << amount << 1234567.891 << "1.234.567,89";
        QTest::newRow("amount half up on decimal digits") << amount << 1.005 << "1,01";
        QTest::newRow("amount carry into thousands") << amount << 999.995 << "1.000,00";
        QTest::newRow("amount tiny negative shows no minus") << amount << -0.001 << "0,00";
        QTest::newRow("amount large") << amount << 1e15 << "1.000.000.000.000.000,00";
        QTest::newRow("amount2") << QString::fromLatin1(kAmountMask2) << 1234.5 << "1.234,50";
        QTest::newRow("amount2 zero") << QString::fromLatin1(kAmountMask2) << 0.0 << "0,00";
        QTest::newRow("amount2 negative gets minus") << QString::fromLatin1(kAmountMask2) << -12.3 << "-12,30";
        QTest::newRow("quantity") << QString::fromLatin1(kQuantityMask) << 1234.0 << "1.234";
        QTest::newRow("quantity rounds half up") << QString::fromLatin1(kQuantityMask) << 2.5 << "3";
        QTest::newRow("quantity negative rounds away") << QString::fromLatin1(kQuantityMask) << -2.5 << "-3";
        QTest::newRow("quantity below half") << QString::fromLatin1(kQuantityMask) << 0.4 << "0";
        QTest::newRow("integer") << QString::fromLatin1(kIntegerMask) << 12.7 << "13";
        // With only optional digits, zero prints as empty text and trailing decimal zeros are
        // dropped.
        QTest::newRow("optional digits zero is empty") << "#,###.##" << 0.0 << "";
        QTest::newRow("optional decimals trimmed") << "#,###.##" << 1234.5 << "1.234,5";
        QTest::newRow("rate four decimals") << "##.0000" << 34.56789 << "34,5679";
        // ## requires no integer digit, so 0.5 keeps an empty integer part and prints ,5000.
        QTest::newRow("rate below one") << "##.0000" << 0.5 << ",5000";
        QTest::newRow("euro suffix") << ",0.00 €;-,0.00 €" << 12.5 << "12,50 €";
        QTest::newRow("euro suffix negative") << ",0.00 €;-,0.00 €" << -12.5 << "-12,50 €";
        QTest::newRow("bracket negative") << "0.00;(0.00);'sıfır'" << -3.0 << "(3,00)";
        QTest::newRow("zero section") << "0.00;(0.00);'sıfır'" << 0.0 << "sıfır";
        QTest::newRow("rounded to zero uses zero section") << "0.00;(0.00);'sıfır'" << -0.004 << "sıfır";
        // An empty mask is the general format: only the digits needed, with a comma for decimals.
        QTest::newRow("general") << "" << 1.5 << "1,5";
        QTest::newRow("general whole") << "" << 100.0 << "100";
        QTest::newRow("tiny") << "0.00" << 0.000001 << "0,00";
        QTest::newRow("no grouping without comma") << "0.00" << 123456.0 << "123456,00";
    }
    void numberMasks()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(mask, value), expected);
    }

    // mm means month unless it follows an hour, where it means minutes, and nn is always minutes.
    // A / prints as the dot date separator, mmmm and dddd give full month and day names, and
    // quoted text is copied as is.
    void dateMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << "dd.mm.yyyy" << "05.03.2024";
        QTest::newRow("slash is the date separator") << "dd/mm/yyyy hh:nn" << "05.03.2024 14:07";
        QTest::newRow("names") << "d mmmm yyyy dddd" << "5 Mart 2024 Salı";
        QTest::newRow("m after hour is minutes") << "hh:mm:ss" << "14:07:09";
        QTest::newRow("short year") << "dd.mm.yy" << "05.03.24";
        QTest::newRow("quoted literal") << "'Tarih' dd.mm" << "Tarih 05.03";
    }
    void dateMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QVERIFY(IsDateMask(mask));
        // Every row formats the same moment, 5 March 2024 at 14:07:09.
        QCOMPARE(FormatDateTimeMask(mask, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), expected);
    }

    // A null gives empty text whatever the mask, and a date-time at midnight shows only the date.
    // Text that parses as a number goes through the mask while other text passes unchanged, and
    // bool true prints a fixed word.
    void displayValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QVariant() << QString::fromLatin1(kAmountMask) << "";
        QTest::newRow("date") << QVariant(QDate(2024, 1, 2)) << "" << "02.01.2024";
        QTest::newRow("midnight shows date only") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))) << "" << "02.01.2024";
        QTest::newRow("datetime") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(9, 5, 1))) << "" << "02.01.2024 09:05:01";
        QTest::newRow("number text through mask") << QVariant(QStringLiteral("1234.5")) << QString::fromLatin1(kAmountMask) << "1.234,50";
        QTest::newRow("plain text with mask stays") << QVariant(QStringLiteral("ABC")) << QString::fromLatin1(kAmountMask) << "ABC";
        QTest::newRow("int") << QVariant(42) << "" << "42";
        QTest::newRow("double general") << QVariant(0.1) << "" << "0,1";
        QTest::newRow("long long with mask") << QVariant(qlonglong(1234567)) << QString::fromLatin1(kQuantityMask) << "1.234.567";
        QTest::newRow("bool") << QVariant(true) << "" << "Evet";
    }
    void displayValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(FormatDisplayValue(value, mask), expected);
    }

    // kAmountMask and kQuantityMask gain a negative section with a quoted minus, and a leading
    // comma becomes #,##0. A literal suffix is quoted, and in dates nn becomes mm and / becomes a
    // dot.
    void spreadsheetFormats_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amount") << QString::fromLatin1(kAmountMask) << "#,##0.00;\"-\"#,##0.00";
        QTest::newRow("amount2") << QString::fromLatin1(kAmountMask2) << "#,##0.00";
        QTest::newRow("quantity") << QString::fromLatin1(kQuantityMask) << "#,##0;\"-\"#,##0";
        QTest::newRow("integer") << "0" << "0";
        QTest::newRow("optional") << "#,###.##" << "#,###.##";
        QTest::newRow("euro") << ",0.00 €" << "#,##0.00\" €\"";
        QTest::newRow("date") << "dd.mm.yyyy" << "dd.mm.yyyy";
        QTest::newRow("date time") << "dd/mm/yyyy hh:nn" << "dd.mm.yyyy hh:mm";
        QTest::newRow("none") << "" << "";
    }
    void spreadsheetFormats()
    {
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(MaskToSpreadsheetFormat(mask), expected);
    }

    // The column holds 5, null, "12", -2 and 1.5. The sum is 16.5 because the null is skipped and
    // "12" is read as 12, and the count of non-null values is 4. The average is 16.5 / 4 = 4.125
    // and the min is -2.
    void summaries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("sum skips nulls, reads number text") << int(SummaryKind::Sum) << QVariant(16.5);
        QTest::newRow("count counts non-null") << int(SummaryKind::Count) << QVariant(4);
        QTest::newRow("average over numbers") << int(SummaryKind::Average) << QVariant(4.125);
        QTest::newRow("min") << int(SummaryKind::Min) << QVariant(-2.0);
        // Max hands back the original text value "12", not a double.
        QTest::newRow("max") << int(SummaryKind::Max) << QVariant(QStringLiteral("12"));
    }
    void summaries()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, expected);
        RowSet rows({QStringLiteral("TUTAR")});
        rows.addRow({QVariant(5.0)});
        rows.addRow({QVariant()});
        rows.addRow({QVariant(QStringLiteral("12"))});
        rows.addRow({QVariant(-2.0)});
        rows.addRow({QVariant(1.5)});
        // The column is named TUTAR but looked up as tutar, so the lookup ignores case.
        const QVariant got = ComputeSummary(rows, QStringLiteral("tutar"), SummaryKind(kind));
        // Double results are compared as numbers and the rest as text, which lets max keep its
        // text variant.
        if (expected.typeId() == QMetaType::Double)
            QCOMPARE(got.toDouble(), expected.toDouble());
        else
            QCOMPARE(got.toString(), expected.toString());
    }

    // On an empty set the sum is 0 but the average is null, and a column not in the set gives an
    // invalid variant. SummaryText puts the caption and ": " first only when there is a caption,
    // and prints a plain number when no mask is given.
    void summaryEdges()
    {
        RowSet empty({QStringLiteral("A")});
        QCOMPARE(ComputeSummary(empty, QStringLiteral("A"), SummaryKind::Sum).toDouble(), 0.0);
        QVERIFY(ComputeSummary(empty, QStringLiteral("A"), SummaryKind::Average).isNull());
        QVERIFY(!ComputeSummary(empty, QStringLiteral("missing"), SummaryKind::Count).isValid());
        QCOMPARE(SummaryText({QStringLiteral("A"), QStringLiteral("Toplam"), SummaryKind::Sum, QStringLiteral("###,##0.00")},
                             1234.5),
                 QStringLiteral("Toplam: 1.234,50"));
        QCOMPARE(SummaryText({QStringLiteral("A"), QStringLiteral("Adet"), SummaryKind::Count, QString()}, 7),
                 QStringLiteral("Adet: 7"));
        QCOMPARE(SummaryText({QStringLiteral("A"), QString(), SummaryKind::Sum, QString::fromLatin1(kAmountMask)}, -3),
                 QStringLiteral("-3,00"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "test_display_format.moc"
