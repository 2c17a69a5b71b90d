// The ready-made product lists of the "Stok", "Plasiyer", "Satış Destek", "Kataloglar" and
// "Oem Fiyatlar" pages, the search-log report and the watch-list reports.
//
// Product lists share their columns (IMG, stok_kodu, stok_adi, uretici_kodu, stok_durum, marka,
// arac_marka, LISTE_FIAT, muadil, muadil_kod) and add their own. Every list reads the movement
// table through one of its indexes (ix_sthar_tarih, ix_sthar_cari, ix_sthar_stok) and caps its
// size, so a large installation answers within a blink.

#include "procedures/stock_lists.h"

#include "procedure_registry.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace varendo::server {

namespace {

// The call's values by parameter name (without regard to case), as the statements need them.
class Args {
public:
    explicit Args(const QVariantHash &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_values.insert(it.key().toUpper(), it.value());
    }
    QVariant value(QStringView name) const { return m_values.value(name.toString().toUpper()); }
    QString text(QStringView name) const { return value(name).toString(); }
    int integer(QStringView name) const { return value(name).toInt(); }
    [[noreturn]] void raise(const QString &message) const { throw DbError(message); }

private:
    QVariantHash m_values;
};

// The shared product columns over TB_STOKSABIT s and the main store d1.
const QString ProductColumns = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM TB_STOKRESIM x WHERE x.STOK_KODU = s.STOK_KODU) THEN '1' ELSE '0' END AS IMG, "
    "s.STOK_KODU AS stok_kodu, s.STOK_ADI AS stok_adi, s.URETICI_KODU AS uretici_kodu, "
    "IFNULL(d1.DURUM, '5YOK') AS stok_durum, s.MARKA AS marka, s.ARAC_MARKA AS arac_marka, "
    "s.LISTE_FIAT AS LISTE_FIAT, "
    "CASE WHEN s.MUADILID = 0 THEN 0 ELSE (SELECT CASE WHEN MAX(IFNULL(md.BAKIYE, 0) > 0) THEN 1 "
    "  WHEN COUNT(*) > 0 THEN 2 ELSE 0 END FROM TB_STOKSABIT m LEFT JOIN TB_STOKDEPO md "
    "  ON md.STOK_KODU = m.STOK_KODU AND md.DEPO_KODU = 1 WHERE m.MUADILID = s.MUADILID "
    "  AND m.MUADILID <> 0 AND m.STOK_KODU <> s.STOK_KODU AND m.AKTIF = 1) END AS muadil, "
    "s.MUADILID AS muadil_kod");

const QString MainStore = QStringLiteral(
    " LEFT JOIN TB_STOKDEPO d1 ON d1.STOK_KODU = s.STOK_KODU AND d1.DEPO_KODU = 1 ");

// Largest lists: a page of rows a person reads, not the whole catalogue.
constexpr int ListLimit = 1000;

QDate dateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

// A date range of the movement lists: [first day, day after the last) as ISO texts; a missing date
// means today, a reversed range is empty.
QVariantHash range(const Args &ctx, int maxDays)
{
    const QDate today = QDate::currentDate();
    QDate ilk = dateOf(ctx.value(u"ILK"));
    QDate son = dateOf(ctx.value(u"SON"));
    if (!ilk.isValid())
        ilk = today;
    if (!son.isValid())
        son = today;
    // The client refuses longer ranges; the server keeps the same bound for any other caller.
    if (ilk.daysTo(son) > maxDays)
        ctx.raise(QStringLiteral("En Fazla %1 Gün aralık sorgulayabilirsiniz...").arg(maxDays));
    return {{QStringLiteral("ILK"), iso(ilk)}, {QStringLiteral("SONRA"), iso(son.addDays(1))},
            {QStringLiteral("LIMIT"), ListLimit}};
}

// Products that came in (purchase invoices and delivery notes) in the range.
StockListQuery bugunGiren(const Args &ctx)
{
    return StockListQuery{QStringLiteral("WITH g AS (SELECT t.STOK_KODU AS K, SUM(t.STHAR_GCMIK) AS MIK FROM TBLSTHAR t "
                                    " WHERE t.STHAR_GCKOD = 'G' AND t.STHAR_TARIH >= :ILK AND t.STHAR_TARIH < :SONRA "
                                    " GROUP BY t.STOK_KODU ORDER BY t.STOK_KODU LIMIT :LIMIT) "
                                    "SELECT ")
                         + ProductColumns
                         + QStringLiteral(", g.MIK AS STHAR_GCMIK FROM g JOIN TB_STOKSABIT s ON s.STOK_KODU = g.K")
                         + MainStore + QStringLiteral("WHERE s.AKTIF = 1 ORDER BY s.MARKA, s.STOK_KODU"),
                     range(ctx, 10)};
}

// Products that went out (sales) in the range, one row per product and day.
StockListQuery bugunCikan(const Args &ctx)
{
    return StockListQuery{QStringLiteral("WITH c AS (SELECT t.STOK_KODU AS K, t.STHAR_TARIH AS T, SUM(t.STHAR_GCMIK) AS MIK "
                                    " FROM TBLSTHAR t WHERE t.STHAR_TARIH >= :ILK AND t.STHAR_TARIH < :SONRA "
                                    " AND t.STHAR_GCKOD = 'C' GROUP BY t.STHAR_TARIH, t.STOK_KODU "
                                    " ORDER BY t.STHAR_TARIH DESC, t.STOK_KODU LIMIT :LIMIT) "
                                    "SELECT ")
                         + ProductColumns
                         + QStringLiteral(", c.T AS STHAR_TARIH, c.MIK AS STHAR_GCMIK "
                                          "FROM c JOIN TB_STOKSABIT s ON s.STOK_KODU = c.K")
                         + MainStore + QStringLiteral("WHERE s.AKTIF = 1 ORDER BY c.T DESC, s.STOK_KODU"),
                     range(ctx, 30)};
}

// The hundred products sold most over the last thirty days.
StockListQuery cokSatan(const Args &)
{
    return StockListQuery{QStringLiteral("WITH c AS (SELECT t.STOK_KODU AS K, SUM(t.STHAR_GCMIK) AS MIK FROM TBLSTHAR t "
                                    " WHERE t.STHAR_GCKOD = 'C' AND t.STHAR_TARIH >= :ILK "
                                    // "+": grouped after the day's range, not by walking every movement in code order
                                    " GROUP BY +t.STOK_KODU ORDER BY MIK DESC LIMIT 100) "
                                    "SELECT ")
                         + ProductColumns + QStringLiteral(" FROM c JOIN TB_STOKSABIT s ON s.STOK_KODU = c.K")
                         + MainStore + QStringLiteral("WHERE s.AKTIF = 1 ORDER BY c.MIK DESC, s.STOK_KODU"),
                     {{QStringLiteral("ILK"), iso(QDate::currentDate().addDays(-30))}}};
}

// What the customer bought: quantity over all time and the last date, latest first.
StockListQuery alinanUrunler(const Args &ctx)
{
    return StockListQuery{QStringLiteral("WITH a AS (SELECT t.STOK_KODU AS K, SUM(t.STHAR_GCMIK) AS MIK, "
                                    " MAX(t.STHAR_TARIH) AS T FROM TBLSTHAR t WHERE t.STHAR_ACIKLAMA = :CARIKOD "
                                    " AND t.STHAR_GCKOD = 'C' GROUP BY t.STOK_KODU ORDER BY T DESC LIMIT :LIMIT) "
                                    "SELECT ")
                         + ProductColumns
                         + QStringLiteral(", a.MIK AS STHAR_GCMIK, a.T AS STHAR_TARIH "
                                          "FROM a JOIN TB_STOKSABIT s ON s.STOK_KODU = a.K")
                         + MainStore + QStringLiteral("ORDER BY a.T DESC, s.STOK_KODU"),
                     {{QStringLiteral("LIMIT"), ListLimit}}};
}

// Products in stock with no sale in the last DAY days, largest balance first.
StockListQuery hareketsizStok(const Args &ctx)
{
    const int days = qMax(0, ctx.integer(u"DAY"));
    // The main store's balances from the largest down, skipping what sold lately, until the page is full.
    return StockListQuery{QStringLiteral("WITH k AS (SELECT d1.STOK_KODU AS K, d1.BAKIYE AS B FROM TB_STOKDEPO d1 "
                                         " WHERE d1.DEPO_KODU = 1 AND d1.BAKIYE > 0 AND d1.STOK_KODU NOT IN "
                                         " (SELECT t.STOK_KODU FROM TBLSTHAR t WHERE t.STHAR_GCKOD = 'C' "
                                         "  AND t.STHAR_TARIH >= :SINCE) "
                                         " ORDER BY d1.BAKIYE DESC, d1.STOK_KODU DESC LIMIT :LIMIT) "
                                         "SELECT ")
                              + ProductColumns
                              + QStringLiteral(", k.B AS stok_bakiye FROM k JOIN TB_STOKSABIT s ON s.STOK_KODU = k.K")
                              + MainStore + QStringLiteral("WHERE s.AKTIF = 1 ORDER BY k.B DESC, s.STOK_KODU"),
                          {{QStringLiteral("SINCE"), iso(QDate::currentDate().addDays(-days))},
                           {QStringLiteral("LIMIT"), ListLimit}}};
}

// Products whose list price changed in the last DAY days, with the price before the latest change.
StockListQuery fiyatiDegisen(const Args &ctx)
{
    const int days = qMax(0, ctx.integer(u"DAY"));
    return StockListQuery{QStringLiteral("WITH f AS (SELECT STOK_KODU AS K, MAX(INCKEYNO) AS ID FROM TB_FIYATDEGISIM "
                                    " WHERE TARIH >= :SINCE GROUP BY STOK_KODU) "
                                    "SELECT ")
                         + ProductColumns
                         + QStringLiteral(", fd.FIAT1 AS FIAT1 FROM f JOIN TB_FIYATDEGISIM fd ON fd.INCKEYNO = f.ID "
                                          "JOIN TB_STOKSABIT s ON s.STOK_KODU = f.K")
                         + MainStore
                         + QStringLiteral("WHERE s.AKTIF = 1 ORDER BY fd.TARIH DESC, s.STOK_KODU LIMIT :LIMIT"),
                     {{QStringLiteral("SINCE"), iso(QDate::currentDate().addDays(-days))},
                      {QStringLiteral("LIMIT"), ListLimit}}};
}

// Products whose stock and open purchase orders together are below the minimum stock: what has
// to be ordered, the largest shortage first.
StockListQuery kritikStok(const Args &)
{
    return StockListQuery{QStringLiteral(
        "WITH k AS (SELECT d.STOK_KODU AS K, s.ASGARI_STOK - (d.BAKIYE + d.SATSIPMIK - d.MUSSIPMIK) AS EKSIK "
        " FROM TB_STOKDEPO d JOIN TB_STOKSABIT s ON s.STOK_KODU = d.STOK_KODU "
        " WHERE d.DEPO_KODU = 1 AND d.DURUM = '2KRT' AND s.AKTIF = 1 "
        " AND d.BAKIYE + d.SATSIPMIK - d.MUSSIPMIK < s.ASGARI_STOK ORDER BY EKSIK DESC, d.STOK_KODU LIMIT :LIMIT) "
        "SELECT s.STOK_KODU AS stok_kodu, s.STOK_ADI AS stok_adi, s.URETICI_KODU AS URETICI_KODU, s.MARKA AS marka, "
        " s.KOD_2 AS KOD_2, s.KOD_3 AS KOD_3, d.GIRIS_MIK AS GIRIS_MIK, d.CIKIS_MIK AS CIKIS_MIK, "
        " d.BAKIYE AS STOK_BAKIYE, s.ASGARI_STOK AS asgari_stok, s.AZAMI_STOK AS AZAMI_STOK, "
        " d.MUSSIPMIK AS STOK_MUSSIPMIK, d.SATSIPMIK AS stok_satsipmik, s.LISTE_FIAT AS SATIS_FIAT1, "
        " s.SATIS_FIAT2 AS SATIS_FIAT2, s.alis_fiat1 AS ALIS_FIAT1, s.ALIS_FIAT2 AS ALIS_FIAT2 "
        "FROM k JOIN TB_STOKSABIT s ON s.STOK_KODU = k.K "
        " JOIN TB_STOKDEPO d ON d.STOK_KODU = k.K AND d.DEPO_KODU = 1 "
        "ORDER BY k.EKSIK DESC, s.STOK_KODU"),
                          {{QStringLiteral("LIMIT"), ListLimit}}};
}

StockListQuery katalogListesi(const Args &)
{
    return StockListQuery{QStringLiteral("SELECT katalogisim, katalogadres FROM TB_KATALOG ORDER BY INCKEYNO")};
}

// The search log between two dates (whole days): of one salesperson and their customers, or of
// everybody when no salesperson code is given. Newest first.
StockListQuery aramaSorgulama(const Args &ctx)
{
    QDate bas = dateOf(ctx.value(u"BASTARIH"));
    QDate bit = dateOf(ctx.value(u"BITTARIH"));
    if (!bas.isValid())
        bas = QDate::currentDate();
    if (!bit.isValid())
        bit = QDate::currentDate();
    const QVariantHash p = {{QStringLiteral("BAS"), iso(bas)},
                            {QStringLiteral("SONRA"), iso(bit.addDays(1))},
                            {QStringLiteral("PLA"), ctx.value(u"PLAKODU")},
                            {QStringLiteral("LIMIT"), 5000}};
    return StockListQuery{QStringLiteral(
        "SELECT a.KULLID AS KULLID, COALESCE(c.cari_isim, pl.plasiyer_adi, '') AS cari_isim, a.ZAMANI AS ZAMANI, "
        " a.KISIT1 AS KISIT1, a.SONUC AS SONUC "
        "FROM TB_ARAMA a LEFT JOIN tb_carisabit c ON c.cari_kod = a.KULLID "
        " LEFT JOIN tb_plasiyer pl ON pl.plasiyer_giris_kodu = a.KULLID "
        "WHERE a.ZAMANI >= :BAS AND a.ZAMANI < :SONRA "
        " AND (:PLA IS NULL OR :PLA = '' OR a.KULLID = :PLA OR pl.plasiyer_kodu = :PLA OR c.plasiyer_kodu = :PLA) "
        "ORDER BY a.ZAMANI DESC LIMIT :LIMIT"),
                     p};
}

// The vehicle makers' OEM prices; MARKA narrows to one maker (empty: all).
StockListQuery oemListe(const Args &ctx)
{
    return StockListQuery{QStringLiteral("SELECT oem, oem_kodu, oem_adi, oem_fiat, OEM_BIRIM, OEM_TARIH FROM TB_OEMLISTE "
                                    "WHERE :MARKA = '' OR oem = :MARKA ORDER BY oem, oem_kodu"),
                     {{QStringLiteral("MARKA"), ctx.text(u"MARKA").trimmed()}}};
}

// The customer's watched products with their stock state now.
StockListQuery takipListesi(const Args &ctx)
{
    return StockListQuery{QStringLiteral(
        "SELECT v.stok_kodu AS stok_kodu, v.stok_adi AS stok_Adi, v.MARKA AS MARKA, v.URETICI_KODU AS URETICI_KODU, "
        " t.MIKTAR AS miktar, v.stok_durum AS stok_durum "
        "FROM tb_stoktakiplistesi t JOIN vw_liste v ON v.stok_kodu = t.STOK_KODU "
        "WHERE t.CARI_KODU = :CARIKOD ORDER BY t.INCKEYNO"),
                          {{QStringLiteral("CARIKOD"), ctx.text(u"CARIKOD")}}};
}

// The watch lists of a salesperson's customers (everybody's without a code).
StockListQuery takipListesiTum(const Args &ctx)
{
    return StockListQuery{QStringLiteral(
        "SELECT c.cari_kod AS cari_kod, c.cari_isim AS cari_isim, s.STOK_KODU AS stok_kodu, s.STOK_ADI AS stok_adi, "
        " s.URETICI_KODU AS URETICI_KODU, c.plasiyer_kodu AS PLASIYER_KODU, t.KAYIT_ZAMANI AS KAYIT_ZAMANI, "
        " s.MARKA AS marka, IFNULL(d1.BAKIYE, 0) AS STOK_BAKIYE, s.LISTE_FIAT AS LISTE_FIAT, t.MIKTAR AS miktar "
        "FROM tb_stoktakiplistesi t JOIN tb_carisabit c ON c.cari_kod = t.CARI_KODU "
        " JOIN TB_STOKSABIT s ON s.STOK_KODU = t.STOK_KODU "
        " LEFT JOIN TB_STOKDEPO d1 ON d1.STOK_KODU = s.STOK_KODU AND d1.DEPO_KODU = 1 "
        "WHERE :PLASIYERKODU IS NULL OR :PLASIYERKODU = '' OR c.plasiyer_kodu = :PLASIYERKODU "
        "ORDER BY c.cari_kod, t.KAYIT_ZAMANI DESC"),
                          {{QStringLiteral("PLASIYERKODU"), ctx.value(u"PLASIYERKODU")}}};
}

using Builder = StockListQuery (*)(const Args &);

const QHash<QString, Builder> &builders()
{
    static const QHash<QString, Builder> table = {
        {QStringLiteral("AP_BUGUNGIREN"), bugunGiren},       {QStringLiteral("AP_BUGUNCIKAN"), bugunCikan},
        {QStringLiteral("AP_COKSATAN"), cokSatan},           {QStringLiteral("AP_ALINANURUNLER"), alinanUrunler},
        {QStringLiteral("AP_HAREKETSIZSTOK"), hareketsizStok},
        {QStringLiteral("AP_FIYATIDEGISEN"), fiyatiDegisen}, {QStringLiteral("AP_KRITIKSTOK"), kritikStok},
        {QStringLiteral("AP_KATALOGLISTESI"), katalogListesi}, {QStringLiteral("AP_ARAMASORGULAMA"), aramaSorgulama},
        {QStringLiteral("OEMLISTE"), oemListe},              {QStringLiteral("AP_TAKIPLISTESI"), takipListesi},
        {QStringLiteral("AP_TAKIPLISTESITUM"), takipListesiTum},
    };
    return table;
}

// A procedure body: the statement of its name over the call's values.
ProcFunction run(const char *name)
{
    return [name](ProcContext &ctx) {
        QVariantHash values;
        const ProcedureDef &def = ctx.procedure();
        for (int i = 0; i < def.params.size(); ++i)
            values.insert(def.params.at(i).name, ctx.values().value(i));
        const StockListQuery q = StockListStatement(QString::fromLatin1(name), values);
        return ctx.query(q.sql, q.params);
    };
}

} // namespace

StockListQuery StockListStatement(const QString &procedure, const QVariantHash &values)
{
    const Builder b = builders().value(procedure.toUpper());
    if (!b)
        throw DbError(QStringLiteral("Bilinmeyen liste: %1").arg(procedure));
    return b(Args(values));
}

VARENDO_PROCEDURE_GROUP(stock_lists)
{
    using T = QMetaType;
    auto text = [](const char *n) { return ProcParamDecl(n, T::QString); };
    auto textOrNull = [](const char *n) { return ProcParamDecl(n, T::QString).withDefault(QVariant()); };
    auto date = [](const char *n) { return ProcParamDecl(n, T::QDateTime).withDefault(QVariant()); };

    registry.add({"ap_BUGUNGIREN", {text("CARIKOD"), date("ILK"), date("SON")}, run("ap_BUGUNGIREN")});
    registry.add({"ap_BUGUNCIKAN", {text("CARIKOD"), date("ILK"), date("SON")}, run("ap_BUGUNCIKAN")});
    registry.add({"ap_CokSatan", {text("CARIKOD")}, run("ap_CokSatan")});
    registry.add({"ap_AlinanUrunler", {text("CARIKOD")}, run("ap_AlinanUrunler")});
    registry.add({"ap_HareketsizStok", {text("CARIKOD"), ProcParamDecl("DAY", T::Int).withDefault(30)}, run("ap_HareketsizStok")});
    registry.add({"ap_FiyatiDegisen", {text("CARIKOD"), ProcParamDecl("DAY", T::Int).withDefault(10)}, run("ap_FiyatiDegisen")});
    registry.add({"ap_KritikStok", {}, run("ap_KritikStok")});
    registry.add({"ap_KatalogListesi", {}, run("ap_KatalogListesi")});
    registry.add({"ap_AramaSorgulama", {textOrNull("PLAKODU"), date("BASTARIH"), date("BITTARIH")}, run("ap_AramaSorgulama")});
    registry.add({"OEMLISTE", {ProcParamDecl("MARKA", T::QString).withDefault(QString())}, run("OEMLISTE")});
    registry.add({"ap_TakipListesi", {text("CARIKOD")}, run("ap_TakipListesi")});
    registry.add({"ap_TakipListesiTum", {textOrNull("PLASIYERKODU")}, run("ap_TakipListesiTum")});
}

} // namespace varendo::server
