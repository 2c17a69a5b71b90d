// The order's own arithmetic: totals under the line discount chain and the general discounts, the
// margin grade at its edges, the ERP mapping rules and the line-edit checks.
#include "order_store.h"
#include "order_totals.h"

#include <QTest>

using namespace varendo;

namespace {
// Parses a decimal literal for the tests; the optional from parse is dereferenced without a check,
// so every literal passed here must be one that parse accepts.
Decimal d(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
} // namespace

class TestOrderTotals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totals_data()
    {
        // Three general discount percentages, comma-separated, applied after all line discounts.
        QTest::addColumn<QString>("genel");   // "g1,g2,g3"
        // Each entry holds nine comma-separated fields: gross unit price, quantity, VAT rate, then
        // the six chained line discounts.
        QTest::addColumn<QStringList>("lines"); // "brut,miktar,kdv,isk1..isk6"
        // Seven figures, each rendered with two decimals, compared as one joined string so that a
        // single mismatch shows every value.
        QTest::addColumn<QString>("expected"); // brut,iskonto,kdv,genel,g1t,g2t,g3t
        // Gross 100; the first general discount takes 10.00 and leaves 90, the second takes 5 % of
        // 90 = 4.50 and leaves 85.50; discount 14.50, VAT 20 % of 85.50 = 17.10, total 85.50 +
        // 17.10 = 102.60.
        QTest::newRow("worked example 10,5,0; 100 x 1; 20 % VAT")
            << "10,5,0" << QStringList{"100,1,20,0,0,0,0,0,0"} << "100.00,14.50,17.10,102.60,10.00,4.50,0.00";
        // 200 x 2 = 400; line discounts 10 then 5 give 360 and 342 (58 off); the general 10 %
        // takes 34.20 of 342 and leaves 307.80; discount 58 + 34.20 = 92.20, VAT 61.56, total
        // 369.36.
        QTest::newRow("line chain before the general discounts")
            << "10,0,0" << QStringList{"200,2,20,10,5,0,0,0,0"} << "400.00,92.20,61.56,369.36,34.20,0.00,0.00";
        // 59.97 + 14.70 = 74.67 gross; VAT is 11.994 at 20 % plus 1.47 at 10 %, which gives 13.46
        // and a total of 88.13.
        QTest::newRow("two lines, two VAT rates")
            << "0,0,0" << QStringList{"19.99,3,20,0,0,0,0,0,0", "7.35,2,10,0,0,0,0,0,0"}
            << "74.67,0.00,13.46,88.13,0.00,0.00,0.00";
        // Each general discount applies to what the previous one left: 100 of 1000, then 90 of
        // 900, then 81 of 810, leaving 729.
        QTest::newRow("third general discount on what is left")
            << "10,10,10" << QStringList{"1000,1,0,0,0,0,0,0,0"} << "1000.00,271.00,0.00,729.00,100.00,90.00,81.00";
        // An empty line list must give all-zero totals rather than an error.
        QTest::newRow("no lines: zeros, no fault") << "10,5,0" << QStringList{} << "0.00,0.00,0.00,0.00,0.00,0.00,0.00";
        // A zero gross price zeroes every figure even with VAT and discounts set.
        QTest::newRow("lines of amount 0") << "10,5,0" << QStringList{"0,5,20,0,0,0,0,0,0"}
                                           << "0.00,0.00,0.00,0.00,0.00,0.00,0.00";
        // Gross stays 100 and the whole of it is discount, so VAT and the total are zero.
        QTest::newRow("100 % line discount") << "0,0,0" << QStringList{"50,2,20,100,0,0,0,0,0"}
                                             << "100.00,100.00,0.00,0.00,0.00,0.00,0.00";
    }
    void totals()
    {
        QFETCH(QString, genel);
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        const QStringList g = genel.split(u',');
        QList<OrderLineAmounts> in;
        for (const QString &line : lines) {
            const QStringList v = line.split(u',');
            OrderLineAmounts l;
            l.brutfiyat = *Decimal::parse(v[0]);
            l.miktar = *Decimal::parse(v[1]);
            l.kdvOrani = *Decimal::parse(v[2]);
            // Fields 3 to 8 map to the six line-discount slots in order.
            for (int i = 0; i < 6; ++i)
                l.isk[size_t(i)] = *Decimal::parse(v[3 + i]);
            in << l;
        }
        const OrderTotals t = ComputeOrderTotals({*Decimal::parse(g[0]), *Decimal::parse(g[1]), *Decimal::parse(g[2])}, in);
        // toString without an argument renders two decimals, matching the expected strings.
        const QString got = QStringList{t.brutToplam.toString(), t.iskonto.toString(), t.kdv.toString(),
                                        t.genelToplam.toString(), t.genelIskT[0].toString(), t.genelIskT[1].toString(),
                                        t.genelIskT[2].toString()}.join(u',');
        QCOMPARE(got, expected);
    }

    // 0.90 x 0.95 x 1.00 = 0.855, printed with six decimals to show there is no rounding error in
    // the factor.
    void factorOfWorkedExample() { QCOMPARE(DiscountFactor({d("10"), d("5"), d("0")}).toString(6), QStringLiteral("0.855000")); }

    void grade_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("alis");
        QTest::addColumn<QString>("grade");
        // The margin is (net - purchase) / net; with net 0 there is no margin and the grade is an
        // empty string.
        QTest::newRow("net 0: no margin, no grade") << "0" << "50" << "";
        // Grades step every 5 points: 0 % or less is H, up to 5 % is G, up to 10 % F, up to 15 %
        // E, up to 20 % D, up to 25 % C, up to 30 % B, above that A; each upper bound is
        // inclusive.
        QTest::newRow("loss") << "100" << "120" << "H";
        QTest::newRow("exactly 0 %") << "100" << "100" << "H";
        QTest::newRow("just above 0 %") << "100" << "99.99" << "G";
        QTest::newRow("exactly 5 %") << "100" << "95" << "G";
        QTest::newRow("just above 5 %") << "100" << "94.99" << "F";
        QTest::newRow("exactly 10 %") << "100" << "90" << "F";
        QTest::newRow("exactly 15 %") << "100" << "85" << "E";
        QTest::newRow("exactly 20 %") << "100" << "80" << "D";
        QTest::newRow("exactly 25 %") << "100" << "75" << "C";
        QTest::newRow("exactly 30 %") << "100" << "70" << "B";
        QTest::newRow("just above 30 %") << "100" << "69.99" << "A";
        // 333.40 - 316.73 = 16.67, exactly 5 % of 333.40, so decimal arithmetic must keep it at G
        // instead of tipping it over the bound.
        QTest::newRow("5 % of an odd amount") << "333.40" << "316.73" << "G";
        // A purchase price of 0 gives a margin of 100 %.
        QTest::newRow("no purchase price") << "100" << "0" << "A";
    }
    void grade()
    {
        QFETCH(QString, net);
        QFETCH(QString, alis);
        QFETCH(QString, grade);
        QCOMPARE(MarginGrade(*Decimal::parse(net), *Decimal::parse(alis)), grade);
    }

    void balanceIsAlwaysPositive_data()
    {
        QTest::addColumn<QString>("borc");
        QTest::addColumn<QString>("alacak");
        QTest::newRow("debit surplus 250") << "1250" << "1000";
        QTest::newRow("credit surplus 250") << "1000" << "1250";
    }
    void balanceIsAlwaysPositive()
    {
        QFETCH(QString, borc);
        QFETCH(QString, alacak);
        FinanceFigures f{*Decimal::parse(borc), *Decimal::parse(alacak)};
        // bakiye is the size of the difference, so a debit surplus and a credit surplus of 250
        // both give 250.00.
        QCOMPARE(f.bakiye().toString(), QStringLiteral("250.00"));
    }

    void mappingRules_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("len8");
        QTest::addColumn<int>("len9");
        QTest::addColumn<int>("len10");
        // The note is cut into three parts of at most 100 characters each: 250 gives 100, 100 and
        // 50.
        QTest::newRow("250 characters") << QString(250, u'a') << 100 << 100 << 50;
        QTest::newRow("80 characters") << QString(80, u'b') << 80 << 0 << 0;
        // Anything past 300 characters is dropped.
        QTest::newRow("more than 300 are cut") << QString(320, u'c') << 100 << 100 << 100;
        QTest::newRow("empty") << QString() << 0 << 0 << 0;
    }
    void mappingRules()
    {
        QFETCH(QString, note);
        QFETCH(int, len8);
        QFETCH(int, len9);
        QFETCH(int, len10);
        const auto parts = SplitOrderNote(note);
        QCOMPARE(int(parts[0].size()), len8);
        QCOMPARE(int(parts[1].size()), len9);
        QCOMPARE(int(parts[2].size()), len10);
        // The parts joined back must equal the first 300 characters, so the split neither reorders
        // nor loses text.
        QCOMPARE(parts[0] + parts[1] + parts[2], note.left(300));
    }

    void erpStockCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("erp");
        // Everything from the first upper-case "_K" onward is cut off.
        QTest::newRow("kit suffix") << "FRN-1234_K2" << "FRN-1234";
        QTest::newRow("first _K wins") << "AB_K1_K2" << "AB";
        QTest::newRow("no suffix") << "FRN-1234" << "FRN-1234";
        QTest::newRow("lower-case _k is part of the code") << "FRN_k2" << "FRN_k2";
    }
    void erpStockCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, erp);
        QCOMPARE(ErpStockCode(code), erp);
    }

    void sender()
    {
        // "E" in the first argument picks the third code; "H" or an empty string picks the second.
        QCOMPARE(OrderSender(QStringLiteral("E"), QStringLiteral("C1"), QStringLiteral("PL1")), QStringLiteral("PL1"));
        QCOMPARE(OrderSender(QStringLiteral("H"), QStringLiteral("C1"), QStringLiteral("PL1")), QStringLiteral("C1"));
        QCOMPARE(OrderSender(QString(), QStringLiteral("C1"), QStringLiteral("PL1")), QStringLiteral("C1"));
    }

    void lineEdit_data()
    {
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QStringList>("isk");
        QTest::addColumn<bool>("accepted");
        // Empty discount fields are accepted as blanks.
        QTest::newRow("plain") << "3" << QStringList{"10", "5", "", "", "", ""} << true;
        // A decimal comma is accepted in the quantity, and 100 is the inclusive upper limit for a
        // discount.
        QTest::newRow("decimal comma") << "2,5" << QStringList{"0", "0", "0", "0", "0", "100"} << true;
        QTest::newRow("negative quantity") << "-1" << QStringList{} << false;
        QTest::newRow("zero quantity") << "0" << QStringList{} << false;
        QTest::newRow("text quantity") << "iki" << QStringList{} << false;
        QTest::newRow("discount above 100") << "1" << QStringList{"101"} << false;
        QTest::newRow("negative discount") << "1" << QStringList{"0", "-5"} << false;
        QTest::newRow("text discount") << "1" << QStringList{"on"} << false;
    }
    void lineEdit()
    {
        QFETCH(QString, miktar);
        QFETCH(QStringList, isk);
        QFETCH(bool, accepted);
        // CheckLineEdit returns an empty message when it accepts the edit and a non-empty one when
        // it refuses.
        QCOMPARE(CheckLineEdit(miktar, isk).isEmpty(), accepted);
    }
};

QTEST_GUILESS_MAIN(TestOrderTotals)
#include "test_order_totals.moc"
