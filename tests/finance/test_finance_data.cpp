// The account's server calls, reports and visit records against a small embedded database: the
// movements with their running balance, the aging of the open debt and the overdue amount, the
// statement, aging and invoice printed to PDF and read back, the visit stored with its collections
// all or nothing, the visit list and region aging, stock movements per financial year.
#include "account_reports.h"
#include "amount_words.h"
#include "collections.h"
#include "db_error.h"
#include "db_query.h"
#include "finance_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;
using namespace finance_fixture;

namespace {

// Writes the report to dir/name.pdf and returns its text as extracted by pdftotext. If writing
// fails, it returns "WRITE FAILED: " plus the error instead. A missing tool, or one that runs past
// the 30-second wait, yields empty text. Calls without a name all overwrite report.pdf.
QString pdfText(const Report &report, const QString &dir, const QString &name = QStringLiteral("report"))
{
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QString error;
    if (!WriteReportPdf(report, path, &error))
        return QStringLiteral("WRITE FAILED: ") + error;
    // Kept for looking at them when asked to.
    const QString keep = qEnvironmentVariable("VARENDO_SCREENSHOTS");
    // When VARENDO_SCREENSHOTS names a directory, a copy of the PDF is kept there. The old file is
    // removed first because QFile::copy does not overwrite an existing target.
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        QFile::copy(path, keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
    QProcess p;
    // -layout keeps each table row on one text line, so a label and its amount can be matched
    // together; "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Collapses newlines and runs of spaces into single spaces, so phrases that the layout spreads
// across wide gaps can still be matched.
QString squeeze(QString s) { return s.simplified(); }

} // namespace

// All slots share one database and one engine, created once in initTestCase, and run in
// declaration order. Rows or triggers added by one slot are therefore still present in later
// slots.
class TestFinanceData : public QObject {
    Q_OBJECT
    Database m_db;
    std::unique_ptr<StatementEngine> m_engine;
    // Holds every generated PDF; it is removed with the test object unless the environment
    // variable above asks for copies.
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        QVERIFY(m_db.dir.isValid());
        // Builds the database from the order fixture plus FinanceSql before opening the engine, so
        // every slot sees the same account data.
        m_db.create(FinanceSql());
        m_engine = m_db.open();
    }

    void movements()
    {
        const CariHareketSonucu s = CariHareketGetir(*m_engine, QStringLiteral("C1"));
        // Five movements: F0, TAH1, F1, TAH2 and F2, in date order. Debits are 1000 + 1180 + 2000
        // and credits are 1000 + 500.
        QCOMPARE(s.rows.rowCount(), 5);
        QCOMPARE(s.borc, 4180.0);
        QCOMPARE(s.alacak, 1500.0);
        // oldest first with the running balance; the e-document and the movement kind come along
        QCOMPARE(asText(s.rows.value(0, u"BELGE_NO")), QStringLiteral("F0"));
        // The last row is F2, and its running balance equals 4180 − 1500.
        QCOMPARE(asReal(s.rows.value(4, u"BAKIYE")), 2680.0);
        // Row 2 is F1, the only movement with an e-document row, so only it carries the EBELGE
        // marker and the EFATURA type.
        QCOMPARE(asText(s.rows.value(2, u"EBELGE")), QStringLiteral("Getir"));
        QCOMPARE(asText(s.rows.value(2, u"TIP")), QStringLiteral("EFATURA"));
        QCOMPARE(asText(s.rows.value(4, u"EBELGE")), QString());
        QCOMPARE(asText(s.rows.value(2, u"HAREKET_TURU")), QStringLiteral("B"));
        // C2 has no movements, so the rows are empty and the totals are zero.
        const CariHareketSonucu none = CariHareketGetir(*m_engine, QStringLiteral("C2"));
        QVERIFY(none.rows.isEmpty());
        QCOMPARE(none.borc, 0.0);
    }

    void overdueAmount_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("s1");
        // F1's remaining 680 is 70 days late and F2 is not yet due. A threshold of 30 or 0
        // therefore counts the 680, while a threshold of 70 counts nothing, so only debt later
        // than the given number of days is included.
        QTest::newRow("30 days past due") << 30 << 680.0;
        QTest::newRow("past due at all") << 0 << 680.0;
        QTest::newRow("more than 70 days") << 70 << 0.0;
    }
    void overdueAmount()
    {
        QFETCH(int, days);
        QTEST(VadeKontrolTutari(*m_engine, QStringLiteral("C1"), days), "s1");
        QCOMPARE(VadeKontrolTutari(*m_engine, QStringLiteral("C2"), days), 0.0);
    }

    void aging()
    {
        const YaslandirmaVerisi v = YaslandirmaGetir(*m_engine, QStringLiteral("C1"), QStringLiteral("TORVAL"), true);
        QVERIFY2(v.hata.isEmpty(), qPrintable(v.hata));
        // Only the open parts remain: 680 of F1, 70 days past due, and all of F2, whose negative
        // day count means it falls due in 10 days.
        QCOMPARE(v.rows.rowCount(), 2);
        QCOMPARE(asText(v.rows.value(0, u"FISNO")), QStringLiteral("F1"));
        QCOMPARE(asReal(v.rows.value(0, u"TUTAR")), 680.0);
        QCOMPARE(asInt(v.rows.value(0, u"GUN")), 70);
        QCOMPARE(asInt(v.rows.value(1, u"GUN")), -10);
        QCOMPARE(v.borcToplami, 2680.0);
        // (680 × 70 − 2000 × 10) / 2680 = 10.3 days late on average
        QCOMPARE(v.cariGun, 10);
        // The acceptable payment date lies cariGun days before today, here 10.
        QCOMPARE(v.odemeTarihi, QDate::currentDate().addDays(-10));
        QCOMPARE(v.baslik.isim, QStringLiteral("Ali'nin Oto"));
        QCOMPARE(v.baslik.kosul, QStringLiteral("K1"));
        // With an empty prefix and false as the last argument, the header condition code comes
        // back empty.
        QCOMPARE(YaslandirmaGetir(*m_engine, QStringLiteral("C1"), QString(), false).baslik.kosul, QString());
        QVERIFY(YaslandirmaGetir(*m_engine, QStringLiteral("C2"), QString(), false).rows.isEmpty());
    }

    void statementPdf()
    {
        const std::optional<Report> r = CariHareketRaporuHazirla(*m_engine, QStringLiteral("C1"), QStringLiteral("TORVAL OTOMOTİV"));
        QVERIFY(r.has_value());
        const QString text = pdfText(*r, m_out.path(), QStringLiteral("ekstre"));
        // Amounts print in Turkish format, with a dot between thousands and a decimal comma, so
        // 4180 appears as 4.180,00. District and province share one line.
        for (const char *expected : {"TORVAL OTOMOTİV", "Ali'nin Oto", "Sanayi Sitesi 4. Blok", "İKİTELLİ / İSTANBUL",
                                     "Fiş No", "Vade Tarihi", "F1", "1.180,00", "4.180,00", "1.500,00", "2.680,00",
                                     "Sayfa 1 / 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // nothing to print for a customer without movements
        QVERIFY(!CariHareketRaporuHazirla(*m_engine, QStringLiteral("C2"), QString()).has_value());
    }

    void longStatementPaginates()
    {
        // Two hundred rows are built directly, without the database, so the statement must run
        // past one page.
        RowSet rows(QStringList{"TARIH", "BELGE_NO", "ACIKLAMA", "VADE_TARIHI", "BORC", "ALACAK", "BAKIYE"});
        for (int i = 0; i < 200; ++i)
            rows.addRow({QDate(2026, 1, 1).addDays(i), QStringLiteral("B%1").arg(i), QStringLiteral("SATIŞ"),
                         QDate(2026, 2, 1).addDays(i), 10.0, 0.0, 10.0 * (i + 1)});
        CariBaslik b;
        b.kod = QStringLiteral("C9");
        const QString text = pdfText(CariHareketRaporu(rows, b, 2000, 0), m_out.path(), QStringLiteral("ekstre_uzun"));
        QVERIFY(text.contains(QLatin1String("Sayfa 1 / ")));
        // The newline matters: "Sayfa 1 / 10" would also contain "Sayfa 1 / 1", so only the
        // version with the newline rules out a one-page total.
        QVERIFY(!text.contains(QLatin1String("Sayfa 1 / 1\n")));
        QVERIFY(text.contains(QLatin1String("B199")));
        // the column headers come again on the next page
        QVERIFY(text.count(QStringLiteral("Vade Tarihi")) > 1);
    }

    void agingPdf()
    {
        const YaslandirmaVerisi v = YaslandirmaGetir(*m_engine, QStringLiteral("C1"), QStringLiteral("TORVAL"), true);
        // Spaces are removed from both sides because the layout can add or drop spaces between a
        // label and its value.
        const QString text = squeeze(pdfText(YaslandirmaRaporu(v), m_out.path(), QStringLiteral("yaslandirma")));
        for (const QString &expected :
             QStringList{QStringLiteral("Koşul : K1"), QStringLiteral("Ali'nin Oto"), QStringLiteral("680,00"), QStringLiteral("2.680,00"),
              QStringLiteral("Toplam Gecikme Günü : 10"),
              QStringLiteral("Kabul Edilebilir Ödeme Tarihi :")
                  + QDate::currentDate().addDays(-10).toString(QStringLiteral("dd.MM.yyyy"))})
            QVERIFY2(QString(text).remove(u' ').contains(QString(expected).remove(u' ')), qPrintable(expected));
    }

    void previousYear()
    {
        CariBaslik b;
        b.kod = QStringLiteral("C1");
        b.isim = QStringLiteral("Ali'nin Oto");
        const std::optional<Report> r = OncekiSeneRaporuHazirla(*m_engine, b);
        QVERIFY(r.has_value());
        const QString text = pdfText(*r, m_out.path());
        // Last year's F0 and TAH1 appear, while this year's F2 stays out.
        QVERIFY(text.contains(QLatin1String("F0")));
        QVERIFY(text.contains(QLatin1String("TAH1")));
        QVERIFY(!text.contains(QLatin1String("F2")));
        b.kod = QStringLiteral("C2");
        QVERIFY(!OncekiSeneRaporuHazirla(*m_engine, b).has_value());
    }

    void invoice()
    {
        // An invoice is found by number, account and date together; midnight of day(-100) matches
        // F1's TARIH.
        const FaturaVerisi v = FaturaGetir(*m_engine, QStringLiteral("F1"), QStringLiteral("C1"),
                                           QDateTime(QDate::currentDate().addDays(-100), QTime(0, 0)));
        QCOMPARE(v.header.rowCount(), 1);
        QCOMPARE(asInt(v.header.value(0, u"EBELGEMI")), 1);
        // The subtotal is gross 1100 minus discount 100.
        QCOMPARE(asReal(v.header.value(0, u"ARATOPLAM")), 1000.0);
        QCOMPARE(v.lines.rowCount(), 2);
        QCOMPARE(asReal(v.lines.value(0, u"ISK1")), 20.0);
        QCOMPARE(asReal(v.lines.value(0, u"NETTUTAR")), 800.0);
        QCOMPARE(asText(v.extras.value(0, u"ACIK1")), QStringLiteral("3 KOLİ"));
        const QString text = squeeze(pdfText(FaturaRaporu(v), m_out.path(), QStringLiteral("fatura")));
        // The total is spelled out in words and compared after the "YALNIZ : " label. It is
        // simplified the same way as the PDF text.
        const QString words = AmountToWords(1180, 0).simplified();
        QVERIFY(!words.isEmpty());
        for (const QString &expected : QStringList{QStringLiteral("YALNIZ : ") + words, QStringLiteral("Ali'nin Oto"), QStringLiteral("F1"),
                                        QStringLiteral("GENEL TOPLAM : 1.180,00"), QStringLiteral("ARA TOPLAM : 1.000,00"),
                                        QStringLiteral("K.D.V. : 180,00"), QStringLiteral("P09-FROI"),
                                        QStringLiteral("Fren Balatası")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));

        // a delivery note lists its own lines only (direction C, kind I)
        const FaturaVerisi note = FaturaGetir(*m_engine, QStringLiteral("I1"), QStringLiteral("C1"),
                                              QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0)));
        // I1 has FTIRSIP '3' and one line, P3; F1's lines and the A1 receipt stay out. I1 has no
        // e-document row, so EBELGEMI is 0.
        QCOMPARE(note.lines.rowCount(), 1);
        QCOMPARE(asText(note.lines.value(0, u"STOK_KODU")), QStringLiteral("P3"));
        QCOMPARE(asInt(note.header.value(0, u"EBELGEMI")), 0);
        // the wrong date finds nothing
        QVERIFY(FaturaGetir(*m_engine, QStringLiteral("F1"), QStringLiteral("C1"), QDateTime(QDate(2001, 1, 1), QTime(0, 0)))
                    .header.isEmpty());
    }

    void visitWithCollections()
    {
        // Opens the visit of C2 for today, recorded by PL1; until it is stored, ziyaretYeni stays
        // true.
        TahsilatDeposu d(*m_engine, QStringLiteral("C2"), QDate::currentDate(), QStringLiteral("PL1"));
        d.ac();
        QVERIFY(d.ziyaretYeni());
        d.setNotlar(QStringLiteral("Sipariş alındı."));
        d.tahsilatEkle(QStringLiteral("Çek"), QDate::currentDate().addDays(10), Decimal::fromInt(1000), QStringLiteral("ilk"));
        QVERIFY(!d.ziyaretYeni()); // stored together with its first collection
        d.tahsilatEkle(QStringLiteral("Senet"), QDate::currentDate().addDays(30), Decimal::fromInt(3000), QString());
        const TahsilatOzeti o = d.ozet();
        QCOMPARE(o.adet, 2);
        QCOMPARE(o.toplam.toString(2), QStringLiteral("4000.00"));
        // The average due date is weighted by amount: (1000 × 10 + 3000 × 30) / 4000 = 25 days
        // from today.
        QCOMPARE(o.ortalamaVade.value_or(QDate()), QDate::currentDate().addDays(25));
        d.setCikis(QDateTime::currentDateTime().addSecs(3600));
        // The visit already holds collections, so the question callback answering false does not
        // stop the close.
        QVERIFY(d.kapat([] { return false; }));

        // reopened: the same visit, its notes and both collections
        TahsilatDeposu again(*m_engine, QStringLiteral("C2"), QDate::currentDate(), QStringLiteral("PL1"));
        // The same account, day and code load the visit that was already stored.
        again.ac();
        QVERIFY(!again.ziyaretYeni());
        QCOMPARE(again.ziyaret().notlar, QStringLiteral("Sipariş alındı."));
        QCOMPARE(again.liste().rowCount(), 2);
        QCOMPARE(asText(again.liste().value(0, u"TL_KAYDEDEN")), QStringLiteral("PL1"));

        // the visit list sums the day's collections
        DbQuery q(*m_engine, QStringLiteral("EXEC ap_ZiyaretListesi :PLSKODU,:BAS,:BIT"));
        q.bind(QStringLiteral(":PLSKODU"), QStringLiteral("PL1"));
        q.bind(QStringLiteral(":BAS"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        q.bind(QStringLiteral(":BIT"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        // Both bounds are today's midnight, and the visit dated today is found with its 1000 +
        // 3000 collected.
        const RowSet &rows = q.exec();
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(asReal(rows.value(0, u"TAHSILAT")), 4000.0);
        QCOMPARE(asText(rows.value(0, u"CARI_ISIM")), QStringLiteral("İkinci Oto"));
    }

    void visitAllOrNothing()
    {
        // a collection the server refuses takes the new visit with it
        m_db.raw(QStringLiteral("CREATE TRIGGER tr_test_refuse BEFORE INSERT ON TB_TAHSILATLISTESI "
                                "WHEN NEW.TL_MIKTAR > 1000000 BEGIN SELECT RAISE(ABORT, 'tutar sınırı aşıldı'); END"));
        TahsilatDeposu d(*m_engine, QStringLiteral("C3"), QDate::currentDate(), QStringLiteral("PL1"));
        d.ac();
        // 2,000,000 exceeds the trigger's limit of 1,000,000, so the insert is aborted and
        // surfaces as DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, d.tahsilatEkle(QStringLiteral("Nakit"), QDate::currentDate(),
                                                         Decimal::fromInt(2000000), QString()));
        QVERIFY(d.ziyaretYeni());
        DbQuery count(*m_engine, QStringLiteral("SELECT COUNT(*) AS N FROM TB_ZIYARET WHERE cari_kod = 'C3'"));
        count.exec();
        QVERIFY(count.next());
        // No visit row for C3 remains, so the new visit was rolled back together with the refused
        // collection.
        QCOMPARE(count.integer(u"N"), 0);
        // a first visit without collections is stored only when the user says so
        int asked = 0;
        // C3's visit has no collections, so kapat asks exactly once; the false answer stores
        // nothing and kapat returns false.
        QVERIFY(!d.kapat([&] { ++asked; return false; }));
        QCOMPARE(asked, 1);
        count.exec();
        QVERIFY(count.next());
        QCOMPARE(count.integer(u"N"), 0);
        // Dropped so the trigger does not stay on the shared database for later slots.
        m_db.raw(QStringLiteral("DROP TRIGGER tr_test_refuse"));
    }

    void lists()
    {
        DbQuery cek(*m_engine, QStringLiteral("EXEC ap_CekSenet_BuGun :CARIKOD"));
        cek.bind(QStringLiteral(":CARIKOD"), QStringLiteral("C1"));
        // Only the cheque due on day(0) is due today; the note due in 30 days appears only in the
        // full list below.
        QCOMPARE(cek.exec().rowCount(), 1);
        DbQuery all(*m_engine, QStringLiteral("EXEC ap_CekSenet :CARIKOD"));
        all.bind(QStringLiteral(":CARIKOD"), QStringLiteral("C1"));
        QCOMPARE(all.exec().rowCount(), 2);

        DbQuery bolge(*m_engine, QStringLiteral("EXEC ap_BolgeYaslandirmaListesi :PLASIYERKODU"));
        bolge.bind(QStringLiteral(":PLASIYERKODU"), QStringLiteral("PL1"));
        const RowSet &b = bolge.exec();
        QCOMPARE(b.rowCount(), 2);
        QCOMPARE(asText(b.value(0, u"KOD_ACIKLAMA")), QString()); // C2 has no region; sorted first
        // The C1 row is located rather than assumed, so the test does not depend on the order
        // beyond the empty region.
        const int c1 = asText(b.value(0, u"CARI_KOD")) == QLatin1String("C1") ? 0 : 1;
        QCOMPARE(asText(b.value(c1, u"KOD_ACIKLAMA")), QStringLiteral("Marmara"));
        QCOMPARE(asReal(b.value(c1, u"S1")), 2000.0); // due in 10 days
        QCOMPARE(asReal(b.value(c1, u"S5")), 680.0);  // 70 days late

        const QString year = QString::number(QDate::currentDate().year());
        DbQuery st(*m_engine, QStringLiteral("EXEC ap_GetStokHareket :STOKKODU,:SUBEKODU,:YIL,:PLASIYERKODU"));
        st.bind(QStringLiteral(":STOKKODU"), QStringLiteral("P1"));
        st.bind(QStringLiteral(":SUBEKODU"), 0);
        st.bind(QStringLiteral(":YIL"), QString(QStringLiteral("TORVAL") + year));
        // An empty QVariant binds NULL for the salesperson code.
        st.bind(QStringLiteral(":PLASIYERKODU"), QVariant());
        const RowSet &thisYear = st.exec();
        // F1's P1 line on day(-100) falls in this year only when more than 100 days of the year
        // have passed.
        QCOMPARE(thisYear.rowCount(), QDate::currentDate().dayOfYear() > 100 ? 1 : 0);
        st.bind(QStringLiteral(":YIL"), QString(QStringLiteral("TORVAL") + QString::number(QDate::currentDate().year() - 1)));
        const RowSet &lastYear = st.exec();
        // Last year always holds the A1 receipt from March 3, and may also hold F1's line early in
        // the year, hence ">= 1".
        QVERIFY(lastYear.rowCount() >= 1);
        QCOMPARE(asText(lastYear.value(0, u"STHAR_GCKOD")), QStringLiteral("G"));
        QCOMPARE(asReal(lastYear.value(0, u"CLC_GIRIS_MIK")), 50.0);
        st.bind(QStringLiteral(":YIL"), QStringLiteral("YOK"));
        // "YOK" names no per-year stock table, so the query fails with DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, st.exec());
    }
};

QTEST_MAIN(TestFinanceData)
#include "test_finance_data.moc"
