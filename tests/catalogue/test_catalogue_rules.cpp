// Search parameters, criterion check, messages, search-log summary, history, and the presentation
// tables of stock states, icon codes and prices.

#include "program_user.h"
#include "search_criteria.h"
#include "stock_presentation.h"

#include <QTest>

using namespace varendo;

// Registers AramaKriterleri with Qt's meta-type system. The QTest data columns in
// criterionCheck_data and noResultMessage_data hold it by value, and QFETCH of that type needs
// this registration.
Q_DECLARE_METATYPE(varendo::AramaKriterleri)

namespace {

// Builds a non-salesperson user: Plasiyermi is "H" and the customer code is one that parameters()
// expects back unchanged as CARIKOD.
TProgramUser customer()
{
    TProgramUser u;
    u.CariKodu = QStringLiteral("120.01.001");
    u.Plasiyermi = QStringLiteral("H");
    u.TerninalNo = 2;
    return u;
}

// Starts from customer(), so the customer code and terminal stay the same. Only Plasiyermi changes
// to "E" and a salesperson code is added. parameters() checks that ISPLASIYER follows which of the
// two builders a row picks.
TProgramUser salesperson()
{
    TProgramUser u = customer();
    u.Plasiyermi = QStringLiteral("E");
    u.PlasiyerKodu = QStringLiteral("P01");
    return u;
}

// Criteria with every field set, so each parameters row can show which fields a branch keeps,
// drops or replaces. Durum is the second entry of StokDurumKriterleri(). parameters() expects it
// to become STOKDURUM "S1", and searchLogSummary expects its caption "Var".
AramaKriterleri full()
{
    AramaKriterleri k;
    k.HizliArama = QStringLiteral("FİLTRE");
    k.Marka = QStringLiteral("BOSCH");
    k.AracMarka = QStringLiteral("FORD");
    k.AracModel = QStringLiteral("FOCUS");
    k.AnaIndex = 2;
    k.Ana = {QStringLiteral("02"), QStringLiteral("FİLTRELER")};
    k.Alt1Index = 0;
    k.Alt1 = {QStringLiteral("0201"), QStringLiteral("YAĞ FİLTRESİ")};
    k.Alt2Index = 1;
    k.Alt2 = {QStringLiteral("K2"), QStringLiteral("İTHAL")};
    k.DurumIndex = 1;
    k.Durum = StokDurumKriterleri().at(1);
    k.Kampanya = true;
    k.Yeni = true;
    k.LDYedek = true;
    k.OrjinalKodu = QStringLiteral("0451103");
    k.GrupKodu = QStringLiteral("G7");
    return k;
}

} // namespace

class TestCatalogueRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parameters_data();
    void parameters();
    void blankItems();
    void criterionCheck_data();
    void criterionCheck();
    void noResultMessage_data();
    void noResultMessage();
    void searchLogSummary();
    void historyStepping();
    void stockStateHints_data();
    void stockStateHints();
    void iconCodes_data();
    void iconCodes();
    void codedColumns();
    void priceHint_data();
    void priceHint();
    void balanceColoursAndRowStyles();
    void legend();
};

// Each row pairs a branch name and user kind with the category parameters expected from full(). In
// the plain row, main code "02" gains a "%" wildcard, and the sub-category codes pass through as
// "0201" and "K2". Some branches turn the LDYedek flag into "E" in ALTGRUP2 or in both
// sub-category slots. Two branches replace the main and first sub-category with OrjinalKodu
// "0451103" and GrupKodu "G7".
void TestCatalogueRules::parameters_data()
{
    QTest::addColumn<QString>("companyBr");
    QTest::addColumn<bool>("plasiyer");
    QTest::addColumn<QString>("anagrup");
    QTest::addColumn<QString>("altgrup1");
    QTest::addColumn<QString>("altgrup2");
    QTest::newRow("standard") << "Varendo" << false << "02%" << "0201" << "K2";
    QTest::newRow("Fidmar: LD spare -> ALTGRUP2 E") << "Fidmar" << false << "02%" << "0201" << "E";
    QTest::newRow("hoptan: LD spare and group code") << "hoptan" << true << "02%" << "E" << "E";
    QTest::newRow("Pelmat: codes replace categories") << "Pelmat" << false << "0451103" << "G7" << "K2";
    QTest::newRow("zumrak: codes replace categories") << "zumrak" << true << "0451103" << "G7" << "K2";
}

void TestCatalogueRules::parameters()
{
    QFETCH(QString, companyBr);
    QFETCH(bool, plasiyer);
    const TProgramUser user = plasiyer ? salesperson() : customer();
    // Every row feeds the same full() criteria, so any difference in the result comes only from
    // the branch name and the user.
    const AramaParametreleri p = AramaParametreleriniHazirla(full(), companyBr, user);
    QCOMPARE(p.METIN, QStringLiteral("FİLTRE"));
    QCOMPARE(p.MARKA, QStringLiteral("BOSCH"));
    QCOMPARE(p.CARIKOD, QStringLiteral("120.01.001"));
    QTEST(p.ANAGRUP, "anagrup");
    QTEST(p.ALTGRUP1, "altgrup1");
    QTEST(p.ALTGRUP2, "altgrup2");
    QCOMPARE(p.ARACMARKA, QStringLiteral("FORD"));
    QCOMPARE(p.ARACMODEL, QStringLiteral("FOCUS"));
    // DurumIndex 1 in full() selects the second stock-state entry, whose parameter code is "S1".
    QCOMPARE(p.STOKDURUM, QStringLiteral("S1"));
    QVERIFY(p.KMP && p.YENI);
    QCOMPARE(p.ISPLASIYER, plasiyer);
    // Fourteen values, bound by name with the colon.
    const QVariantHash b = p.bindings();
    QCOMPARE(b.size(), 14);
    QVERIFY(b.contains(QStringLiteral(":ISPLASIYER")));
    // AramaSorgusu wraps the given procedure name in an EXEC with the fourteen placeholders in a
    // fixed order. The test pins this exact text, so reordering or renaming a placeholder breaks
    // it. MUADIL and TAMAMLAYICI appear even though full() leaves them unset.
    QCOMPARE(AramaSorgusu(QStringLiteral("ap_Liste")),
             QStringLiteral("EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,"
                            ":MUADIL,:TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER"));
}

// Blank list items at index 0 carry a space as their code, and the two kinds are handled
// differently.
void TestCatalogueRules::blankItems()
{
    AramaKriterleri k;
    k.AnaIndex = 0; // the blank main-category item
    k.Ana = {QStringLiteral(" "), QString()};
    k.DurumIndex = 0; // the blank stock-state item
    k.Durum = StokDurumKriterleri().at(0);
    const AramaParametreleri p = AramaParametreleriniHazirla(k, QString(), customer());
    // Unlike "02" becoming "02%", the blank main-category code gives an empty ANAGRUP, not " %".
    QCOMPARE(p.ANAGRUP, QString());
    // The blank stock-state item keeps its space code as the parameter instead of being emptied.
    QCOMPARE(p.STOKDURUM, QStringLiteral(" "));
    QCOMPARE(p.ALTGRUP1, QString());
    QVERIFY(KriterVarMi(k)); // the blank stock-state item counts

    AramaKriterleri none;
    // A default AramaKriterleri gives an empty STOKDURUM, not " ". Choosing the blank state item
    // is therefore distinguishable from choosing none.
    QCOMPARE(AramaParametreleriniHazirla(none, QString(), customer()).STOKDURUM, QString());
}

// Rows of criteria paired with whether KriterVarMi should accept them. Default criteria are
// rejected. A blank main category at AnaIndex 0 is also rejected, unlike the blank stock-state
// item in blankItems. Every other row sets exactly one field.
void TestCatalogueRules::criterionCheck_data()
{
    QTest::addColumn<AramaKriterleri>("k");
    QTest::addColumn<bool>("ok");
    AramaKriterleri k;
    QTest::newRow("nothing") << k << false;
    AramaKriterleri blankAna = k;
    blankAna.AnaIndex = 0;
    QTest::newRow("blank main category") << blankAna << false;
    // Each call starts from a fresh default AramaKriterleri, so a true result can only come from
    // the single field the lambda sets.
    auto with = [&](const char *name, auto set) {
        AramaKriterleri c;
        set(c);
        QTest::newRow(name) << c << true;
    };
    with("quick text", [](AramaKriterleri &c) { c.HizliArama = QStringLiteral("X"); });
    with("main category", [](AramaKriterleri &c) { c.AnaIndex = 1; c.Ana = {QStringLiteral("01"), QStringLiteral("MOTOR")}; });
    with("sub category 2", [](AramaKriterleri &c) { c.Alt2Index = 0; c.Alt2 = {QStringLiteral("K"), QStringLiteral("K")}; });
    with("supplier", [](AramaKriterleri &c) { c.Marka = QStringLiteral("BOSCH"); });
    with("vehicle model", [](AramaKriterleri &c) { c.AracModel = QStringLiteral("FOCUS"); });
    with("group code", [](AramaKriterleri &c) { c.GrupKodu = QStringLiteral("E"); });
    with("manufacturer code", [](AramaKriterleri &c) { c.OrjinalKodu = QStringLiteral("1"); });
    with("vehicle brand", [](AramaKriterleri &c) { c.AracMarka = QStringLiteral("FORD"); });
    with("equivalent", [](AramaKriterleri &c) { c.Muadil = QStringLiteral("12"); });
    with("complementary", [](AramaKriterleri &c) { c.Tamamlayici = QStringLiteral(" ('A')"); });
    with("campaign", [](AramaKriterleri &c) { c.Kampanya = true; });
    with("new", [](AramaKriterleri &c) { c.Yeni = true; });
    with("LD spare", [](AramaKriterleri &c) { c.LDYedek = true; });
}

void TestCatalogueRules::criterionCheck()
{
    QFETCH(AramaKriterleri, k);
    QTEST(KriterVarMi(k), "ok");
}

// SonucYokMesaji joins pieces in a fixed order: brand, campaign, new, quick text, then the closing
// words. Each piece is followed by two spaces. The last row shows that main category, vehicle
// brand and stock state alone produce an empty string, not a message.
void TestCatalogueRules::noResultMessage_data()
{
    QTest::addColumn<AramaKriterleri>("k");
    QTest::addColumn<QString>("message");
    AramaKriterleri campaign;
    campaign.Kampanya = true;
    QTest::newRow("campaign only") << campaign << QStringLiteral(" Kampanyalı  ürün bulunamadı.. ");
    AramaKriterleri text;
    text.HizliArama = QStringLiteral("ABC");
    QTest::newRow("text only") << text << QStringLiteral(" ABC aramalı  ürün bulunamadı.. ");
    AramaKriterleri all;
    all.Marka = QStringLiteral("BOSCH");
    all.Kampanya = true;
    all.Yeni = true;
    all.HizliArama = QStringLiteral("ABC");
    QTest::newRow("all") << all
                         << QStringLiteral("BOSCH Markalı  Kampanyalı  Yeni  ABC aramalı  ürün bulunamadı.. ");
    AramaKriterleri category;
    category.AnaIndex = 1;
    category.Ana = {QStringLiteral("01"), QStringLiteral("MOTOR")};
    category.AracMarka = QStringLiteral("FORD");
    category.DurumIndex = 2;
    QTest::newRow("category, vehicle, state: no message") << category << QString();
}

void TestCatalogueRules::noResultMessage()
{
    QFETCH(AramaKriterleri, k);
    QTEST(SonucYokMesaji(k), "message");
}

// AramaOzeti writes "[label]->{value} " for each set field, in a fixed order. The stock state
// appears by caption, categories by name rather than code, and flags as "x". The second case shows
// the blank state item is skipped, and that a field left out of full(), Muadil, still appears when
// set.
void TestCatalogueRules::searchLogSummary()
{
    QCOMPARE(AramaOzeti(full()),
             QStringLiteral("[Hızlı Arama]->{FİLTRE} [Araç Marka]->{FORD} [Araç Model]->{FOCUS} [Stok Durumu]->{Var} "
                            "[Tedarikçi]->{BOSCH} [Ana Ürün Grubu]->{FİLTRELER} [Alt Ürün Grubu 1]->{YAĞ FİLTRESİ} "
                            "[Alt Ürün Grubu 2]->{İTHAL} [Kampanya]->{x} [Yeni]->{x} [Orjinal Kodu]->{0451103} "
                            "[Grup Kodu]->{G7} "));
    AramaKriterleri k;
    k.DurumIndex = 0; // the blank state item is not written
    k.Muadil = QStringLiteral("42");
    QCOMPARE(AramaOzeti(k), QStringLiteral("[Muadil]->{42} "));
    // The hours and minutes of "02:15:40" give 2*60+15 = 135; the seconds are dropped. Text that
    // cannot be parsed yields 0.
    QCOMPARE(AktifSureDakika(QStringLiteral("02:15:40")), 135);
    QCOMPARE(AktifSureDakika(QStringLiteral("bozuk")), 0);
}

// The history keeps the 21 newest searches, and onceki() steps backwards from the newest. Trace:
// press 1 gives ARAMA22, presses 2 to 20 give ARAMA21 down to ARAMA3, and press 21 gives ARAMA2.
// Press 22 wraps back to ARAMA22.
void TestCatalogueRules::historyStepping()
{
    TAramaGecmisi h;
    // Twenty-two searches: only the last 21 stay.
    for (int i = 1; i <= 22; ++i) {
        AramaKriterleri k;
        k.HizliArama = QStringLiteral("ARAMA%1").arg(i);
        k.DurumIndex = i % 9;
        // The cursor is reset before each push, and cursor() is 0 once the loop ends.
        h.resetCursor();
        h.push(TAramaGecmisi::fromKriter(k));
    }
    QCOMPARE(h.cursor(), 0);
    QCOMPARE(h.onceki().HizliArama, QStringLiteral("ARAMA22")); // first press: the newest
    for (int press = 2; press <= 20; ++press)
        h.onceki();
    QCOMPARE(h.onceki().HizliArama, QStringLiteral("ARAMA2"));  // 21st press: the oldest kept
    QCOMPARE(h.onceki().HizliArama, QStringLiteral("ARAMA22")); // 22nd press: the newest again
    // Slot 20 holds the newest entry, and fromKriter keeps its DurumIndex: 22 % 9 = 4.
    QCOMPARE(h.slot(20).DurumIndex, 22 % 9);
    // No slot may still hold ARAMA1, proving that the oldest of the 22 searches was dropped rather
    // than kept.
    for (int i = 0; i < TAramaGecmisi::SlotCount; ++i)
        QVERIFY(h.slot(i).HizliArama != QStringLiteral("ARAMA1"));
}

// Each row gives a state code, a column, salesperson and in-transit flags, the expected hint, and
// whether the open-order callback must run. Customers never trigger the callback. Salesperson rows
// show the open-order text in three cases: "3YOL" in the main column, any code in the main or
// basket column when the in-transit setting is on, and the order-balance column. The second-store
// column never queries. There, "3TOP" gives nothing and "3YOL" gives its plain caption.
void TestCatalogueRules::stockStateHints_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("plasiyer");
    QTest::addColumn<bool>("yolda");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("asked");
    const int ana = int(StokDurumKolonu::AramaAna), diger = int(StokDurumKolonu::AramaDiger),
              bakiye = int(StokDurumKolonu::SiparisBakiye), sepet = int(StokDurumKolonu::SepetAna);
    // The expected open-order text is the callback's line plus one carriage return. That return is
    // what AcikSiparisMetniBirlestir appends when its second part is empty.
    const QString open = QStringLiteral("Siparis Tarihi:01.12.2026 5 Adet\r");
    QTest::newRow("1VAR customer") << "1VAR" << ana << false << false << "Stok Var" << false;
    QTest::newRow("2KRT customer") << "2KRT" << ana << false << false << "Stok Kritik Miktarda" << false;
    QTest::newRow("3YOL customer: no query") << "3YOL" << ana << false << false << "Stok Tedarik Sürecinde" << false;
    QTest::newRow("3YOL salesperson: open orders") << "3YOL" << ana << true << false << open << true;
    QTest::newRow("1VAR salesperson with in-transit setting") << "1VAR" << ana << true << true << open << true;
    QTest::newRow("unknown code, salesperson with setting") << "XXXX" << sepet << true << true << open << true;
    // The hint for "3ARA" differs from its table description "Arayınız !!" checked in
    // codedColumns, so hints are not just the table text.
    QTest::newRow("3ARA: legend caption") << "3ARA" << ana << false << false << "Arayınız.." << false;
    QTest::newRow("3MAL") << "3MAL" << sepet << false << false << "Mal Kabul Aşamasında." << false;
    QTest::newRow("3TOP main") << "3TOP" << ana << false << false << "Fabrikada var." << false;
    QTest::newRow("4SU") << "4SU" << ana << false << false << "Sipariş Üzerine Getirtilir." << false;
    QTest::newRow("5YOK") << "5YOK" << ana << false << false << "Stok Yok" << false;
    QTest::newRow("3TOP second store: none") << "3TOP" << diger << false << false << "" << false;
    QTest::newRow("3YOL second store salesperson") << "3YOL" << diger << true << true << "Stok Tedarik Sürecinde" << false;
    QTest::newRow("order balance salesperson") << "1VAR" << bakiye << true << false << open << true;
    QTest::newRow("order balance customer 3TOP") << "3TOP" << bakiye << false << false << "" << false;
    QTest::newRow("unknown code") << "9ZZZ" << ana << false << false << "" << false;
}

void TestCatalogueRules::stockStateHints()
{
    QFETCH(QString, code);
    QFETCH(int, column);
    QFETCH(bool, plasiyer);
    QFETCH(bool, yolda);
    int queries = 0;
    StokIpucuBaglami b;
    b.plasiyer = plasiyer;
    b.yoldaSiparisMiktari = yolda;
    // The callback counts its calls. This proves the open-order query runs only when the hint
    // actually uses its text, and at most once.
    b.acikSiparisMetni = [&queries]() {
        ++queries;
        return AcikSiparisMetniBirlestir(QStringLiteral("Siparis Tarihi:01.12.2026 5 Adet"), QString());
    };
    QTEST(StokDurumIpucu(code, StokDurumKolonu(column), b), "hint");
    QFETCH(bool, asked);
    QCOMPARE(queries, asked ? 1 : 0);
    // No open orders: a lone carriage return.
    QCOMPARE(AcikSiparisMetniBirlestir(QString(), QString()), QStringLiteral("\r"));
}

// Icon codes are ascending digits from 1 to 4. The fifteen combinations map to indexes 0 to 14 in
// the order listed; empty or non-ascending codes give -1. A hint for a code containing "4" asks
// the callback once for the count. The exception is "234", which has an icon but an empty hint and
// no call.
void TestCatalogueRules::iconCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("asked");
    QTest::newRow("1") << "1" << 0 << "Bu sene almış" << false;
    QTest::newRow("2") << "2" << 1 << "Geçen sene almış" << false;
    QTest::newRow("3") << "3" << 2 << "Sepette var" << false;
    QTest::newRow("4") << "4" << 3 << "Farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("12") << "12" << 4 << "Bu Sene ve geçen sene almış" << false;
    QTest::newRow("13") << "13" << 5 << "Bu Sene almış ve sepette var" << false;
    QTest::newRow("14") << "14" << 6 << "Bu Sene almış ve farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("23") << "23" << 7 << "Geçen Sene almış ve sepette var" << false;
    QTest::newRow("24") << "24" << 8 << "Geçen Sene almış ve farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("34") << "34" << 9 << "Sepette var ve farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("123") << "123" << 10 << "Bu Sene, geçen sene almış ve sepette var" << false;
    QTest::newRow("124") << "124" << 11 << "Bu Sene, geçen sene almış ve farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("134") << "134" << 12 << "Bu Sene almış, Sepette var ve farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("234: icon, no hint") << "234" << 13 << "" << false;
    QTest::newRow("1234") << "1234" << 14
                          << "Bu Sene, geçen sene almış,sepette var ve farklı sepetlerde 7 adet  var" << true;
    QTest::newRow("empty") << "" << -1 << "" << false;
    QTest::newRow("not ascending") << "21" << -1 << "" << false;
}

void TestCatalogueRules::iconCodes()
{
    QFETCH(QString, code);
    int calls = 0;
    QTEST(StokIconIndex(code), "icon");
    // The callback's "7" is the count that appears in the hints for codes containing 4.
    QTEST(StokIconIpucu(code, [&calls]() { ++calls; return QStringLiteral("7"); }), "hint");
    QFETCH(bool, asked);
    QCOMPARE(calls, asked ? 1 : 0);
    // No row from the server: N is "0".
    if (code == u"4")
        QCOMPARE(StokIconIpucu(code, [] { return QString(); }), QStringLiteral("Farklı sepetlerde 0 adet  var"));
}

// For MuadilIkon, 1 and 2 with the flag set give 0 and 1. With the flag clear, both 1 and the
// string "2" give 2, and 0 gives -1. In MuadilIpucu, a true third argument gives the "değil" text
// even when the second is false. FabrikaStokIkon accepts a string or an int. StokDurumBul returns
// a pointer to the matching table entry.
void TestCatalogueRules::codedColumns()
{
    QCOMPARE(MuadilIkon(1, true), 0);
    QCOMPARE(MuadilIkon(2, true), 1);
    QCOMPARE(MuadilIkon(1, false), 2);
    QCOMPARE(MuadilIkon(QStringLiteral("2"), false), 2);
    QCOMPARE(MuadilIkon(0, true), -1);
    QCOMPARE(MuadilIpucu(1, true), QStringLiteral("Muadili var, stokta mevcut"));
    QCOMPARE(MuadilIpucu(2, true), QStringLiteral("Muadili var, stokta mevcut değil"));
    QCOMPARE(MuadilIpucu(2, false), QStringLiteral("Muadili var"));
    QCOMPARE(MuadilIpucu(2, false, true), QStringLiteral("Muadili var, stokta mevcut değil"));
    QCOMPARE(MuadilIpucu(0, true), QString());
    QCOMPARE(TamamlayiciIkon(1), 23);
    QCOMPARE(TamamlayiciIkon(0), -1);
    QCOMPARE(TamamlayiciIpucu(1), QStringLiteral("Tamamlayıcısı var"));
    QCOMPARE(KampanyaIkon(1), 7);
    QCOMPARE(KampanyaIkon(2), 9);
    QCOMPARE(KampanyaIkon(0), -1);
    QCOMPARE(KampanyaIpucu(1), QStringLiteral("Net Fiyat Kampanyası"));
    QCOMPARE(KampanyaIpucu(2), QStringLiteral("Yüzde Kampanyası"));
    QCOMPARE(KmpAciklamaIkon(1), 38);
    QCOMPARE(StokNotIkon(1), 48);
    QCOMPARE(FabrikaStokIkon(QStringLiteral("1")), 3);
    QCOMPARE(FabrikaStokIkon(1), 3);
    QCOMPARE(FabrikaStokIkon(QStringLiteral("0")), -1);
    QVERIFY(ResimVar(QStringLiteral("1")));
    QVERIFY(!ResimVar(QStringLiteral("0")));
    QCOMPARE(StokDurumBul(QStringLiteral("4SU"))->ikon, 15);
    QCOMPARE(StokDurumBul(QStringLiteral("3ARA"))->aciklama, QStringLiteral("Arayınız !!"));
}

// Rates are written after "%" and joined by "+", with comma decimals: 12.5 gives "12,5". The
// trailing zeros in the first row leave no "+", and all zeros leave a bare "%". Prices use dot
// grouping and two decimals, so 1234.5 gives "1.234,50". Two carriage returns precede the price
// lines.
void TestCatalogueRules::priceHint_data()
{
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<QString>("hint");
    const QString prices = QStringLiteral("\r\rNet Fiyat : 1.234,50 TL\rKDV'li Net Fiyat : 1.481,40 TL");
    QTest::newRow("chain") << QList<double>{10, 5, 0, 0, 3, 0, 0} << QStringLiteral("İskonto : %10+5++3") + prices;
    QTest::newRow("all zero") << QList<double>{0, 0, 0, 0, 0, 0, 0} << QStringLiteral("İskonto : %") + prices;
    QTest::newRow("fractions, all set") << QList<double>{12.5, 2, 3, 4, 5, 6, 7.25}
                                        << QStringLiteral("İskonto : %12,5+2+3+4+5+6+7,25") + prices;
}

void TestCatalogueRules::priceHint()
{
    QFETCH(QList<double>, rates);
    // Rates are copied into a fixed array of seven, so every data row must supply seven values or
    // at() fails.
    std::array<double, 7> o{};
    for (int i = 0; i < 7; ++i)
        o[i] = rates.at(i);
    QTEST(FiyatIpucu(o, 1234.5, 1481.4), "hint");
    // SizinFiatIpucu gives only the formatted number, 1481.4 as "1.481,40", with no label or
    // currency.
    QCOMPARE(SizinFiatIpucu(1481.4), QStringLiteral("1.481,40"));
}

// A positive balance gives green with black text. A zero balance gives blue when both flags are
// true, and red with white text when the second flag is false. A negative balance gives red.
void TestCatalogueRules::balanceColoursAndRowStyles()
{
    const HucreRengi green = BakiyeHucreRengi(3, true, false);
    QCOMPARE(green.arkaPlan, QColor(121, 255, 121));
    QCOMPARE(green.yazi, QColor(Qt::black));
    const HucreRengi blue = BakiyeHucreRengi(0, true, true);
    QCOMPARE(blue.arkaPlan, QColor(9, 154, 233));
    const HucreRengi red = BakiyeHucreRengi(0, false, true); // second store: red despite factory stock
    QCOMPARE(red.arkaPlan, QColor(255, 91, 91));
    QCOMPARE(red.yazi, QColor(Qt::white));
    QCOMPARE(BakiyeHucreRengi(-2, true, false).arkaPlan, QColor(255, 91, 91));

    // The rows pin particular value pairs to styles: (2,1) gives Renk1, (1,0) gives Kampanya, and
    // (0,3) gives Renk3. Null variants give Yok.
    QCOMPARE(AramaSatirStili(2, 1), SatirStili::Renk1);
    QCOMPARE(AramaSatirStili(1, 0), SatirStili::Kampanya);
    QCOMPARE(AramaSatirStili(0, 3), SatirStili::Renk3);
    QCOMPARE(AramaSatirStili(QVariant(), QVariant()), SatirStili::Yok);
    // The value is read with red in the low byte, so 0x0000FF gives pure red. A value with
    // 0x20000000 set gives an invalid QColor.
    QCOMPARE(WindowsRenk(0x0000FF), QColor(255, 0, 0));
    QVERIFY(!WindowsRenk(0x20000000).isValid());
}

void TestCatalogueRules::legend()
{
    // An item that is absent reads as hidden, so a missing object name would fail the positive
    // checks but pass the negative ones.
    auto visible = [](const QList<LejantOgesi> &items, const QString &name) {
        for (const LejantOgesi &i : items)
            if (i.objectName == name)
                return i.gorunur;
        return false;
    };
    // With the flag on, the legend has 11 items. The "MuadilVar" item is shown and the plain
    // "Muadil" item hidden. With the flag off, this reverses and "MuadilYok" stays hidden too.
    const QList<LejantOgesi> on = AramaLejanti(true);
    QCOMPARE(on.size(), 11);
    QVERIFY(visible(on, QStringLiteral("lblStokDurumInfoMuadilVar")));
    QVERIFY(!visible(on, QStringLiteral("lblStokDurumInfoMuadil")));
    const QList<LejantOgesi> off = AramaLejanti(false);
    QVERIFY(!visible(off, QStringLiteral("lblStokDurumInfoMuadilVar")));
    QVERIFY(!visible(off, QStringLiteral("lblStokDurumInfoMuadilYok")));
    QVERIFY(visible(off, QStringLiteral("lblStokDurumInfoMuadil")));
}

// Runs the tests under a QCoreApplication. The .moc include is needed because this Q_OBJECT class
// is defined in the .cpp itself.
QTEST_GUILESS_MAIN(TestCatalogueRules)
#include "test_catalogue_rules.moc"
