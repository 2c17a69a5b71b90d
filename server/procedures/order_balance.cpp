// Order balance procedures of the embedded server: the open customer-order lines that can ship now
// and those that cannot, the staff's open balance actions, and a salesperson's customers' balances.
#include "procedure_registry.h"

namespace varendo::server {

namespace {

// Open, outgoing, not fully delivered lines of valid customer-order headers, without "P" lines.
const char *kOpenLines =
    "FROM TBLSIPATRA t JOIN TBLSIPAMAS m ON m.FATIRS_NO = t.FISNO AND m.FTIRSIP = t.STHAR_FTIRSIP "
    "  AND m.CARI_KODU = t.STHAR_ACIKLAMA "
    "JOIN tb_carisabit c ON c.cari_kod = t.STHAR_ACIKLAMA "
    "LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = t.STOK_KODU "
    "LEFT JOIN TB_STOKDEPO d ON d.STOK_KODU = t.STOK_KODU AND d.DEPO_KODU = 1 "
    "WHERE t.STHAR_FTIRSIP = '6' AND t.STHAR_HTUR = 'H' AND t.STHAR_GCKOD = 'C' "
    "  AND IFNULL(m.UPDATE_KODU, '') <> 'Y' AND m.TIPI NOT IN (1, 3) AND IFNULL(t.C_YEDEK6, '') <> 'P' "
    "  AND ((t.L_YEDEK9 <> -1 AND (t.STHAR_GCMIK > t.FIRMA_DOVTUT OR t.STHAR_MALFISK <> t.FIRMA_DOVMAL)) "
    "    OR (t.L_YEDEK9 = -1 AND (t.STHAR_GCMIK2 <> t.FIRMA_DOVTUT OR t.KKMALF <> t.FIRMA_DOVMAL))) ";

// Ends with a comma, so every caller must append at least one more column before kOpenLines' FROM.
// KALANMIK is the ordered minus the delivered quantity.
const char *kLineColumns =
    "SELECT c.bolge_kodu AS kod1, c.plasiyer_kodu AS PLASIYER_KODU, c.cari_kod AS CARI_KOD, c.cari_isim, "
    "  t.FISNO AS fisno, t.STHAR_TARIH AS tarih, t.STOK_KODU AS stok_kodu, IFNULL(s.STOK_ADI, '') AS stok_adi, "
    "  IFNULL(s.URETICI_KODU, '') AS URETICI_KODU, IFNULL(s.MARKA, '') AS MARKA, IFNULL(s.GRUP_KODU, '') AS GRUP_KODU, "
    "  IFNULL(s.KOD_1, '') AS KOD_1, IFNULL(s.KOD_2, '') AS KOD_2, IFNULL(s.KOD_3, '') AS KOD_3, "
    "  t.STHAR_GCMIK AS miktar, t.FIRMA_DOVTUT AS TESLIMMIK, t.STHAR_GCMIK - t.FIRMA_DOVTUT AS KALANMIK, ";

// Lists open lines whose product has stock in depot 1. durumu is "TAMAM" when that balance covers
// the remaining quantity, else "KISMİ": with 10 ordered and 4 delivered, a balance of 6 gives
// TAMAM and 5 gives KISMİ.
RowSet sevkeHazir(ProcContext &ctx)
{
    // kOpenLines ends without a trailing AND, so the appended condition starts with AND. BAKIYE
    // comes only from depot 1, and a product without a depot row counts as 0.
    return ctx.query(QString::fromLatin1(kLineColumns)
                     + QStringLiteral(
                         "  CASE WHEN IFNULL(d.BAKIYE, 0) >= t.STHAR_GCMIK - t.FIRMA_DOVTUT THEN 'TAMAM' ELSE 'KISMİ' END AS durumu, "
                         "  IFNULL(d.BAKIYE, 0) AS BAKIYE, ROUND((t.STHAR_GCMIK - t.FIRMA_DOVTUT) * t.STHAR_NF, 2) AS kalantutar ")
                     + QString::fromLatin1(kOpenLines)
                     + QStringLiteral("AND IFNULL(d.BAKIYE, 0) > 0 ORDER BY c.bolge_kodu, c.cari_kod, t.STHAR_TARIH, t.FISNO, t.STRA_SIPKONT"));
}

// Takes the same open lines with a depot-1 balance of 0, negative or missing, so each open line
// appears in exactly one of this list and sevkeHazir's.
RowSet sevkEdilemeyen(ProcContext &ctx)
{
    // stok_satsipmik sums the undelivered quantity of every '7', 'G', 'H' line of the same product
    // except "P" lines, across all customers, with no header filter.
    return ctx.query(QString::fromLatin1(kLineColumns)
                     + QStringLiteral(
                         "  IFNULL((SELECT SUM(p.STHAR_GCMIK - p.FIRMA_DOVTUT) FROM TBLSIPATRA p WHERE p.STOK_KODU = t.STOK_KODU "
                         "    AND p.STHAR_FTIRSIP = '7' AND p.STHAR_GCKOD = 'G' AND p.STHAR_HTUR = 'H' "
                         "    AND IFNULL(p.C_YEDEK6, '') <> 'P'), 0) AS stok_satsipmik, "
                         "  ROUND((t.STHAR_GCMIK - t.FIRMA_DOVTUT) * t.STHAR_NF, 2) AS kalantutar ")
                     + QString::fromLatin1(kOpenLines)
                     + QStringLiteral("AND IFNULL(d.BAKIYE, 0) <= 0 ORDER BY c.bolge_kodu, c.cari_kod, t.STHAR_TARIH, t.FISNO, t.STRA_SIPKONT"));
}

// Lists only actions with durum 'A', oldest first; the left joins keep an action whose customer or
// product is missing, showing an empty name.
RowSet siparisBakiyeIslemleri(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
        "SELECT b.cari_kod, IFNULL(c.cari_isim, '') AS cari_isim, b.islem_tarih, b.stok_kodu, IFNULL(s.STOK_ADI, '') AS stok_adi, "
        "  b.siparis_no, b.kalan_miktar, b.islem, b.ACIKLAMA, b.inc_key_no "
        "FROM tb_siparisbakiyeislem b LEFT JOIN tb_carisabit c ON c.cari_kod = b.cari_kod "
        "LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = b.stok_kodu "
        "WHERE b.durum = 'A' ORDER BY b.islem_tarih, b.cari_kod, b.inc_key_no"));
}

// An empty or null PLASIYERKODU lists every salesperson's customers, and a null SUBEKODU lists
// every branch; both are the declared defaults.
RowSet plsSiparisBakiye(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
                         "SELECT c.plasiyer_kodu AS PLASIYER_KODU, c.cari_isim, c.il AS IL, c.ilce AS ILCE, t.FISNO AS fisno, "
                         "  t.STHAR_TARIH AS tarih, t.STOK_KODU AS stok_kodu, IFNULL(s.STOK_ADI, '') AS stok_adi, "
                         "  IFNULL(s.URETICI_KODU, '') AS URETICI_KODU, IFNULL(s.MARKA, '') AS MARKA, "
                         "  IFNULL(d.BAKIYE, 0) AS STOK_BAKIYE, t.STHAR_GCMIK AS miktar, t.FIRMA_DOVTUT AS TESLIMMIK, "
                         "  t.STHAR_GCMIK - t.FIRMA_DOVTUT AS KALANMIK, "
                         "  ROUND((t.STHAR_GCMIK - t.FIRMA_DOVTUT) * t.STHAR_NF, 2) AS kalantutar ")
                     + QString::fromLatin1(kOpenLines)
                     + QStringLiteral("AND (IFNULL(:PLASIYERKODU, '') = '' OR c.plasiyer_kodu = :PLASIYERKODU) "
                                      "AND (:SUBEKODU IS NULL OR t.SUBE_KODU = :SUBEKODU) "
                                      "ORDER BY c.plasiyer_kodu, c.cari_isim, t.STHAR_TARIH, t.FISNO, t.STRA_SIPKONT"));
}

} // namespace

VARENDO_PROCEDURE_GROUP(order_balance)
{
    using T = QMetaType;
    registry.add({"ap_SevkeHazirStok", {}, sevkeHazir});
    registry.add({"ap_SevkEdilemeyenStok", {}, sevkEdilemeyen});
    registry.add({"ap_SiparisBakiyeIslemleri", {}, siparisBakiyeIslemleri});
    // Both parameters may be omitted; SUBEKODU then is a null QVariant, which the query reads as
    // no branch filter.
    registry.add({"ap_PlsSiparisBakiye",
                  {ProcParamDecl("PLASIYERKODU").withDefault(QString()), ProcParamDecl("SUBEKODU", T::Int).withDefault(QVariant())},
                  plsSiparisBakiye});
}

} // namespace varendo::server
