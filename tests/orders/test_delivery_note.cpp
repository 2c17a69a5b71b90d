// Orders to delivery note, order closing and balance actions on a small embedded database: the
// quantity to deliver, the selection total and the skipped zero rows; a note read back from the ERP
// tables and its printed slip; two staff delivering the same lines; the closing statements in order;
// balance requests and settling them.
#include "db_error.h"
#include "db_query.h"
#include "delivery_note.h"
#include "erp/erp_order_form.h"
#include "erp/erp_tables.h"
#include "orders_fixture.h"
#include "order_fixture.h"
#include "report_document.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <latch>
#include <thread>

using namespace varendo;
using namespace orders_fixture;

namespace {

// Branch 1 prices without conditions. Order 101 (C1): P1 10 open with 4 in stock, P2 5 with 2
// delivered and plenty in stock, P3 5 with nothing in depot 1. Order 102 (C1): P2 4, P4 2, a closed
// P1 line and a "P" line. Orders 103 (type 1) and 104 ("Y") never list. C2 has order 105.
const QStringList ErpFixture = {
    "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA, KAYITTARIHI) VALUES "
    "(1, '6', 'S00000000000101', 'C1', '2026-12-01', 2, '1', '2026-12-01 10:11:12')",
    "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA, UPDATE_KODU) VALUES "
    "(1, '6', 'S00000000000102', 'C1', '2026-12-02', 2, '', NULL)",
    "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES (1, '6', 'S00000000000103', 'C1', '2026-12-02', 1)",
    "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, UPDATE_KODU) VALUES "
    "(1, '6', 'S00000000000104', 'C1', '2026-12-02', 2, 'Y')",
    "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES (1, '6', 'S00000000000105', 'C2', '2026-12-02', 2)",
    "INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK4, ACIK8) VALUES (1, '6', 'S00000000000101', 'C1', 'KARGO', 'Öğleden önce')",
};

// Builds one TBLSIPATRA insert. qty is the ordered quantity, done the delivered one in
// FIRMA_DOVTUT, htur the line state, kn the line number in STRA_SIPKONT, and p goes into C_YEDEK6
// as raw SQL, so callers pass 'P' with its quotes or NULL. Every line gets net price 80, gross
// 100, discounts 0.0001 and 5, depot 1, branch 1 and the note "not <code>".
QString line(const char *fis, const char *kod, int kn, double qty, double done, const char *htur = "H", const char *p = "NULL",
             const char *cari = "C1")
{
    // Each arg call fills the lowest unused marker, and a repeated marker gets the same value
    // everywhere. So qty lands in both quantity columns (%3) and cari in both customer columns
    // (%7), while kod and fis fill %1 and %2.
    return QStringLiteral("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT, STHAR_GCKOD, "
                          "STHAR_TARIH, STHAR_NF, STHAR_BF, STHAR_SATISK, STHAR_SATISK2, STHAR_FTIRSIP, STHAR_HTUR, "
                          "STHAR_ACIKLAMA, STHAR_CARIKOD, STRA_SIPKONT, DEPO_KODU, SUBE_KODU, C_YEDEK6, EKALAN1) VALUES "
                          "('%1', '%2', %3, %3, %4, 'C', '2026-12-01', 80, 100, 0.0001, 5, '6', '%5', '%7', '%7', %6, 1, 1, %8, 'not %1')")
        .arg(QLatin1String(kod), QLatin1String(fis)).arg(qty).arg(done).arg(QLatin1String(htur)).arg(kn)
        .arg(QLatin1String(cari), QLatin1String(p));
}

// Adds the ERP orders, ten order lines and two open balance actions to the base fixture: SEVK on
// 101/P2 with 3 remaining and IPTAL on 102/P4. For example, 101/P2 ordered 5 with 2 delivered has
// 3 left.
QStringList fixture()
{
    QStringList all = order_fixture::OrderFixture;
    all << ErpFixture
        << line("S00000000000101", "P1", 1, 10, 0) << line("S00000000000101", "P2", 2, 5, 2)
        << line("S00000000000101", "P3", 3, 5, 0) << line("S00000000000102", "P2", 1, 4, 0)
        << line("S00000000000102", "P4", 2, 2, 0) << line("S00000000000102", "P1", 3, 6, 0, "K")
        << line("S00000000000102", "P5", 4, 6, 0, "H", "'P'") << line("S00000000000103", "P2", 1, 1, 0)
        << line("S00000000000104", "P2", 1, 1, 0) << line("S00000000000105", "P2", 1, 7, 0, "H", "NULL", "C2")
        << "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar, islem, durum, "
           "ACIKLAMA, KAYITID, TERMINALNO) VALUES ('C1', '2026-12-03', 'P2', 'S00000000000101', 3, 'SEVK', 'A', 'gönderin', 'C1', 1)"
        << "INSERT INTO tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar, islem, durum, "
           "ACIKLAMA, KAYITID, TERMINALNO) VALUES ('C1', '2026-12-03', 'P4', 'S00000000000102', 2, 'IPTAL', 'A', 'iptal', 'C1', 1)"
        << "CREATE TABLE IF NOT EXISTS tb_siparis_temp_probe (x)";
    return all;
}

// seriNo gives delivery notes their series, as in I00000000000001. plasiyerKodu PL9 is what
// closing records as kapatan_kullanici, not the request's PL1.
DeliverySettings settings()
{
    DeliverySettings s;
    s.seriNo = QStringLiteral("I");
    s.aktarimSirketi = QStringLiteral("TORVAL2026");
    s.erpUser = QStringLiteral("b2b.destek");
    s.erpPassword = QStringLiteral("Erp$ifre-42");
    s.userCode = QStringLiteral("DESTEK");
    s.plasiyerKodu = QStringLiteral("PL9");
    return s;
}

// A kernel whose query object only records the statements it is given.
struct RecordingKernel : erp::IKernel {
    // Not owned; the caller's list must outlive the kernel and every query it creates.
    QStringList *log;
    struct Company : erp::ICompany {
        void close() override {}
    };
    struct Query : erp::IQuery {
        QStringList *log;
        QString fieldText(const QString &, const QString &) override { return QString(); }
        void exec(const QString &sql) override { log->append(sql); }
    };
    explicit RecordingKernel(QStringList *l) : log(l) {}
    std::unique_ptr<erp::ICompany> openCompany(const erp::CompanyLogin &) override { return std::make_unique<Company>(); }
    std::unique_ptr<erp::IFatura> newDocument(erp::ICompany &, erp::DocumentKind) override { return nullptr; }
    // Each new query gets the kernel's log pointer, so all statements of one run go to one list in
    // call order.
    std::unique_ptr<erp::IQuery> newQuery(erp::ICompany &) override
    {
        auto q = std::make_unique<Query>();
        q->log = log;
        return q;
    }
    std::unique_ptr<erp::IPrint> newPrint(erp::ICompany &) override { return nullptr; }
    void free() override {}
};

// Maps codes such as "101/P1" to row indices, using the last three characters of FISNO, a slash
// and the stock code. Indices follow the order of codes. A code with no match adds nothing, which
// callers catch by comparing sizes.
QList<int> rowsOf(const RowSet &rows, const QStringList &codes)
{
    QList<int> out;
    for (const QString &c : codes)
        for (int r = 0; r < rows.rowCount(); ++r)
            if (asText(rows.value(r, u"FISNO")).right(3) + QLatin1Char('/') + asText(rows.value(r, u"STOK_KODU")) == c)
                out << r;
    return out;
}

} // namespace

// One database reached through two connections, engine and erpLink. Reports printed through
// kernel() are collected in printed.
class TestDeliveryNote : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    std::unique_ptr<StatementEngine> engine, erpLink;
    // Filled by the print callback that kernel() installs and emptied in each init.
    QList<Report> printed;

    // The first value of the first row as a double; used for counts as well as quantities.
    double real(const QString &sql) { return asReal(engine->execute(sql, {}).value(0, 0)); }
    // Returns a factory rather than a kernel, and each call builds a table kernel on link, which
    // defaults to erpLink. The factory keeps the raw pointer, so that connection must stay open
    // while the factory is used.
    erp::KernelFactory kernel(StatementEngine *link = nullptr)
    {
        StatementEngine *l = link ? link : erpLink.get();
        return [this, l] { return erp::CreateTableKernel(*l, [this](const Report &r) { printed << r; }); };
    }
    // Lists branch 1 open lines for one customer. Without an action filter they are read through
    // erpLink, and with one through engine.
    RowSet customerLines(const QString &cari = QStringLiteral("C1"), OpenLineFilter::Actions a = OpenLineFilter::NoActions)
    {
        OpenLineFilter f;
        f.subeKodu = 1;
        f.cariKodu = cari;
        f.actions = a;
        return LoadDeliveryLines(a == OpenLineFilter::NoActions ? *erpLink : *engine, f);
    }
    // PL1 and the date given here come back on the note header as PLA_KODU and TARIH.
    DeliveryRequest request()
    {
        DeliveryRequest r;
        r.cariKodu = QStringLiteral("C1");
        r.subeKodu = 1;
        r.plasiyerKodu = QStringLiteral("PL1");
        r.tarih = QDate(2026, 12, 13);
        return r;
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<Database>();
        QVERIFY(db->dir.isValid());
        db->create(fixture());
        // Two connections on the same fixture so ERP-side reads and main-side writes go through
        // separate links.
        engine = db->open();
        erpLink = db->open();
        printed.clear();
    }
    void cleanup()
    {
        erpLink.reset();
        engine.reset();
        db.reset();
    }

    // The expected order is newest document first, and within a document the higher line number
    // first.
    void openLinesFollowTheRule()
    {
        const RowSet rows = customerLines();
        QStringList got;
        for (int r = 0; r < rows.rowCount(); ++r)
            got << asText(rows.value(r, u"FISNO")).right(3) + QLatin1Char('/') + asText(rows.value(r, u"STOK_KODU"));
        // closed, "P", type 1, "Y" and other customers' lines stay out; newest first
        QCOMPARE(got.join(u' '), QStringLiteral("102/P4 102/P2 101/P3 101/P2 101/P1"));
        // Filtering by document instead of customer gives 102's two open lines, P2 and P4.
        OpenLineFilter byDoc;
        byDoc.subeKodu = 1;
        byDoc.fisNo = QStringLiteral("S00000000000102");
        QCOMPARE(LoadDeliveryLines(*erpLink, byDoc).rowCount(), 2);
        // with the balance-action box only lines with an open "SEVK" action, with its key
        const RowSet ship = customerLines(QStringLiteral("C1"), OpenLineFilter::ShipActions);
        QCOMPARE(ship.rowCount(), 1);
        QCOMPARE(asText(ship.value(0, u"STOK_KODU")), QStringLiteral("P2"));
        QVERIFY(asInt(ship.value(0, u"INC_KEY_NO")) > 0);
        // The quantity to deliver is the smaller of remaining and stock, and never below zero:
        // (10,4) gives 4, (3,8) gives 3, (3,−2) gives 0.
        QCOMPARE(KesilecekMiktar(10, 4), 4.0);
        QCOMPARE(KesilecekMiktar(3, 8), 3.0);
        QCOMPARE(KesilecekMiktar(3, -2), 0.0);
    }

    // The quantity to deliver, the selection total and what the note holds, as one table.
    void deliverSelection_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("delivered"); // product:quantity of the note, or the refusal
        QTest::newRow("remaining 10, stock 4 delivers 4") << QStringList{"101/P1"} << "800.00" << "P1:4";
        QTest::newRow("remaining 3, stock 100 delivers 3") << QStringList{"101/P2"} << "240.00" << "P2:3";
        QTest::newRow("zero rows are skipped in a mixed selection")
            << QStringList{"101/P3", "101/P1", "102/P4"} << "1360.00" << "P1:4";
        QTest::newRow("nothing to deliver is refused") << QStringList{"101/P3", "102/P4"} << "560.00" << "refused";
    }
    void deliverSelection()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, total);
        QFETCH(QString, delivered);
        const RowSet rows = customerLines();
        const QList<int> sel = rowsOf(rows, selection);
        // Guards against a selection code that matched no row.
        QCOMPARE(sel.size(), selection.size());
        QCOMPARE(SelectionTotalText(SelectionTotal(rows, sel)), QStringLiteral("Seçilenlerin Tutarı : ") + total);
        DeliveryRequest r = request();
        try {
            // Sets r.belgeNo, which the query below uses to find the note's lines.
            WriteDeliveryNote(kernel(), settings(), r, rows, sel);
        } catch (const erp::ErpError &e) {
            QCOMPARE(delivered, QStringLiteral("refused"));
            // A refusal writes no note header at all.
            QVERIFY2(e.message().contains(DeliveryTexts::StokYok), qPrintable(e.message()));
            QCOMPARE(real(QStringLiteral("select count(*) from TBLFATUIRS where FTIRSIP='3'")), 0.0);
            return;
        }
        QVERIFY(delivered != QLatin1String("refused"));
        // The cast makes a quantity of 4.0 print as 4, so the line reads "P1:4".
        const RowSet note = engine->execute(QStringLiteral(
            "select STOK_KODU || ':' || CAST(STHAR_GCMIK AS INTEGER) as L from TBLSTHAR where FISNO=:no and STHAR_FTIRSIP='3' order by SIRA"),
            {{QStringLiteral("no"), r.belgeNo}});
        QStringList got;
        for (int i = 0; i < note.rowCount(); ++i)
            got << asText(note.value(i, 0));
        QCOMPARE(got.join(u' '), delivered);
    }

    void noteReadBackAndPrinted()
    {
        const RowSet rows = customerLines();
        DeliveryRequest r = request();
        // The order's shipping text and note are read from its extra record and copied onto the
        // note header; the ACIK4 check below shows KARGO arriving there.
        r.extraTexts = LoadOrderExtraTexts(*erpLink, QStringLiteral("S00000000000101"), QStringLiteral("C1"));
        QVERIFY(r.extraTexts.has_value());
        const QString no = WriteDeliveryNote(kernel(), settings(), r, rows, rowsOf(rows, {"101/P1", "101/P2"}));
        QCOMPARE(no, QStringLiteral("I00000000000001"));
        const RowSet h = engine->execute(QStringLiteral(
            "select f.CARI_KODU, f.TARIH, f.PLA_KODU, e.ACIK4, e.ACIK8 from TBLFATUIRS f join TBLFATUEK e on e.FATIRSNO=f.FATIRS_NO "
            "and e.FKOD='3' where f.FTIRSIP='3' and f.FATIRS_NO=:no"), {{QStringLiteral("no"), no}});
        QCOMPARE(h.rowCount(), 1);
        QCOMPARE(asText(h.value(0, u"TARIH")), QStringLiteral("2026-12-13"));
        QCOMPARE(asText(h.value(0, u"PLA_KODU")), QStringLiteral("PL1"));
        QCOMPARE(asText(h.value(0, u"ACIK4")), QStringLiteral("KARGO"));
        const RowSet l = engine->execute(QStringLiteral(
            "select STHAR_SIPNUM, STRA_SIPKONT, STHAR_NF, STHAR_BF, STHAR_SATISK, STHAR_SATISK2, EKALAN from TBLSTHAR "
            "where FISNO=:no and STHAR_FTIRSIP='3' order by SIRA"), {{QStringLiteral("no"), no}});
        QCOMPARE(l.rowCount(), 2);
        QCOMPARE(asText(l.value(0, u"STHAR_SIPNUM")), QStringLiteral("S00000000000101"));
        QCOMPARE(asReal(l.value(0, u"STHAR_NF")), 80.0);
        // 0.0001 × 100000 = 10 shows the small discount reached the note without being rounded
        // away.
        QCOMPARE(asReal(l.value(0, u"STHAR_SATISK")) * 100000, 10.0);
        QCOMPARE(asText(l.value(1, u"EKALAN")), QStringLiteral("not P2"));
        // the order lines carry what was delivered; the stock went down; the pending copy is gone
        QCOMPARE(real(QStringLiteral("select FIRMA_DOVTUT from TBLSIPATRA where FISNO='S00000000000101' and STOK_KODU='P1'")), 4.0);
        QCOMPARE(real(QStringLiteral("select FIRMA_DOVTUT from TBLSIPATRA where FISNO='S00000000000101' and STOK_KODU='P2'")), 5.0);
        QCOMPARE(real(QStringLiteral("select BAKIYE from TB_STOKDEPO where STOK_KODU='P1' and DEPO_KODU=1")), 0.0);
        QCOMPARE(customerLines().rowCount(), 4); // P2 of 101 is fully delivered now

        const Report rep = erp::DeliveryControlReport(*erpLink, no, QStringLiteral("C1"), QStringLiteral("DESTEK"),
                                                      QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
        const QString pdf = db->dir.filePath(QStringLiteral("irsaliye.pdf"));
        QVERIFY(WriteReportPdf(rep, pdf));
        // Setting DN_PDF keeps a copy of the slip for looking at by hand.
        if (qEnvironmentVariableIsSet("DN_PDF")) QFile::copy(pdf, qEnvironmentVariable("DN_PDF"));
        QProcess p;
        // pdftotext with -layout writes the slip's text to standard output ("-") so the checks
        // below can search it.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *want : {"S İ P A R İ Ş", "K O N T R O L", "F İ Ş İ", "Birinci Oto", "C1", "14:05:09", "PLASİYER",
                                 "PL1", "S00000000000101", "Fren Balatası", "Yağ Filtresi", "NOTLAR:", "Öğleden önce",
                                 "DESTEK", "Sayfa 1 / 1"})
            QVERIFY2(text.contains(QString::fromUtf8(want)), want);
        QString missing;
        try {
            // A note number that does not exist makes the report throw with a fixed message
            // instead of printing an empty slip.
            erp::DeliveryControlReport(*erpLink, QStringLiteral("I00000000000099"), QStringLiteral("C1"), QString());
        } catch (const erp::ErpError &e) {
            missing = e.message();
        }
        QCOMPARE(missing, QStringLiteral("Sipariş bulunamadı tekrar kontrol ediniz..."));
    }

    // Two staff load the same open lines; the first note delivers them, the second is refused with
    // what was left, and writes nothing.
    void twoStaffDeliverTheSameLines()
    {
        auto otherMain = db->open();
        auto otherErp = db->open();
        OpenLineFilter f;
        f.subeKodu = 1;
        f.cariKodu = QStringLiteral("C1");
        const RowSet mine = LoadDeliveryLines(*erpLink, f);
        const RowSet theirs = LoadDeliveryLines(*otherErp, f);
        DeliveryRequest a = request(), b = request();
        WriteDeliveryNote(kernel(), settings(), a, mine, rowsOf(mine, {"101/P1", "101/P2"}));
        QString refusal;
        try {
            // The second write goes through the other link's kernel, as a second workstation
            // would.
            WriteDeliveryNote(kernel(otherErp.get()), settings(), b, theirs, rowsOf(theirs, {"101/P2", "102/P2"}));
        } catch (const erp::ErpError &e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.contains(QStringLiteral("S00000000000101 / 2 P2: kalan 0")), qPrintable(refusal));
        QCOMPARE(real(QStringLiteral("select count(*) from TBLFATUIRS where FTIRSIP='3'")), 1.0);
        QCOMPARE(real(QStringLiteral("select FIRMA_DOVTUT from TBLSIPATRA where FISNO='S00000000000101' and STOK_KODU='P2'")), 5.0);
        QCOMPARE(real(QStringLiteral("select FIRMA_DOVTUT from TBLSIPATRA where FISNO='S00000000000102' and STOK_KODU='P2'")), 0.0);
        // Even when refused, the request gets back the number its header held.
        QVERIFY(!b.belgeNo.isEmpty()); // the number the header held is handed back
    }

    // Two workstations at once, each on its own link in its own thread: both list the lines, then both
    // write a note at the same moment. Whichever comes second finds the quantity gone and is refused;
    // what was open is delivered exactly once.
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::newRow("same lines") << QStringList{"101/P1", "101/P2"} << QStringList{"101/P1", "101/P2"};
        QTest::newRow("one line in common") << QStringList{"101/P1", "101/P2"} << QStringList{"101/P2", "102/P2"};
    }
    // Each thread opens its own named link from the connection spec. The latch makes both finish
    // listing before either writes, so both start from the same remaining quantities. Either order
    // delivers 7 in total: 4 + 3 for the same lines, or 3 + 4 for the row with one line in common.
    void twoWorkstationsAtOnce()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        const double before = real(QStringLiteral("select sum(FIRMA_DOVTUT) from TBLSIPATRA"));
        const ConnectionSpec spec = db->spec();
        std::latch listed(2);
        std::atomic<int> saved{0};
        // Indexed by thread number, so each thread writes only its own slot.
        QStringList refusals[2];
        QString notes[2];
        auto workstation = [&](int n, const QStringList &pick) {
            std::unique_ptr<StatementEngine> link = openEngine(spec, QStringLiteral("workstation%1").arg(n));
            OpenLineFilter f;
            f.subeKodu = 1;
            f.cariKodu = QStringLiteral("C1");
            const RowSet rows = LoadDeliveryLines(*link, f);
            listed.arrive_and_wait();
            DeliveryRequest r = request();
            try {
                notes[n] = WriteDeliveryNote([&] { return erp::CreateTableKernel(*link, [](const Report &) {}); }, settings(), r,
                                             rows, rowsOf(rows, pick));
                ++saved;
            } catch (const erp::ErpError &e) {
                refusals[n] << e.message();
            }
        };
        std::thread a(workstation, 0, first), b(workstation, 1, second);
        a.join();
        b.join();
        QCOMPARE(saved.load(), 1);
        // If thread 0 has no refusal, thread 1 was the refused one; the other index then holds the
        // saved note's number.
        const int refused = refusals[0].isEmpty() ? 1 : 0;
        QVERIFY2(refusals[refused].value(0).contains(QStringLiteral("S00000000000101 / 2 P2: kalan 0")),
                 qPrintable(refusals[refused].join(u'|')));
        QCOMPARE(real(QStringLiteral("select count(*) from TBLFATUIRS where FTIRSIP='3'")), 1.0);
        QCOMPARE(real(QStringLiteral("select FIRMA_DOVTUT from TBLSIPATRA where FISNO='S00000000000101' and STOK_KODU='P2'")),
                 5.0);
        // one note's worth delivered, whichever came first: 101/P1 4 (the stock) + 101/P2 3, or
        // 101/P2 3 + 102/P2 4; the note's lines say the same
        const double delivered = real(QStringLiteral("select sum(FIRMA_DOVTUT) from TBLSIPATRA")) - before;
        // The delivered total must also equal the sum of quantities on the saved note's own lines.
        QCOMPARE(delivered, 7.0);
        QCOMPARE(asReal(engine->execute(QStringLiteral("select sum(STHAR_GCMIK) from TBLSTHAR where STHAR_FTIRSIP='3' and FISNO=:no"),
                                        {{QStringLiteral("no"), notes[1 - refused]}})
                            .value(0, 0)),
                 delivered);
    }

    // A line a customer asked twice about lists once (the request join must not repeat it, or one
    // selection would deliver the line twice).
    void lineWithTwoRequestsListsOnce()
    {
        engine->execute(QStringLiteral(
            "insert into tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar, islem, durum, ACIKLAMA, "
            "KAYITID, TERMINALNO) values ('C1', '2026-12-04', 'P2', 'S00000000000101', 3, 'SEVK', 'A', 'tekrar', 'C1', 1)"), {});
        engine->execute(QStringLiteral(
            "insert into tb_siparisbakiyeislem (cari_kod, islem_tarih, stok_kodu, siparis_no, kalan_miktar, islem, durum, ACIKLAMA, "
            "KAYITID, TERMINALNO) values ('C1', '2026-12-04', 'P4', 'S00000000000102', 2, 'IPTAL', 'A', 'tekrar', 'C1', 1)"), {});
        const RowSet ship = customerLines(QStringLiteral("C1"), OpenLineFilter::ShipActions);
        QCOMPARE(ship.rowCount(), 1);
        // the first request is the one the note settles
        QCOMPARE(asInt(ship.value(0, u"INC_KEY_NO")),
                 int(real(QStringLiteral("select min(inc_key_no) from tb_siparisbakiyeislem where islem='SEVK'"))));
        OpenLineFilter f;
        f.subeKodu = 1;
        f.cariKodu = QStringLiteral("C1");
        f.actions = OpenLineFilter::CancelActions;
        QCOMPARE(LoadClosingLines(*engine, f).rowCount(), 1);
    }

    // A slip longer than a page repeats its title block and column captions on every page.
    void longSlipRepeatsItsHeader()
    {
        const RowSet rows = customerLines();
        DeliveryRequest r = request();
        const QString no = WriteDeliveryNote(kernel(), settings(), r, rows, rowsOf(rows, {"101/P1"}));
        // SIRA starts at 2 because the delivered P1 line already holds 1.
        for (int i = 0; i < 119; ++i)
            engine->execute(QStringLiteral(
                "insert into TBLSTHAR (STOK_KODU, FISNO, SIRA, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_FTIRSIP, STHAR_HTUR, "
                "STHAR_ACIKLAMA, STHAR_CARIKOD, STHAR_SIPNUM, SUBE_KODU, DEPO_KODU, EKALAN) values ('P2', :no, :sira, 1, 'C', "
                "'2026-12-13', '3', 'H', 'C1', 'C1', 'S00000000000101', 1, 1, :not)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("sira"), i + 2}, {QStringLiteral("not"), QStringLiteral("satır %1").arg(i + 2)}});
        const Report rep = erp::DeliveryControlReport(*erpLink, no, QStringLiteral("C1"), QStringLiteral("DESTEK"));
        const QString pdf = db->dir.filePath(QStringLiteral("uzun.pdf"));
        QVERIFY(WriteReportPdf(rep, pdf));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        // pdftotext separates pages with a form feed; trailing empty pieces are dropped so the
        // page count is right.
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        for (int i = 0; i < pages.size(); ++i) {
            const QString &page = pages.at(i);
            for (const QString &want : {QStringLiteral("K O N T R O L"), QStringLiteral("Birinci Oto"), no,
                                        QStringLiteral("Stok Kodu"), QStringLiteral("Raf"),
                                        QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(pages.size())})
                QVERIFY2(page.contains(want), qPrintable(QStringLiteral("page %1 lacks %2").arg(i + 1).arg(want)));
        }
        // every line once, the notes after the last one
        const QString all = pages.join(u'\n');
        QVERIFY(all.contains(QStringLiteral("satır 120")));
        // Counting "satır 77" only when a space or line end follows matches that line's note
        // exactly; a count of 1 shows no line is repeated across pages.
        QCOMPARE(all.count(QStringLiteral("satır 77 ")) + all.count(QStringLiteral("satır 77\n")), 1);
        QVERIFY(pages.last().contains(QStringLiteral("NOTLAR:")));
        QVERIFY(!pages.first().contains(QStringLiteral("NOTLAR:")));
    }

    // The ship-action list holds only 101/P2, so selection {0} delivers it. With closeActions set,
    // its SEVK action becomes K, with PL9 from the settings as closer and a close time.
    void deliveringSettlesItsActions()
    {
        const RowSet rows = customerLines(QStringLiteral("C1"), OpenLineFilter::ShipActions);
        DeliveryRequest r = request();
        r.closeActions = true;
        WriteDeliveryNote(kernel(), settings(), r, rows, {0});
        const RowSet a = engine->execute(QStringLiteral(
            "select durum, kapatan_kullanici, kapatma_tarihi from tb_siparisbakiyeislem where islem='SEVK'"), {});
        QCOMPARE(asText(a.value(0, u"durum")), QStringLiteral("K"));
        QCOMPARE(asText(a.value(0, u"kapatan_kullanici")), QStringLiteral("PL9"));
        QVERIFY(!asText(a.value(0, u"kapatma_tarihi")).isEmpty());
    }

    // For each selected line, in selection order, the statements close the order line first and
    // then mark the stock movements. The line number comes from STRA_SIPKONT and the customer from
    // the line. The last argument false leaves balance actions open;
    // closingByCancelActionsAndBrand passes true.
    void closingTwoLinesOfOneDocument()
    {
        OpenLineFilter f;
        f.subeKodu = 1;
        f.fisNo = QStringLiteral("S00000000000102");
        const RowSet rows = LoadClosingLines(*engine, f);
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(asText(rows.value(0, u"SIPDURUM")), QStringLiteral("Açık"));
        QStringList log;
        CloseOrderLines([&log] { return std::make_unique<RecordingKernel>(&log); }, settings(), 1, *engine, rows, {0, 1}, false);
        const QStringList want = {
            "UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = 'S00000000000102' AND STOK_KODU = 'P2' "
            "AND STRA_SIPKONT = '1' AND STHAR_ACIKLAMA = 'C1' AND STHAR_GCKOD = 'C'",
            "UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'S00000000000102' AND STOK_KODU = 'P2' "
            "AND STRA_SIPKONT = '1' AND STHAR_GCKOD = 'C'",
            "UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = 'S00000000000102' AND STOK_KODU = 'P4' "
            "AND STRA_SIPKONT = '2' AND STHAR_ACIKLAMA = 'C1' AND STHAR_GCKOD = 'C'",
            "UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'S00000000000102' AND STOK_KODU = 'P4' "
            "AND STRA_SIPKONT = '2' AND STHAR_GCKOD = 'C'"};
        QCOMPARE(log, want);
        // through the real component the lines close and leave the list
        CloseOrderLines(kernel(), settings(), 1, *engine, rows, {0, 1}, false);
        QCOMPARE(LoadClosingLines(*engine, f).rowCount(), 0);
        QVERIFY(!engine->execute(QStringLiteral("select YEDEK17 from TBLSIPATRA where FISNO='S00000000000102' and STOK_KODU='P4'"), {})
                     .value(0, 0).toString().isEmpty());
        // a quote in a value stays inside its literal
        QVERIFY(ClosingStatements(QStringLiteral("X' OR '1'='1"), QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("C"))
                    .first().contains(QStringLiteral("FISNO = 'X'' OR ''1''=''1' AND")));
    }

    // CancelActions lists only 102/P4. Closing it with true also closes its IPTAL action under
    // PL9. The brand list that follows no longer includes P4.
    void closingByCancelActionsAndBrand()
    {
        OpenLineFilter f;
        f.subeKodu = 1;
        f.cariKodu = QStringLiteral("C1");
        f.actions = OpenLineFilter::CancelActions;
        const RowSet rows = LoadClosingLines(*engine, f);
        QCOMPARE(rows.rowCount(), 1);
        CloseOrderLines(kernel(), settings(), 1, *engine, rows, {0}, true);
        QCOMPARE(real(QStringLiteral("select count(*) from tb_siparisbakiyeislem where islem='IPTAL' and durum='K' and kapatan_kullanici='PL9'")), 1.0);
        OpenLineFilter brand;
        brand.subeKodu = 1;
        brand.marka = QStringLiteral("B");
        QCOMPARE(LoadClosingLines(*engine, brand).rowCount(), 4); // P2 of 101, 102, 105 and P3 of 101
    }

    // Each string is "action|note" for one row, and rows have net amounts of 10, 20, 30. A refusal
    // comes when no row has an action, or when the first row with an action has no note; later
    // rows without notes pass. The total adds only SEVK rows, so IPTAL 10 + SEVK 20 + SEVK 30
    // gives 50.
    void balanceRequestRules_data()
    {
        QTest::addColumn<QStringList>("actions"); // islem|note per row
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("total");
        QTest::newRow("no action") << QStringList{"|", "|x"} << DeliveryTexts::IslemSec << 0.0;
        QTest::newRow("first row with an action has no note") << QStringList{"|", "SEVK|", "IPTAL|x"} << DeliveryTexts::AciklamaDoldur << 20.0;
        QTest::newRow("first with a note, second without: saved") << QStringList{"SEVK|acele", "IPTAL|"} << QString() << 10.0;
        QTest::newRow("only Sevk Et is counted") << QStringList{"IPTAL|a", "SEVK|b", "SEVK|c"} << QString() << 50.0;
    }
    // Rows get codes P1, P2, … and net amount 10 × (i+1); the text before the bar is the action
    // and the rest is the note.
    void balanceRequestRules()
    {
        QFETCH(QStringList, actions);
        QFETCH(QString, refusal);
        QFETCH(double, total);
        QList<BalanceRequestRow> rows;
        for (int i = 0; i < actions.size(); ++i) {
            BalanceRequestRow r;
            r.fisNo = QStringLiteral("S00000000000101");
            r.stokKodu = QStringLiteral("P%1").arg(i + 1);
            r.netTutar = 10.0 * (i + 1);
            r.islem = actions[i].section(u'|', 0, 0);
            r.aciklama = actions[i].section(u'|', 1);
            rows << r;
        }
        QCOMPARE(BalanceRequestRefusal(rows), refusal);
        QCOMPARE(BalanceRequestTotal(rows), total);
        if (refusal.isEmpty()) {
            const double before = real(QStringLiteral("select count(*) from tb_siparisbakiyeislem"));
            // Only rule-abiding sets are saved, and every row of them is written.
            QCOMPARE(SaveBalanceRequests(*engine, QStringLiteral("C1"), QStringLiteral("C1"), 2, rows), int(actions.size()));
            QCOMPARE(real(QStringLiteral("select count(*) from tb_siparisbakiyeislem")), before + actions.size());
        }
    }

    // The procedure lists the two open actions. Settling that list closes both, and running it
    // again on the same rows closes 0, so an action already closed is not counted twice.
    void settleAll()
    {
        const RowSet list = engine->execute(QStringLiteral("EXEC ap_SiparisBakiyeIslemleri"), {});
        QCOMPARE(list.rowCount(), 2);
        for (const char *c : {"cari_kod", "cari_isim", "islem_tarih", "stok_kodu", "stok_adi", "siparis_no", "kalan_miktar",
                              "islem", "ACIKLAMA", "inc_key_no"})
            QVERIFY2(list.columnIndex(QString::fromLatin1(c)) >= 0, c);
        QCOMPARE(SettleAllBalanceActions(*engine, list, QStringLiteral("PL9")), 2);
        QCOMPARE(engine->execute(QStringLiteral("EXEC ap_SiparisBakiyeIslemleri"), {}).rowCount(), 0);
        QCOMPARE(SettleAllBalanceActions(*engine, list, QStringLiteral("PL9")), 0); // settled once
    }

    // Both stock procedures return the same column set. Lines ready to ship must have a positive
    // balance, and the salesperson report for PL1 with a null second argument lists six lines.
    void balanceProcedures()
    {
        QList<ProcParam> none;
        for (const char *proc : {"EXEC ap_SevkeHazirStok", "EXEC ap_SevkEdilemeyenStok"}) {
            const RowSet rows = engine->execute(QString::fromLatin1(proc), {});
            QVERIFY2(rows.rowCount() > 0, proc);
            for (const char *c : {"kod1", "PLASIYER_KODU", "CARI_KOD", "cari_isim", "fisno", "tarih", "stok_kodu", "KALANMIK", "kalantutar"})
                QVERIFY2(rows.columnIndex(QString::fromLatin1(c)) >= 0, c);
        }
        // ready: P1 (stock 4) and P2 lines; not shippable: P3 and P4 without stock
        const RowSet ready = engine->execute(QStringLiteral("EXEC ap_SevkeHazirStok"), {});
        for (int r = 0; r < ready.rowCount(); ++r)
            QVERIFY(asReal(ready.value(r, u"BAKIYE")) > 0);
        const RowSet pls = engine->execute(QStringLiteral("EXEC ap_PlsSiparisBakiye :P,:S"),
                                           {{QStringLiteral("P"), QStringLiteral("PL1")}, {QStringLiteral("S"), QVariant()}});
        QCOMPARE(pls.rowCount(), 6);
        QVERIFY(pls.columnIndex(QStringLiteral("kalantutar")) >= 0);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestDeliveryNote)
#include "test_delivery_note.moc"
