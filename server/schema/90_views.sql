-- Views the client reads directly (lookups, customer card, product list).

-- One row per customer: the customer card read after a login or a customer switch.
CREATE VIEW VW_CARI AS
  SELECT c.cari_kod AS cari_kod, c.cari_isim AS cari_isim, c.adres1 AS adres1,
         c.adres2 AS adres2, c.il AS il, c.ilce AS ilce, c.tel1 AS tel1, c.tel2 AS tel2,
         c.email AS email, c.cari_durumu AS cari_durumu, c.AYNICARI AS AYNICARI,
         c.IS_KARGOLIMIT AS IS_KARGOLIMIT, c.kosul_kodu AS KOSUL_KODU,
         c.plasiyer_kodu AS PLASIYER_KODU, c.grubu AS GRUBU, c.bolge_kodu AS BOLGE_KODU,
         c.vergi_dairesi AS vergi_dairesi, c.vergi_no AS vergi_no, c.BAKIYE AS BAKIYE,
         c.VADE_GUN AS VADE_GUN, c.AKTIF AS AKTIF
    FROM tb_carisabit c;

-- Customers with their balance, for the customer lookup and the quick-customer panel.
CREATE VIEW VW_CARIBAKIYE AS
  SELECT c.cari_kod AS cari_kod, c.cari_isim AS cari_isim, c.tel1 AS tel1, c.il AS il,
         c.ilce AS ilce, c.adres1 AS adres1, ROUND(c.BAKIYE, 2) AS BAKIYE_R,
         c.BAKIYE AS BAKIYE, c.plasiyer_kodu AS PLASIYER_KODU, c.kosul_kodu AS Kosul_Kodu,
         c.grubu AS GRUBU, c.cari_durumu AS cari_durumu, c.AYNICARI AS AYNICARI,
         c.bolge_kodu AS BOLGE_KODU, c.VADE_GUN AS VADE_GUN
    FROM tb_carisabit c
   WHERE c.AKTIF = 1;

-- One row per product with the stock state of the three stores (depots 1, 2, 3).
CREATE VIEW vw_liste AS
  SELECT s.STOK_KODU AS stok_kodu, s.STOK_ADI AS stok_adi, s.GRUP_KODU AS grup_kodu,
         s.KOD_1 AS kod_1, s.KOD_2 AS kod_2, s.KOD_3 AS kod_3, s.MUADILID AS MUADIL_GRUP,
         s.MARKA AS MARKA, s.URETICI_KODU AS URETICI_KODU, s.OLCU_BR1 AS olcu_br1,
         s.BR1_PAYDA AS br1_payda, s.BR2_PAYDA AS br2_payda, s.LISTE_FIAT AS LISTE_FIAT,
         s.KDV_ORANI AS KDV_ORANI, s.RAF_KODU AS RAF_KODU, s.ARAC_MARKA AS arac_marka,
         IFNULL(d1.DURUM, '5YOK') AS stok_durum, IFNULL(d2.DURUM, '5YOK') AS stok_durum1,
         IFNULL(d3.DURUM, '5YOK') AS stok_durum2,
         IFNULL(d1.BAKIYE, 0) AS STOK_BAKIYE, IFNULL(d2.BAKIYE, 0) AS STOK_BAKIYE1,
         IFNULL(d3.BAKIYE, 0) AS STOK_BAKIYE2
    FROM TB_STOKSABIT s
    LEFT JOIN TB_STOKDEPO d1 ON d1.STOK_KODU = s.STOK_KODU AND d1.DEPO_KODU = 1
    LEFT JOIN TB_STOKDEPO d2 ON d2.STOK_KODU = s.STOK_KODU AND d2.DEPO_KODU = 2
    LEFT JOIN TB_STOKDEPO d3 ON d3.STOK_KODU = s.STOK_KODU AND d3.DEPO_KODU = 3
   WHERE s.AKTIF = 1;

-- Product view of the ERP connection (delivery notes).
CREATE VIEW VRD_VW_STOKSABIT AS
  SELECT s.STOK_KODU AS STOK_KODU, s.STOK_ADI AS STOK_ADI, s.URETICI_KODU AS URETICI_KODU,
         s.MARKA AS MARKA, s.GRUP_KODU AS GRUP_KODU, s.RAF_KODU AS RAF_KODU,
         IFNULL(d.BAKIYE, 0) AS STOK_BAKIYE
    FROM TB_STOKSABIT s
    LEFT JOIN TB_STOKDEPO d ON d.STOK_KODU = s.STOK_KODU AND d.DEPO_KODU = 1;

-- Brand list.
CREATE VIEW VW_MARKA AS
  SELECT MARKA FROM TB_MARKA WHERE AKTIF = 1;

-- Complementary groups a product belongs to.
CREATE VIEW vw_tamamlayici_grupstok AS
  SELECT d.stok_kodu AS stok_kodu, u.aciklama AS aciklama, u.tamamlayici_id AS tamamlayici_id
    FROM tb_tamamlayici_urundetay d JOIN tb_tamamlayici_urun u ON u.tamamlayici_id = d.tamamlayici_id;

-- Open baskets, one row per customer (every writer).
CREATE VIEW vw_pls_aciksepet AS
  SELECT b.cari_kodu AS cari_kodu, c.cari_isim AS cari_isim, c.ilce AS ilce, c.il AS il,
         c.plasiyer_kodu AS PLASIYER_KODU, c.grubu AS GRUBU, MAX(b.kayit_zamani) AS KAYITTARIH,
         COUNT(*) AS KALEMADET, ROUND(SUM(b.miktar * IFNULL(s.LISTE_FIAT, 0)), 2) AS TUTAR
    FROM tb_sepet b
    JOIN tb_carisabit c ON c.cari_kod = b.cari_kodu
    LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = b.stok_kodu
   GROUP BY b.cari_kodu;

-- Open baskets that the customers filled themselves, one row per customer.
CREATE VIEW vw_musteri_aciksepet AS
  SELECT b.cari_kodu AS cari_kodu, c.cari_isim AS cari_isim, c.ilce AS ilce, c.il AS il,
         c.plasiyer_kodu AS PLASIYER_KODU, c.grubu AS GRUBU, MAX(b.kayit_zamani) AS KAYITTARIH,
         COUNT(*) AS KALEMADET, ROUND(SUM(b.miktar * IFNULL(s.LISTE_FIAT, 0)), 2) AS TUTAR
    FROM tb_sepet b
    JOIN tb_carisabit c ON c.cari_kod = b.cari_kodu
    LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = b.stok_kodu
   WHERE b.plasiyermi = 'H'
   GROUP BY b.cari_kodu;

-- Program orders not yet delivered (waiting or transferred).
CREATE VIEW VW_SIPARIS_TESLIM AS
  SELECT o.siparis_no AS sipno, o.cari_kodu AS cari_kod, c.cari_isim AS cari_isim,
         o.tarih AS Tarih, o.onaylanmis AS onaylanmis, c.plasiyer_kodu AS PLASIYER_KODU
    FROM tb_siparis o JOIN tb_carisabit c ON c.cari_kod = o.cari_kodu
   WHERE o.onaylanmis IN ('H', 'E');

-- Customer orders of the ERP.
CREATE VIEW VW_MUSTERI_SIPARIS AS
  SELECT m.FATIRS_NO AS FATIRS_NO, m.CARI_KODU AS CARI_KOD, c.cari_isim AS CARI_ISIM,
         m.TARIH AS TARIH, m.SUBE_KODU AS SUBE_KODU, c.plasiyer_kodu AS PLASIYER_KODU
    FROM TBLSIPAMAS m JOIN tb_carisabit c ON c.cari_kod = m.CARI_KODU
   WHERE m.FTIRSIP = '6';
