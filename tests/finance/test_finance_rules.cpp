// The account pages' own arithmetic and texts: the overdue warning's boundary and format, the balance
// box, the weighted average due date of the calculator and of the collections list (zero sum
// included), the amounts users type, the invoice's line filter, the addresses opened in a browser.
#include "finance_dialogs.h"
#include "finance_rules.h"

#include <QLocale>
#include <QTest>

using namespace varendo;

class TestFinanceRules : public QObject {
    Q_OBJECT
private slots:
    // Expected warning texts use Turkish grouping and decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void warnings_data()
    {
        QTest::addColumn<double>("s1");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("expected"); // empty: no warning
        const QString tail = QStringLiteral(" TL Dir.Lütfen ödeyiniz.");
        // An amount equal to the limit gives no warning; only an amount strictly above it does.
        QTest::newRow("equal to the limit") << 1000.0 << 1000.0 << QString();
        QTest::newRow("below the limit") << 999.99 << 1000.0 << QString();
        QTest::newRow("one unit above") << 1001.0 << 1000.0
                                        << QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız 1.001,00") + tail;
        QTest::newRow("turkish grouping") << 1234.5 << 0.0
                                          << QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız 1.234,50") + tail;
        // Formatted with two decimals, so ,915 shows as ,92.
        QTest::newRow("millions") << 2345678.915 << 0.0
                                  << QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız 2.345.678,92") + tail;
        // Zero is not above a limit of 0, so there is no warning.
        QTest::newRow("nothing overdue, limit 0") << 0.0 << 0.0 << QString();
    }
    void warnings()
    {
        QFETCH(double, s1);
        QFETCH(double, limit);
        QFETCH(QString, expected);
        // The given text follows the amount and " TL Dir.".
        const auto text = VadeKontrolMesaji(s1, limit, QStringLiteral("Lütfen ödeyiniz."));
        // No warning (an empty optional) compares as an empty string.
        QCOMPARE(text.value_or(QString()), expected);
    }

    void texts()
    {
        // The kind of document is inserted after "Ödemesi gelen"; the double space and the
        // trailing space are part of the expected text.
        QCOMPARE(CekSenetMesaji(QStringLiteral("Çek")),
                 QStringLiteral("Ödemesi gelen Çek Bulunmaktadır. Senet-Çek bilgilerinize  Finans – Beklemedeki evrak "
                                "listesi bölümünden ulaşabilirsiniz "));
        QCOMPARE(FinanceTexts::BorcYok, QStringLiteral("Müşterinin borcu bulunmamaktadır."));
        QCOMPARE(FinanceTexts::OncekiSeneYok, QStringLiteral("Önceki seneden cari hareketi bulunmamaktadır."));
    }

    void balanceBox_data()
    {
        QTest::addColumn<double>("borc");
        QTest::addColumn<double>("alacak");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("caption");
        // Equal sides take the credit caption with 0.00; "Borç Bakiye" needs debit strictly above
        // credit.
        QTest::newRow("equal") << 100.0 << 100.0 << "0.00" << "Alacak Bakiye";
        QTest::newRow("credit") << 100.0 << 250.0 << "150.00" << "Alacak Bakiye";
        QTest::newRow("debit") << 250.0 << 100.0 << "150.00" << "Borç Bakiye";
        // In double, 0.3 - 0.1 is not exactly 0.2; the box must still print exactly 0.20.
        QTest::newRow("no float drift") << 0.3 << 0.1 << "0.20" << "Borç Bakiye";
    }
    void balanceBox()
    {
        QFETCH(double, borc);
        QFETCH(double, alacak);
        const BakiyeKutusu b = BakiyeHesapla(borc, alacak);
        // The amount prints with '.' and no sign, whichever side is larger.
        QTEST(b.tutar.toString(2), "amount");
        QTEST(b.baslik, "caption");
    }

    // Base date 1 March; each row: due dates and amounts entered in order, expected last row.
    void calculator_data()
    {
        // Days are weighted by amount and rounded half to even. For example, 2 and 5 March are 1
        // and 4 days, averaging 2.5, which rounds to 2, giving 3 March.
        QTest::addColumn<QList<QDate>>("dues");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QDate>("average");
        const int y = 2026;
        QTest::newRow("10 and 30 days") << QList<QDate>{QDate(y, 3, 11), QDate(y, 3, 31)} << QStringList{"1000", "3000"}
                                        << "4000.00" << qint64(25) << QDate(y, 3, 26);
        QTest::newRow("0.5 rounds to 0") << QList<QDate>{QDate(y, 3, 1), QDate(y, 3, 2)} << QStringList{"100", "100"}
                                         << "200.00" << qint64(0) << QDate(y, 3, 1);
        QTest::newRow("2.5 rounds to 2") << QList<QDate>{QDate(y, 3, 2), QDate(y, 3, 5)} << QStringList{"100", "100"}
                                         << "200.00" << qint64(2) << QDate(y, 3, 3);
        QTest::newRow("3.5 rounds to 4") << QList<QDate>{QDate(y, 3, 4), QDate(y, 3, 5)} << QStringList{"100", "100"}
                                         << "200.00" << qint64(4) << QDate(y, 3, 5);
        // 19 February is -10 days: (300*-10 + 100*10) / 400 = -5, giving 24 February.
        QTest::newRow("before the base pulls back") << QList<QDate>{QDate(y, 2, 19), QDate(y, 3, 11)}
                                                    << QStringList{"300", "100"} << "400.00" << qint64(-5) << QDate(y, 2, 24);
        // (0.10*1 + 0.20*2 + 0.30*3) / 0.60 = 2.33, which rounds to 2 days, giving 3 March.
        QTest::newRow("cents stay exact") << QList<QDate>{QDate(y, 3, 2), QDate(y, 3, 3), QDate(y, 3, 4)}
                                          << QStringList{"0.10", "0.20", "0.30"} << "0.60" << qint64(2) << QDate(y, 3, 3);
    }
    void calculator()
    {
        QFETCH(QList<QDate>, dues);
        QFETCH(QStringList, amounts);
        VadeHesabi h(QDate(2026, 3, 1));
        for (int i = 0; i < dues.size(); ++i)
            QVERIFY(h.ekle(dues.at(i), *Decimal::parse(amounts.at(i))));
        QTEST(h.toplam().toString(2), "total");
        QTEST(h.gun(), "days");
        QTEST(h.ortVade(), "average");
    }

    void calculatorEdits()
    {
        VadeHesabi h(QDate(2026, 3, 1));
        // A zero amount and a negative amount are both refused.
        QVERIFY(!h.ekle(QDate(2026, 3, 5), Decimal()));
        QVERIFY(!h.ekle(QDate(2026, 3, 5), *Decimal::parse(u"-5")));
        // Accepted rows get increasing keys; after the first row is deleted, the first remaining
        // row has key 2.
        QVERIFY(h.ekle(QDate(2026, 3, 31), Decimal::fromInt(1000)));
        QVERIFY(h.ekle(QDate(2026, 3, 11), Decimal::fromInt(1000)));
        QVERIFY(h.ekle(QDate(2026, 3, 31), Decimal::fromInt(3000)));
        // Deleting the first row recomputes the others as if entered alone, keys kept.
        QVERIFY(h.sil(0));
        QCOMPARE(h.satirlar().size(), 2);
        QCOMPARE(h.satirlar().at(0).key, 2);
        // The 11 March row alone is 10 days. The next row's running figures combine both rows:
        // (1000*10 + 3000*30) / 4000 = 25 days, with a total of 4000.
        QCOMPARE(h.satirlar().at(0).gun, qint64(10));
        QCOMPARE(h.satirlar().at(1).gun, qint64(25));
        QCOMPARE(h.satirlar().at(1).toplam.toString(2), QStringLiteral("4000.00"));
        // A new base date moves every row; amounts and due dates stay.
        h.setBaz(QDate(2026, 3, 11));
        QCOMPARE(h.satirlar().at(0).gun, qint64(0));
        QCOMPARE(h.gun(), qint64(15));
        QCOMPARE(h.ortVade(), QDate(2026, 3, 26));
        // An index past the rows is refused.
        QVERIFY(!h.sil(5));
        // "Temizle" empties the table, the counter keeps counting.
        h.temizle();
        QVERIFY(h.satirlar().isEmpty());
        QCOMPARE(h.toplam().toString(2), QStringLiteral("0.00"));
        QVERIFY(h.ekle(QDate(2026, 3, 12), Decimal::fromInt(10)));
        // Emptying does not reset keys: after keys 1 to 3, the next row gets 4.
        QCOMPARE(h.satirlar().at(0).key, 4);
    }

    void collections_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("averageDays"); // -999: no average
        QTest::newRow("10 and 30 days") << QList<int>{10, 30} << QStringList{"1000", "3000"} << "4000.00" << 25;
        // (0*100 + 1*100) / 200 = 0.5 day, which gives today.
        QTest::newRow("half a day rounds to today") << QList<int>{0, 1} << QStringList{"100", "100"} << "200.00" << 0;
        // (300*-1 + 100*0) / 400 = -0.75, which gives yesterday.
        QTest::newRow("a cheque due yesterday") << QList<int>{-1, 0} << QStringList{"300", "100"} << "400.00" << -1;
        // With a zero total there is nothing to divide by, so no average is given.
        QTest::newRow("amounts add up to 0") << QList<int>{5, 20} << QStringList{"100", "-100"} << "0.00" << -999;
    }
    void collections()
    {
        QFETCH(QList<int>, days);
        QFETCH(QStringList, amounts);
        QFETCH(int, averageDays);
        // A fixed day keeps the expected due dates the same on every run.
        const QDate today(2026, 12, 13);
        QList<TahsilatKalemi> k;
        for (int i = 0; i < days.size(); ++i)
            k.append({today.addDays(days.at(i)), *Decimal::parse(amounts.at(i))});
        const TahsilatOzeti o = TahsilatOzetiHesapla(k, today);
        // The count includes every item, negative ones too.
        QCOMPARE(o.adet, days.size());
        QTEST(o.toplam.toString(2), "total");
        if (averageDays == -999)
            QVERIFY(!o.ortalamaVade.has_value());
        else
            QCOMPARE(o.ortalamaVade.value_or(QDate()), today.addDays(averageDays));
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("plain") << "1250" << "1250.00";
        QTest::newRow("comma decimals") << "1250,5" << "1250.50";
        // A dot followed by a comma is read as grouping and decimals.
        QTest::newRow("turkish grouping") << "1.234,56" << "1234.56";
        QTest::newRow("dot decimals") << "19.99" << "19.99";
        // Empty text yields zero, not a refusal.
        QTest::newRow("empty is zero") << "" << "0.00";
        QTest::newRow("letters") << "12a" << "";
        // A comma before a dot is refused rather than read the other way round.
        QTest::newRow("both separators mixed") << "1,234.56" << "";
        QTest::newRow("two commas") << "1,2,3" << "";
    }
    void typedAmounts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto d = ParseAmountText(text);
        // A refused text (an empty optional) compares as an empty string.
        QCOMPARE(d ? d->toString(2) : QString(), expected);
    }

    void invoiceLineFilter_data()
    {
        QTest::addColumn<QString>("ftirsip");
        QTest::addColumn<QString>("gc");
        QTest::addColumn<QString>("bg");
        // Each FTIRSIP code maps to a GC code and a BG type; order code "6" gets an empty filter.
        QTest::newRow("sales invoice") << "1" << "C" << "F";
        QTest::newRow("purchase invoice") << "2" << "G" << "F";
        QTest::newRow("sales delivery note") << "3" << "C" << "I";
        QTest::newRow("purchase delivery note") << "4" << "G" << "I";
        QTest::newRow("order") << "6" << "" << "";
    }
    void invoiceLineFilter()
    {
        QFETCH(QString, ftirsip);
        const FaturaSatirFiltresi f = FaturaSatirFiltresiOf(ftirsip);
        QTEST(f.gcKod, "gc");
        QTEST(f.bgTip, "bg");
    }

    void paymentForms()
    {
        // Of the seven forms, only Çek and Senet need a due date.
        QCOMPARE(TahsilatSekilleri().size(), 7);
        for (const QString &s : TahsilatSekilleri())
            QCOMPARE(TahsilatSekliVadeli(s), s == u"Çek" || s == u"Senet");
        // An empty form also counts as needing a due date.
        QVERIFY(TahsilatSekliVadeli(QString()));
    }

    void addresses()
    {
        const QString a = EBelgeAdresi(QStringLiteral("https://ebelge.example/goruntule"), QStringLiteral("14"),
                                       QStringLiteral("ab&c=d"), QStringLiteral("EFATURA"));
        QVERIFY(a.startsWith(QLatin1String("https://ebelge.example/goruntule?musteri=14&")));
        // The uuid is percent-encoded, so '&' becomes %26 and '=' becomes %3D and cannot split the
        // query.
        QVERIFY(a.contains(QLatin1String("uuid=ab%26c%3Dd")));
        // Of the addresses shown, only the https one is accepted; file:, javascript: and an empty
        // string are refused.
        QVERIFY(GuvenliWebAdresi(QStringLiteral("https://kargo.example/takip?no=1")));
        QVERIFY(!GuvenliWebAdresi(QStringLiteral("file:///etc/passwd")));
        QVERIFY(!GuvenliWebAdresi(QStringLiteral("javascript:alert(1)")));
        QVERIFY(!GuvenliWebAdresi(QString()));
    }
};

QTEST_GUILESS_MAIN(TestFinanceRules)
#include "test_finance_rules.moc"
