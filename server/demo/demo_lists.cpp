// Demo data of the column settings, the watch list and the ready-made stock lists: per-user column
// flags with columns the distributor locked, watched products of which some are in stock again,
// today's arrivals and searches, so that every list has rows on the day the demo is built.

#include "demo/demo_builder.h"

#include <sqlite3.h>

namespace varendo::server::demo {

void buildListsDemo(sqlite3 *db, const QDate &today)
{
    // Column flags: 0 off, 1 on, 2 off and locked.
    execSql(db, "UPDATE tb_carisabit SET kl_dovizfiat = 2, kl_doviztipi = 2, kl_isk_fiat = 2, kl_birim = 1 "
                "WHERE cari_kod = 'DEMO01'");
    execSql(db, "UPDATE tb_carisabit SET kl_isk5 = 2, kl_isk6 = 2, kl_isk7 = 2, kl_net_maliyet = 0, "
                "kl_baslik = 'BAYİ FİYATI' WHERE cari_kod = 'DEMO02'");
    // Every seventh other customer: the distributor hides the currency and discount-price columns.
    execSql(db, "UPDATE tb_carisabit SET kl_dovizfiat = 2, kl_doviztipi = 2, kl_kampanya_fiyati = 2 "
                "WHERE cari_kod NOT LIKE 'DEMO%' AND (rowid % 7) = 0");
    execSql(db, "UPDATE tb_plasiyer SET kl_kampanya_fiyati = 1, kl_rafkodu = 1, kl_isk_fiat = 2 "
                "WHERE plasiyer_giris_kodu = 'P01'");

    // Watched products of DEMO01: one more in stock at a critical level (offered by the hourly
    // check), two on their way or out of stock (not offered yet).
    Stmt takip(db, "INSERT INTO tb_stoktakiplistesi(CARI_KODU,STOK_KODU,MIKTAR,onay,KAYIT_ZAMANI) "
                   "SELECT 'DEMO01', d.STOK_KODU, s.BR1_PAYDA * 2, 0, ? FROM TB_STOKDEPO d "
                   "JOIN TB_STOKSABIT s ON s.STOK_KODU = d.STOK_KODU "
                   "WHERE d.DEPO_KODU = 1 AND d.DURUM = ? AND s.AKTIF = 1 AND NOT EXISTS (SELECT 1 FROM "
                   "tb_stoktakiplistesi t WHERE t.CARI_KODU = 'DEMO01' AND t.STOK_KODU = d.STOK_KODU) "
                   "ORDER BY d.STOK_KODU LIMIT 1");
    const QString kayit = dts(QDateTime(today.addDays(-6), QTime(10, 30)));
    for (const char *durum : {"2KRT", "3YOL", "5YOK"})
        takip.run(kayit, durum);

    // Today's arrivals: a purchase delivery note of products in stock.
    Stmt giris(db, "INSERT INTO TBLSTHAR(STOK_KODU,FISNO,SIRA,STHAR_GCMIK,STHAR_GCKOD,STHAR_TARIH,STHAR_NF,STHAR_BF,"
                   "STHAR_KDV,STHAR_FTIRSIP,STHAR_HTUR,STHAR_BGTIP,STHAR_ACIKLAMA,STHAR_CARIKOD,SUBE_KODU,DEPO_KODU,"
                   "IRSALIYE_NO,IRSALIYE_TARIH) "
                   "SELECT s.STOK_KODU, ?, ?, s.BR1_PAYDA * 10, 'G', ?, s.alis_fiat1, s.alis_fiat1, s.KDV_ORANI, '4', "
                   "'H', 'I', s.MARKA, s.MARKA, 0, 1, ?, ? FROM TB_STOKSABIT s JOIN TB_STOKDEPO d "
                   "ON d.STOK_KODU = s.STOK_KODU AND d.DEPO_KODU = 1 WHERE d.DURUM = '1VAR' AND s.AKTIF = 1 "
                   "ORDER BY s.STOK_KODU LIMIT 1 OFFSET ?");
    const QString no = QStringLiteral("GIR") + today.toString(QStringLiteral("yyMMdd"));
    for (int i = 0; i < 12; ++i)
        giris.run(no, i + 1, ds(today), no, ds(today), i * 37);

    // Today's searches of the demo customers and the demo salesperson.
    Stmt arama(db, "INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID,ZAMANI) VALUES(?,?,?,?,?,?,?)");
    const char *searches[] = {"[Hızlı Arama]->{BALATA} ", "[Tedarikçi]->{FRENOKS} ", "[Hızlı Arama]->{FİLTRE} ",
                              "[Stok Durumu]->{Var} ", "[Hızlı Arama]->{AMORTİSÖR} "};
    int k = 0;
    for (const char *user : {"DEMO01", "DEMO02", "P01"})
        for (int i = 0; i < 3; ++i, ++k)
            arama.run(user, 1, searches[k % 5], 10 + 7 * k, 5 + k, 0, dts(QDateTime(today, QTime(8, 5 + 4 * k))));
}

} // namespace varendo::server::demo
