#pragma once
// Orders in every state on top of the basket fixture (orders_fixture.h), for the order tracking,
// approval and transfer tests.

#include <QStringList>

namespace order_fixture {

// Branch 0 uses pricing conditions, branch 1 does not. Order 1: C1 waiting, two lines. Order 2: C1
// locked. Order 3: C2 failed. Order 4: C1 transferred. Order 5: C2 deleted.
inline const QStringList OrderFixture = {
    "INSERT INTO TBLSFATUPRM (SUBE_KODU, C_YEDEK16) VALUES (0, 'E')",
    "INSERT INTO TBLSFATUPRM (SUBE_KODU, C_YEDEK16) VALUES (1, 'H')",
    "INSERT INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES (0, 1, 'MERKEZ')",
    "UPDATE TB_STOKSABIT SET alis_fiat1 = LISTE_FIAT * 0.6",
    "UPDATE TB_KOSUL SET GENEL_ISK1 = 10, GENEL_ISK2 = 5 WHERE KOSUL_KODU = 'K1'",
    "INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, plasiyermi, plasiyer_kodu, siparis_not, SEVKTIPI, "
    "SEVKFIRMA, SUBE_KODU, DEPO_KODU, ISNAKLIYE, NAKLIYE_TUTAR, genel_isk1o, genel_isk2o, onaylanmis, kilitli) VALUES "
    "(1, 'C1', 'C1', 'H', '', 'not', 'BVAR', 'KARGO', 0, 1, 1, 150, 10, 5, 'H', 'H')",
    "INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, onaylanmis, kilitli, kilit_sifre, kilit_aciklama) "
    "VALUES (2, 'C1', 'C1', 'H', 'E', 'Gizli', 'ödeme bekleniyor')",
    "INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, onaylanmis, HATAACK) VALUES (3, 'C2', 'C2', 'X', 'Stok kartı yok')",
    "INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, onaylanmis, entegre, entegre_no, onay_tarih) "
    "VALUES (4, 'C1', 'C1', 'E', 'E', 'S00000000000007', '2026-01-01 10:00:00')",
    "INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, onaylanmis) VALUES (5, 'C2', 'C2', 'S')",
    "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, kdv_orani, isk1, isk2, "
    "DEPO_KODU, sp_not) VALUES (1, 'C1', 'P1', 2, 100, 85.5, 20, 10, 5, 1, 'kırmızı olsun')",
    "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, kdv_orani, DEPO_KODU) "
    "VALUES (1, 'C1', 'P2', 5, 19.99, 19.99, 20, 1)",
    "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, kdv_orani) VALUES (2, 'C1', 'P1', 1, 100, 100, 20)",
    "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, kdv_orani) VALUES (3, 'C2', 'P3', 4, 7.35, 7.35, 10)",
    "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, kdv_orani) VALUES (4, 'C1', 'P4', 1, 250, 200, 20)",
    "INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BORC, ALACAK) VALUES ('C1', '2026-01-01', '2026-01-01', 1000, 0)",
    "INSERT INTO tblcahar (CARI_KOD, TARIH, VADE_TARIHI, BORC, ALACAK) VALUES ('C1', '2026-01-02', '2026-01-02', 0, 1250)",
};

} // namespace order_fixture
