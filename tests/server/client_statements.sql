-- The plain statements the client sends, word for word (values it concatenates are filled in with
-- sample values). test_client_statements runs each of them on the embedded server and checks it:
-- "reads:" the columns the client reads from the answer ("#N": N columns read by position), "with:"
-- parameter values that reach rows of the demo data, "expect:" what the demo data fixes (rows=N, rows>0,
-- changes=N for a write, COLUMN=value or #N=value of the first row; @DEMO_HASH is the password hash of "demo"). A block starts with
-- a line "-- Snn"; its lines are joined with line breaks, as the client's statement components do.
-- S01
-- reads: cari_kod, cari_isim, adres1, il, ilce, tel1, cari_durumu, AYNICARI, IS_KARGOLIMIT, KOSUL_KODU
-- with: cari_kod=DEMO01
-- expect: rows=1; cari_isim=DEMO OTO YEDEK PARÇA LTD. ŞTİ.; AYNICARI=DEMOGRUP; KOSUL_KODU=K2; cari_durumu=
select * from VW_CARI where cari_kod=:cari_kod
-- S02
-- reads: teccat_adres, ISKATALOG, KATALOG_NAME, VTSUNUCU_ADRES, VTSUNUCU_USER, VTSUNUCU_PASSWORD, vtsunucu_dbase, WEBADRESI, SERINO, VERSIYON, YAZIHIZI, ISK1NAME, ISK2NAME, ISK3NAME, ISK4NAME, ISK5NAME, ISK6NAME, ISK7NAME, KMPISKONTOSU, CEPISKNAME, DOVIZ_ISVISIBLE, HDOKUM_ISPASSWORD, ISIRSALIYE, FATURA_KILIT, ISSEPETSORGU, ISPRINTCHECK, FATURA_MESAJ, TUM_KILIT, TUM_MESAJ, PRG_BASLIK, ISMINSIPARIS, ISPLSCHANGE, IS_SIPARISLIMIT, IS_KARGOLIMIT, SIPARIS_LIMITMESAJ, KARGO_LIMITMESAJ, SIPARIS_LIMITTUTAR, KARGO_LIMITTUTAR, YASLANDIRMA, IRSALIYE_OZELDIZAYN, KDVDAHIL, ISSIPARISBAKIYE, WEBOEM, BANNER_SURE, BANNER_TEKRAR, YAZI_TEKRAR, VADE_UYARI, VADE_ALTLIMIT, VADE_GECMISGUN, VADE_MESAJ, ISBAKIYETAKIBI, ISKALEMNOT, COKLUCARI, PROJE_KODU, IS_PROJE, AKTARIM_TIPI, DEK_SERINO, IS_AKTARIM, MUADILVARYOK, EKRAN_KARARTMA, MUADIL_AYRIEKRAN, PRG_BILGI, IS_COKLUSUBE, PUAN_AKTIF, PUAN_URUN, MUADILCOKLUEKLEME, SIPARIS_DEGISIM, SIPARIS_ISKONTODEGISTIREMESIN, SANALPOS_EXTERNAL, IADE_AKTIF, CEKSENET_BUGUN_UYARI, IADEURL, SEPET_HIZLICARI, AYLIKBORC_GOSTER, STOKBAKIYECOLON, STOKBAKIYECAPTION1, STOKBAKIYECAPTION2, STOKBAKIYECAPTION3, STOKBAKIYECAPTION4, ISKAMPANYA, KAMPANYA_ADRES, DUYURU_ADRES, SEPET_KARSILANABILIR, IS_YOLDASIPMIKTARI, KATALOG_GORUNUM, RENK1, RENK2, RENK3, SANALPOS_ISACTIVE, SANALPOS_WEB_ADRESYENI, SERIOTOGELSIN, MUHASEBEONAY, YASLANDIRMACIKSIN, MUSTERIISIM, YURUYENYAZI, POS_IMAGE, ALTBANNER, FIYATSEKMESI, MUADILGELSIN, SIPARIS_UYARISI, USTBANNER, PROGRAMMUSTERI_ISPASSIVE, PROGRAMPLASIYER_ISPASSIVE, PROGRAMPASSIVE_MESSAGE, SUBE_KODU, DEPO_KODU, SUBE_ADI
-- expect: rows=1
select * from tb_ayarlar
-- S03
-- reads: SUBE_KODU, DEPO_KODU, SUBE_ADI
-- expect: rows=3; SUBE_KODU=0; DEPO_KODU=1; SUBE_ADI=MERKEZ - İSTANBUL
SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_SUBELER
-- S04
-- reads: SUBE_KODU, DEPO_KODU, SUBE_ADI
-- expect: rows=1
SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_AYARLAR
-- S05
-- reads: ACIKLAMA, CEPTEL, EMAIL
-- with: KOD=P01
-- expect: rows=1; ACIKLAMA=DEMO PLASİYER; EMAIL=p01@torval.example
SELECT * FROM TB_PLSKAYIT WHERE KOD=:KOD
-- S06
-- reads: PROGRAMMUSTERI_ISPASSIVE, PROGRAMPLASIYER_ISPASSIVE, PROGRAMPASSIVE_MESSAGE
-- expect: rows=1
SELECT PROGRAMMUSTERI_ISPASSIVE,PROGRAMPLASIYER_ISPASSIVE,PROGRAMPASSIVE_MESSAGE FROM TB_AYARLAR
-- S07
-- reads: VERSIYON
-- expect: rows=1
select VERSIYON from tb_ayarlar
-- S08
-- reads: sifre
-- expect: rows=1; sifre=@DEMO_HASH
select sifre from tb_plasiyer where plasiyer_giris_kodu='P01'
-- S09
-- reads: sifre1, sifre2, sifre3, sifre4, sifre5, sifre6, sifre7, sifre8, sifre9, sifre10, sifre11, sifre12
-- expect: rows=1; sifre1=@DEMO_HASH
select sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 from tb_carisabit where cari_kod='DEMO01'
-- S10
-- with: kodu=P01
-- expect: changes=1
update tb_plasiyer set sifre=:sifre where plasiyer_giris_kodu=:kodu
-- S11
-- with: cari_kod=DEMO01
-- expect: changes=1
update tb_carisabit set sifre3=:sifre where cari_kod=:cari_kod
-- S12
-- reads: DOVIZ_DEGER
-- with: DOVIZ_ID=2
-- expect: rows=1
SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :DOVIZ_ID
-- S13
-- reads: cari_kod, cari_isim, tel1, il, ilce, BAKIYE_R, PLASIYER_KODU, Kosul_Kodu, GRUBU
-- expect: rows=0
select cari_kod,cari_isim,tel1,il,ilce,BAKIYE_R,PLASIYER_KODU,Kosul_Kodu,GRUBU from VW_CARIBAKIYE where 1=1
 and dbo.af_EngChange(cari_isim,'') LIKE dbo.af_EngChange('%ÞAHÝN%','')
AND AYNICARI <> '' AND AYNICARI ='X'
 ORDER BY cari_kod
-- S14
-- expect: changes=1
INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID)
VALUES(:KULLID,:TERMINALNO,:KISIT1,:SONUC,:AKTIFSURE,:LOGINID)
-- S15
-- reads: #2
SELECT MAX(STHAR_TARIH),SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)
AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='G') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))
AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))
AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU
GROUP BY STOK_KODU
-- S16
-- reads: #1
SELECT SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)
AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='C') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))
AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))
AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU
GROUP BY STOK_KODU
-- S17
-- reads: inckeyno, miktar, cep_isk, kayit_id, sp_not, OZELFIYAT
SELECT inckeyno,miktar,cep_isk,kayit_id,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu
and cari_kodu=:cari_kodu
-- S18
-- reads: BILGI
select BILGI from TBLSTOKBIL WHERE STOK_KODU=:STOKKODU
-- S19
-- reads: UZANTI, BILGI
SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD
-- S20
-- reads: inckeyno, miktar, kayit_id, cep_isk, sp_not, OZELFIYAT
SELECT inckeyno,miktar,kayit_id,cep_isk,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu
and cari_kodu=:cari_kodu
-- S21
-- reads: #1
-- expect: rows=1
SELECT MAX(MUADILID) + 1 FROM TB_STOKSABIT
-- S22
UPDATE TB_STOKSABIT SET MUADILID=:MUID WHERE STOK_KODU =:KOD
-- S23
UPDATE TB_STOKSABIT SET MUADILID=0 WHERE STOK_KODU =:KOD
-- S24
-- reads: stok_kodu, aciklama, tamamlayici_id
select * from vw_tamamlayici_grupstok where stok_kodu=:stok_kodu
-- S25
-- reads: stok_kodu
select stok_kodu from tb_tamamlayici_urundetay where tamamlayici_id=:id
-- S26
-- reads: tamamlayici_id, aciklama
-- expect: rows>0
SELECT * FROM tb_tamamlayici_urun ORDER BY aciklama
-- S27
-- reads: tamamlayici_id, stok_kodu
-- with: tamamlayici_id=1
-- expect: rows>0
SELECT *  FROM tb_tamamlayici_urundetay where tamamlayici_id=:tamamlayici_id
-- S28
-- reads: tamamlayici_id, stok_kodu, Stok_adi
-- with: tamamlayici_id=1
-- expect: rows>0
SELECT  tamamlayici_id,tb_tamamlayici_urundetay.stok_kodu,Stok_adi  FROM tb_tamamlayici_urundetay,tb_stoksabit where  tb_tamamlayici_urundetay.stok_kodu=tb_stoksabit.stok_kodu and tamamlayici_id=:tamamlayici_id
-- S29
-- reads: stok_kodu
select stok_kodu from tb_stoksabit where stok_kodu=:stok_kodu
-- S30
-- reads: inckeyno, d_kelime, y_kelime
-- expect: rows>0
select * from tb_robot order by d_kelime
-- S31
-- reads: inckeyno, d_kelime, y_kelime
select * from tb_robot where d_kelime like :d_kelime
-- S32
-- reads: inckeyno, d_kelime, y_kelime
select * from tb_robot where d_kelime=:d_kelime
-- S33
-- reads: inckeyno, d_kelime, y_kelime
-- with: inckeyno=1
-- expect: rows=1
select * from tb_robot where inckeyno=:inckeyno
-- S34
-- reads: kl_baslik, kl_carpan, kl_iskcarpan, kl_resim, kl_stok_kodu, kl_stok_adi, kl_marka, kl_arac, kl_TedarikciDurum, kl_birim, kl_min_siparisadet, kl_stok_durumu, kl_bakiye, kl_liste_fiyati, kl_ureticikodu, kl_stoknot, kl_isk1, kl_isk2, kl_isk3, kl_isk4, kl_isk5, kl_isk6, kl_isk7, kl_net_maliyet, kl_kdv_dahil_net_maliyet, kl_sizin_fiyatiniz, kl_isk_fiat, kl_muadil, kl_tamamlayici, kl_kampanya_fiyati, kl_rafkodu, kl_kampanya, kl_dovizfiat, kl_doviztipi, KL_KOLIADEDI
-- expect: rows=1
SELECT kl_baslik,kl_carpan,kl_iskcarpan,kl_resim,kl_stok_kodu,kl_stok_adi,kl_marka,kl_arac,kl_TedarikciDurum,kl_birim,kl_min_siparisadet,kl_stok_durumu,kl_bakiye,kl_liste_fiyati,kl_ureticikodu,kl_stoknot,kl_isk1,kl_isk2,kl_isk3,kl_isk4,kl_isk5,kl_isk6,kl_isk7,kl_net_maliyet,kl_kdv_dahil_net_maliyet,kl_sizin_fiyatiniz,kl_isk_fiat,kl_muadil,kl_tamamlayici,kl_kampanya_fiyati,kl_rafkodu,kl_kampanya,kl_dovizfiat,kl_doviztipi,KL_KOLIADEDI from tb_carisabit where cari_kod='DEMO01'
-- S35
-- reads: kl_baslik, kl_carpan, kl_iskcarpan, kl_resim, kl_stok_kodu, kl_stok_adi, kl_marka, kl_arac, kl_TedarikciDurum, kl_birim, kl_min_siparisadet, kl_stok_durumu, kl_bakiye, kl_liste_fiyati, kl_ureticikodu, kl_stoknot, kl_isk1, kl_isk2, kl_isk3, kl_isk4, kl_isk5, kl_isk6, kl_isk7, kl_net_maliyet, kl_kdv_dahil_net_maliyet, kl_sizin_fiyatiniz, kl_isk_fiat, kl_muadil, kl_tamamlayici, kl_kampanya_fiyati, kl_rafkodu, kl_kampanya, kl_dovizfiat, kl_doviztipi, KL_KOLIADEDI
-- expect: rows=1
SELECT kl_baslik,kl_carpan,kl_iskcarpan,kl_resim,kl_stok_kodu,kl_stok_adi,kl_marka,kl_arac,kl_TedarikciDurum,kl_birim,kl_min_siparisadet,kl_stok_durumu,kl_bakiye,kl_liste_fiyati,kl_ureticikodu,kl_stoknot,kl_isk1,kl_isk2,kl_isk3,kl_isk4,kl_isk5,kl_isk6,kl_isk7,kl_net_maliyet,kl_kdv_dahil_net_maliyet,kl_sizin_fiyatiniz,kl_isk_fiat,kl_muadil,kl_tamamlayici,kl_kampanya_fiyati,kl_rafkodu,kl_kampanya,kl_dovizfiat,kl_doviztipi,KL_KOLIADEDI from tb_plasiyer where plasiyer_giris_kodu='P01'
-- S36
-- reads: kl_baslik, kl_carpan, kl_iskcarpan, kl_resim, kl_stok_kodu, kl_stok_adi, kl_marka, kl_arac, kl_TedarikciDurum, kl_birim, kl_min_siparisadet, kl_stok_durumu, kl_bakiye, kl_liste_fiyati, kl_ureticikodu, kl_stoknot, kl_isk1, kl_isk2, kl_isk3, kl_isk4, kl_isk5, kl_isk6, kl_isk7, kl_net_maliyet, kl_kdv_dahil_net_maliyet, kl_sizin_fiyatiniz, kl_isk_fiat, kl_muadil, kl_tamamlayici, kl_kampanya_fiyati, kl_rafkodu, kl_kampanya, kl_dovizfiat, kl_doviztipi, KL_KOLIADEDI
-- with: kodu=DEMO01
-- expect: rows=1
select * from tb_carisabit where cari_kod=:kodu
-- S37
-- reads: kl_baslik, kl_carpan, kl_iskcarpan, kl_resim, kl_stok_kodu, kl_stok_adi, kl_marka, kl_arac, kl_TedarikciDurum, kl_birim, kl_min_siparisadet, kl_stok_durumu, kl_bakiye, kl_liste_fiyati, kl_ureticikodu, kl_stoknot, kl_isk1, kl_isk2, kl_isk3, kl_isk4, kl_isk5, kl_isk6, kl_isk7, kl_net_maliyet, kl_kdv_dahil_net_maliyet, kl_sizin_fiyatiniz, kl_isk_fiat, kl_muadil, kl_tamamlayici, kl_kampanya_fiyati, kl_rafkodu, kl_kampanya, kl_dovizfiat, kl_doviztipi, KL_KOLIADEDI
-- with: kodu=P01
-- expect: rows=1
select * from tb_plasiyer where plasiyer_giris_kodu=:kodu
-- S38
-- reads: inckeyno, stok_kodu, stok_adi, miktar, stok_durum, onay, MARKA, URETICI_KODU
-- with: cari_kodu=DEMO01
select inckeyno,vw_liste.stok_kodu,stok_adi,miktar,stok_durum,onay,MARKA,URETICI_KODU from tb_stoktakiplistesi,vw_liste where tb_stoktakiplistesi.stok_kodu=vw_liste.stok_kodu
and cari_kodu=:cari_kodu and stok_durum  IN ('1VAR','2KRT')
-- S39
-- reads: STOK_KODU
SELECT STOK_KODU FROM TB_STOKTAKIPLISTESI WHERE CARI_KODU=:CARIKODU AND STOK_KODU=:STOKKODU
-- S40
-- expect: changes=1
INSERT INTO tb_stoktakiplistesi
(CARI_KODU,STOK_KODU,MIKTAR)
VALUES
(:CARI_KODU,:STOK_KODU,:MIKTAR)
-- S41
-- with: KEY=1
-- expect: changes=1
DELETE FROM tb_stoktakiplistesi where INCKEYNO=:KEY
-- S42
-- reads: #1
-- with: AYNIKOD=DEMOGRUP
-- expect: rows=1; #1=2
select count(*) from VW_CARI where AYNICARI <> '' AND AYNICARI =:AYNIKOD
-- S43
update tb_sepet set sp_onay=:onay where cari_kodu=:cari_kodu
and plasiyermi=:plasiyermi and plasiyer_kodu=:plasiyer_kodu and terminal_no=:terminal_no
-- S44
-- reads: CARI_KOD, CARI_ISIM
-- with: CARIKOD=DEMO01; PLASIYERKODU=P01
-- expect: rows=1; CARI_ISIM=DEMO OTO YEDEK PARÇA LTD. ŞTİ.
SELECT CARI_KOD,CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD=:CARIKOD
AND PLASIYER_KODU =:PLASIYERKODU
-- S45
-- with: siparis_no=1
-- expect: changes=1
update tb_siparis set kilitli='E',kilit_sifre=:sifre,kilit_aciklama=:aciklama,kilit_kullanici=:kullanici where siparis_no=:siparis_no
-- S46
-- with: siparis_no=1
-- expect: changes=1
update tb_siparis set kilitli='H',kilit_sifre='' where siparis_no=:siparis_no
-- S47
-- reads: C_YEDEK16
-- expect: rows=1; C_YEDEK16=E
SELECT ISNULL(C_YEDEK16,'H') as C_YEDEK16 FROM TBLSFATUPRM WHERE SUBE_KODU =0
-- S48
-- reads: siparis_no
select siparis_no from tb_siparis where onaylanmis='H' and siparis_no=:siparis_no
-- S49
-- reads: SUBE_KODU
-- expect: rows=3
SELECT SUBE_KODU FROM TB_SUBELER GROUP BY SUBE_KODU
-- S50
-- reads: SUBE_KODU
-- expect: rows=1
SELECT SUBE_KODU FROM TB_AYARLAR
-- S51
-- reads: CARI_KODU
SELECT CARI_KODU FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :BELGENO AND FTIRSIP='6'
-- S52
-- reads: ISKOSUL, CARI_KOD, PLASIYER_KODU
-- with: CARI_KOD=DEMO01
-- expect: rows=1; ISKOSUL=1; PLASIYER_KODU=P01
SELECT CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD
-- S53
delete from tb_siparis_temp where siparis_no=:siparis_no and stok_kodu=:stok_kodu
-- S54
UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = 'F1' AND STOK_KODU = 'S1' AND STRA_SIPKONT = '1'AND STHAR_ACIKLAMA = 'C00001' AND STHAR_GCKOD = 'C'
-- S55
UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'F1' AND STOK_KODU = 'S1' AND STRA_SIPKONT = '1'AND STHAR_GCKOD = 'C'
-- S56
-- reads: CARI_KOD, PLASIYER_KODU
-- with: CARI_KOD=DEMO01
-- expect: rows=1; PLASIYER_KODU=P01
SELECT CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD
-- S57
-- reads: MARKA
SELECT MARKA FROM VW_MARKA WHERE MARKA =:MARKA
-- S58
-- with: inckeyno=1
-- expect: changes=1
DELETE FROM tb_siparisdetay where inckeyno=:inckeyno
-- S59
-- with: siparis_no=1
-- expect: changes=1
update tb_siparis set muhasebe_onay='E',onaylayan=:onaylayan where siparis_no=:siparis_no
-- S60
-- with: siparis_no=1
-- expect: changes=1
update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() where siparis_no=:siparis_no
-- S61
-- reads: sifre1, sifre2, sifre3, sifre4, sifre5, sifre6, sifre7, sifre8, sifre9, sifre10, sifre11, sifre12
-- with: cari_kod=DEMO01
-- expect: rows=1; sifre1=@DEMO_HASH
SELECT sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 from
 tb_carisabit WHERE tb_carisabit.cari_kod=:cari_kod
-- S62
-- reads: cari_kod, tarih, giristarih, cikistarih, notlar
SELECT * FROM TB_ZIYARET where cari_kod=:cari_kod and tarih=:tarih
-- S63
-- reads: TL_INCKEYNO, TL_TAHSILATSEKLI, TL_VADE, TL_MIKTAR, TL_NOT
SELECT * FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD=:CARIKOD AND TL_TARIH=:TARIH
-- S64
-- expect: changes=1
INSERT INTO TB_TAHSILATLISTESI(TL_CARIKOD,TL_TARIH,TL_TAHSILATSEKLI,TL_VADE,TL_MIKTAR,TL_NOT,TL_KAYDEDEN)

VALUES(:CARIKOD,:TARIH,:TAHSILATSEKLI,:VADE,:MIKTAR,:NOT,:KAYDEDEN)
-- S65
delete from tb_tahsilatlistesi where tl_inckeyno=:inckeyno
-- S66
-- reads: CARI_KOD, CARI_ISIM, ADRES1, IL, EBELGEMI, ILCE, ARATOPLAM, FATIRS_NO, GENELTOPLAM, KDV
SELECT TB_CARISABIT.CARI_KOD,TB_CARISABIT.CARI_ISIM,TB_CARISABIT.ADRES1,TB_CARISABIT.IL,dbo.af_EBelge(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,
TB_CARISABIT.ILCE,dbo.TBLFATUIRS.GENELTOPLAM - dbo.TBLFATUIRS.KDV AS ARATOPLAM,TBLFATUIRS.* FROM TBLFATUIRS,TB_CARISABIT 
WHERE TB_CARISABIT.CARI_KOD =  TBLFATUIRS.CARI_KODU
AND FATIRS_NO=:NO AND CARI_KODU=:KOD
AND TARIH =:TARIH
-- S67
-- reads: ACIK1, ACIK2, ACIK3, ACIK4
SELECT  ACIK1,ACIK2,ACIK3,ACIK4  FROM TBLFATUEK
WHERE
  SUBE_KODU=:SUBE_KODU AND
  FKOD=:FKOD AND
  FATIRSNO=:FATIRSNO AND
  CKOD=:CKOD
-- S68
-- reads: STOK_KODU, STOK_ADI, URETICI_KODU, STHAR_GCMIK, STHAR_BF, STHAR_NF, STHAR_SATISK, STHAR_SATISK2, STRA_SATISK3, STRA_SATISK4, STRA_SATISK5, STRA_SATISK6, BRUT_TUTAR, NETTUTAR
SELECT  TBLSTHAR.STOK_KODU,STOK_ADI,URETICI_KODU,STHAR_GCMIK,STHAR_BF,STHAR_NF,STHAR_SATISK,STHAR_SATISK2,
    STRA_SATISK3,STRA_SATISK4,STRA_SATISK5,STRA_SATISK6,
STHAR_GCMIK*STHAR_BF AS BRUT_TUTAR,
STHAR_GCMIK*STHAR_NF AS NETTUTAR

        FROM TB_STOKSABIT,TBLSTHAR WITH (NOLOCK) 
WHERE TBLSTHAR.STHAR_FTIRSIP =:FTIRSIP
AND TBLSTHAR.STHAR_GCKOD = :GCKOD
AND TBLSTHAR.STHAR_BGTIP = :BGTIP
AND TBLSTHAR.FISNO = :FATIRS_NO
AND TBLSTHAR.SUBE_KODU = :SUBEKODU
AND TBLSTHAR.STHAR_ACIKLAMA=:CARIKOD
AND TB_STOKSABIT.STOK_KODU = TBLSTHAR.STOK_KODU
ORDER BY TBLSTHAR.SIRA 
-- S69
-- reads: SIRKET, YIL
-- expect: rows=3
SELECT SIRKET,YIL FROM TB_STOKTABLO ORDER BY YIL DESC
-- S70
-- reads: ONCEKI_KOD
SELECT ONCEKI_KOD FROM TB_STOKSABIT WHERE STOK_KODU = :STKODU
-- S71
-- reads: CARI_KOD
-- with: AYNICARI=DEMOGRUP
-- expect: rows=2
SELECT CARI_KOD FROM VW_CARI WHERE AYNICARI <> '' AND AYNICARI =:AYNICARI
-- S72
-- reads: URL
-- expect: rows=1; URL=https://melsop.torval.example/
select * from tb_snlps_DigerOdemeSistemleri where ISAKTIF = 1 AND SISTEM_ADI = 'Melsop'
-- S73
-- reads: #1
-- with: KONUM=L
-- expect: rows=1
SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() 
AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM
-- S74
-- reads: #1
-- expect: rows=1
SELECT Count(*) FROM TB_FOOTER WHERE BASLAMA_ZAMANI <=GETDATE() 
AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))
-- S75
-- expect: changes=1
insert into tb_reklamdetay(reklam_id,terminal_no,musteri_id)
values(:reklam_id,:terminal_no,:musteri_id)
-- S76
UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() WHERE REKLAM_ID=:REKLAM_ID AND TERMINAL_NO=:TERMINAL_NO AND MUSTERI_ID=:MUSTERI_ID
-- S77
-- expect: changes=1
INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE) VALUES(:CARIKOD,:KAYITID,:MESSAGE)
-- S78
-- reads: PLASIYER_KODU, PLS1
-- expect: rows>0
SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM TB_CARISABIT WHERE ISNULL(PLASIYER_KODU,'') <> '' GROUP BY (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)
-- S79
-- reads: CARI_KOD, CARI_ISIM, KOSUL_KODU, BAKIYE, GECIKME
SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1
AND CARI_KOD IN (SELECT CARI_KODU FROM TB_SEPET)
AND CARI_KOD + CARI_ISIM LIKE '%ÞAH%'
AND CARI_KOD IN (SELECT CARI_KOD	from master.sys.dm_exec_connections
inner join master.sys.sysprocesses on (spid = session_id)
INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)
AND DB_NAME(dbid)=:DBFILTER AND	dbid>0  AND program_name <> '' AND program_name LIKE '%.t%')
AND PLASIYER_KODU = 'P01'
ORDER BY CARI_KOD
