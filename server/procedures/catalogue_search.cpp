// Product search (ap_Liste, ap_ListeNew) and the one-product row (ap_StokBilgiGetir).
//
// Both build the same product row: the customer's prices (list price, the seven-rate discount chain
// of the customer's price term or the customer's own chain for the product, campaign, VAT), the
// stock state and balance of the three stores, the purchase/basket icon code, equivalent and
// complementary flags. The statement text is put together from fixed pieces chosen by which
// criteria are given; every value is bound.

#include "procedures/catalogue_search.h"
#include "procedures/search_corrections.h"
#include "procedure_registry.h"
#include "server_functions.h"
#include "sqlite_session.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <sqlite3.h>

namespace varendo::server {

namespace {

// searchWords keeps at most this many words, the longest ones, so a long quick text adds at most
// eight conditions.
constexpr int MaxWords = 8;

// Customer prices and the state columns of one product row, over the candidate rows of `hit`
// (a CTE with one column `rid` = TB_STOKSABIT.rowid, already ordered).
QString productRowSqlText(bool withPicture, bool withExtra);

// The statement text after the hit CTE never changes for a pair of switches: built once.
QString productRowSql(const QString &hitCte, bool withPicture, bool withExtra)
{
    // The four texts are built on the first call and reused afterwards. Each index is withPicture
    // × 2 + withExtra; for example, a picture without extra columns uses texts[2].
    static const QString texts[4] = {productRowSqlText(false, false), productRowSqlText(false, true),
                                     productRowSqlText(true, false), productRowSqlText(true, true)};
    const QString &rest = texts[(withPicture ? 2 : 0) + (withExtra ? 1 : 0)];
    // The caller's CTE body is inserted after "WITH hit AS (". The stored rest begins with "), "
    // to close that CTE.
    return QStringLiteral("WITH hit AS (") + hitCte + rest;
}

// Builds a chain of CTEs. r gathers raw values, seven rates, stock of stores 1–3, the campaign and
// the special price. p computes ZINCIR = list × Π(1 − o_i/100), rounded to 2; for example, 100
// with o1 = 10 and o2 = 5 gives 85.5. n picks NET: campaign type 1 with positive KF gives KF, type
// 2 gives ZINCIR × (1 − KO/100), and otherwise ZINCIR is used. sizin_fiat is the special price
// when it is positive, else NET × (1 + VAT/100) × CARPAN; for example, 85.5 at 20% VAT gives
// 102.6.
QString productRowSqlText(bool withPicture, bool withExtra)
{
    QString o;
    // For each rate, a customer-product row wins outright, even where its rate is zero. Without
    // one, the price term's row for the product's brand is used, then the term's default row with
    // an empty brand, and finally 0.
    for (int i = 1; i <= 7; ++i) {
        o += QStringLiteral(
                 "CASE WHEN ci.CARI_KOD IS NOT NULL THEN ci.ORAN%1 WHEN km.KOSUL_KODU IS NOT NULL THEN km.ORAN%1 "
                 "ELSE IFNULL(kd.ORAN%1, 0) END AS o%1, ")
                 .arg(i);
    }
    // Takes a single picture. Files ending in JPG, PNG or BMP (in any case) come first, then the
    // SIRA column decides. Without a picture the column is NULL, while IMG still reports whether
    // any picture exists.
    const QString picture = withPicture
        ? QStringLiteral("(SELECT r.BILGI FROM TB_STOKRESIM sr JOIN TB_RESIM r ON r.RESIM_ID = sr.RESIM_ID "
                         "WHERE sr.STOK_KODU = s.STOK_KODU "
                         "ORDER BY upper(substr(r.DOSYAADI, -3)) IN ('JPG', 'PNG', 'BMP') DESC, sr.SIRA LIMIT 1)")
        : QStringLiteral("NULL");
    // The extra columns go in after RENK1. In the text below, STOKICON joins several codes: '1'
    // means bought since this year began, '2' bought last year, '3' in this customer's basket, '4'
    // in another basket. Last year's purchase plus another basket gives "24". MUADIL counts only
    // active group members other than the product itself.
    const QString extra = withExtra ? QStringLiteral(", ISKONTO_KISIT AS KISIT, UYARI AS UYARI") : QString();

    // Level 1 (r): raw values. Level 2 (p): chain price. Level 3: campaign, VAT, presentation.
    return QStringLiteral(
               "), "
               "r AS (SELECT s.STOK_KODU, s.STOK_ADI, s.URETICI_KODU, s.ORJINAL_KOD, s.MARKA, "
               "  s.ACIKLAMA, s.ACIKLAMA1, s.ACIKLAMA2, s.ARAC_MARKA, s.MUADILID, s.OLCU_BR1, s.BR1_PAYDA, "
               "  s.BR2_PAYDA, s.LISTE_FIAT, s.KDV_ORANI, s.DOV_FIAT, s.STOKPUAN, s.STOKPUANDEGER, s.RAF_KODU, "
               "  s.RENK1, s.TSTOKDURUM, s.ISKONTO_KISIT, s.UYARI, "
               "  IFNULL(dv.DOVIZ_KODU, 'TL') AS DOVIZ_ACIKLAMA, "
               "  IFNULL(d1.DURUM, '5YOK') AS D1, IFNULL(d2.DURUM, '5YOK') AS D2, IFNULL(d3.DURUM, '5YOK') AS D3, "
               "  IFNULL(d1.BAKIYE, 0) AS B1, IFNULL(d2.BAKIYE, 0) AS B2, IFNULL(d3.BAKIYE, 0) AS B3, "
               "  IFNULL(d1.GIRIS_MIK, 0) AS GIRISMIK, IFNULL(d1.CIKIS_MIK, 0) AS CIKISMIK, "
               "  IFNULL(k.KAMPANYA_TIPI, 0) AS KT, IFNULL(k.KMP_FIAT, 0) AS KF, IFNULL(k.KMP_ORAN, 0) AS KO, "
               "  IFNULL(k.ACIKLAMA, '') AS KA, "
               "  IFNULL(ci.OZEL_FIAT, 0) AS OZEL, IFNULL(cu.kl_carpan, 1) AS CARPAN, "
               "  %1"
               "  %2 AS STOK_IMG, "
               "  CASE WHEN EXISTS (SELECT 1 FROM TB_STOKRESIM x WHERE x.STOK_KODU = s.STOK_KODU) "
               "    THEN '1' ELSE '0' END AS IMG, "
               "  CASE WHEN EXISTS (SELECT 1 FROM TBLSTOKBIL x WHERE x.STOK_KODU = s.STOK_KODU AND x.BILGI <> '') "
               "    THEN 1 ELSE 0 END AS STOKNOT, "
               "  CASE WHEN EXISTS (SELECT 1 FROM tb_tamamlayici_urundetay x WHERE x.stok_kodu = s.STOK_KODU) "
               "    THEN 1 ELSE 0 END AS TAMAM, "
               "  CASE WHEN s.MUADILID = 0 THEN 0 ELSE (SELECT CASE WHEN MAX(IFNULL(md.BAKIYE, 0) > 0) THEN 1 "
               "      WHEN COUNT(*) > 0 THEN 2 ELSE 0 END FROM TB_STOKSABIT m LEFT JOIN TB_STOKDEPO md "
               "      ON md.STOK_KODU = m.STOK_KODU AND md.DEPO_KODU = 1 WHERE m.MUADILID = s.MUADILID "
               "      AND m.MUADILID <> 0 AND m.STOK_KODU <> s.STOK_KODU AND m.AKTIF = 1) END AS MUADIL, "
               "  IFNULL((SELECT CASE WHEN MAX(t.STHAR_TARIH >= :YIL0) THEN '1' ELSE '' END "
               "    || CASE WHEN MAX(t.STHAR_TARIH < :YIL0) THEN '2' ELSE '' END FROM TBLSTHAR t "
               "    WHERE t.STHAR_ACIKLAMA = :CARIKOD AND t.STOK_KODU = s.STOK_KODU AND t.STHAR_GCKOD = 'C' "
               "    AND t.STHAR_TARIH >= :YIL1), '') "
               "  || IFNULL((SELECT CASE WHEN MAX(b.cari_kodu = :CARIKOD) THEN '3' ELSE '' END "
               "    || CASE WHEN MAX(b.cari_kodu <> :CARIKOD) THEN '4' ELSE '' END FROM tb_sepet b "
               "    WHERE b.stok_kodu = s.STOK_KODU), '') AS STOKICON "
               " FROM hit h JOIN TB_STOKSABIT s ON s.rowid = h.rid "
               " LEFT JOIN TB_STOKDEPO d1 ON d1.STOK_KODU = s.STOK_KODU AND d1.DEPO_KODU = 1 "
               " LEFT JOIN TB_STOKDEPO d2 ON d2.STOK_KODU = s.STOK_KODU AND d2.DEPO_KODU = 2 "
               " LEFT JOIN TB_STOKDEPO d3 ON d3.STOK_KODU = s.STOK_KODU AND d3.DEPO_KODU = 3 "
               " LEFT JOIN tb_carisabit cu ON cu.cari_kod = :CARIKOD "
               " LEFT JOIN TB_CARISTOKISKONTO ci ON ci.CARI_KOD = :CARIKOD AND ci.STOK_KODU = s.STOK_KODU "
               " LEFT JOIN TB_KOSULISKONTO km ON km.KOSUL_KODU = cu.kosul_kodu AND km.MARKA = s.MARKA "
               " LEFT JOIN TB_KOSULISKONTO kd ON kd.KOSUL_KODU = cu.kosul_kodu AND kd.MARKA = '' "
               " LEFT JOIN TB_KAMPANYA k ON k.KAMPANYA_ID = (SELECT kk.KAMPANYA_ID FROM TB_KAMPANYA kk "
               "   WHERE kk.STOK_KODU = s.STOK_KODU AND kk.AKTIF = 1 AND substr(kk.BASLAMA, 1, 10) <= :BUGUN "
               "   AND substr(kk.BITIS, 1, 10) >= :BUGUN ORDER BY kk.KAMPANYA_ID DESC LIMIT 1) "
               " LEFT JOIN TB_DOVIZ dv ON dv.DOVIZ_ID = s.DOVIZ_TIPI), "
               "p AS (SELECT r.*, ROUND(r.LISTE_FIAT * (1 - o1 / 100.0) * (1 - o2 / 100.0) * (1 - o3 / 100.0) "
               "  * (1 - o4 / 100.0) * (1 - o5 / 100.0) * (1 - o6 / 100.0) * (1 - o7 / 100.0), 2) AS ZINCIR FROM r), "
               "n AS (SELECT p.*, CASE WHEN KT = 1 AND KF > 0 THEN ROUND(KF, 2) "
               "  WHEN KT = 2 THEN ROUND(ZINCIR * (1 - KO / 100.0), 2) ELSE ZINCIR END AS NET FROM p) "
               "SELECT STOK_KODU AS stok_kodu, STOK_ADI AS stok_adi, IMG, STOK_IMG, STOKNOT, "
               "  URETICI_KODU AS uretici_kodu, ORJINAL_KOD, MARKA AS Marka, ACIKLAMA, ACIKLAMA1, ACIKLAMA2, "
               "  STOKICON, ARAC_MARKA AS arac_marka, MUADIL AS muadil, MUADILID AS muadil_kod, "
               "  TAMAM AS tamamlayici, CASE WHEN KT > 0 AND KA <> '' THEN 1 ELSE 0 END AS KMP_ACIKLAMA, "
               "  OLCU_BR1 AS olcu_br1, BR1_PAYDA AS br1_payda, BR2_PAYDA AS br2_payda, "
               "  D1 AS stok_durum, D2 AS stok_durum1, D3 AS stok_durum2, "
               "  CASE WHEN B1 + B2 + B3 > 0 THEN '1VAR' ELSE D1 END AS stok_durum3, "
               "  TSTOKDURUM, GIRISMIK, CIKISMIK, B1 AS stok_bakiye, B2 AS stok_bakiye1, B3 AS stok_bakiye2, "
               "  B1 + B2 + B3 AS stok_bakiye3, KT AS KAMPANYA, "
               "  CASE WHEN KT = 1 THEN KF WHEN KT = 2 THEN ROUND(ZINCIR * (1 - KO / 100.0), 2) ELSE 0 END "
               "    AS KMP_FIAT, "
               "  DOV_FIAT, DOVIZ_ACIKLAMA, LISTE_FIAT, STOKPUAN, STOKPUANDEGER, "
               "  o1 AS oran1, o2 AS oran2, o3 AS oran3, o4 AS oran4, o5 AS ORAN5, o6 AS ORAN6, o7 AS ORAN7, "
               "  NET AS netmaliyet, ROUND(NET * (1 + KDV_ORANI / 100.0), 2) AS KDVNETMALIYET, "
               "  CASE WHEN OZEL > 0 THEN OZEL ELSE ROUND(NET * (1 + KDV_ORANI / 100.0) * CARPAN, 2) END "
               "    AS sizin_fiat, "
               "  ZINCIR AS ISKFIAT, RAF_KODU AS raf_kodu, RENK1%3 "
               "FROM n ORDER BY STOK_KODU")
        .arg(o, picture, extra);
}

// "S1".."S8" of the stock-state box -> the state code of the main store.
QString stateCode(const QString &criterion)
{
    // A key is trimmed and upper-cased before lookup, so " s3" gives "3YOL".
    static const QHash<QString, QString> codes = {
        {QStringLiteral("S1"), QStringLiteral("1VAR")}, {QStringLiteral("S2"), QStringLiteral("2KRT")},
        {QStringLiteral("S3"), QStringLiteral("3YOL")}, {QStringLiteral("S4"), QStringLiteral("4SU")},
        {QStringLiteral("S5"), QStringLiteral("5YOK")}, {QStringLiteral("S6"), QStringLiteral("3ARA")},
        {QStringLiteral("S7"), QStringLiteral("3MAL")}, {QStringLiteral("S8"), QStringLiteral("3TOP")}};
    const QString key = criterion.trimmed().toUpper();
    if (codes.contains(key))
        return codes.value(key);
    // A state code given directly ("1VAR") is taken as it is.
    for (const QString &c : codes)
        if (c == key)
            return c;
    // When the text is neither a box key nor a known state code, the result is empty.
    return QString();
}

// Uses the local current date. For a day in year Y, YIL0 is January 1 of Y and YIL1 is January 1
// of Y − 1, which split STOKICON's '1' and '2'. BUGUN limits campaigns to those running today.
void bindDates(QVariantHash &params)
{
    const QDate today = QDate::currentDate();
    params.insert(QStringLiteral("BUGUN"), today.toString(QStringLiteral("yyyy-MM-dd")));
    params.insert(QStringLiteral("YIL0"), QDate(today.year(), 1, 1).toString(QStringLiteral("yyyy-MM-dd")));
    params.insert(QStringLiteral("YIL1"), QDate(today.year() - 1, 1, 1).toString(QStringLiteral("yyyy-MM-dd")));
}

// Checks sqlite_master on every call, so the choice follows whether the database currently holds
// the TB_STOKARAMA table.
bool hasSearchIndex(ProcContext &ctx)
{
    // Databases made before the index existed fall back to scanning the folded search column.
    const QVariant v = ctx.scalar(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'TB_STOKARAMA'"));
    return v.toInt() > 0;
}

} // namespace

// Parses in two modes. If the text holds any quote, only quoted values count: " ('A1','B''2')"
// gives A1 and B'2, and text outside quotes is ignored. Without quotes, one leading "(" and one
// trailing ")" are stripped and the rest is split at commas, so "(A1, B2)" gives A1 and B2.
QStringList parseCodeList(const QString &text)
{
    QStringList codes;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return codes;
    if (t.contains(u'\'')) {
        // Quoted values; '' inside a value is one quote.
        int i = 0;
        const int n = int(t.size());
        while (i < n) {
            if (t.at(i) != u'\'') {
                ++i;
                continue;
            }
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (t.at(i) == u'\'') {
                    if (i + 1 < n && t.at(i + 1) == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += t.at(i++);
            }
            // A value missing its closing quote, or an empty pair '', adds nothing.
            if (closed && !value.isEmpty())
                codes << value;
        }
        return codes;
    }
    QString inner = t;
    if (inner.startsWith(u'('))
        inner.remove(0, 1);
    if (inner.endsWith(u')'))
        inner.chop(1);
    for (const QString &part : inner.split(u',', Qt::SkipEmptyParts)) {
        const QString c = part.trimmed();
        if (!c.isEmpty())
            codes << c;
    }
    return codes;
}

// Whitespace is collapsed and the text is folded before splitting, so duplicates are removed in
// their folded form. The stable sort keeps the input order among words of equal length. For
// example, words of lengths 4, 6 and 4 end up as the 6 followed by the two 4s in their original
// order.
QStringList searchWords(const QString &text)
{
    QStringList words = turkishFold(text.simplified()).split(u' ', Qt::SkipEmptyParts);
    for (QString &w : words)
        w = w.trimmed();
    words.removeAll(QString());
    words.removeDuplicates();
    // Longest first: the index is asked for the most selective words.
    std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    if (words.size() > MaxWords)
        words = words.mid(0, MaxWords);
    return words;
}

// Each word of three or more characters becomes a quoted phrase, with embedded double quotes
// doubled, and the phrases are joined with AND. For example, the words abc and x give "abc" alone,
// and if every word is shorter the result is empty.
QString ftsQuery(const QStringList &words)
{
    QStringList phrases;
    for (const QString &w : words) {
        if (w.size() < 3)
            continue; // the trigram index cannot answer shorter words
        QString q = w;
        q.replace(u'"', QStringLiteral("\"\""));
        phrases << u'"' + q + u'"';
    }
    return phrases.join(QStringLiteral(" AND "));
}

// Every condition is a fixed piece joined with AND to the rest. Values go only into named
// parameters, and only the inactive filter (s.AKTIF = 1) is always present.
SearchStatement buildSearchStatement(const SearchCriteria &c, bool useIndex)
{
    SearchStatement st;
    QStringList where{QStringLiteral("s.AKTIF = 1")};
    QVariantHash &p = st.params;

    const QStringList words = searchWords(c.metin);
    const QString fts = useIndex ? ftsQuery(words) : QString();
    // The index is used only when it exists and at least one word has three or more characters;
    // otherwise the FROM below scans TB_STOKSABIT.
    if (!fts.isEmpty()) {
        where << QStringLiteral("TB_STOKARAMA MATCH :FTS");
        p.insert(QStringLiteral("FTS"), fts);
    }
    // Words the index does not cover become substring tests on ARAMA_METNI, named W0, W1 and so on
    // by their position in the word list. Without the index, this covers every word.
    for (int i = 0; i < words.size(); ++i) {
        // The index answers words of three characters and more exactly; shorter ones are checked here.
        if (!fts.isEmpty() && words.at(i).size() >= 3)
            continue;
        const QString name = QStringLiteral("W%1").arg(i);
        where << QStringLiteral("instr(s.ARAMA_METNI, :%1) > 0").arg(name);
        p.insert(name, words.at(i));
    }
    if (!c.marka.trimmed().isEmpty()) {
        where << QStringLiteral("s.MARKA = :MARKA");
        p.insert(QStringLiteral("MARKA"), c.marka.trimmed());
    }
    // A trailing "%" turns the value into a case-insensitive prefix match; for example, "AB%"
    // compares the first 2 characters of GRUP_KODU with "AB". A value made only of "%" adds no
    // condition, and any other value must match exactly.
    QString ana = c.anaGrup.trimmed();
    if (!ana.isEmpty()) {
        if (ana.endsWith(u'%')) {
            while (ana.endsWith(u'%'))
                ana.chop(1);
            if (!ana.isEmpty()) {
                where << QStringLiteral("substr(s.GRUP_KODU, 1, :ANALEN) = :ANAGRUP COLLATE NOCASE");
                p.insert(QStringLiteral("ANALEN"), int(ana.size()));
                p.insert(QStringLiteral("ANAGRUP"), ana);
            }
        } else {
            where << QStringLiteral("s.GRUP_KODU = :ANAGRUP");
            p.insert(QStringLiteral("ANAGRUP"), ana);
        }
    }
    // An "E" in either sub-category adds the FIRSAT condition once and takes the place of that
    // parameter's KOD filter.
    bool firsat = false;
    const QString alt1 = c.altGrup1.trimmed();
    const QString alt2 = c.altGrup2.trimmed();
    // "E" in a sub-category parameter is the installations' opportunity / spare-part switch.
    if (alt1 == u"E")
        firsat = true;
    else if (!alt1.isEmpty()) {
        where << QStringLiteral("s.KOD_1 = :ALTGRUP1");
        p.insert(QStringLiteral("ALTGRUP1"), alt1);
    }
    if (alt2 == u"E")
        firsat = true;
    else if (!alt2.isEmpty()) {
        where << QStringLiteral("s.KOD_2 = :ALTGRUP2");
        p.insert(QStringLiteral("ALTGRUP2"), alt2);
    }
    if (firsat)
        where << QStringLiteral("s.FIRSAT = 1");
    const QString aracMarka = c.aracMarka.trimmed();
    const QString aracModel = c.aracModel.trimmed();
    // Brand and model are each optional; the subquery uses whichever of the two are given.
    if (!aracMarka.isEmpty() || !aracModel.isEmpty()) {
        QStringList cond;
        if (!aracMarka.isEmpty()) {
            cond << QStringLiteral("a.ARAC_MARKA = :ARACMARKA");
            p.insert(QStringLiteral("ARACMARKA"), aracMarka);
        }
        if (!aracModel.isEmpty()) {
            cond << QStringLiteral("a.ARAC_MODEL = :ARACMODEL");
            p.insert(QStringLiteral("ARACMODEL"), aracModel);
        }
        where << QStringLiteral("s.STOK_KODU IN (SELECT a.STOK_KODU FROM TB_STOKARAC a WHERE %1)")
                     .arg(cond.join(QStringLiteral(" AND ")));
    }
    const QString muadil = c.muadil.trimmed();
    if (!muadil.isEmpty()) {
        bool ok = false;
        const qlonglong id = muadil.toLongLong(&ok);
        // "<> 0" written out lets SQLite use the partial group index (a bound value could be 0).
        where << QStringLiteral("s.MUADILID = :MUADILID AND s.MUADILID <> 0");
        p.insert(QStringLiteral("MUADILID"), ok && id != 0 ? id : -1); // not a group number: no row
    }
    if (!c.tamamlayici.trimmed().isEmpty()) {
        // The codes travel as one JSON array bound as text and are expanded by json_each. A
        // non-empty parameter that parses to no codes binds "[]" and matches no product.
        QJsonArray arr;
        for (const QString &code : parseCodeList(c.tamamlayici))
            arr.append(code);
        where << QStringLiteral("s.STOK_KODU IN (SELECT value FROM json_each(:TAMLIST))");
        p.insert(QStringLiteral("TAMLIST"), QString::fromUtf8(QJsonDocument(arr).toJson(QJsonDocument::Compact)));
    }
    if (!c.stokDurum.trimmed().isEmpty()) {
        const QString code = stateCode(c.stokDurum);
        where << QStringLiteral("IFNULL((SELECT x.DURUM FROM TB_STOKDEPO x WHERE x.STOK_KODU = s.STOK_KODU "
                                "AND x.DEPO_KODU = 1), '5YOK') = :DURUMKODU");
        // An unknown criterion still adds the condition, compared with the text "?" instead of an
        // empty code.
        p.insert(QStringLiteral("DURUMKODU"), code.isEmpty() ? QStringLiteral("?") : code);
    }
    // A product qualifies when at least one active campaign covers today. BUGUN is bound later by
    // bindDates.
    if (c.kmp) {
        where << QStringLiteral("EXISTS (SELECT 1 FROM TB_KAMPANYA kk WHERE kk.STOK_KODU = s.STOK_KODU "
                                "AND kk.AKTIF = 1 AND substr(kk.BASLAMA, 1, 10) <= :BUGUN "
                                "AND substr(kk.BITIS, 1, 10) >= :BUGUN)");
    }
    if (c.yeni)
        where << QStringLiteral("s.YENI = 1");

    // The first products in the table's own order (the index hands them over in that order, so the
    // search stops at the limit instead of sorting every match); the rows are shown by product code.
    const QString from = fts.isEmpty()
        ? QStringLiteral("FROM TB_STOKSABIT s")
        : QStringLiteral("FROM TB_STOKARAMA JOIN TB_STOKSABIT s ON s.rowid = TB_STOKARAMA.rowid");
    // The rows are ordered by the rowid of the driving table and cut at SearchRowLimit. The limit
    // goes into %4 through a second arg call because it is an integer.
    const QString hit = QStringLiteral("SELECT s.rowid AS rid %1 WHERE %2 ORDER BY %3 LIMIT %4")
                            .arg(from, where.join(QStringLiteral(" AND ")),
                                 fts.isEmpty() ? QStringLiteral("s.rowid") : QStringLiteral("TB_STOKARAMA.rowid"))
                            .arg(SearchRowLimit);
    // Search rows never carry KISIT or UYARI.
    st.sql = productRowSql(hit, c.withPicture, false);
    // CARIKOD and the dates are bound for every search, because the product row text always refers
    // to them.
    p.insert(QStringLiteral("CARIKOD"), c.cariKod);
    bindDates(p);
    return st;
}

// Looks up one product by code with no AKTIF condition, so an inactive product is still returned.
// The row has no picture but carries the KISIT and UYARI columns.
SearchStatement buildProductStatement(const QString &stokKodu, const QString &cariKod)
{
    SearchStatement st;
    st.sql = productRowSql(QStringLiteral("SELECT s.rowid AS rid FROM TB_STOKSABIT s "
                                          "WHERE s.STOK_KODU = :STOKKODU"),
                           false, true);
    st.params.insert(QStringLiteral("STOKKODU"), stokKodu);
    st.params.insert(QStringLiteral("CARIKOD"), cariKod);
    bindDates(st.params);
    return st;
}

namespace {

// Copies each procedure parameter into the criteria unchanged; trimming and interpretation happen
// in buildSearchStatement.
SearchCriteria criteriaOf(ProcContext &ctx, bool picture)
{
    SearchCriteria c;
    c.metin = ctx.text(u"METIN");
    c.marka = ctx.text(u"MARKA");
    c.cariKod = ctx.text(u"CARIKOD");
    c.anaGrup = ctx.text(u"ANAGRUP");
    c.altGrup1 = ctx.text(u"ALTGRUP1");
    c.altGrup2 = ctx.text(u"ALTGRUP2");
    c.aracMarka = ctx.text(u"ARACMARKA");
    c.aracModel = ctx.text(u"ARACMODEL");
    c.muadil = ctx.text(u"MUADIL");
    c.tamamlayici = ctx.text(u"TAMAMLAYICI");
    c.stokDurum = ctx.text(u"STOKDURUM");
    c.kmp = ctx.flag(u"KMP");
    c.yeni = ctx.flag(u"YENI");
    c.isPlasiyer = ctx.flag(u"ISPLASIYER");
    c.withPicture = picture;
    return c;
}

// Corrections are loaded and applied to the quick text before the words are split. The presence of
// the index is checked again on each call.
RowSet liste(ProcContext &ctx, bool picture)
{
    SearchCriteria c = criteriaOf(ctx, picture);
    // A misspelt word of the quick text is searched as its right word (tb_robot).
    c.metin = correctedText(c.metin, loadCorrections(ctx));
    const SearchStatement st = buildSearchStatement(c, hasSearchIndex(ctx));
    return ctx.query(st.sql, st.params);
}

RowSet stokBilgiGetir(ProcContext &ctx)
{
    const SearchStatement st = buildProductStatement(ctx.text(u"STOK_KODU"), ctx.text(u"CARIKOD"));
    return ctx.query(st.sql, st.params);
}

// Declares fourteen parameters, of which KMP, YENI and ISPLASIYER are Bool.
QList<ProcParamDecl> searchParams()
{
    return {{"METIN"}, {"MARKA"}, {"CARIKOD"}, {"ANAGRUP"}, {"ALTGRUP1"}, {"ALTGRUP2"}, {"ARACMARKA"},
            {"ARACMODEL"}, {"MUADIL"}, {"TAMAMLAYICI"}, {"STOKDURUM"}, {"KMP", QMetaType::Bool},
            {"YENI", QMetaType::Bool}, {"ISPLASIYER", QMetaType::Bool}};
}

} // namespace

// ap_Liste and ap_ListeNew share their parameters and differ only in whether STOK_IMG carries a
// picture.
VARENDO_PROCEDURE_GROUP(catalogue_search)
{
    registry.add({"ap_Liste", searchParams(), [](ProcContext &ctx) { return liste(ctx, false); }});
    registry.add({"ap_ListeNew", searchParams(), [](ProcContext &ctx) { return liste(ctx, true); }});
    registry.add({"ap_StokBilgiGetir", {{"STOK_KODU"}, {"CARIKOD"}}, stokBilgiGetir});
}

} // namespace varendo::server
