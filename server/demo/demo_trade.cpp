// Demo trade: baskets, program orders in every state, ERP orders and delivery notes, purchase
// orders, invoices and account movements, cheques, card payments, visits, logins, searches.

#include "demo/demo_builder.h"
#include "demo/demo_names.h"

#include <QHash>

#include <algorithm>

namespace varendo::server::demo {

using namespace names;

namespace {

// Finds the condition record whose code matches exactly by a linear scan; an unknown or empty code
// falls back to the fourth entry of kKosullar, so the caller always gets a reference into that
// static table and never a null.
const Kosul &kosulOf(const QString &code)
{
    for (const Kosul &k : kKosullar)
        if (code == QLatin1String(k.code))
            return k;
    return kKosullar[3];
}

// One priced line shared by order and invoice building; product is an index into m_products, not a
// code, so it stays valid only while that vector is not resized.
struct Line {
    int product;
    // list is the catalogue price, net the price after the line discount chain (rounded to cents),
    // kdv the tax rate in percent.
    double qty, list, net, kdv;
    // Line discount percentages copied from discountChain; the order and invoice loops below apply
    // only the first six entries when deriving net.
    std::array<double, 7> isk;
};

// Document totals: brut at list prices, lineNet after line discounts, g the three general discount
// amounts, then discount, tax and grand total.
struct Totals {
    double brut = 0, lineNet = 0, g[3] = {0, 0, 0}, discount = 0, kdv = 0, total = 0;
};

// Applies the condition's three general discounts in sequence to the running remainder, then
// scales every line's tax by the same remaining share. Example: lineNet 1000 with general 10, 5, 0
// gives g = 100, 45, 0 and rest 855; factor 0.855, so a 20% line adds 171 tax; with brut 1200,
// discount = 1200 - 855 = 345 and total = 1200 - 345 + 171 = 1026.
Totals totalsOf(const std::vector<Line> &lines, const Kosul &k)
{
    Totals t;
    double kdvBase = 0;
    for (const Line &l : lines) {
        t.brut += l.list * l.qty;
        t.lineNet += l.net * l.qty;
    }
    // Each general discount works on what the previous ones left, not on the original net, so the
    // percentages compound rather than add.
    double rest = t.lineNet;
    for (int i = 0; i < 3; ++i) {
        t.g[i] = round2(rest * k.genel[i] / 100.0);
        rest -= t.g[i];
    }
    // An empty or zero-net document keeps factor 1, which avoids dividing by zero; with lineNet 0
    // every tax contribution is zero anyway.
    const double factor = t.lineNet > 0 ? rest / t.lineNet : 1.0;
    for (const Line &l : lines)
        kdvBase += l.net * l.qty * factor * l.kdv / 100.0;
    // Rounding happens only after all sums are made, so per-line rounding errors do not pile up in
    // brut and lineNet.
    t.brut = round2(t.brut);
    t.lineNet = round2(t.lineNet);
    // The discount covers both the line discounts (brut minus lineNet) and the general ones,
    // because it is measured from list-price brut down to the post-general remainder.
    t.discount = round2(t.brut - rest);
    t.kdv = round2(kdvBase);
    // Written as brut minus discount plus tax, which equals the post-general remainder plus tax,
    // each term rounded to cents.
    t.total = round2(t.brut - t.discount + t.kdv);
    return t;
}

} // namespace

// Looks up the chain for this condition and brand under the key "kosul|brand"; if none exists it
// falls back to the condition-wide key "kosul|". If that is missing too, QHash::value returns a
// value-initialised array, so every rate is zero and the price stays at list.
std::array<double, 7> Builder::discountChain(const QString &kosul, const QString &brand) const
{
    const auto it = m_chains.constFind(kosul + QLatin1Char('|') + brand);
    if (it != m_chains.constEnd())
        return *it;
    return m_chains.value(kosul + QLatin1Char('|'));
}

// Applies all seven chain rates multiplicatively to the list price. Example: list 100 with rates
// 10 and 5 gives 100 x 0.9 x 0.95 = 85.5.
double Builder::netPrice(const Product &p, const QString &kosul) const
{
    const auto chain = discountChain(kosul, p.brand);
    double net = p.listPrice;
    for (double r : chain)
        net *= 1.0 - r / 100.0;
    return round2(net);
}

// Pre-increments the caller's counter, so the first number issued is 1, and zero-pads it to 14
// digits after the series character: counter 0 with series 'S' yields "S" followed by thirteen
// zeros and a 1. Counters passed by reference are shared by every document type that uses them.
QString Builder::nextDocNo(QChar series, int &counter)
{
    return QString(series) + QStringLiteral("%1").arg(++counter, 14, 10, QLatin1Char('0'));
}

// Maps a customer's province to branch 1 or 2, anything else to 0; callers use the result to pick
// a series character from a three-letter string, to index three-element arrays, and branch + 1 as
// the depot code, so it must stay within 0..2.
int Builder::branchOf(const Customer &c) const
{
    if (c.il == QStringLiteral("ANKARA") || c.il == QStringLiteral("KONYA") || c.il == QStringLiteral("KAYSERİ"))
        return 1;
    if (c.il == QStringLiteral("İZMİR") || c.il == QStringLiteral("MANİSA") || c.il == QStringLiteral("DENİZLİ"))
        return 2;
    return 0;
}

// Builds an 8-4-4-4-12 hex identifier from two random 64-bit draws, with the version nibble fixed
// to 4 and the variant nibble fixed to 'a', so the output follows the random UUID layout while
// staying reproducible from the generator's seed.
QString Builder::uuid()
{
    const quint64 a = m_rng.next(), b = m_rng.next();
    return QStringLiteral("%1-%2-4%3-a%4-%5")
        .arg(a >> 32, 8, 16, QLatin1Char('0'))
        .arg((a >> 16) & 0xFFFF, 4, 16, QLatin1Char('0'))
        .arg((a >> 4) & 0xFFF, 3, 16, QLatin1Char('0'))
        .arg(b >> 52, 3, 16, QLatin1Char('0'))
        .arg(b & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0'));
}

// Fills the shopping basket table: the two demo customers get a fixed number of attempts,
// customers from index 4 on get a basket only a quarter of the time, and customers 2 and 3 never
// get one.
void Builder::buildBaskets()
{
    Stmt sepet(m_db,
               "INSERT INTO tb_sepet(cari_kodu,stok_kodu,miktar,plasiyermi,plasiyer_kodu,terminal_no,cep_isk,kayit_id,"
               "sp_not,OZELFIYAT,sp_onay,kayit_zamani) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    // Three of the seven notes are empty, so roughly three lines in seven carry no note.
    const char *notes[] = {"", "", "", "Acil", "Araç serviste bekliyor", "Kolisi açılmasın", "Faturaya ayrı yazılsın"};
    for (size_t c = 0; c < m_customers.size(); ++c) {
        const Customer &cu = m_customers[c];
        int n = 0;
        // DEMO01 gets 6 attempts and DEMO02 2; duplicate product picks are skipped below, so the
        // actual row count can be lower.
        if (cu.code == QLatin1String("DEMO01"))
            n = 6;
        else if (cu.code == QLatin1String("DEMO02"))
            n = 2;
        else if (c >= 4 && m_rng.chance(0.25))
            n = m_rng.range(1, 12);
        // Tracks product codes already placed for this customer so one basket never holds the same
        // product twice.
        QStringList used;
        for (int k = 0; k < n; ++k) {
            const Product &p = randomProduct();
            if (used.contains(p.code))
                continue;
            used << p.code;
            // Salesperson lines use terminal 1, record the salesperson as writer, and may carry a
            // pocket discount of 2.5, 5, 7.5 or 10 or a special price at 70% of list; customer
            // lines pick one of the customer's terminals.
            const bool bySalesperson = m_rng.chance(0.35);
            // Timestamps fall on one of the last five days (today included) between 08:00 and
            // 18:59.
            const QDateTime when(m_today.addDays(-m_rng.below(5)), QTime(m_rng.range(8, 18), m_rng.below(60), m_rng.below(60)));
            sepet.run(cu.code, p.code, double(randomQuantity(p)), bySalesperson ? "E" : "H",
                      bySalesperson ? cu.salesperson : QString(), bySalesperson ? 1 : m_rng.range(1, cu.terminals),
                      bySalesperson && m_rng.chance(0.3) ? 2.5 * m_rng.range(1, 4) : 0.0,
                      bySalesperson ? cu.salesperson : cu.code, QString::fromUtf8(notes[m_rng.below(7)]),
                      bySalesperson && m_rng.chance(0.1) ? round2(p.listPrice * 0.7) : 0.0, m_rng.chance(0.6) ? 1 : 0,
                      dts(when));
        }
    }
}

// Generates customer orders in every approval state; only orders in state 'E' get an ERP order,
// its lines, delivery progress and possibly a delivery note, and the open quantities collected
// along the way are written to the depot stock table at the end.
void Builder::buildOrders()
{
    // The tb_siparis row is inserted first because its returned value becomes the order number
    // used by the detail rows and written into the ERP order text.
    Stmt siparis(m_db,
                 "INSERT INTO tb_siparis(cari_kodu,kayit_carikodu,tarih,kayit_tarih,plasiyermi,plasiyer_kodu,kayit_id,"
                 "gonderen_id,terminal_no,kosul_kodu,siparis_not,IS_NOT,SEVKTIPI,SEVKFIRMA,SUBE_KODU,DEPO_KODU,ISNAKLIYE,"
                 "NAKLIYE_TUTAR,vade,brut_toplam,iskonto,kdv,genel_toplam,genel_isk1o,genel_isk2o,genel_isk3o,genel_isk1t,"
                 "genel_isk2t,genel_isk3t,onaylanmis,onay_tarih,onaylayan,aktaran,siparis_yanit,entegre,entegre_no,"
                 "muhasebe_onay,kilitli,kilit_sifre,kilit_aciklama,kilit_kullanici,HATAACK) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt detay(m_db,
               "INSERT INTO tb_siparisdetay(siparis_no,cari_kodu,kayit_tarih,stok_kodu,miktar,brutfiyat,netfiyat,liste_fiat,"
               "kdv_orani,isk1,isk2,isk3,isk4,isk5,isk6,genel_isk1,genel_isk2,genel_isk3,cep_isk,OZELFIYAT,doviz_tipi,"
               "kosul_kodu,DEPO_KODU,kayit_id,gonderen_id,terminal_no,plasiyermi,sp_not) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt sipamas(m_db,
                 "INSERT INTO TBLSIPAMAS(SUBE_KODU,FTIRSIP,FATIRS_NO,CARI_KODU,TARIH,TIPI,KOD1,KOD2,ACIKLAMA,PLA_KODU,"
                 "KOSULKODU,KDV_DAHILMI,BRUTTUTAR,SAT_ISKT,GEN_ISK1T,GEN_ISK2T,GEN_ISK3T,GEN_ISK1O,GEN_ISK2O,GEN_ISK3O,KDV,"
                 "GENELTOPLAM,NAKLIYE_TUTAR,ODEMEGUNU,ODEMETARIHI,FATKALEM_ADEDI,KAYITYAPANKUL,KAYITTARIHI) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt sipatra(m_db,
                 "INSERT INTO TBLSIPATRA(STOK_KODU,FISNO,STHAR_GCMIK,STHAR_GCMIK2,STHAR_GCKOD,STHAR_TARIH,STHAR_NF,STHAR_BF,"
                 "STHAR_KDV,STHAR_SATISK,STHAR_SATISK2,STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,FIRMA_DOVTUT,"
                 "STHAR_FTIRSIP,STHAR_HTUR,STHAR_ACIKLAMA,STHAR_CARIKOD,STRA_SIPKONT,STHAR_TESTAR,STHAR_ODEGUN,VADE_TARIHI,"
                 "EKALAN1,KOSULKODU,DEPO_KODU,SUBE_KODU,PLASIYER_KODU,L_YEDEK9,C_YEDEK6,YEDEK17) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt fatuek(m_db,
                "INSERT INTO TBLFATUEK(SUBE_KODU,FKOD,FATIRSNO,CKOD,ACIK1,ACIK3,ACIK4,ACIK8,ACIK9,ACIK10,ACIK11,ACIK14) "
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt fatuirs(m_db,
                 "INSERT INTO TBLFATUIRS(SUBE_KODU,FTIRSIP,FATIRS_NO,CARI_KODU,TARIH,TIPI,KDV_DAHILMI,ACIKLAMA,KOSULKODU,"
                 "PLA_KODU,FATKALEM_ADEDI,BRUTTUTAR,SAT_ISKT,KDV,GENELTOPLAM,ODEMEGUNU,ODEMETARIHI,SIPARIS_NO,KAYITYAPANKUL,"
                 "KAYITTARIHI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt sthar(m_db,
               "INSERT INTO TBLSTHAR(STOK_KODU,FISNO,SIRA,STHAR_GCMIK,STHAR_GCKOD,STHAR_TARIH,STHAR_NF,STHAR_BF,STHAR_KDV,"
               "STHAR_SATISK,STHAR_SATISK2,STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,STHAR_FTIRSIP,STHAR_HTUR,"
               "STHAR_BGTIP,STHAR_ACIKLAMA,STHAR_CARIKOD,STHAR_SIPNUM,STRA_SIPKONT,STHAR_ODEGUN,VADE_TARIHI,SUBE_KODU,"
               "DEPO_KODU,PLASIYER_KODU,IRSALIYE_NO,IRSALIYE_TARIH,EKALAN) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt bakiye(m_db,
                "INSERT INTO tb_siparisbakiyeislem(cari_kod,islem_tarih,stok_kodu,siparis_no,kalan_miktar,islem,durum,"
                "ACIKLAMA,KAYITID,TERMINALNO,kapatan_kullanici,kapatma_tarihi) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt kargo(m_db, "INSERT OR IGNORE INTO TB_KARGOTAKIP(BELGE_NO,CARI_KOD,KARGO_FIRMA,TAKIP_NO,KARGOHTML,TARIH) VALUES(?,?,?,?,?,?)");

    // Indexed by branch (0..2), keyed by product code; at the end each entry becomes the depot row
    // branch + 1.
    QHash<QString, double> openOrdered[3]; // per depot: product -> ordered, not yet delivered
    // Only the first firm name triggers a cargo tracking row after a delivery note.
    const char *sevkFirma[] = {"Anlaşmalı Kargo", "Firma Aracı", "Ambar / Nakliye", "Müşteri Teslim Alacak"};
    const char *orderNotes[] = {"", "", "", "Öğleden önce teslim", "Faturayı e-posta ile gönderin", "Eksik ürün varsa bekletmeyin",
                                "Araç serviste, acil", "Kampanya fiyatından"};
    const char *errors[] = {"Netsis Uyari Mesajı: Cari hesap kilitli", "Netsis Uyari Mesajı: Stok kartı bulunamadı",
                            "Netsis Uyari Mesajı: Risk limiti aşıldı"};
    // Each customer gets a list of state letters first; one order is then built per letter.
    for (size_t ci = 0; ci < m_customers.size(); ++ci) {
        const Customer &cu = m_customers[ci];
        const bool demo1 = cu.code == QLatin1String("DEMO01");
        std::vector<QChar> states;
        if (demo1) {
            // DEMO01 always gets the same eight orders so its screens show every state, with
            // specific positions used below for the kit line, the long note, the locked order and
            // the accounted order.
            states = {u'H', u'H', u'H', u'E', u'E', u'E', u'X', u'S'};
        } else if (cu.durum == QLatin1String("C")) {
            // Customers whose durum is "C" get a single 'E' order.
            states = {u'E'};
        } else {
            const int n = m_rng.range(1, 7);
            for (int k = 0; k < n; ++k) {
                const double r = m_rng.unit();
                // Cumulative thresholds give about 22% 'H', 63% 'E', 8% 'X' and 7% 'S'.
                states.push_back(r < 0.22 ? u'H' : r < 0.85 ? u'E' : r < 0.93 ? u'X' : u'S');
            }
        }
        const Kosul &kosul = kosulOf(cu.kosul);
        const int branch = branchOf(cu);
        for (size_t oi = 0; oi < states.size(); ++oi) {
            const QChar state = states[oi];
            // 'H' orders are from today or yesterday, 'X' from 1 to 5 days back, 'S' up to 30 and
            // 'E' up to 60; the 'E' age later decides whether anything was delivered or closed.
            const int daysAgo = state == u'H' ? m_rng.below(2) : state == u'X' ? m_rng.range(1, 5)
                              : state == u'S' ? m_rng.range(1, 30) : m_rng.range(1, 60);
            // Milliseconds are included so orders created in the same second still get distinct
            // timestamps.
            const QDateTime when(m_today.addDays(-daysAgo), QTime(m_rng.range(8, 17), m_rng.below(60), m_rng.below(60), m_rng.below(1000)));
            // A salesperson-entered order is 40% likely and always uses terminal 1; the writer
            // column holds the salesperson or the customer code accordingly.
            const bool bySalesperson = m_rng.chance(0.4);
            const QString writer = bySalesperson ? cu.salesperson : cu.code;
            const int terminal = bySalesperson ? 1 : m_rng.range(1, cu.terminals);
            // lines
            std::vector<Line> lines;
            QStringList used;
            // Up to ten picks, but duplicates are dropped, so an order has between one and ten
            // distinct lines.
            const int nLines = m_rng.range(1, 10);
            for (int k = 0; k < nLines; ++k) {
                const int pi = m_rng.below(int(m_products.size()));
                const Product &p = m_products[size_t(pi)];
                if (used.contains(p.code))
                    continue;
                used << p.code;
                // net starts at 0 and is filled below from the first six chain rates, then rounded
                // to cents.
                Line l{pi, double(randomQuantity(p)), p.listPrice, 0, p.kdv, discountChain(cu.kosul, p.brand)};
                double net = p.listPrice;
                for (int r = 0; r < 6; ++r)
                    net *= 1.0 - l.isk[size_t(r)] / 100.0;
                l.net = round2(net);
                lines.push_back(l);
            }
            // DEMO01's first order gets two units of the first catalogue product whose code
            // contains "_K" and is not already on the order; if there is none, nothing is added.
            if (demo1 && oi == 0) {
                // a kit variant: the ERP receives the code before "_K"
                for (size_t pi = 0; pi < m_products.size(); ++pi) {
                    const Product &p = m_products[pi];
                    if (!p.code.contains(QStringLiteral("_K")) || used.contains(p.code))
                        continue;
                    Line l{int(pi), 2.0, p.listPrice, 0, p.kdv, discountChain(cu.kosul, p.brand)};
                    double net = p.listPrice;
                    for (int r = 0; r < 6; ++r)
                        net *= 1.0 - l.isk[size_t(r)] / 100.0;
                    l.net = round2(net);
                    lines.push_back(l);
                    break;
                }
            }
            // Totals use the customer's condition; freight is not part of them and is added to the
            // order total separately.
            const Totals t = totalsOf(lines, kosul);
            // Freight of 150 applies only to orders under 1500, and then with a 50% chance.
            const bool nakliye = t.total < 1500 && m_rng.chance(0.5);
            const double nakliyeTutar = nakliye ? 150.0 : 0.0;
            // Yields "BVAR" half the time, "BYOK" a quarter and an empty value a quarter.
            const QString sevkTipi = m_rng.chance(0.5) ? QStringLiteral("BVAR") : m_rng.chance(0.5) ? QStringLiteral("BYOK") : QString();
            const QString firma = QString::fromUtf8(sevkFirma[m_rng.below(4)]);
            QString note = QString::fromUtf8(orderNotes[m_rng.below(8)]);
            // The long note is padded with dots or cut to exactly 250 characters; later left(100),
            // mid(100,100) and mid(200,100) split it into 100, 100 and 50 characters across three
            // ERP text fields.
            if (demo1 && oi == 0) // fills three extra texts of the ERP order (100 + 100 + 50)
                note = QStringLiteral("Siparişin tamamı tek seferde sevk edilsin; eksik ürün olursa önce telefonla "
                                      "haber verin. Fren balataları ve diskler aynı koliye konulmasın, filtreler ayrı "
                                      "paketlensin. Teslimat hafta içi 09:00-17:00 arası, cumartesi yalnız öğlene kadar. "
                                      "Fatura merkez adrese.").leftJustified(250, QLatin1Char('.'), true);
            else if (demo1 && oi == 2) // one extra text only
                note = QStringLiteral("Kampanya fiyatı uygulansın, ödeme vadesi 60 gün olarak görüşüldü. Teşekkürler")
                           .leftJustified(80, QLatin1Char('.'), true);
            // Only 'H' orders can be locked: DEMO01's second order always, others with a 10%
            // chance.
            const bool locked = state == u'H' && (demo1 ? oi == 1 : m_rng.chance(0.1));
            // Every 'E' order counts as accounted; an 'H' order does so for DEMO01's third order
            // or with a 30% chance; 'X' and 'S' never do.
            const bool accounted = state == u'E' || (state == u'H' && (demo1 ? oi == 2 : m_rng.chance(0.3)));
            QString fisNo;
            // Only transferred orders receive an ERP number, from a series character chosen by
            // branch and a counter shared by all transferred orders.
            if (state == u'E')
                fisNo = nextDocNo(QChar(u"SAZ"[branch]), m_orderFisCounter);
            // Approval falls 10 minutes to 2 hours after entry; 'H' orders store no approval date.
            const QDateTime approved = when.addSecs(m_rng.range(600, 7200));
            // Approver is DESTEK for 'S', MUHASEBE for accounted non-'X' orders, otherwise empty;
            // transfer user is DESTEK for 'E' and 'X'; only 'X' orders get one of the three error
            // texts, and only locked orders get the lock fields. The stored grand total includes
            // freight.
            const qint64 orderNo = siparis.run(
                cu.code, cu.code, dts(when), dts(when), bySalesperson ? "E" : "H", bySalesperson ? cu.salesperson : QString(),
                writer, writer, terminal, cu.kosul, note, m_rng.chance(0.1) ? QStringLiteral("Müşteri arandı") : QString(),
                sevkTipi, firma, branch, branch + 1, nakliye ? 1 : 0, nakliyeTutar, cu.vadeGun, t.brut, t.discount, t.kdv,
                round2(t.total + nakliyeTutar), kosul.genel[0], kosul.genel[1], kosul.genel[2], t.g[0], t.g[1], t.g[2],
                QString(state),
                state == u'H' ? NullableText{} : NullableText{dts(approved)},
                state == u'S' ? QStringLiteral("DESTEK") : accounted && state != u'X' ? QStringLiteral("MUHASEBE") : QString(),
                state == u'E' || state == u'X' ? QStringLiteral("DESTEK") : QString(),
                state == u'E' ? QStringLiteral("Sipariş aktarıldı: ") + fisNo : QString(),
                state == u'E' ? "E" : "H", fisNo, accounted ? "E" : "H", locked ? "E" : "H",
                locked ? QStringLiteral("1234") : QString(),
                locked ? QStringLiteral("Müşteriden ödeme teyidi bekleniyor.") : QString(),
                locked ? QStringLiteral("DESTEK") : QString(),
                state == u'X' ? QString::fromUtf8(errors[m_rng.below(3)]) : QString());
            // lineNo must count in the same order as the lines vector, because delivery-note rows
            // later refer back to ERP lines by position k + 1.
            int lineNo = 0;
            std::vector<double> delivered;
            // Detail rows are written for every order, whatever its state, before non-transferred
            // orders are skipped.
            for (const Line &l : lines) {
                const Product &p = m_products[size_t(l.product)];
                detay.run(orderNo, cu.code, dts(when), p.code, l.qty, l.list, l.net, p.listPrice, l.kdv, l.isk[0], l.isk[1],
                          l.isk[2], l.isk[3], l.isk[4], l.isk[5], kosul.genel[0], kosul.genel[1], kosul.genel[2], 0.0, 0.0, 0,
                          cu.kosul, branch + 1, writer, writer, terminal, bySalesperson ? "E" : "H",
                          m_rng.chance(0.1) ? QStringLiteral("Renk/ölçü teyit") : QString());
            }
            // Orders in any state other than 'E' stop here.
            if (state != u'E')
                continue;
            // the ERP order of a transferred order, its lines and what was delivered
            const QDate erpDate = approved.date();
            // The due date is the ERP date plus the customer's payment days.
            const QString vade = ds(erpDate.addDays(cu.vadeGun));
            // The order number goes in as its decimal text; SAT_ISKT is the line-discount part
            // only (brut minus lineNet), and the ERP total here excludes freight, which is stored
            // on its own.
            sipamas.run(branch, "6", fisNo, cu.code, ds(erpDate), 2, "", "", QString::number(orderNo), cu.salesperson, cu.kosul,
                        "H", t.brut, round2(t.brut - t.lineNet), t.g[0], t.g[1], t.g[2], kosul.genel[0], kosul.genel[1],
                        kosul.genel[2], t.kdv, t.total, nakliyeTutar, cu.vadeGun, vade, int(lines.size()), "DESTEK",
                        dts(approved));
            // The three note slices fill three text fields; a note of 100 characters or less
            // leaves the second and third empty.
            fatuek.run(branch, "6", fisNo, cu.code, "", sevkTipi, firma, note.left(100), note.mid(100, 100), note.mid(200, 100),
                       writer, nakliye ? QStringLiteral("NAKLİYE YAZILACAK") : QString());
            for (const Line &l : lines) {
                const Product &p = m_products[size_t(l.product)];
                ++lineNo;
                double done = 0;
                // Orders two days old or newer have nothing delivered; older lines are fully
                // delivered 60% of the time, half delivered (rounded down) 20%, else none. A
                // quantity of 1 rounds its half to 0.
                if (daysAgo > 2) {
                    const double r = m_rng.unit();
                    done = r < 0.6 ? l.qty : r < 0.8 ? std::floor(l.qty / 2) : 0;
                }
                // A line can be closed only if not fully delivered and the order is over 20 days
                // old; closed lines get "K" and a closing stamp 15 days after the ERP date at
                // 17:00.
                const bool closed = done < l.qty && daysAgo > 20 && m_rng.chance(0.3);
                delivered.push_back(done);
                // The delivered quantity goes into FIRMA_DOVTUT, and the position lineNo into
                // STRA_SIPKONT.
                sipatra.run(p.code, fisNo, l.qty, l.qty, "C", ds(erpDate), l.net, l.list, l.kdv, l.isk[0] / 100000.0, l.isk[1],
                            l.isk[2], l.isk[3], l.isk[4], l.isk[5], done, "6", closed ? "K" : "H", cu.code, cu.code, lineNo,
                            ds(erpDate.addDays(2)), cu.vadeGun, vade, QString(), cu.kosul, branch + 1, branch, cu.salesperson,
                            0, nullptr, closed ? NullableText{dts(QDateTime(erpDate.addDays(15), QTime(17, 0)))} : NullableText{});
                const double rest = l.qty - done;
                // Only open, unclosed remainders count toward the depot's ordered-but-undelivered
                // total.
                if (rest > 0 && !closed)
                    openOrdered[branch][p.code] += rest;
                // About 15% of open remainders get a balance action of ship or cancel; 30% of
                // those are marked settled with DESTEK and today 09:15.
                if (rest > 0 && !closed && m_rng.chance(0.15)) {
                    const bool settled = m_rng.chance(0.3);
                    bakiye.run(cu.code, ds(m_today.addDays(-m_rng.below(3))), p.code, fisNo, rest,
                               m_rng.chance(0.6) ? "SEVK" : "IPTAL", settled ? "K" : "A",
                               m_rng.chance(0.5) ? QStringLiteral("Sepete eklendi.") : QStringLiteral("Müşteri talebi"),
                               writer, terminal, settled ? QStringLiteral("DESTEK") : QString(),
                               settled ? NullableText{dts(QDateTime(m_today, QTime(9, 15)))} : NullableText{});
                }
            }
            // Sums delivered quantities so orders with nothing delivered get no delivery note.
            double anyDelivered = 0;
            for (double d : delivered)
                anyDelivered += d;
            if (anyDelivered <= 0)
                continue;
            // one delivery note for what was delivered
            const QString irsNo = nextDocNo(QChar(u"IBY"[branch]), m_noteCounter);
            const QDate irsDate = erpDate.addDays(m_rng.range(1, 2));
            double brut = 0, net = 0, kdv = 0;
            int sira = 0;
            // delivered[k] lines up with lines[k] because both were filled in the same loop order.
            for (size_t k = 0; k < lines.size(); ++k) {
                if (delivered[k] <= 0)
                    continue;
                const Line &l = lines[k];
                const Product &p = m_products[size_t(l.product)];
                brut += l.list * delivered[k];
                net += l.net * delivered[k];
                // Tax here is taken straight from line nets without the general discount factor
                // that totalsOf applies.
                kdv += l.net * delivered[k] * l.kdv / 100.0;
                // sira numbers only delivered rows, while STRA_SIPKONT carries k + 1 to point at
                // the ERP order line; the order's ERP number goes into STHAR_SIPNUM.
                sthar.run(p.code, irsNo, ++sira, delivered[k], "C", ds(irsDate), l.net, l.list, l.kdv, l.isk[0] / 100000.0,
                          l.isk[1], l.isk[2], l.isk[3], l.isk[4], l.isk[5], "3", "H", "I", cu.code, cu.code, fisNo, int(k + 1),
                          cu.vadeGun, ds(irsDate.addDays(cu.vadeGun)), branch, branch + 1, cu.salesperson, irsNo,
                          ds(irsDate), QString());
            }
            // Line count is the number of delivered rows, and the ERP order number is stored both
            // as description and as SIPARIS_NO.
            fatuirs.run(branch, "3", irsNo, cu.code, ds(irsDate), 2, "H", fisNo, cu.kosul, cu.salesperson, sira, round2(brut),
                        round2(brut - net), round2(kdv), round2(net + kdv), cu.vadeGun, ds(irsDate.addDays(cu.vadeGun)), fisNo,
                        "DEPO", dts(QDateTime(irsDate, QTime(16, 30))));
            // The delivery note carries only the first two note slices.
            fatuek.run(branch, "3", irsNo, cu.code, "", sevkTipi, firma, note.left(100), note.mid(100, 100), QString(), writer,
                       QString());
            if (firma == QLatin1String("Anlaşmalı Kargo")) {
                // The tracking number is a nine-digit value from 700000000 up, drawn at random.
                const QString takip = QString::number(700000000 + m_rng.below(99999999));
                kargo.run(irsNo, cu.code, firma, takip, QStringLiteral("https://kargo.torval.example/takip?no=") + takip,
                          ds(irsDate));
            }
        }
    }
    // Runs once after all customers: each depot-product pair with an open quantity gets MUSSIPMIK
    // set to the sum; pairs never collected are not touched.
    Stmt mussip(m_db, "UPDATE TB_STOKDEPO SET MUSSIPMIK=? WHERE STOK_KODU=? AND DEPO_KODU=?");
    for (int d = 0; d < 3; ++d)
        for (auto it = openOrdered[d].cbegin(); it != openOrdered[d].cend(); ++it)
            mussip.run(it.value(), it.key(), d + 1);
}

// Writes supplier-side documents: monthly purchase invoices per brand, then supplier orders for
// in-transit products with receipt notes for the parts that already arrived.
void Builder::buildPurchaseOrders()
{
    // purchases from the suppliers: a delivery note for what already arrived of an order, and a
    // purchase invoice a month per supplier over the last year
    Stmt purchaseLine(m_db,
                      "INSERT INTO TBLSTHAR(STOK_KODU,FISNO,SIRA,STHAR_GCMIK,STHAR_GCKOD,STHAR_TARIH,STHAR_NF,STHAR_BF,STHAR_KDV,"
                      "STHAR_FTIRSIP,STHAR_HTUR,STHAR_BGTIP,STHAR_ACIKLAMA,STHAR_CARIKOD,STHAR_SIPNUM,STRA_SIPKONT,SUBE_KODU,"
                      "DEPO_KODU,IRSALIYE_NO,IRSALIYE_TARIH) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt purchaseHead(m_db,
                      "INSERT INTO TBLFATUIRS(SUBE_KODU,FTIRSIP,FATIRS_NO,CARI_KODU,TARIH,TIPI,KDV_DAHILMI,ACIKLAMA,FATKALEM_ADEDI,"
                      "BRUTTUTAR,KDV,GENELTOPLAM,SIPARIS_NO,KAYITYAPANKUL,KAYITTARIHI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    {
        // Groups product indices by brandIndex, which must lie within m_brands, so each supplier
        // only buys its own brand's products.
        std::vector<std::vector<int>> byBrand(m_brands.size());
        for (size_t i = 0; i < m_products.size(); ++i)
            byBrand[size_t(m_products[i].brandIndex)].push_back(int(i));
        // invoiceNo is local, so purchase invoice numbers restart from 1 on every call rather than
        // continuing a member counter.
        int invoiceNo = 0;
        // Months run from 11 down to 0 so invoices are issued oldest first; each month's date is 0
        // to 29 days inside a 30-day block.
        for (int month = 11; month >= 0; --month) {
            for (size_t b = 0; b < byBrand.size(); ++b) {
                if (byBrand[b].empty())
                    continue;
                // Supplier code is "320." plus the brand position, counted from 1 and padded to
                // three digits.
                const QString supplier = QStringLiteral("320.%1").arg(int(b) + 1, 3, 10, QLatin1Char('0'));
                const QString no = nextDocNo(QLatin1Char('G'), invoiceNo);
                const QDate date = m_today.addDays(-(month * 30 + m_rng.below(30)));
                double total = 0;
                int sira = 0;
                // Eight random picks with possible repeats; quantity is minQty times case size (at
                // least 1) times 1 to 4.
                for (int k = 0; k < 8; ++k) {
                    const Product &p = m_products[size_t(byBrand[b][size_t(m_rng.below(int(byBrand[b].size())))])];
                    const double qty = double(p.minQty * qMax(1, p.caseQty) * m_rng.range(1, 4));
                    total += p.purchasePrice * qty;
                    purchaseLine.run(p.code, no, ++sira, qty, "G", ds(date), p.purchasePrice, p.purchasePrice, p.kdv, "2", "H", "F",
                                     supplier, supplier, QString(), 0, 0, 1, QString(), nullptr);
                }
                // Tax and total are set at 20% and 120% of the purchase net, not summed from each
                // product's own rate.
                purchaseHead.run(0, "2", no, supplier, ds(date), 2, "H", QStringLiteral("ALIŞ FATURASI"), sira, round2(total),
                                 round2(total * 0.2), round2(total * 1.2), QString(), "SATINALMA",
                                 dts(QDateTime(date, QTime(15, 0))));
            }
        }
    }

    Stmt sipamas(m_db,
                 "INSERT INTO TBLSIPAMAS(SUBE_KODU,FTIRSIP,FATIRS_NO,CARI_KODU,TARIH,TIPI,ACIKLAMA,PLA_KODU,BRUTTUTAR,KDV,"
                 "GENELTOPLAM,FATKALEM_ADEDI,KAYITYAPANKUL,KAYITTARIHI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt sipatra(m_db,
                 "INSERT INTO TBLSIPATRA(STOK_KODU,FISNO,STHAR_GCMIK,STHAR_GCMIK2,STHAR_GCKOD,STHAR_TARIH,STHAR_NF,STHAR_BF,"
                 "STHAR_KDV,FIRMA_DOVTUT,STHAR_FTIRSIP,STHAR_HTUR,STHAR_ACIKLAMA,STHAR_CARIKOD,STRA_SIPKONT,STHAR_TESTAR,"
                 "DEPO_KODU,SUBE_KODU,L_YEDEK9,C_YEDEK6) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // orders to the suppliers for the products on their way, ten lines an order
    for (size_t start = 0; start < m_inTransit.size(); start += 10) {
        const size_t end = qMin(m_inTransit.size(), start + 10);
        const Product &first = m_products[size_t(m_inTransit[start].first)];
        const QString supplier = QStringLiteral("320.%1").arg(first.brandIndex + 1, 3, 10, QLatin1Char('0'));
        const QString fisNo = nextDocNo(QLatin1Char('T'), m_purchaseCounter);
        const QDate date = m_today.addDays(-m_rng.range(1, 25));
        double total = 0;
        int line = 0;
        QString noteNo;
        int noteLine = 0;
        // Every line in the chunk is ordered from that same supplier whatever its own brand.
        for (size_t k = start; k < end; ++k) {
            const Product &p = m_products[size_t(m_inTransit[k].first)];
            const double qty = m_inTransit[k].second;
            // some lines arrived in part already, a few are left out of the open quantity ("P")
            const double arrived = m_rng.chance(0.2) ? std::floor(qty / 3) : 0;
            // The order total prices only the still-open quantity.
            total += p.purchasePrice * qty;
            sipatra.run(p.code, fisNo, qty + arrived, qty + arrived, "G", ds(date), p.purchasePrice, p.purchasePrice, p.kdv,
                        arrived, "7", "H", supplier, supplier, ++line, ds(date.addDays(m_rng.range(5, 20))), 1, 0, 0,
                        m_rng.chance(0.03) ? NullableText{QStringLiteral("P")} : NullableText{});
            if (arrived > 0) {
                // The receipt note number is drawn lazily at the first arrived line, so an order
                // gets at most one note and orders with no arrivals draw none.
                if (noteNo.isEmpty())
                    noteNo = nextDocNo(QLatin1Char('M'), m_noteCounter);
                // Receipt rows point back to the supplier order through STHAR_SIPNUM and the order
                // line number, dated three days after the order.
                purchaseLine.run(p.code, noteNo, ++noteLine, arrived, "G", ds(date.addDays(3)), p.purchasePrice,
                                 p.purchasePrice, p.kdv, "4", "H", "I", supplier, supplier, fisNo, line, 0, 1, noteNo,
                                 ds(date.addDays(3)));
            }
        }
        // The receipt header is written only when at least one line arrived; its amounts are zero.
        if (!noteNo.isEmpty())
            purchaseHead.run(0, "4", noteNo, supplier, ds(date.addDays(3)), 2, "H", QStringLiteral("ALIŞ İRSALİYESİ"), noteLine,
                             0.0, 0.0, 0.0, fisNo, "DEPO", dts(QDateTime(date.addDays(3), QTime(11, 0))));
        sipamas.run(0, "7", fisNo, supplier, ds(date), 2, QStringLiteral("Tedarikçi siparişi"), "", round2(total),
                    round2(total * 0.2), round2(total * 1.2), line, "SATINALMA", dts(QDateTime(date, QTime(9, 30))));
    }
}

// Builds each customer's account history: an opening balance, then dated sales invoices, returns
// and payments chosen against a running balance, plus e-documents, cargo tracking, loyalty points,
// cheques and card payments.
void Builder::buildAccounts()
{
    Stmt cahar(m_db,
               "INSERT INTO TBLCAHAR(CARI_KOD,TARIH,VADE_TARIHI,BELGE_NO,ACIKLAMA,BORC,ALACAK,HAREKET_TURU,PLASIYER_KODU,"
               "SUBE_KODU,FTIRSIP,KAYIT_TARIHI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt fatuirs(m_db,
                 "INSERT INTO TBLFATUIRS(SUBE_KODU,FTIRSIP,FATIRS_NO,CARI_KODU,TARIH,TIPI,KDV_DAHILMI,KOD1,ACIKLAMA,KOSULKODU,"
                 "PLA_KODU,FATKALEM_ADEDI,BRUTTUTAR,SAT_ISKT,GEN_ISK1T,GEN_ISK2T,GEN_ISK3T,GEN_ISK1O,GEN_ISK2O,GEN_ISK3O,"
                 "KDV,GENELTOPLAM,ODEMEGUNU,ODEMETARIHI,KAYITYAPANKUL,KAYITTARIHI) "
                 "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt fatuek(m_db, "INSERT INTO TBLFATUEK(SUBE_KODU,FKOD,FATIRSNO,CKOD,ACIK1,ACIK2,ACIK3,ACIK4) VALUES(?,?,?,?,?,?,?,?)");
    Stmt sthar(m_db,
               "INSERT INTO TBLSTHAR(STOK_KODU,FISNO,SIRA,STHAR_GCMIK,STHAR_GCKOD,STHAR_TARIH,STHAR_NF,STHAR_BF,STHAR_KDV,"
               "STHAR_SATISK,STHAR_SATISK2,STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,STHAR_FTIRSIP,STHAR_HTUR,"
               "STHAR_BGTIP,STHAR_ACIKLAMA,STHAR_CARIKOD,STHAR_ODEGUN,VADE_TARIHI,SUBE_KODU,DEPO_KODU,PLASIYER_KODU,"
               "IRSALIYE_NO,IRSALIYE_TARIH,S_YEDEK2) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt ebelge(m_db, "INSERT INTO TB_EBELGE(BELGE_NO,CARI_KOD,TIP,UUID,TARIH) VALUES(?,?,?,?,?)");
    Stmt kargo(m_db, "INSERT OR IGNORE INTO TB_KARGOTAKIP(BELGE_NO,CARI_KOD,KARGO_FIRMA,TAKIP_NO,KARGOHTML,TARIH) VALUES(?,?,?,?,?,?)");
    Stmt puan(m_db, "INSERT INTO TB_PUAN(CARI_KOD,TARIH,BELGE_NO,ACIKLAMA,PUAN) VALUES(?,?,?,?,?)");
    Stmt cek(m_db,
             "INSERT INTO TB_CEKSENET(CARI_KOD,EVRAK_TIPI,EVRAKNO,SERINO,VADETARIH,ASIL_BORCLU,TUTAR,EVRAK_BILGI,CIRO_TARIH,"
             "CIRO_ISIM,DURUM,GIRIS_TARIH) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt pos(m_db,
             "INSERT INTO TB_SANALPOS(CARI_KOD,ODEMENO,ISLEMTARIHI,BANKAADI,TAKSITSAYISI,KARTUZERINDEKIISIM,CepTelefonu,"
             "ONAYKODU,ISLEMNO,TUTAR,KOMISYONLUTUTAR,KARTNO,IPADRES,IS3D,BASARILI,BILDIRILDI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt odeme(m_db,
               "INSERT INTO TB_ODEMEISTEK(CARI_KOD,PLASIYERMI,PLASIYER_KODU,TERMINALNO,SIPARISNOT,TUTAR,DURUM,KAYIT_ZAMANI) "
               "VALUES(?,?,?,?,?,?,?,?)");

    const char *banks[] = {"MARMARA TİCARET BANKASI", "EGE YATIRIM BANKASI", "KUZEY BANKASI", "TOROS KATILIM BANKASI",
                           "ANADOLU KALKINMA BANKASI", "BOĞAZİÇİ BANKASI"};
    // Customers other than DEMO01 get 20 to 80 movements, centred on this value.
    const int perCustomer = 50; // 10,000 movements per 200 customers
    // The opening entry always sits on 1 January of the previous year, independent of the movement
    // window.
    const QDate openingDate(m_today.year() - 1, 1, 1);
    // Movements fall within the last 420 days, today included.
    const QDate firstDate = m_today.addDays(-420);
    // cekNo is pre-incremented, so document numbers start at 1000001; belgeNo is shared by cash
    // and transfer numbers.
    int cekNo = 1000000, belgeNo = 0, posNo = 0;

    for (size_t ci = 0; ci < m_customers.size(); ++ci) {
        const Customer &cu = m_customers[ci];
        const bool demo1 = cu.code == QLatin1String("DEMO01");
        const Kosul &kosul = kosulOf(cu.kosul);
        const int branch = branchOf(cu);
        const int n = demo1 ? 80 : m_rng.range(perCustomer - 30, perCustomer + 30);
        std::vector<int> days;
        // Starting k at 1 yields n - 1 offsets, the opening entry making up the n-th movement.
        for (int k = 1; k < n; ++k)
            days.push_back(m_rng.below(int(firstDate.daysTo(m_today)) + 1));
        // Sorting the offsets keeps the running balance in date order, which the
        // invoice-or-payment choice relies on.
        std::sort(days.begin(), days.end());
        // The opening debit is 0 to 20000 in steps of 50.
        double balance = round2(double(m_rng.range(0, 400)) * 50.0);
        cahar.run(cu.code, ds(openingDate), ds(openingDate), QStringLiteral("DEVİR"), QStringLiteral("DEVİR BAKİYESİ"), balance,
                  0.0, "A", cu.salesperson, branch, "", dts(QDateTime(openingDate, QTime(0, 0))));
        // dueToday asks for one cheque that falls due today; it is cleared once a late payment has
        // produced one, otherwise one is added after the loop.
        bool dueToday = demo1 || m_rng.chance(0.03);
        for (size_t k = 0; k < days.size(); ++k) {
            const QDate date = firstDate.addDays(days[k]);
            const QDateTime stamp(date, QTime(m_rng.range(8, 18), m_rng.below(60), m_rng.below(60)));
            double r = m_rng.unit();
            // At a balance under 500 any draw that would be a payment is turned into an invoice,
            // so payments only happen at 500 or more.
            if (balance < 500 && r >= 0.6)
                r = 0; // nothing to pay yet: another invoice
            // At a balance of 1000 or more the split is 55% invoice, 5% return, 40% payment;
            // between 500 and 1000 the return share goes to invoices.
            if (r < 0.55 || (r < 0.6 && balance < 1000)) {
                // sales invoice with its lines
                const QString no = nextDocNo(QChar(u"FCX"[branch]), m_invoiceCounter);
                std::vector<Line> lines;
                // One to six lines; unlike orders, the same product can appear twice.
                const int nl = m_rng.range(1, 6);
                for (int j = 0; j < nl; ++j) {
                    const int pi = m_rng.below(int(m_products.size()));
                    const Product &p = m_products[size_t(pi)];
                    Line l{pi, double(randomQuantity(p)), p.listPrice, 0, p.kdv, discountChain(cu.kosul, p.brand)};
                    double net = p.listPrice;
                    for (int q = 0; q < 6; ++q)
                        net *= 1.0 - l.isk[size_t(q)] / 100.0;
                    l.net = round2(net);
                    lines.push_back(l);
                }
                const Totals t = totalsOf(lines, kosul);
                const QDate vade = date.addDays(cu.vadeGun);
                int sira = 0;
                for (const Line &l : lines) {
                    const Product &p = m_products[size_t(l.product)];
                    sthar.run(p.code, no, ++sira, l.qty, "C", ds(date), l.net, l.list, l.kdv, l.isk[0] / 100000.0, l.isk[1],
                              l.isk[2], l.isk[3], l.isk[4], l.isk[5], "1", "H", "F", cu.code, cu.code, cu.vadeGun, ds(vade),
                              branch, branch + 1, cu.salesperson, QString(), nullptr, QString());
                }
                // SAT_ISKT holds only the line-discount part; the general discounts are stored
                // separately as amounts and percentages from the condition.
                fatuirs.run(branch, "1", no, cu.code, ds(date), 2, "H", cu.salesperson, QStringLiteral("SATIŞ FATURASI"),
                            cu.kosul, cu.salesperson, sira, t.brut, round2(t.brut - t.lineNet), t.g[0], t.g[1], t.g[2],
                            kosul.genel[0], kosul.genel[1], kosul.genel[2], t.kdv, t.total, cu.vadeGun, ds(vade), "MUHASEBE",
                            dts(stamp));
                fatuek.run(branch, "1", no, cu.code, "", "", "KARGO", "");
                // The invoice debits the account under movement type "B", and is due after the
                // customer's payment days.
                cahar.run(cu.code, ds(date), ds(vade), no, QStringLiteral("SATIŞ FATURASI"), t.total, 0.0, "B", cu.salesperson,
                          branch, "1", dts(stamp));
                balance += t.total;
                // 80% of invoices get an e-document record, 70% of those "EFATURA" and the rest
                // "EARSIV", each with a fresh uuid.
                if (m_rng.chance(0.8))
                    ebelge.run(no, cu.code, m_rng.chance(0.7) ? "EFATURA" : "EARSIV", uuid(), ds(date));
                if (m_rng.chance(0.4)) {
                    const QString takip = QString::number(800000000 + m_rng.below(99999999));
                    kargo.run(no, cu.code, QStringLiteral("Anlaşmalı Kargo"), takip,
                              QStringLiteral("https://kargo.torval.example/takip?no=") + takip, ds(date));
                }
                // One point per full 250 of line net, e.g. 1234 gives 4; invoices under 250 get no
                // points row.
                const double points = std::floor(t.lineNet / 250.0);
                if (points > 0)
                    puan.run(cu.code, ds(date), no, QStringLiteral("Fatura puanı"), points);
            } else if (r < 0.6) {
                // return invoice (the customer sends goods back)
                const QString no = nextDocNo(QLatin1Char('R'), m_invoiceCounter);
                const Product &p = randomProduct();
                // A return always covers one product at its minimum quantity, priced through the
                // full discount chain with no line discount columns.
                const double qty = double(p.minQty);
                const double net = netPrice(p, cu.kosul);
                // Worked example: net 85.5, quantity 2, tax 20% gives 205.2; the header's tax is
                // the total minus 171.
                const double total = round2(net * qty * (1 + p.kdv / 100.0));
                sthar.run(p.code, no, 1, qty, "G", ds(date), net, p.listPrice, p.kdv, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, "2", "H", "F",
                          cu.code, cu.code, 0, ds(date), branch, branch + 1, cu.salesperson, QString(), nullptr,
                          QStringLiteral("İADE"));
                fatuirs.run(branch, "2", no, cu.code, ds(date), 2, "H", cu.salesperson, QStringLiteral("İADE FATURASI"), cu.kosul,
                            cu.salesperson, 1, round2(p.listPrice * qty), round2((p.listPrice - net) * qty), 0.0, 0.0, 0.0, 0.0,
                            0.0, 0.0, round2(total - net * qty), total, 0, ds(date), "MUHASEBE", dts(stamp));
                // A return credits the account under type "C" and lowers the running balance.
                cahar.run(cu.code, ds(date), ds(date), no, QStringLiteral("İADE FATURASI"), 0.0, total, "C", cu.salesperson,
                          branch, "2", dts(stamp));
                balance -= total;
            } else {
                // a payment, for part or all of what is open
                double amount = round2(qMax(100.0, balance * m_rng.real(0.3, 1.0)));
                const double kind = m_rng.unit();
                // lastChance is true on the last three movements of a customer still owed a
                // due-today cheque; it forces the cheque branch.
                const bool lastChance = dueToday && k + 3 >= days.size();
                // Payment kinds split 30% cash, 30% cheque or note, 20% card, 20% transfer.
                if (kind < 0.3 && !lastChance) {
                    const QString no = QStringLiteral("TAH%1").arg(++belgeNo, 8, 10, QLatin1Char('0'));
                    cahar.run(cu.code, ds(date), ds(date), no, QStringLiteral("NAKİT TAHSİLAT"), 0.0, amount, "D", cu.salesperson,
                              branch, "", dts(stamp));
                } else if (kind < 0.6 || lastChance) {
                    const bool cheque = m_rng.chance(0.75);
                    QDate vade = date.addDays(m_rng.range(30, 120));
                    // The forced cheque is due today and clears the flag, so a customer gets at
                    // most one such cheque from this loop.
                    if (lastChance) {
                        vade = m_today;
                        dueToday = false;
                    }
                    const QString evrak = QString::number(++cekNo);
                    QString durum = QStringLiteral("B");
                    QString ciroIsim;
                    NullableText ciroTarih;
                    // Items already due are mostly "T" (70%), then "C" (20%) or "K" (10%); future
                    // items are "C" 15% of the time except for the forced one, otherwise "B".
                    if (vade < m_today) {
                        const double s = m_rng.unit();
                        durum = s < 0.7 ? QStringLiteral("T") : s < 0.9 ? QStringLiteral("C") : QStringLiteral("K");
                    } else if (!lastChance && m_rng.chance(0.15)) {
                        durum = QStringLiteral("C");
                    }
                    // Only "C" items get an endorsee company name and an endorsement date 1 to 10
                    // days after the payment.
                    if (durum == QLatin1String("C")) {
                        ciroIsim = QString::fromUtf8(kSurnames[m_rng.below(int(std::size(kSurnames)))]) + QStringLiteral(" İNŞAAT LTD.");
                        ciroTarih = NullableText{ds(date.addDays(m_rng.range(1, 10)))};
                    }
                    // The drawer is the customer's own name 60% of the time, otherwise a generated
                    // person name.
                    const QString drawer = m_rng.chance(0.6) ? cu.name
                                         : QString::fromUtf8(kFirstNames[m_rng.below(int(std::size(kFirstNames)))]) + QLatin1Char(' ')
                                               + QString::fromUtf8(kSurnames[m_rng.below(int(std::size(kSurnames)))]);
                    cek.run(cu.code, cheque ? QStringLiteral("Çek") : QStringLiteral("Senet"), evrak,
                            cheque ? QStringLiteral("A%1").arg(m_rng.range(100, 999)) : QString(), ds(vade), drawer, amount,
                            cheque ? QString::fromUtf8(banks[m_rng.below(6)]) + QLatin1Char(' ') + cu.il + QStringLiteral(" ŞB.") : cu.il,
                            ciroTarih, ciroIsim, durum, ds(date));
                    // Cheque and note movements use type "E" with the item's due date as the
                    // movement due date.
                    cahar.run(cu.code, ds(date), ds(vade), evrak,
                              cheque ? QStringLiteral("ÇEK TAHSİLATI") : QStringLiteral("SENET TAHSİLATI"), 0.0, amount, "E",
                              cu.salesperson, branch, "", dts(stamp));
                } else if (kind < 0.8) {
                    // The returned value of the payment request row becomes the card transaction's
                    // payment number.
                    const qint64 odemeNo = odeme.run(cu.code, "H", "", 1, QStringLiteral("DIREK POS"), amount, "O", dts(stamp));
                    // Instalments are 1 (60%), 3 (20%) or 6 (20%); the charged amount adds 1.5%
                    // per instalment, so 1000 over 3 becomes 1045.
                    const int taksit = m_rng.chance(0.6) ? 1 : m_rng.chance(0.5) ? 3 : 6;
                    const QString holder = QString::fromUtf8(kFirstNames[m_rng.below(int(std::size(kFirstNames)))]) + QLatin1Char(' ')
                                           + QString::fromUtf8(kSurnames[m_rng.below(int(std::size(kSurnames)))]);
                    // Transactions from today or yesterday are stored as not yet notified; older
                    // ones as notified.
                    const bool recent = date.daysTo(m_today) <= 1;
                    pos.run(cu.code, odemeNo, dts(stamp), QString::fromUtf8(banks[m_rng.below(6)]), taksit, holder,
                            QStringLiteral("05%1%2").arg(m_rng.range(30, 59)).arg(m_rng.range(1000000, 9999999)),
                            QString::number(m_rng.range(100000, 999999)), QStringLiteral("POS%1").arg(++posNo, 9, 10, QLatin1Char('0')),
                            amount, round2(amount * (1 + 0.015 * taksit)),
                            QStringLiteral("%1 **** **** %2").arg(m_rng.range(4000, 5599)).arg(m_rng.range(1000, 9999)),
                            QStringLiteral("192.0.2.%1").arg(m_rng.range(1, 254)), 1, 1, recent ? 0 : 1);
                    // Reuses posNo without incrementing so the account movement carries the same
                    // POS number as the card row.
                    cahar.run(cu.code, ds(date), ds(date), QStringLiteral("POS%1").arg(posNo, 9, 10, QLatin1Char('0')),
                              QStringLiteral("KREDİ KARTI TAHSİLATI"), 0.0, amount, "F", cu.salesperson, branch, "", dts(stamp));
                } else {
                    const QString no = QStringLiteral("HVL%1").arg(++belgeNo, 8, 10, QLatin1Char('0'));
                    cahar.run(cu.code, ds(date), ds(date), no, QStringLiteral("HAVALE / EFT"), 0.0, amount, "G", cu.salesperson,
                              branch, "", dts(stamp));
                }
                // Every payment kind reduces the running balance by the same amount.
                balance -= amount;
            }
        }
        // Customers still flagged get a cheque received 20 days ago that falls due today, so every
        // flagged customer shows one.
        if (dueToday) {
            // a cheque given three weeks ago that falls due today
            const QDate date = m_today.addDays(-20);
            const double amount = round2(double(m_rng.range(20, 200)) * 100.0);
            const QString evrak = QString::number(++cekNo);
            cek.run(cu.code, QStringLiteral("Çek"), evrak, QStringLiteral("A%1").arg(m_rng.range(100, 999)), ds(m_today), cu.name,
                    amount, QString::fromUtf8(banks[m_rng.below(6)]) + QLatin1Char(' ') + cu.il + QStringLiteral(" ŞB."),
                    NullableText{}, QString(), QStringLiteral("B"), ds(date));
            cahar.run(cu.code, ds(date), ds(m_today), evrak, QStringLiteral("ÇEK TAHSİLATI"), 0.0, amount, "E", cu.salesperson,
                      branch, "", dts(QDateTime(date, QTime(11, 30))));
        }
        // Progress is reported every 64 customers, moving from 75 towards 92 percent.
        if ((ci & 63) == 0)
            progress(75 + int(17.0 * double(ci) / double(m_customers.size())), QStringLiteral("Cari hareketler ve faturalar"));
    }
    // a few payment requests still waiting for the card page
    for (int k = 0; k < 5 && size_t(k) < m_customers.size(); ++k)
        odeme.run(m_customers[size_t(k)].code, "H", "", 1, QStringLiteral("DIREK POS"), 0.0, "A",
                  dts(QDateTime(m_today, QTime(9 + k, 10))));
}

// Adds salesperson visit logs with collections taken on site, copies the latest approved orders
// into the temporary order table, and adds a few return requests.
void Builder::buildFinanceExtras()
{
    Stmt ziyaret(m_db, "INSERT INTO TB_ZIYARET(cari_kod,tarih,giristarih,cikistarih,notlar,plasiyer_kodu) VALUES(?,?,?,?,?,?)");
    Stmt tahsilat(m_db,
                  "INSERT INTO TB_TAHSILATLISTESI(TL_CARIKOD,TL_TARIH,TL_TAHSILATSEKLI,TL_VADE,TL_MIKTAR,TL_NOT,TL_KAYDEDEN,"
                  "TL_KAYIT_ZAMANI) VALUES(?,?,?,?,?,?,?,?)");
    const char *visitNotes[] = {"Yeni fiyat listesi bırakıldı.", "Stok durumu görüşüldü.", "Tahsilat yapıldı.",
                                "Kampanya ürünleri tanıtıldı.", "İade talebi alındı.", "Sipariş alındı.", ""};
    const char *ways[] = {"NAKİT", "ÇEK", "KREDİ KARTI", "HAVALE"};
    // Groups customer indices by salesperson code so each salesperson only visits their own
    // customers.
    QHash<QString, std::vector<int>> bySalesperson;
    for (size_t i = 0; i < m_customers.size(); ++i)
        bySalesperson[m_customers[i].salesperson].push_back(int(i));
    for (const Salesperson &s : m_salespeople) {
        // value() returns an empty vector for a salesperson with no customers, which the check
        // below skips.
        const std::vector<int> &mine = bySalesperson.value(s.code);
        if (mine.empty())
            continue;
        for (int d = 30; d >= 0; --d) {
            const QDate day = m_today.addDays(-d);
            // Qt's dayOfWeek returns 7 for Sunday, so Sundays get no visits.
            if (day.dayOfWeek() == 7)
                continue;
            // Capped by the customer count, and duplicate picks are skipped, so a day can have
            // fewer visits than drawn.
            const int visits = qMin(int(mine.size()), m_rng.range(1, 4));
            QTime t(9, 0);
            QStringList seen;
            for (int v = 0; v < visits; ++v) {
                const Customer &c = m_customers[size_t(mine[size_t(m_rng.below(int(mine.size())))])];
                if (seen.contains(c.code))
                    continue;
                seen << c.code;
                // Visits chain through the day: each starts 0 to 40 minutes after the running
                // time, lasts 15 to 75 minutes, and the next one can start no earlier than 30
                // minutes after it ends.
                const QDateTime in(day, t.addSecs(m_rng.range(0, 40) * 60));
                const QDateTime out = in.addSecs(m_rng.range(15, 75) * 60);
                t = out.time().addSecs(30 * 60);
                ziyaret.run(c.code, ds(day), dts(in), dts(out), QString::fromUtf8(visitNotes[m_rng.below(7)]), s.code);
                // 40% of visits record a collection of 500 to 20000; only the cheque way gets a
                // due date 30 to 90 days ahead, the others are due the same day.
                if (m_rng.chance(0.4)) {
                    const int way = m_rng.below(4);
                    tahsilat.run(c.code, ds(day), QString::fromUtf8(ways[way]),
                                 way == 1 ? NullableText{ds(day.addDays(m_rng.range(30, 90)))} : NullableText{ds(day)},
                                 round2(double(m_rng.range(5, 200)) * 100.0), QStringLiteral("Ziyarette alındı"), s.code, dts(out));
                }
            }
        }
    }

    // Copies the detail lines of the two approved orders with the highest numbers; it must run
    // after buildOrders has written tb_siparis and tb_siparisdetay, or it inserts nothing.
    Stmt temp(m_db, "INSERT INTO tb_siparis_temp(siparis_no,stok_kodu,miktar,kayit_zamani) "
                    "SELECT siparis_no,stok_kodu,miktar,kayit_tarih FROM tb_siparisdetay WHERE siparis_no IN "
                    "(SELECT siparis_no FROM tb_siparis WHERE onaylanmis='E' ORDER BY siparis_no DESC LIMIT 2)");
    temp.run();

    Stmt iade(m_db, "INSERT INTO TB_IADEISTEK(CARI_KOD,ROLE,KULLID,KULLISIM,PLASIYERMI,DURUM,KAYIT_ZAMANI) VALUES(?,?,?,?,?,?,?)");
    // Up to six return requests for random customers, so one customer can get more than one.
    for (int k = 0; k < 6 && size_t(k) < m_customers.size(); ++k) {
        const Customer &c = m_customers[size_t(m_rng.below(int(m_customers.size())))];
        const bool pls = m_rng.chance(0.5);
        // Salesperson requests use the salesperson code as user id and name; customer requests use
        // id "1" and the customer name.
        iade.run(c.code, pls ? "PLASIYER" : "MUSTERI", pls ? c.salesperson : QStringLiteral("1"), pls ? c.salesperson : c.name,
                 pls ? 1 : 0, m_rng.chance(0.5) ? "A" : "K", dts(QDateTime(m_today.addDays(-m_rng.below(20)), QTime(11, 0))));
    }
}

// Writes login sessions with their searches for customers and salespeople, and product watch-list
// entries for some customers.
void Builder::buildActivity()
{
    Stmt login(m_db,
               "INSERT INTO TB_LOGIN(KULLID,CARI_KOD,TERMINALNO,ISPLASIYER,SONUC,HDDID,CPUID,PRODUCTID,WANIP,LANIP,VERSIYON,"
               "GIRIS_ZAMANI,CIKIS_ZAMANI,SON_ISLEM,SORGU_SAYISI,AKTIF_SURE) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt arama(m_db, "INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID,ZAMANI) VALUES(?,?,?,?,?,?,?)");
    Stmt takip(m_db, "INSERT INTO tb_stoktakiplistesi(CARI_KODU,STOK_KODU,MIKTAR,onay,KAYIT_ZAMANI) VALUES(?,?,?,?,?)");
    const char *searches[] = {"[Hızlı Arama]->{BALATA} ", "[Hızlı Arama]->{FİLTRE} ", "[Araç Marka]->{TORAK} [Araç Model]->{T20 SEDAN} ",
                              "[Tedarikçi]->{FRENOKS} ", "[Ana Ürün Grubu]->{Fren Sistemi} ", "[Kampanya]->{x} ",
                              "[Hızlı Arama]->{AMORTİSÖR} [Araç Marka]->{VELORA} ", "[Stok Durumu]->{Var} [Tedarikçi]->{DURAPART} ",
                              "[Yeni]->{x} ", "[Hızlı Arama]->{TRİGER} "};
    // Records one login and its searches; open sessions have no exit time, a last action one
    // minute after entry and zero active time, while closed ones end after the drawn minutes.
    auto session = [&](const QString &user, const QString &cari, int terminal, bool salesperson, const QDateTime &in, bool open) {
        const int minutes = m_rng.range(3, 180);
        const int queries = m_rng.range(0, 6);
        const QDateTime out = in.addSecs(minutes * 60);
        // The hardware and product ids are random values shaped like identifiers; the login's
        // returned value links each search row to it.
        const qint64 id = login.run(user, cari, terminal, salesperson ? 1 : 0, 0,
                                    QStringLiteral("HDD-%1").arg(m_rng.next() % 100000000, 8, 16, QLatin1Char('0')).toUpper(),
                                    QStringLiteral("CPU-%1").arg(m_rng.next() % 100000000, 8, 16, QLatin1Char('0')).toUpper(),
                                    QStringLiteral("00330-8000-%1").arg(m_rng.range(10000, 99999)),
                                    QStringLiteral("198.51.100.%1").arg(m_rng.range(1, 254)),
                                    QStringLiteral("10.0.%1.%2").arg(m_rng.range(0, 9)).arg(m_rng.range(2, 250)),
                                    QStringLiteral("1.0.0.0"), dts(in), open ? NullableText{} : NullableText{dts(out)},
                                    dts(open ? in.addSecs(60) : out), queries, open ? 0 : minutes);
        // Searches are spread evenly over the session: with 100 minutes and 3 queries, the first
        // falls 25 minutes in. The active-time expression x/60*60 + x%60 equals x for non-negative
        // x, e.g. 75 gives 60 + 15 = 75.
        for (int q = 0; q < queries; ++q)
            arama.run(user, terminal, QString::fromUtf8(searches[m_rng.below(int(std::size(searches)))]), m_rng.range(0, 250),
                      (q + 1) * minutes / (queries + 1) / 60 * 60 + (q + 1) * minutes / (queries + 1) % 60, id,
                      dts(in.addSecs((q + 1) * minutes * 60 / (queries + 1))));
    };
    for (size_t i = 0; i < m_customers.size(); ++i) {
        const Customer &c = m_customers[i];
        // Each customer gets two to eight closed sessions on the last 30 days.
        const int n = m_rng.range(2, 8);
        for (int k = 0; k < n; ++k) {
            const QDateTime in(m_today.addDays(-m_rng.range(1, 30)), QTime(m_rng.range(8, 17), m_rng.below(60), m_rng.below(60)));
            session(c.code, c.code, m_rng.range(1, c.terminals), false, in, false);
        }
        // The first four customers, plus 5% of the rest, also have a session that opened today and
        // is still open.
        if (i < 4 || m_rng.chance(0.05)) // online now
            session(c.code, c.code, 1, false, QDateTime(m_today, QTime(8, m_rng.below(60))), true);
        // DEMO01 always gets three watch attempts; others get one to four 20% of the time;
        // duplicates are skipped.
        const int watched = c.code == QLatin1String("DEMO01") ? 3 : (m_rng.chance(0.2) ? m_rng.range(1, 4) : 0);
        QStringList seen;
        for (int k = 0; k < watched; ++k) {
            const Product &p = randomProduct();
            if (seen.contains(p.code))
                continue;
            seen << p.code;
            takip.run(c.code, p.code, double(p.minQty * m_rng.range(1, 5)), m_rng.chance(0.3) ? 1 : 0,
                      dts(QDateTime(m_today.addDays(-m_rng.range(1, 60)), QTime(14, 0))));
        }
    }
    // Salespeople log in with their login name and no customer code, twenty closed sessions each.
    for (const Salesperson &s : m_salespeople) {
        for (int k = 0; k < 20; ++k)
            session(s.login, QString(), 1, true,
                    QDateTime(m_today.addDays(-m_rng.range(1, 30)), QTime(m_rng.range(8, 17), m_rng.below(60))), false);
    }
}

} // namespace varendo::server::demo
