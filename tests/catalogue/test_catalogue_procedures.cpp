// The catalogue's server calls against the embedded database: the search procedures with every
// criterion and literal texts, prices and codes of the product row, the lookups, the hint texts,
// the search log, TStokBilgi and the index plans of the heaviest stock lists.

#include "catalogue_fixture.h"
#include "catalogue_queries.h"
#include "db_query.h"
#include "procedures/catalogue_search.h"
#include "procedures/stock_lists.h"
#include "recording_presenter.h"
#include "search_criteria.h"
#include "stok_bilgi.h"

#include <QTest>

using namespace varendo;
using namespace catalogue_fixture;

namespace {

// One row of criteria for criteria_data. Empty strings and false mean "no criterion" for that
// field.
struct Search {
    QString metin, marka, ana, alt1, alt2, aracMarka, aracModel, muadil, tamamlayici, durum;
    bool kmp = false, yeni = false;
};

// Collects stok_kodu in row order, so a comparison also checks the order the procedure returns.
QStringList codes(const RowSet &rows)
{
    QStringList list;
    const int c = rows.columnIndex(u"stok_kodu");
    for (int i = 0; i < rows.rowCount(); ++i)
        list << asText(rows.value(i, c));
    return list;
}

// Index of the first row with the given code, or -1 when none has it.
int rowOf(const RowSet &rows, const QString &code)
{
    const int c = rows.columnIndex(u"stok_kodu");
    for (int i = 0; i < rows.rowCount(); ++i)
        if (asText(rows.value(i, c)) == code)
            return i;
    return -1;
}

} // namespace

// Lets Search be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(Search)

class TestCatalogueProcedures : public QObject {
    Q_OBJECT
    Database m_db;
    // One database and one engine for the whole class, made in initTestCase. Slots run in
    // declaration order, so lookups' extra products come after criteria's count of five.
    std::unique_ptr<StatementEngine> m_engine;

    // Maps every Search field onto AramaParametreleri. Customer C1 and ap_Liste are used unless
    // the caller names others.
    RowSet search(const Search &s, const QString &cari = QStringLiteral("C1"), const char *proc = "ap_Liste")
    {
        AramaParametreleri p;
        p.METIN = s.metin;
        p.MARKA = s.marka;
        p.CARIKOD = cari;
        p.ANAGRUP = s.ana;
        p.ALTGRUP1 = s.alt1;
        p.ALTGRUP2 = s.alt2;
        p.ARACMARKA = s.aracMarka;
        p.ARACMODEL = s.aracModel;
        p.MUADIL = s.muadil;
        p.TAMAMLAYICI = s.tamamlayici;
        p.STOKDURUM = s.durum;
        p.KMP = s.kmp;
        p.YENI = s.yeni;
        return AramaCalistir(*m_engine, QString::fromLatin1(proc), p);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db.create();
        m_engine = m_db.open();
    }
    void cleanupTestCase() { m_engine.reset(); }

    void criteria_data();
    void criteria();
    void indexAndScanAgree();
    void productRow();
    void catalogueViewPicture();
    void lookups();
    void hintTexts();
    void searchLog();
    void stokBilgi();
    void detailDialogs();
    void generatedDatabase();
    void stockListPlans_data();
    void stockListPlans();
};

void TestCatalogueProcedures::criteria_data()
{
    QTest::addColumn<Search>("s");
    QTest::addColumn<QStringList>("expected");
    // Each call copies s at that moment, so later changes to s only affect the rows added after
    // them.
    auto row = [](const char *name, Search s, QStringList e) { QTest::newRow(name) << s << e; };
    Search s;
    s.metin = QStringLiteral("OC 90");
    row("code words", s, {"P1"});
    s.metin = QStringLiteral("yağ filtresi");
    row("name, Turkish letters, lower case", s, {"P1"});
    s.metin = QString::fromUtf8("YAG\u0306 FI\u0307LTRESI\u0307");
    row("name, Turkish letters decomposed (pasted)", s, {"P1"});
    s.metin = QStringLiteral("yaĞ fİltresİ");
    row("name, mixed case", s, {"P1"});
    s.metin = QStringLiteral("YAĞ");
    row("one word in two names", s, {"P1", "P3"});
    s.metin = QStringLiteral("1109AH");
    row("OEM number", s, {"P1"});
    s.metin = QStringLiteral("0451103");
    row("manufacturer code", s, {"P1"});
    s.metin = QStringLiteral("50%_OFF");
    row("literal % and _", s, {"50%_OFF"});
    // A lone % matches only the code that holds a literal %, so it is not treated as a wildcard.
    s.metin = QStringLiteral("%");
    row("lone %", s, {"50%_OFF"});
    s.metin = QStringLiteral("_");
    // P3 matches because its search text contains TB_STOKSABIT, with its literal underscore.
    row("lone _ (also in TB_STOKSABIT of P3)", s, {"50%_OFF", "P3"});
    s.metin = QStringLiteral("'BALATA'");
    row("single quotes", s, {"50%_OFF"});
    s.metin = QStringLiteral("ABC\"D");
    row("double quote", s, {"ABC\"D"});
    s.metin = QStringLiteral("\"");
    row("lone double quote", s, {"ABC\"D"});
    // The SQL-shaped words are found only in P3's search text, and the count check in criteria
    // shows the table is still there.
    s.metin = QStringLiteral("X; DROP TABLE TB_STOKSABIT; --");
    row("SQL text", s, {"P3"});
    s.metin = QStringLiteral("' OR 1=1 --");
    row("SQL condition finds nothing", s, {});
    // ESKI appears only in P9, which has AKTIF 0.
    s.metin = QStringLiteral("ESKI");
    row("inactive product left out", s, {});

    Search m;
    m.marka = QStringLiteral("FEBI");
    row("supplier", m, {"ABC\"D", "P3"});
    Search a;
    a.ana = QStringLiteral("01%");
    // The trailing % in 01% matches codes that start with 01, so P1 (group 01) is found.
    row("main category with %", a, {"P1"});
    // a keeps ana 01%. Sub category 0201 belongs to 02, so together they find nothing.
    a.alt1 = QStringLiteral("0201");
    row("main and sub category", a, {});
    Search a2;
    a2.alt2 = QStringLiteral("K2");
    row("sub category 2", a2, {"P1"});
    Search f;
    // ALTGRUP2 "E" is read as the opportunity switch, not as a category code, so only ABC"D
    // (FIRSAT 1) is found.
    f.alt2 = QStringLiteral("E");
    row("opportunity switch", f, {"ABC\"D"});
    Search v;
    v.aracMarka = QStringLiteral("FORD");
    row("vehicle brand", v, {"P1"});
    // FIESTA is not listed for P1 in TB_STOKARAC (only FOCUS is), so brand and model together find
    // nothing.
    v.aracModel = QStringLiteral("FIESTA");
    row("vehicle brand and other model", v, {});
    Search e;
    e.muadil = QStringLiteral("7");
    row("equivalence group", e, {"50%_OFF", "P1"});
    // A group that is not a number finds nothing, not everything.
    e.muadil = QStringLiteral("7 OR 1=1");
    row("equivalence group not a number", e, {});
    Search t;
    t.tamamlayici = QStringLiteral(" ('P1','P3')");
    row("complementary list", t, {"P1", "P3"});
    // Only the quoted codes are read from the list. The trailing OR 1=1 adds nothing, so only P1
    // is found.
    t.tamamlayici = QStringLiteral(" ('P1') OR 1=1 --");
    row("complementary list with SQL", t, {"P1"});
    t.tamamlayici = QStringLiteral(" ('50%_OFF','ABC\"D','O''X')");
    // 'O''X' stands for the code O'X, which does not exist. The other two codes have their quote
    // characters kept.
    row("complementary list with quotes", t, {"50%_OFF", "ABC\"D"});
    Search d;
    // S5 means no stock. 50%_OFF has 5YOK in store 1, and ABC"D has no store rows at all, and both
    // are found.
    d.durum = QStringLiteral("S5");
    row("stock state: none", d, {"50%_OFF", "ABC\"D"});
    // P1 also has 2KRT, but only in store 3, and it is not among the expected rows.
    d.durum = QStringLiteral("S2");
    row("stock state: critical", d, {"P3"});
    // A blank state adds no state condition. Every active product comes back in code order, and P9
    // is left out.
    d.durum = QStringLiteral(" ");
    row("blank stock state: everything active", d, {"50%_OFF", "ABC\"D", "P1", "P3"});
    Search k;
    // P3's campaign has ended, so only P1's running campaign counts.
    k.kmp = true;
    row("running campaign only", k, {"P1"});
    Search y;
    y.yeni = true;
    row("new products", y, {"P3"});
}

void TestCatalogueProcedures::criteria()
{
    QFETCH(Search, s);
    QFETCH(QStringList, expected);
    // The expected lists are in the procedure's row order, so the order of rows is checked too.
    QCOMPARE(codes(search(s)), expected);
    // The product table is still there, with the fixture's five products, after every text.
    DbQuery n(*m_engine, QStringLiteral("SELECT COUNT(*) AS N FROM TB_STOKSABIT"));
    n.exec();
    QVERIFY(n.first());
    QCOMPARE(n.integer(u"N"), 5);
}

void TestCatalogueProcedures::indexAndScanAgree()
{
    // The trigram index and the plain scan of the folded column answer alike.
    for (const char *text : {"OC 90", "YAG", "50%_OFF", "FILTRESI 0451103", "AH", "X; DROP"}) {
        // Same criteria for both statements. The second argument of buildSearchStatement selects
        // the trigram index (true) or the plain scan (false).
        server::SearchCriteria c;
        c.metin = QString::fromUtf8(text);
        c.cariKod = QStringLiteral("C1");
        const server::SearchStatement withIndex = server::buildSearchStatement(c, true);
        const server::SearchStatement scan = server::buildSearchStatement(c, false);
        auto run = [this](const server::SearchStatement &st) {
            // The downcast relies on the fixture's Embedded connection kind, and it runs the built
            // SQL and parameters directly on the engine's session.
            auto *engine = static_cast<server::EmbeddedEngine *>(m_engine.get());
            return codes(engine->session().query(st.sql, st.params));
        };
        QCOMPARE(run(withIndex), run(scan));
    }
    // ab does not reach the query. Each remaining word is upper-cased and folded (şişe → SISE),
    // quoted with inner quotes doubled, and joined by AND.
    QCOMPARE(server::ftsQuery(server::searchWords(QStringLiteral("ab \"x\"yz şişe"))),
             QStringLiteral("\"\"\"X\"\"YZ\" AND \"SISE\""));
    // A doubled quote inside a code becomes one quote, and the empty code '' is dropped.
    QCOMPARE(server::parseCodeList(QStringLiteral(" ('A1','B''2', '')")), QStringList({"A1", "B'2"}));
    // Codes without quotes are split on commas and trimmed.
    QCOMPARE(server::parseCodeList(QStringLiteral("(A1, B2)")), QStringList({"A1", "B2"}));
}

void TestCatalogueProcedures::productRow()
{
    Search all;
    all.durum = QStringLiteral(" ");
    // A blank state returns every active product, so P1, 50%_OFF and P3 are all present for the
    // checks below.
    const RowSet rows = search(all);
    for (const char *column :
         {"stok_kodu", "stok_adi", "IMG", "STOK_IMG", "STOKNOT", "uretici_kodu", "Marka", "ACIKLAMA", "ACIKLAMA1",
          "ACIKLAMA2", "STOKICON", "arac_marka", "muadil", "muadil_kod", "tamamlayici", "KMP_ACIKLAMA", "olcu_br1",
          "br1_payda", "br2_payda", "stok_durum", "stok_durum1", "stok_durum2", "TSTOKDURUM", "GIRISMIK", "CIKISMIK",
          "stok_bakiye", "stok_bakiye1", "stok_bakiye2", "stok_bakiye3", "KAMPANYA", "DOV_FIAT", "DOVIZ_ACIKLAMA",
          "LISTE_FIAT", "STOKPUAN", "STOKPUANDEGER", "oran1", "oran2", "oran3", "oran4", "ORAN5", "ORAN6", "ORAN7",
          "netmaliyet", "KDVNETMALIYET", "sizin_fiat", "ISKFIAT", "raf_kodu", "RENK1"})
        QVERIFY2(rows.hasColumn(QString::fromLatin1(column)), column);

    // rowOf gives -1 if P1 were missing; the checks below use the index directly.
    const int p1 = rowOf(rows, QStringLiteral("P1"));
    auto v = [&](int row, const char *c) { return rows.value(row, QString::fromLatin1(c)); };
    QCOMPARE(asText(v(p1, "IMG")), QStringLiteral("1"));
    QCOMPARE(asInt(v(p1, "STOKNOT")), 1);
    // Each digit is one reason for the icon. The fixture gives P1 a purchase by C1 this year, a
    // line in C1's basket and a line in C2's.
    QCOMPARE(asText(v(p1, "STOKICON")), QStringLiteral("134")); // bought this year, own basket, other basket
    // 2 here and 1 for 50%_OFF: P1's equivalent 50%_OFF has balance 0, while 50%_OFF's equivalent
    // P1 has 5 in store 1.
    QCOMPARE(asInt(v(p1, "muadil")), 2);                         // the equivalent has no stock
    QCOMPARE(asInt(v(p1, "muadil_kod")), 7);
    QCOMPARE(asInt(v(p1, "tamamlayici")), 1);
    // The campaign type from TB_KAMPANYA (2 for P1). KMP_ACIKLAMA 1 follows from the campaign
    // having a description.
    QCOMPARE(asInt(v(p1, "KAMPANYA")), 2);
    QCOMPARE(asInt(v(p1, "KMP_ACIKLAMA")), 1);
    QCOMPARE(asText(v(p1, "stok_durum")), QStringLiteral("1VAR"));
    QCOMPARE(asText(v(p1, "stok_durum1")), QStringLiteral("3YOL"));
    QCOMPARE(asText(v(p1, "stok_durum2")), QStringLiteral("2KRT"));
    QCOMPARE(asReal(v(p1, "stok_bakiye")), 5.0);
    // The sum over the three stores: 5 + 0 + 2 = 7.
    QCOMPARE(asReal(v(p1, "stok_bakiye3")), 7.0);
    QCOMPARE(asReal(v(p1, "GIRISMIK")), 20.0);
    QCOMPARE(asReal(v(p1, "oran1")), 10.0);
    QCOMPARE(asReal(v(p1, "oran2")), 5.0);
    QCOMPARE(asReal(v(p1, "ORAN5")), 3.0);
    // ISKFIAT is the price after the chain only: 200 × 0.90 × 0.95 × 0.97 = 165.87, before the 10
    // % campaign.
    QCOMPARE(asReal(v(p1, "ISKFIAT")), 165.87);
    QCOMPARE(asReal(v(p1, "netmaliyet")), 149.28);
    QCOMPARE(asReal(v(p1, "KDVNETMALIYET")), 179.14);
    // 179.136 × 1.5 = 268.704, shown as 268.7.
    QCOMPARE(asReal(v(p1, "sizin_fiat")), 268.7);
    QCOMPARE(asInt(v(p1, "br1_payda")), 2);
    // ap_Liste leaves the picture bytes out; ap_ListeNew in catalogueViewPicture returns them.
    QVERIFY(v(p1, "STOK_IMG").isNull()); // list view: no picture bytes

    const int p2 = rowOf(rows, QStringLiteral("50%_OFF"));
    // 50%_OFF was bought by C1 last year, not this year, and sits only in C2's basket: digits 2
    // and 4.
    QCOMPARE(asText(v(p2, "STOKICON")), QStringLiteral("24"));
    QCOMPARE(asInt(v(p2, "muadil")), 1);
    QCOMPARE(asReal(v(p2, "oran1")), 5.0); // the term's default chain
    // No brand row for MANN in K1, so the term's default 5 % applies: 50 × 0.95 = 47.5, and with
    // 20 % VAT 57.0.
    QCOMPARE(asReal(v(p2, "netmaliyet")), 47.5);
    QCOMPARE(asReal(v(p2, "KDVNETMALIYET")), 57.0);
    QCOMPARE(asInt(v(p2, "TSTOKDURUM")), 1);
    QCOMPARE(asInt(v(p2, "RENK1")), 2);
    // 0 because 50%_OFF has no picture rows.
    QCOMPARE(asText(v(p2, "IMG")), QStringLiteral("0"));

    const int p3 = rowOf(rows, QStringLiteral("P3"));
    QCOMPARE(asReal(v(p3, "oran1")), 20.0);       // the customer's own chain
    QCOMPARE(asReal(v(p3, "sizin_fiat")), 99.0);  // and own price
    QCOMPARE(asInt(v(p3, "KAMPANYA")), 0);        // the campaign is over
    // P3 has no purchases and no basket lines, so the icon text is empty.
    QCOMPARE(asText(v(p3, "STOKICON")), QString());

    // Another customer sees the same product with its own history.
    const RowSet c2 = search(all, QStringLiteral("C2"));
    // For C2, P1 is in its own basket (3) and in C1's (4), and C2 has bought nothing: "34".
    QCOMPARE(asText(c2.value(rowOf(c2, QStringLiteral("P1")), QStringLiteral("STOKICON"))), QStringLiteral("34"));
}

void TestCatalogueProcedures::catalogueViewPicture()
{
    Search s;
    s.metin = QStringLiteral("OC 90");
    // ap_ListeNew returns the picture bytes in STOK_IMG. The expected picture is P1's first one,
    // drawn at 40 × 30 by imageBytes.
    const RowSet rows = search(s, QStringLiteral("C1"), "ap_ListeNew");
    QCOMPARE(rows.rowCount(), 1);
    const QByteArray bytes = rows.value(0, QStringLiteral("STOK_IMG")).toByteArray();
    QImage img;
    QVERIFY(img.loadFromData(bytes));
    // The size check shows the bytes came through whole, not only that they decode.
    QCOMPARE(img.size(), QSize(40, 30));
}

void TestCatalogueProcedures::lookups()
{
    // The main categories come in SIRA order, so FİLTRELER is first.
    const RowSet ana = AnaKategoriler(*m_engine);
    QCOMPARE(ana.rowCount(), 2);
    QCOMPARE(asText(ana.value(0, 1)), QStringLiteral("FİLTRELER"));
    // The same prefix rule as the search: 01% gives the two sub categories of 01.
    const RowSet alt = AltKategoriler(*m_engine, QStringLiteral("01%"));
    QCOMPARE(alt.rowCount(), 2);
    QCOMPARE(asText(alt.value(0, 0)), QStringLiteral("0101"));
    QCOMPARE(AltKategoriler2(*m_engine).rowCount(), 1);
    QCOMPARE(asText(AracMarkalari(*m_engine).value(0, 0)), QStringLiteral("FORD"));
    QCOMPARE(AracModelleri(*m_engine, QStringLiteral("FORD")).rowCount(), 2);
    const RowSet markalar = Markalar(*m_engine);
    QCOMPARE(markalar.rowCount(), 3);
    QVERIFY(markalar.hasColumn(u"MARKA"));
    // Built from the products' brands, not from TB_MARKA, sorted alphabetically with no repeats.
    QCOMPARE(TedarikciListesi(*m_engine), QStringList({"BOSCH", "FEBI", "MANN"}));
    // Products added later in the run (the searches above are done).
    m_db.withRaw([](QSqlDatabase &db) {
        // Written through a raw connection while the engine stays open; the next call sees the new
        // brands.
        QSqlQuery(db).exec(QStringLiteral("INSERT INTO TB_STOKSABIT (STOK_KODU, MARKA, AKTIF) VALUES ('Z1', 'ÇELİK', 1), "
                                          "('Z2', 'CANTA', 1), ('Z3', 'DENSO', 1)"));
    });
    // ÇELİK sorts between CANTA and DENSO, so Ç is ordered next to C, not after Z.
    QCOMPARE(TedarikciListesi(*m_engine), QStringList({"BOSCH", "CANTA", "ÇELİK", "DENSO", "FEBI", "MANN"}));
}

void TestCatalogueProcedures::hintTexts()
{
    // Open purchase order 10 of P1 on 01.12.2026; open customer order 8 - 3 = 5.
    QCOMPARE(AcikSiparisMetni(*m_engine, QStringLiteral("P1"), true),
             QStringLiteral("Siparis Tarihi:01.12.2026 10 Adet\rMüşteri Siparişi :5 Adet"));
    // Without the customer part, only the purchase line and its closing "\r" are returned.
    QCOMPARE(AcikSiparisMetni(*m_engine, QStringLiteral("P1"), false), QStringLiteral("Siparis Tarihi:01.12.2026 10 Adet\r"));
    // P3 has no open orders, so only the separator is left.
    QCOMPARE(AcikSiparisMetni(*m_engine, QStringLiteral("P3"), true), QStringLiteral("\r"));
    // The quantity in other customers' baskets, as text: C2's 4 of P1. C1's own 6 is not counted.
    QCOMPARE(DigerSepetMiktar(*m_engine, QStringLiteral("P1"), QStringLiteral("C1")), QStringLiteral("4"));
    QCOMPARE(DigerSepetMiktar(*m_engine, QStringLiteral("P3"), QStringLiteral("C1")), QStringLiteral("0"));
    QCOMPARE(StokNotIpucu(*m_engine, QStringLiteral("P1")), QStringLiteral("Motor yağı ile birlikte değiştirin."));
    QCOMPARE(StokNotIpucu(*m_engine, QStringLiteral("P3")), QString());
    QCOMPARE(TedarikciStokIpucu(*m_engine, QStringLiteral("50%_OFF"), false), QStringLiteral("Fabrikada 40 adet"));
    QCOMPARE(TedarikciStokIpucu(*m_engine, QStringLiteral("P1"), false), QString());
    QCOMPARE(StokNotu(*m_engine, QStringLiteral("P1")), QStringLiteral("Motor yağı ile birlikte değiştirin."));
    const RowSet oem = StokOemNumaralari(*m_engine, QStringLiteral("P1"));
    QCOMPARE(oem.rowCount(), 2);
    QVERIFY(oem.hasColumn(u"BILGI"));
    // Three pictures for P1 in SIRA order. uzanti is the file name's extension in capitals.
    const QList<StokResmi> pics = StokResimleri(*m_engine, QStringLiteral("P1"));
    QCOMPARE(pics.size(), 3);
    QCOMPARE(pics.at(0).uzanti, QStringLiteral("JPG"));
    QCOMPARE(pics.at(2).uzanti, QStringLiteral("TIF"));
}

void TestCatalogueProcedures::searchLog()
{
    const TProgramUser c = customer();
    const TProgramUser s = salesperson();
    // The arguments after the text are read back as SONUC 3, AKTIFSURE 75 and LOGINID 41. The text
    // with a quote is stored as given.
    AramaKaydet(*m_engine, AramaKaydiHazirla(c, QStringLiteral("[Hızlı Arama]->{O'NEIL} "), 3, 75, 41));
    // An empty search text is still logged, as a second row.
    AramaKaydet(*m_engine, AramaKaydiHazirla(s, QString(), 0, 0, 42));
    // INCKEYNO keeps the insertion order, so the customer's row comes first.
    DbQuery q(*m_engine, QStringLiteral("SELECT KULLID, TERMINALNO, KISIT1, SONUC, AKTIFSURE, LOGINID, ZAMANI FROM TB_ARAMA "
                                        "ORDER BY INCKEYNO"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(u"KULLID"), QStringLiteral("C1"));
    QCOMPARE(q.integer(u"TERMINALNO"), 3);
    QCOMPARE(q.text(u"KISIT1"), QStringLiteral("[Hızlı Arama]->{O'NEIL} "));
    QCOMPARE(q.integer(u"SONUC"), 3);
    QCOMPARE(q.integer(u"AKTIFSURE"), 75);
    QCOMPARE(q.integer(u"LOGINID"), 41);
    QVERIFY(!q.text(u"ZAMANI").isEmpty());
    QVERIFY(q.next());
    // For a salesperson, KULLID holds PlasiyerKodu (PL1), not the user code.
    QCOMPARE(q.text(u"KULLID"), QStringLiteral("PL1"));
}

void TestCatalogueProcedures::stokBilgi()
{
    // ScopedPresenter sends the messages shown during this scope to rec, so the notices can be
    // compared as text.
    RecordingPresenter rec;
    ScopedPresenter scope(&rec);
    TStokBilgi b;
    // Loading from the list ("liste") as customer C1 shows a notice, because C1's P1 line was
    // written by another user.
    QVERIFY(b.Yukle(*m_engine, customer(), QStringLiteral("P1"), QStringLiteral("liste")));
    QCOMPARE(b.StokAdi, QStringLiteral("Yağ Filtresi OC 90"));
    QCOMPARE(b.ListeFiat, 200.0);
    QCOMPARE(b.NetFiat, 149.28);
    QCOMPARE(b.KdvliNetFiyat, 179.14);
    QCOMPARE(b.StokDurum, QStringLiteral("1VAR"));
    QCOMPARE(b.StokDurum1, QStringLiteral("3YOL"));
    // MinSiparis and KoliAdedi come from BR1_PAYDA 2 and BR2_PAYDA 24. The unit ADET is not
    // written by the fixture.
    QCOMPARE(b.MinSiparis, 2);
    QCOMPARE(b.KoliAdedi, 24);
    QCOMPARE(b.Image, 1);
    QCOMPARE(b.Birim, QStringLiteral("ADET"));
    QCOMPARE(b.IskontoKisit, 5);
    QCOMPARE(b.Uyari, QStringLiteral("Orijinal kutusunda"));
    // The existing basket line, written by "ali": the notice comes first.
    QVERIFY(!b.Yeni);
    QCOMPARE(b.SiparisMiktar, 6.0);
    QCOMPARE(b.CepIsk, 2.0);
    QCOMPARE(b.OzelFiyat, 150.0);
    QCOMPARE(b.SatirNot, QStringLiteral("acil"));
    QVERIFY(b.KayitNumarasi > 0);
    // The message text gives the writer's user code and quantity from the basket line.
    QCOMPARE(rec.messages(), QList<QString>({"Bu ürün ali kullanıcı tarafından 6 adet eklenmiş değiştirmek üzeresiniz.."}));
    // Open order 8 - 3 of the ERP; the closed line does not count.
    QCOMPARE(b.SiparisKontrol(*m_engine, QStringLiteral("C1")), 5.0);

    // From the basket: no notice. An unknown product keeps the earlier values.
    rec.clear();
    // With the source set to "sepet", the same basket check shows no notice.
    b.GonderimYeri = QStringLiteral("sepet");
    b.SepetKotrol(*m_engine, QStringLiteral("C1"));
    QVERIFY(rec.messages().isEmpty());
    // An unknown code fails BilgiGetir and leaves the fields loaded earlier, so ListeFiat is still
    // 200.
    b.StokKodu = QStringLiteral("YOK-BOYLE");
    QVERIFY(!b.BilgiGetir(*m_engine, QStringLiteral("C1")));
    QCOMPARE(b.ListeFiat, 200.0);
    // The basket check still succeeds for an unknown code, and it sets quantity and special price
    // to 0 since no line exists.
    QVERIFY(b.SepetKotrol(*m_engine, QStringLiteral("C1")));
    QCOMPARE(b.SiparisMiktar, 0.0);
    QCOMPARE(b.OzelFiyat, 0.0);
    QCOMPARE(b.SiparisKontrol(*m_engine, QStringLiteral("C1")), 0.0);
}

void TestCatalogueProcedures::detailDialogs()
{
    // Only the open C line of C1 is listed: the G line is a purchase, and the K line is not
    // counted.
    const RowSet s = StokMusteriSiparisleri(*m_engine, QStringLiteral("P1"));
    QCOMPARE(s.rowCount(), 1);
    QCOMPARE(asText(s.value(0, QStringLiteral("CARI_ISIM"))), QStringLiteral("Birinci Oto"));
    QCOMPARE(asReal(s.value(0, QStringLiteral("KALANMIK"))), 5.0);
    const RowSet m = MusteriSiparisBakiyeleri(*m_engine, QStringLiteral("C1"));
    QCOMPARE(m.rowCount(), 1);
    for (const char *c : {"FISNO", "sthar_tarih", "stok_kodu", "stok_Adi", "STHAR_GCMIK", "TESLIMMIK", "KALANMIK", "NETTUTAR"})
        QVERIFY2(m.hasColumn(QString::fromLatin1(c)), c);
    // The remaining 5 at the line price of 150: 5 × 150 = 750.
    QCOMPARE(asReal(m.value(0, QStringLiteral("NETTUTAR"))), 750.0);
    const RowSet b = StokSepetListesi(*m_engine, QStringLiteral("P1"));
    // P1 lies in two baskets, C1's and C2's, so there are two rows.
    QCOMPARE(b.rowCount(), 2);
    for (const char *c : {"KAYIT_ZAMANI", "MIKTAR", "TERMINAL_NO", "KAYIT_ID", "PLASIYERMI", "SP_NOT", "CARI_ISIM"})
        QVERIFY2(b.hasColumn(QString::fromLatin1(c)), c);
}

void TestCatalogueProcedures::generatedDatabase()
{
    // The demo generator at a tiny size: searches by a word of a product name, by supplier and by
    // equivalence group return believable rows.
    QTemporaryDir dir;
    // A copy of the spec with only host changed points databaseFile at a file in the new folder,
    // so the shared fixture is untouched.
    ConnectionSpec spec = m_db.spec();
    spec.host = dir.path();
    EmbeddedServer::CreateOptions o;
    // Without demoData set, creation takes the generator path with these sizes.
    o.products = 300;
    o.customers = 5;
    EmbeddedServer::createDatabase(EmbeddedServer::databaseFile(spec), Login, Password, o);
    std::unique_ptr<StatementEngine> db = openEngine(spec, QStringLiteral("generated"));
    // The first active product that has an equivalence group gives a code, a name word, a group
    // and a brand for the searches below.
    DbQuery first(*db, QStringLiteral("SELECT STOK_KODU, STOK_ADI, MARKA, MUADILID FROM TB_STOKSABIT WHERE MUADILID <> 0 "
                                      "AND AKTIF = 1 ORDER BY STOK_KODU"));
    first.exec();
    QVERIFY(first.next());
    DbQuery cari(*db, QStringLiteral("SELECT cari_kod FROM tb_carisabit ORDER BY cari_kod"));
    cari.exec();
    QVERIFY(cari.next());
    AramaParametreleri p;
    p.CARIKOD = cari.text(u"cari_kod");
    p.METIN = first.text(u"STOK_KODU");
    RowSet rows = AramaCalistir(*db, QStringLiteral("ap_Liste"), p);
    QVERIFY(rows.rowCount() >= 1);
    // The product searched by its own code comes first.
    QCOMPARE(asText(rows.value(0, QStringLiteral("stok_kodu"))), first.text(u"STOK_KODU"));
    QVERIFY(asReal(rows.value(0, QStringLiteral("LISTE_FIAT"))) > 0);
    // VAT makes the price with tax higher than the net price.
    QVERIFY(asReal(rows.value(0, QStringLiteral("KDVNETMALIYET"))) > asReal(rows.value(0, QStringLiteral("netmaliyet"))));
    QVERIFY(asInt(rows.value(0, QStringLiteral("muadil"))) > 0);
    // The first word of the name, in lower case, still finds rows.
    p.METIN = first.text(u"STOK_ADI").section(QLatin1Char(' '), 0, 0).toLower();
    QVERIFY(AramaCalistir(*db, QStringLiteral("ap_Liste"), p).rowCount() >= 1);
    p.METIN.clear();
    p.MUADIL = first.text(u"MUADILID");
    // At least two rows are expected, since a group holds this product and at least one other.
    QVERIFY(AramaCalistir(*db, QStringLiteral("ap_ListeNew"), p).rowCount() >= 2);
    p.MUADIL.clear();
    p.MARKA = first.text(u"MARKA");
    rows = AramaCalistir(*db, QStringLiteral("ap_Liste"), p);
    QVERIFY(rows.rowCount() >= 1);
    // Every row of a brand search has that brand.
    for (int i = 0; i < rows.rowCount(); ++i)
        QCOMPARE(asText(rows.value(i, QStringLiteral("Marka"))), first.text(u"MARKA"));
}

void TestCatalogueProcedures::stockListPlans_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QStringList>("mustRead");
    QTest::addColumn<QString>("mustNotDo");
    // The dates are relative to today, so the window always covers the latest thirty days.
    const QDate today = QDate::currentDate();
    // The latest days come off the movement index in the list's own order: the page stops after its
    // rows instead of grouping and sorting a month of movements (the index runs the day backwards).
    QTest::newRow("departures") << QStringLiteral("ap_BUGUNCIKAN")
                                << QVariantHash{{QStringLiteral("ILK"), today.addDays(-30)}, {QStringLiteral("SON"), today}}
                                << QStringList{QStringLiteral("COVERING INDEX ix_sthar_gc_tarih")}
                                << QStringLiteral("TEMP B-TREE FOR ORDER BY");
    // The shortage of every critical product comes from two indexes without reading a table row.
    QTest::newRow("critical stock") << QStringLiteral("ap_KritikStok") << QVariantHash{}
                                    << QStringList{QStringLiteral("COVERING INDEX ix_stokdepo_durum"),
                                                   QStringLiteral("COVERING INDEX ix_stoksabit_asgari")}
                                    << QString();
}

void TestCatalogueProcedures::stockListPlans()
{
    QFETCH(QString, procedure);
    QFETCH(QVariantHash, values);
    QFETCH(QStringList, mustRead);
    QFETCH(QString, mustNotDo);
    // Builds the procedure's SQL and its parameters without running them, so the plan can be asked
    // for on the raw connection.
    const server::StockListQuery q = server::StockListStatement(procedure, values);
    // The plan of the list's first step (the CTE that picks the rows), as SQLite reports it.
    QStringList plan;
    // The plan is asked for over the raw connection, since EXPLAIN QUERY PLAN is SQLite's own
    // statement.
    m_db.withRaw([&](QSqlDatabase &db) {
        QSqlQuery e(db);
        QVERIFY2(e.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql), qPrintable(e.lastError().text()));
        for (auto it = q.params.cbegin(); it != q.params.cend(); ++it)
            e.bindValue(QLatin1Char(':') + it.key(), it.value());
        QVERIFY2(e.exec(), qPrintable(e.lastError().text()));
        QHash<int, int> parent;
        QHash<int, QString> detail;
        while (e.next()) {
            // SQLite's plan rows hold id, parent and detail in columns 0, 1 and 3; parent 0 marks
            // the top level.
            parent.insert(e.value(0).toInt(), e.value(1).toInt());
            detail.insert(e.value(0).toInt(), e.value(3).toString());
        }
        // A plan line belongs to the first step if some ancestor materializes or runs a CTE as a
        // co-routine. Each line is added at most once, thanks to the break.
        for (auto it = detail.cbegin(); it != detail.cend(); ++it)
            for (int up = parent.value(it.key()); up != 0; up = parent.value(up))
                if (detail.value(up).startsWith(QLatin1String("MATERIALIZE"))
                    || detail.value(up).startsWith(QLatin1String("CO-ROUTINE"))) {
                    plan << it.value();
                    break;
                }
    });
    const QString text = plan.join(QLatin1Char('\n'));
    // An empty list means no CTE step showed up in the plan.
    QVERIFY2(!plan.isEmpty(), "no first step in the plan");
    for (const QString &index : mustRead)
        QVERIFY2(text.contains(index), qPrintable(text));
    // An empty mustNotDo skips the check that a forbidden step is absent.
    if (!mustNotDo.isEmpty())
        QVERIFY2(!text.contains(mustNotDo), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestCatalogueProcedures)
#include "test_catalogue_procedures.moc"
