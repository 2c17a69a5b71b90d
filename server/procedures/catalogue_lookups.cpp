// Catalogue lookups and the small product procedures: category, vehicle and supplier lists, hint
// texts, open orders and baskets of a product, OEM numbers.

#include "procedure_registry.h"

namespace varendo::server {

namespace {

// Open quantity of an ERP order line, the way the client's open-order statements count it.
constexpr const char *OpenLine =
    "t.SUBE_KODU = :SUBE AND t.STHAR_HTUR = 'H' AND IFNULL(t.C_YEDEK6, '') <> 'P' "
    "AND ((t.L_YEDEK9 <> -1 AND (t.STHAR_GCMIK > t.FIRMA_DOVTUT OR t.STHAR_MALFISK <> t.FIRMA_DOVMAL)) "
    " OR (t.L_YEDEK9 = -1 AND (t.STHAR_GCMIK2 <> t.FIRMA_DOVTUT OR t.KKMALF <> t.FIRMA_DOVMAL)))";

// Returns every main category, ordered by the SIRA column and then by code; it takes no
// parameters.
RowSet anaKategori(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT KOD, ACIKLAMA FROM TB_ANAKATEGORI ORDER BY SIRA, KOD"));
}

// Matches ANA_KOD by prefix, case-insensitively. For example, KOD "AB%" becomes "AB" with N = 2,
// so the prefix "AB" in ANA_KOD is compared with "AB". If KOD is empty or only "%", N is 0, the
// empty prefix equals the empty text, and every sub category is returned.
RowSet altKategori(ProcContext &ctx)
{
    // KOD is the main category's value followed by "%": the sub categories of that main category.
    QString kod = ctx.text(u"KOD").trimmed();
    // Every trailing "%" is removed, not only the last one, so "AB%%" also becomes "AB".
    while (kod.endsWith(u'%'))
        kod.chop(1);
    // NOCASE in SQLite folds only ASCII letters. Letters outside ASCII must match in the same
    // case.
    return ctx.query(QStringLiteral("SELECT KOD, ACIKLAMA FROM TB_ALTKATEGORI "
                                    "WHERE substr(ANA_KOD, 1, :N) = :P COLLATE NOCASE ORDER BY SIRA, KOD"),
                     {{QStringLiteral("N"), int(kod.size())}, {QStringLiteral("P"), kod}});
}

RowSet altKategori2(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT KOD, ACIKLAMA FROM TB_ALTKATEGORI2 ORDER BY SIRA, KOD"));
}

RowSet aracMarka(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT ARAC_MARKA FROM TB_ARACMARKA ORDER BY SIRA, ARAC_MARKA"));
}

// The :MARKA placeholder matches the MARKA parameter declared for ap_AracModel at registration.
// Models come back in name order only.
RowSet aracModel(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT ARAC_MODEL FROM TB_ARACMODEL WHERE ARAC_MARKA = :MARKA "
                                    "ORDER BY ARAC_MODEL"));
}

// Only active brands are listed, and a row with an empty brand name is left out.
RowSet marka(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT MARKA FROM TB_MARKA WHERE AKTIF = 1 AND MARKA <> '' ORDER BY MARKA"));
}

// Units of the product in the baskets of other customers.
RowSet stokDigerSepetMiktar(ProcContext &ctx)
{
    // GROUP BY on the single product means that no row at all comes back, rather than a zero, when
    // no other customer's basket holds it. The CAST cuts any fraction of the summed quantity.
    return ctx.query(QStringLiteral("SELECT CAST(SUM(miktar) AS INTEGER) AS MIKTAR FROM tb_sepet "
                                    "WHERE stok_kodu = :STOKKODU AND cari_kodu <> :CARIKODU "
                                    "GROUP BY stok_kodu"));
}

RowSet getStokBilgi(ProcContext &ctx)
{
    // Blank hint texts are skipped. A product with several non-empty texts gives several rows.
    return ctx.query(QStringLiteral("SELECT BILGI FROM TBLSTOKBIL WHERE STOK_KODU = :STOKKODU AND BILGI <> ''"));
}

// The supplier's stock text; salespeople also see the supplier's open purchase quantity.
RowSet tedarikciStokAciklama(ProcContext &ctx)
{
    // A NULL or empty supplier text falls to the fixed default sentence. The open purchase line is
    // appended after a carriage return only for salespeople and only when the store 1 row has a
    // positive SATSIPMIK. A missing store row counts as 0. A product whose TSTOKDURUM is not 1
    // yields no row.
    return ctx.query(QStringLiteral(
        "SELECT CASE WHEN s.TEDARIKCI_ACIKLAMA <> '' THEN s.TEDARIKCI_ACIKLAMA "
        "  ELSE 'Tedarikçi stoğunda mevcut.' END "
        "  || CASE WHEN :PLASIYERMI <> 0 AND IFNULL(d.SATSIPMIK, 0) > 0 "
        "    THEN char(13) || 'Açık alış siparişi: ' || CAST(d.SATSIPMIK AS INTEGER) || ' Adet' ELSE '' END "
        "  AS ACIKLAMA "
        "FROM TB_STOKSABIT s LEFT JOIN TB_STOKDEPO d ON d.STOK_KODU = s.STOK_KODU AND d.DEPO_KODU = 1 "
        "WHERE s.STOK_KODU = :STOKKODU AND s.TSTOKDURUM = 1"));
}

// Open ordered quantity of the product for one customer: open ERP order lines plus the program's
// orders still waiting for transfer.
RowSet bekleyenSiparisMiktar(ProcContext &ctx)
{
    // Sums the open remainder of each ERP line: GCMIK2 minus delivered when L_YEDEK9 is -1, else
    // GCMIK minus delivered. To this it adds the quantities of the program's orders still marked
    // 'H'. For example, 10 ordered with 4 delivered, plus 3 waiting, gives 9. Each side is 0 when
    // it has no rows, and the branch is fixed at 0.
    return ctx.query(QStringLiteral(
        "SELECT IFNULL((SELECT SUM(CASE WHEN t.L_YEDEK9 = -1 THEN t.STHAR_GCMIK2 ELSE t.STHAR_GCMIK END "
        "    - t.FIRMA_DOVTUT) FROM TBLSIPATRA t WHERE t.STOK_KODU = :STOKKODU AND t.STHAR_ACIKLAMA = :CARIKODU "
        "    AND t.STHAR_GCKOD = 'C' AND %1), 0) "
        " + IFNULL((SELECT SUM(d.miktar) FROM tb_siparisdetay d JOIN tb_siparis o ON o.siparis_no = d.siparis_no "
        "    WHERE d.stok_kodu = :STOKKODU AND o.cari_kodu = :CARIKODU AND o.onaylanmis = 'H'), 0) AS MIKTAR")
                         .arg(QLatin1String(OpenLine)),
                     {{QStringLiteral("SUBE"), 0}});
}

// Lists the open order lines of all customers for one product in the given branch, newest first.
// The customer code is shown when no customer name is found.
RowSet stokMusteriSiparis(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
        "SELECT t.STHAR_TARIH, t.FISNO, t.STOK_KODU, IFNULL(c.cari_isim, t.STHAR_ACIKLAMA) AS CARI_ISIM, "
        "  t.STHAR_GCMIK, t.FIRMA_DOVTUT AS TESLIMMIK, t.STHAR_GCMIK - t.FIRMA_DOVTUT AS KALANMIK "
        "FROM TBLSIPATRA t LEFT JOIN tb_carisabit c ON c.cari_kod = t.STHAR_ACIKLAMA "
        "WHERE t.STOK_KODU = :STOKKODU AND t.STHAR_GCKOD = 'C' AND %1 "
        "ORDER BY t.STHAR_TARIH DESC, t.FISNO")
                         .arg(QLatin1String(OpenLine)),
                     {{QStringLiteral("SUBE"), ctx.integer(u"SUBEKODU")}});
}

// Lists one customer's open order lines whose date lies between the two bounds. Both sides are cut
// to their first ten characters, so time of day is ignored and both ends are inclusive. muadil is
// 0 without a group, 1 when another product of the group has a positive store 1 balance, and
// otherwise 2. NETTUTAR is the remaining quantity times STHAR_NF, for example 3 × 12.5 = 37.5.
RowSet mSiparisBak(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
        "SELECT t.FISNO, t.STHAR_TARIH AS sthar_tarih, t.STOK_KODU AS stok_kodu, IFNULL(s.STOK_ADI, '') AS stok_Adi, "
        "  IFNULL(s.URETICI_KODU, '') AS URETICI_KODU, IFNULL(s.MARKA, '') AS MARKA, "
        "  CASE WHEN IFNULL(s.MUADILID, 0) = 0 THEN 0 "
        "    WHEN EXISTS (SELECT 1 FROM TB_STOKSABIT m JOIN TB_STOKDEPO md ON md.STOK_KODU = m.STOK_KODU "
        "      AND md.DEPO_KODU = 1 WHERE m.MUADILID = s.MUADILID AND m.MUADILID <> 0 AND m.STOK_KODU <> s.STOK_KODU AND md.BAKIYE > 0) "
        "    THEN 1 ELSE 2 END AS muadil, IFNULL(s.MUADILID, 0) AS muadil_kod, "
        "  IFNULL(d.DURUM, '5YOK') AS STOK_DURUM, IFNULL(d.BAKIYE, 0) AS STOK_BAKIYE, "
        "  t.STHAR_GCMIK, t.FIRMA_DOVTUT AS TESLIMMIK, t.STHAR_GCMIK - t.FIRMA_DOVTUT AS KALANMIK, "
        "  ROUND((t.STHAR_GCMIK - t.FIRMA_DOVTUT) * t.STHAR_NF, 2) AS NETTUTAR "
        "FROM TBLSIPATRA t LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = t.STOK_KODU "
        "LEFT JOIN TB_STOKDEPO d ON d.STOK_KODU = t.STOK_KODU AND d.DEPO_KODU = 1 "
        "WHERE t.STHAR_ACIKLAMA = :CARKODS AND t.STHAR_GCKOD = 'C' AND %1 "
        "  AND substr(t.STHAR_TARIH, 1, 10) >= substr(:ILKTARIH, 1, 10) "
        "  AND substr(t.STHAR_TARIH, 1, 10) <= substr(:SONTARIH, 1, 10) "
        "ORDER BY t.STHAR_TARIH, t.FISNO, t.STRA_SIPKONT")
                         .arg(QLatin1String(OpenLine)),
                     {{QStringLiteral("SUBE"), 0}});
}

// Lists every basket line holding the product, newest first, with the customer code standing in
// when the name is missing.
RowSet stokSepetListesi(ProcContext &ctx)
{
    return ctx.query(QStringLiteral(
        "SELECT b.kayit_zamani AS KAYIT_ZAMANI, b.stok_kodu AS STOK_KODU, IFNULL(s.STOK_ADI, '') AS STOK_ADI, "
        "  IFNULL(c.cari_isim, b.cari_kodu) AS CARI_ISIM, b.miktar AS MIKTAR, b.terminal_no AS TERMINAL_NO, "
        "  b.kayit_id AS KAYIT_ID, b.plasiyermi AS PLASIYERMI, b.sp_not AS SP_NOT "
        "FROM tb_sepet b LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = b.stok_kodu "
        "LEFT JOIN tb_carisabit c ON c.cari_kod = b.cari_kodu "
        "WHERE b.stok_kodu = :STOKKODU ORDER BY b.kayit_zamani DESC"));
}

// OEM numbers come out under the column name BILGI, the same name the hint-text lookup uses.
RowSet getStokOEM(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT OEM_NO AS BILGI, ARAC_MARKA FROM TB_STOKOEM WHERE STOK_KODU = :STOKKODU "
                                    "ORDER BY ARAC_MARKA, OEM_NO"));
}

} // namespace

// Each entry gives the procedure name, its declared parameters and its handler. A parameter
// written without a type takes the registry's default type.
VARENDO_PROCEDURE_GROUP(catalogue_lookups)
{
    registry.add({"ap_AnaKategori", {}, anaKategori});
    registry.add({"ap_AltKategori", {{"KOD"}}, altKategori});
    registry.add({"ap_AltKategori2", {}, altKategori2});
    registry.add({"ap_AracMarka", {}, aracMarka});
    registry.add({"ap_AracModel", {{"MARKA"}}, aracModel});
    registry.add({"ap_Marka", {}, marka});
    registry.add({"ap_StokDigerSepetMiktar", {{"STOKKODU"}, {"CARIKODU"}}, stokDigerSepetMiktar});
    registry.add({"ap_GetStokBilgi", {{"STOKKODU"}}, getStokBilgi});
    // PLASIYERMI is declared Bool and is then compared with 0 inside the statement.
    registry.add({"ap_TedarikciStokAciklama", {{"STOKKODU"}, {"PLASIYERMI", QMetaType::Bool}}, tedarikciStokAciklama});
    registry.add({"ap_BekleyenSiparisMiktar", {{"STOKKODU"}, {"CARIKODU"}}, bekleyenSiparisMiktar});
    registry.add({"ap_StokMusteriSiparis", {{"STOKKODU"}, {"SUBEKODU", QMetaType::Int}}, stokMusteriSiparis});
    // Both date bounds are declared as date-times, while the statement compares only their first
    // ten characters.
    registry.add({"ap_MSiparisBak",
                  {{"CARKODS"}, {"ILKTARIH", QMetaType::QDateTime}, {"SONTARIH", QMetaType::QDateTime}}, mSiparisBak});
    registry.add({"ap_StokSepetListesi", {{"STOKKODU"}}, stokSepetListesi});
    registry.add({"ap_GetStokOEM", {{"STOKKODU"}}, getStokOEM});
}

} // namespace varendo::server
