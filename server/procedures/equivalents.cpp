// Equivalence groups: the group's products with the customer's prices (ap_MuadilStok, the
// equivalents dialog) and the product list of the group maintenance dialog (ap_HizliStok).

#include "procedure_registry.h"
#include "procedures/catalogue_search.h"
#include "procedures/search_corrections.h"

namespace varendo::server {

namespace {

// The search's own product row (prices, stock states, icons) narrowed to the group, in the
// dialog's columns. Members with stock in the main store come first.
RowSet muadilStok(ProcContext &ctx)
{
    // The criteria reuse the catalogue search, so prices, stock states and icons follow the
    // customer's own conditions; the search statement becomes a subquery, and the outer select
    // only renames and picks the dialog's columns.
    SearchCriteria c;
    c.cariKod = ctx.text(u"CARIKOD");
    // A blank or whitespace-only group id is replaced below, because an empty muadil criterion
    // places no limit on the search.
    c.muadil = ctx.text(u"MUADILID").trimmed();
    if (c.muadil.isEmpty())
        c.muadil = QStringLiteral("0"); // no group asked for: no row (an empty criterion would list everything)
    c.isPlasiyer = ctx.flag(u"ISPLASIYER");
    const SearchStatement st = buildSearchStatement(c, false);
    // The search's own parameters (st.params) are passed on unchanged, since the wrapper adds no
    // binds of its own. The sort key `stok_bakiye > 0` is 1 or 0, so DESC puts stocked rows first,
    // and ties fall back to the product code.
    return ctx.query(QStringLiteral(
                         "SELECT CAST(IMG AS INTEGER) AS IMG, stok_kodu AS STOK_KODU, stok_adi AS STOK_ADI, "
                         "Marka AS MARKA, uretici_kodu AS URETICI_KODU, br1_payda, br2_payda, STOKICON, "
                         "stok_durum AS STOK_DURUM, stok_durum1 AS STOK_DURUM1, stok_durum2 AS STOK_DURUM2, "
                         "stok_bakiye AS STOK_BAKIYE, stok_bakiye1 AS STOK_BAKIYE1, stok_bakiye2 AS STOK_BAKIYE2, "
                         "netmaliyet AS NETMALIYET, KDVNETMALIYET FROM (")
                         + st.sql + QStringLiteral(") ORDER BY stok_bakiye > 0 DESC, stok_kodu"),
                     st.params);
}

// This is a cap on rows for the maintenance list. Because the query orders by STOK_KODU before
// LIMIT, the cut always keeps the lowest codes.
constexpr int HizliStokLimit = 1000;

RowSet hizliStok(ProcContext &ctx)
{
    // Every condition collected in `where` is ANDed together, and inactive products are always
    // excluded.
    QStringList where{QStringLiteral("s.AKTIF = 1")};
    QVariantHash p;
    const QStringList words = searchWords(correctedText(ctx.text(u"METIN"), loadCorrections(ctx)));
    // The full-text table may be absent from the database. In that case `fts` stays empty, the
    // plain table is read, and every word is matched with instr.
    const bool index = ctx.scalar(QStringLiteral(
                                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'TB_STOKARAMA'"))
                           .toInt() > 0;
    const QString fts = index ? ftsQuery(words) : QString();
    if (!fts.isEmpty()) {
        where << QStringLiteral("TB_STOKARAMA MATCH :FTS");
        p.insert(QStringLiteral("FTS"), fts);
    }
    // With full-text search, words of three or more characters are left to MATCH. Shorter words,
    // or every word when there is no FTS, become substring tests named by their index. For
    // example, words "fren","ab" with FTS bind only W1="ab".
    for (int i = 0; i < words.size(); ++i) {
        if (!fts.isEmpty() && words.at(i).size() >= 3)
            continue;
        const QString name = QStringLiteral("W%1").arg(i);
        where << QStringLiteral("instr(s.ARAMA_METNI, :%1) > 0").arg(name);
        p.insert(name, words.at(i));
    }
    const QString marka = ctx.text(u"MARKA").trimmed();
    if (!marka.isEmpty()) {
        where << QStringLiteral("s.MARKA = :MARKA");
        p.insert(QStringLiteral("MARKA"), marka);
    }
    // For example, "12" gives `MUADILID = 12 AND MUADILID <> 0`, "0" gives only `= 0` (the extra
    // test would exclude every row), and "abc" binds -1.
    const QString muadil = ctx.text(u"MUADILID").trimmed();
    if (!muadil.isEmpty()) {
        bool ok = false;
        const qlonglong id = muadil.toLongLong(&ok);
        where << QStringLiteral("s.MUADILID = :MUADILID");
        if (!ok || id != 0)
            where << QStringLiteral("s.MUADILID <> 0"); // lets SQLite use the partial group index
        p.insert(QStringLiteral("MUADILID"), ok ? id : -1); // not a number: no row
    }
    // On the FTS path, search rows are tied to products through the shared rowid.
    const QString from = fts.isEmpty()
        ? QStringLiteral("FROM TB_STOKSABIT s")
        : QStringLiteral("FROM TB_STOKARAMA JOIN TB_STOKSABIT s ON s.rowid = TB_STOKARAMA.rowid");
    // The output has eight empty KULL1S..KULL8S columns, spliced in as %1.
    QString kull;
    for (int i = 1; i <= 8; ++i)
        kull += QStringLiteral(", '' AS KULL%1S").arg(i);
    // The first .arg fills %1–%3 and the second fills %4. Stock is read from depot 1 only, and a
    // product without a depot row shows 0. IMG is 1 when any picture row exists.
    return ctx.query(
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM TB_STOKRESIM x WHERE x.STOK_KODU = s.STOK_KODU) "
                       "THEN 1 ELSE 0 END AS IMG, s.STOK_KODU, s.STOK_ADI, s.URETICI_KODU, "
                       "IFNULL(d.BAKIYE, 0) AS STOK_BAKIYE, s.LISTE_FIAT AS SATIS1, s.MUADILID AS MUADIL_KOD, s.MARKA, "
                       "s.GRUP_KODU, s.KOD_1, s.KOD_2, s.KOD_3, s.KOD_4, s.KOD_5%1 %2 "
                       "LEFT JOIN TB_STOKDEPO d ON d.STOK_KODU = s.STOK_KODU AND d.DEPO_KODU = 1 "
                       "WHERE %3 ORDER BY s.STOK_KODU LIMIT %4")
            .arg(kull, from, where.join(QStringLiteral(" AND ")))
            .arg(HizliStokLimit),
        p);
}

} // namespace

VARENDO_PROCEDURE_GROUP(equivalents)
{
    registry.add({"ap_MuadilStok", {{"CARIKOD"}, {"MUADILID"}, {"ISPLASIYER", QMetaType::Bool}}, muadilStok});
    registry.add({"ap_HizliStok", {{"METIN"}, {"MARKA"}, {"MUADILID"}}, hizliStok});
}

} // namespace varendo::server
