// Equivalence groups in which only one member is in stock (the customer who cannot get a part sees
// the one that can replace it), complementary groups that share products, and corrections for the
// misspellings users type most for the catalogue's product words.

#include "demo/demo_equivalents.h"
#include "demo/demo_builder.h"

#include <iterator>

namespace varendo::server::demo {

void buildEquivalentsDemo(sqlite3 *db)
{
    // Every fifth group of three or more products: stock only in its first member (by code).
    execSql(db,
            "CREATE TEMP TABLE demo_tek_stok AS "
            "SELECT MUADILID AS grup, MIN(STOK_KODU) AS tutulan FROM TB_STOKSABIT WHERE MUADILID <> 0 "
            "GROUP BY MUADILID HAVING COUNT(*) >= 3 AND MUADILID % 5 = 0");
    execSql(db,
            "UPDATE TB_STOKDEPO SET BAKIYE = 0, DURUM = '5YOK', YOLDA_MIK = 0 WHERE STOK_KODU IN ("
            "SELECT s.STOK_KODU FROM TB_STOKSABIT s JOIN demo_tek_stok t ON t.grup = s.MUADILID "
            "WHERE s.STOK_KODU <> t.tutulan)");
    execSql(db,
            "UPDATE TB_STOKDEPO SET BAKIYE = MAX(BAKIYE, 24), DURUM = '1VAR' "
            "WHERE DEPO_KODU = 1 AND STOK_KODU IN (SELECT tutulan FROM demo_tek_stok)");
    execSql(db, "DROP TABLE demo_tek_stok");

    // Complementary groups that overlap: each "BÜYÜK BAKIM PAKETİ" holds two neighbouring sets.
    execSql(db, "CREATE TEMP TABLE demo_paket AS SELECT tamamlayici_id AS ilk FROM tb_tamamlayici_urun "
                "ORDER BY tamamlayici_id LIMIT 4");
    execSql(db,
            "INSERT INTO tb_tamamlayici_urun(aciklama) "
            "SELECT 'BÜYÜK BAKIM PAKETİ ' || ilk FROM demo_paket WHERE ilk % 2 = 1 ORDER BY ilk");
    execSql(db,
            "INSERT INTO tb_tamamlayici_urundetay(tamamlayici_id, stok_kodu) "
            "SELECT u.tamamlayici_id, d.stok_kodu FROM tb_tamamlayici_urun u "
            "JOIN tb_tamamlayici_urundetay d ON d.tamamlayici_id IN "
            "(CAST(substr(u.aciklama, 20) AS INTEGER), CAST(substr(u.aciklama, 20) AS INTEGER) + 1) "
            "WHERE u.aciklama LIKE 'BÜYÜK BAKIM PAKETİ %' GROUP BY u.tamamlayici_id, d.stok_kodu");
    execSql(db, "DROP TABLE demo_paket");

    // Corrections: the right word (folded, as the dialog saves it) and the wrong forms users type.
    Stmt robot(db, "INSERT INTO tb_robot(d_kelime, y_kelime) VALUES(?, ?)");
    const char *words[][2] = {
        {"BALATASI", "BALATESI BALADASI BALATSI"},
        {"AMORTISOR", "AMURTISOR AMORTIZOR AMORTSOR AMARTISOR"},
        {"TRIGER", "TIRIGER TRIGIR TRGER"},
        {"DEVIRDAIM", "DEVRIDAIM DEVIRDAYIM DEVIRDAIN"},
        {"RADYATOR", "RADIATOR RADYETOR RADYOTOR"},
        {"FILTRESI", "FILITRESI FLTRESI FILTERSI"},
        {"FILTRE", "FILITRE FILTER FLITRE"},
        {"BUJI", "BUCI BUJJI"},
        {"SANZIMAN", "SANZUMAN SANZMAN SANZIMEN"},
        {"DEBRIYAJ", "DEBRIAJ DEBRIYAS DEBRIYAC"},
        {"ROTIL", "ROTILL RODIL"},
        {"SALINCAK", "SALINCAG SALINCAKK SALINCEK"},
        {"EKSANTRIK", "EKSANTIRIK EKSENTRIK"},
        {"ANTIFRIZ", "ANTIFIRIZ ANDIFRIZ"},
        {"HIDROLIGI", "HIDROLIK HIDROLIYI"},
        {"TERMOSTAT", "TERMOSTAD TERMUSTAT TERMOSDAT"},
        {"KOMPRESORU", "KOMPRASOR KOMPRESOR KONPRESOR"},
        {"SUSTURUCU", "SUSDURUCU SUSTURICU"},
        {"DINAMOSU", "DINEMO DINAMO"},
        {"AMPUL", "AMPOL AMBUL"},
        {"SILECEK", "SILICEK SLECEK"},
        {"KAMPANASI", "KAMPANA KANPANA"},
    };
    for (const auto &w : words)
        robot.run(QString::fromLatin1(w[0]), QString::fromLatin1(w[1]));
}

} // namespace varendo::server::demo
