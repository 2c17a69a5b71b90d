// Order tracking and approval procedures of the embedded server: the customer's orders and their
// lines, the staff's waiting-order list, an order back into the basket, the lines of one order for
// the detail dialog, and the salesperson list.
#include "procedure_registry.h"

namespace varendo::server {

namespace {

// Orders of a customer by state: "H" gives what is not transferred yet (waiting and failed), "E" the
// transferred ones. Deleted orders are not shown.
const char *kStateFilter =
    "((:ONAY = 'E' AND o.onaylanmis = 'E') OR (:ONAY <> 'E' AND o.onaylanmis IN ('H', 'X')))";

// Sorted newest order number first. ONAY "E" gives transferred orders and any other non-null value
// gives waiting and failed ones; a null ONAY matches no row, since both comparisons yield null.
RowSet siparis(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
        "SELECT o.siparis_no AS siparis_no, o.tarih AS tarih, o.genel_toplam AS genel_toplam, "
        "o.siparis_not AS siparis_not, o.entegre_no AS entegre_no, o.onaylayan AS onaylayan, o.aktaran AS AKTARAN, "
        "o.onay_tarih AS onay_tarih, o.siparis_yanit AS siparis_yanit "
        "FROM tb_siparis o WHERE o.cari_kodu = :CARIKOD AND ") + QLatin1String(kStateFilter)
        + QStringLiteral(" ORDER BY o.siparis_no DESC"));
}

// Returns the lines of all the customer's orders in that state, not of a single order, newest
// order first and in entry order within each. kdvnettutar adds VAT to the net amount: net 10 × 3
// at 20% gives 36.
RowSet siparisDetay(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
        "SELECT d.siparis_no AS siparis_no, d.stok_kodu AS stok_kodu, IFNULL(s.STOK_ADI, '') AS stok_adi, "
        "IFNULL(s.URETICI_KODU, '') AS URETICI_KODU, d.miktar AS miktar, d.netfiyat AS net_fiat, "
        "ROUND(d.netfiyat * d.miktar, 2) AS nettutar, "
        "ROUND(d.netfiyat * d.miktar * (1 + d.kdv_orani / 100.0), 2) AS kdvnettutar, "
        "d.kayit_id AS KAYIT_ID, d.gonderen_id AS GONDEREN_ID "
        "FROM tb_siparis o JOIN tb_siparisdetay d ON d.siparis_no = o.siparis_no "
        "LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = d.stok_kodu "
        "WHERE o.cari_kodu = :CARIKOD AND ") + QLatin1String(kStateFilter)
        + QStringLiteral(" ORDER BY d.siparis_no DESC, d.inckeyno"));
}

// The staff's approval list: waiting and failed orders, and what was transferred today. With KILIT
// "H" locked orders stay out.
RowSet bekleyenSiparis(ProcContext &ctx)
{
    // Both halves of the UNION ALL use this column list, as UNION ALL requires. YETKILI shows the
    // lock holder for a locked order, the transferring user for a transferred one, else the
    // approver; the order's own salesperson code wins over the customer's.
    const QString columns = QStringLiteral(
        "SELECT o.siparis_no AS siparis_no, IFNULL(b.SUBE_ADI, '') AS SUBEADI, o.tarih AS tarih, "
        "o.SEVKTIPI AS SEVKTIPI, o.SEVKFIRMA AS SEVKFIRMA, o.kilitli AS kilitli, o.kilit_aciklama AS KILIT_SEBEP, "
        "o.cari_kodu AS cari_kodu, o.kosul_kodu AS KOSUL_KODU, "
        "(SELECT COUNT(*) FROM tb_siparisdetay d WHERE d.siparis_no = o.siparis_no) AS KALEMADEDI, "
        "CASE WHEN o.plasiyer_kodu <> '' THEN o.plasiyer_kodu ELSE IFNULL(c.plasiyer_kodu, '') END AS PLASIYER_KODU, "
        "o.muhasebe_onay AS muhasebe_onay, IFNULL(c.cari_isim, '') AS cari_isim, IFNULL(c.ilce, '') AS ILCE, "
        "IFNULL(c.il, '') AS IL, o.genel_toplam AS genel_toplam, o.siparis_not AS siparis_not, "
        "CASE WHEN o.IS_NOT <> '' THEN 'E' ELSE 'H' END AS IS_NOT, o.onaylanmis AS ONAYLANMIS, "
        "CASE WHEN o.kilitli = 'E' THEN o.kilit_kullanici WHEN o.onaylanmis = 'E' THEN o.aktaran "
        "     ELSE o.onaylayan END AS YETKILI, "
        "o.HATAACK AS HATAACK, o.kilit_sifre AS kilit_sifre, o.kilit_aciklama AS KILIT_ACIKLAMA "
        "FROM tb_siparis o LEFT JOIN tb_carisabit c ON c.cari_kod = o.cari_kodu "
        "LEFT JOIN TB_SUBELER b ON b.SUBE_KODU = o.SUBE_KODU AND b.DEPO_KODU = o.DEPO_KODU ");
    // KILIT "H" keeps only unlocked orders; any other value, the empty default included, shows
    // locked ones too.
    const QString lockFilter = QStringLiteral(" AND (:KILIT <> 'H' OR o.kilitli = 'H')");
    // The second half compares onay_tarih as text with today's date, so anything from today on
    // counts. ORDER BY 1 sorts the combined rows by siparis_no ascending.
    return ctx.query(columns + QStringLiteral("WHERE o.onaylanmis IN ('H', 'X')") + lockFilter
                     + QStringLiteral(" UNION ALL ") + columns
                     + QStringLiteral("WHERE o.onaylanmis = 'E' AND o.onay_tarih >= date('now', 'localtime')")
                     + lockFilter + QStringLiteral(" ORDER BY 1"));
}

// Every line of the order goes into the order customer's basket; a product already there gets the
// quantity added, so the basket keeps one line per product.
RowSet siparisToSepet(ProcContext &ctx)
{
    // The customer comes from each line's cari_kodu. The values are read by position, so the
    // SELECT order must match the indexes 0 to 3 used below.
    const RowSet lines = ctx.query(QStringLiteral(
        "SELECT cari_kodu, stok_kodu, miktar, sp_not FROM tb_siparisdetay WHERE siparis_no = :SIPNO ORDER BY inckeyno"));
    // An order without lines is raised as an error naming SIPNO before anything is written.
    if (lines.isEmpty())
        ctx.raise(QStringLiteral("Sipariş bulunamadı: %1").arg(ctx.integer(u"SIPNO")));
    // Only "E" counts as a salesperson; the line then carries PLASIYERKODU, otherwise an empty
    // code.
    const bool salesperson = ctx.text(u"PLASIYERMI") == QLatin1String("E");
    for (int r = 0; r < lines.rowCount(); ++r) {
        QVariantHash p{{QStringLiteral("C"), lines.value(r, 0)}, {QStringLiteral("S"), lines.value(r, 1)},
                       {QStringLiteral("M"), lines.value(r, 2)}, {QStringLiteral("N"), lines.value(r, 3)},
                       {QStringLiteral("PLSMI"), salesperson ? QStringLiteral("E") : QStringLiteral("H")},
                       {QStringLiteral("PLSKOD"), salesperson ? ctx.text(u"PLASIYERKODU") : QString()}};
        // Finds the earliest basket line of the same customer and product, with null meaning none
        // yet. Each inserted line is found by later iterations, so two lines of one product in the
        // order end up as one basket line.
        const QVariant existing = ctx.scalar(QStringLiteral(
            "SELECT inckeyno FROM tb_sepet WHERE cari_kodu = :C AND stok_kodu = :S ORDER BY inckeyno LIMIT 1"), p);
        if (existing.isNull()) {
            ctx.exec(QStringLiteral(
                "INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, kayit_id, "
                "sp_not) VALUES (:C, :S, :M, :PLSMI, :PLSKOD, :TERMINALNO, :KAYITID, :N)"), p);
        } else {
            // The quantity is added, so 5 in the basket plus 3 ordered gives 8. Salesperson,
            // terminal and KAYITID are overwritten with this call's values, while the basket
            // line's sp_not is kept.
            p.insert(QStringLiteral("K"), existing);
            ctx.exec(QStringLiteral(
                "UPDATE tb_sepet SET miktar = miktar + :M, plasiyermi = :PLSMI, plasiyer_kodu = :PLSKOD, "
                "terminal_no = :TERMINALNO, kayit_id = :KAYITID WHERE inckeyno = :K"), p);
        }
    }
    return {};
}

// The lines of one order for the detail dialog: the line discount chain gives the net price, the
// order's general discounts the discounted amount and its VAT.
RowSet siparisDetayKalem(ProcContext &ctx)
{
    // f chains the line discounts: isk1 10 and isk2 5 give 0.9 × 0.95 = 0.855, so brutfiyat 100
    // gives a netfiyat of 85.5. c chains the header's genel_isk1o..3o, while the line's
    // genel_isk1..3 are only returned. stok_bakiye sums all depots, and SIRA numbers the lines
    // from 1.
    return ctx.query(QStringLiteral(
        "WITH l AS (SELECT d.*, (1 - d.isk1 / 100.0) * (1 - d.isk2 / 100.0) * (1 - d.isk3 / 100.0) * "
        "  (1 - d.isk4 / 100.0) * (1 - d.isk5 / 100.0) * (1 - d.isk6 / 100.0) AS f, "
        "  (1 - o.genel_isk1o / 100.0) * (1 - o.genel_isk2o / 100.0) * (1 - o.genel_isk3o / 100.0) AS c "
        "  FROM tb_siparisdetay d JOIN tb_siparis o ON o.siparis_no = d.siparis_no WHERE d.siparis_no = :siparis_no) "
        "SELECT ROW_NUMBER() OVER (ORDER BY l.inckeyno) AS SIRA, l.stok_kodu AS stok_kodu, "
        "IFNULL(s.STOK_ADI, '') AS stok_adi, l.sp_not AS sp_not, IFNULL(s.MARKA, '') AS marka, "
        "IFNULL(s.URETICI_KODU, '') AS URETICI_KODU, IFNULL(s.RAF_KODU, '') AS RAF_KODU, l.brutfiyat AS brutfiyat, "
        "l.miktar AS miktar, l.genel_isk1 AS genel_isk1, l.genel_isk2 AS genel_isk2, l.genel_isk3 AS genel_isk3, "
        "l.isk1 AS isk1, l.isk2 AS isk2, l.isk3 AS isk3, l.isk4 AS isk4, l.isk5 AS isk5, l.isk6 AS isk6, "
        "ROUND(l.brutfiyat * l.f, 3) AS netfiyat, ROUND(l.brutfiyat * l.f * l.miktar, 2) AS nettoplam, "
        "IFNULL((SELECT SUM(BAKIYE) FROM TB_STOKDEPO k WHERE k.STOK_KODU = l.stok_kodu), 0) AS stok_bakiye, "
        "ROUND(l.brutfiyat * l.miktar, 2) AS tutar, ROUND(l.brutfiyat * l.f * l.c * l.miktar, 2) AS iskonto_yapilmis_tutar, "
        "ROUND(l.brutfiyat * l.f * l.c * l.miktar * l.kdv_orani / 100.0, 2) AS kdv_tutar, l.inckeyno AS inckeyno, "
        "IFNULL(s.BR1_PAYDA, 1) AS br1_payda, l.DEPO_KODU AS DEPO_KODU, l.kdv_orani AS KDV_ORANI "
        "FROM l LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = l.stok_kodu ORDER BY l.inckeyno"));
}

RowSet getPlasiyer(ProcContext &ctx)
{
    // Lists only active salespeople with KULLANICI_TIPI 1. Grouping by code gives one row per
    // code, with the largest plasiyer_adi when several rows share it.
    return ctx.query(QStringLiteral(
        "SELECT plasiyer_kodu AS PLASIYER_KODU, MAX(plasiyer_adi) AS PLASIYER_ACIKLAMA FROM tb_plasiyer "
        "WHERE KULLANICI_TIPI = 1 AND AKTIF = 1 GROUP BY plasiyer_kodu ORDER BY plasiyer_kodu"));
}

} // namespace

VARENDO_PROCEDURE_GROUP(order_tracking)
{
    using T = QMetaType;
    registry.add({"ap_Siparis", {{"CARIKOD"}, {"ONAY"}}, siparis});
    registry.add({"ap_SiparisDetay", {{"CARIKOD"}, {"ONAY"}}, siparisDetay});
    registry.add({"ap_BekleyenSiparis", {ProcParamDecl("KILIT").withDefault(QString())}, bekleyenSiparis});
    // Marked Writes because it inserts into and updates tb_sepet; TERMINALNO and KAYITID are
    // stored on every basket line it touches.
    registry.add({"ap_SiparisToSepet",
                  {{"SIPNO", T::Int}, {"PLASIYERMI"}, {"PLASIYERKODU"}, {"TERMINALNO", T::Int}, {"KAYITID"}},
                  siparisToSepet, ProcedureDef::Writes});
    registry.add({"ap_SiparisDetayKalem", {{"siparis_no", T::Int}}, siparisDetayKalem});
    registry.add({"ap_GetPlasiyer", {}, getPlasiyer});
}

} // namespace varendo::server
