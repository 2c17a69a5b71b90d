-- The plain statements the client sends, word for word (values it concatenates are filled in with
-- sample values). test_client_statements runs each of them on the embedded server. A block starts with
-- a line "-- Snn"; its lines are joined with line breaks, as the client's statement components do.
-- S01
select * from VW_CARI where cari_kod=:cari_kod
-- S02
select * from tb_ayarlar
-- S03
SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_SUBELER
-- S04
SELECT SUBE_KODU,DEPO_KODU,SUBE_ADI FROM TB_AYARLAR
-- S05
SELECT * FROM TB_PLSKAYIT WHERE KOD=:KOD
-- S06
SELECT PROGRAMMUSTERI_ISPASSIVE,PROGRAMPLASIYER_ISPASSIVE,PROGRAMPASSIVE_MESSAGE FROM TB_AYARLAR
-- S07
select VERSIYON from tb_ayarlar
-- S08
select sifre from tb_plasiyer where plasiyer_giris_kodu='P01'
-- S09
select sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 from tb_carisabit where cari_kod='C00001'
-- S10
update tb_plasiyer set sifre=:sifre where plasiyer_giris_kodu=:kodu
-- S11
update tb_carisabit set sifre3=:sifre where cari_kod=:cari_kod
-- S12
SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :DOVIZ_ID
-- S13
select cari_kod,cari_isim,tel1,il,ilce,BAKIYE_R,PLASIYER_KODU,Kosul_Kodu,GRUBU from VW_CARIBAKIYE where 1=1
 and dbo.af_EngChange(cari_isim,'') LIKE dbo.af_EngChange('%ÞAHÝN%','')
AND AYNICARI <> '' AND AYNICARI ='X'
 ORDER BY cari_kod
-- S14
INSERT INTO TB_ARAMA(KULLID,TERMINALNO,KISIT1,SONUC,AKTIFSURE,LOGINID)
VALUES(:KULLID,:TERMINALNO,:KISIT1,:SONUC,:AKTIFSURE,:LOGINID)
-- S15
SELECT MAX(STHAR_TARIH),SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)
AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='G') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))
AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))
AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU
GROUP BY STOK_KODU
-- S16
SELECT SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)
AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='C') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))
AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))
AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU
GROUP BY STOK_KODU
-- S17
SELECT inckeyno,miktar,cep_isk,kayit_id,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu
and cari_kodu=:cari_kodu
-- S18
select BILGI from TBLSTOKBIL WHERE STOK_KODU=:STOKKODU
-- S19
SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD
-- S20
SELECT inckeyno,miktar,kayit_id,cep_isk,sp_not,OZELFIYAT from tb_sepet where stok_kodu=:stok_kodu
and cari_kodu=:cari_kodu
-- S21
SELECT MAX(MUADILID) + 1 FROM TB_STOKSABIT
-- S22
UPDATE TB_STOKSABIT SET MUADILID=:MUID WHERE STOK_KODU =:KOD
-- S23
UPDATE TB_STOKSABIT SET MUADILID=0 WHERE STOK_KODU =:KOD
-- S24
select * from vw_tamamlayici_grupstok where stok_kodu=:stok_kodu
-- S25
select stok_kodu from tb_tamamlayici_urundetay where tamamlayici_id=:id
-- S26
SELECT * FROM tb_tamamlayici_urun ORDER BY aciklama
-- S27
SELECT *  FROM tb_tamamlayici_urundetay where tamamlayici_id=:tamamlayici_id
-- S28
SELECT  tamamlayici_id,tb_tamamlayici_urundetay.stok_kodu,Stok_adi  FROM tb_tamamlayici_urundetay,tb_stoksabit where  tb_tamamlayici_urundetay.stok_kodu=tb_stoksabit.stok_kodu and tamamlayici_id=:tamamlayici_id
-- S29
select stok_kodu from tb_stoksabit where stok_kodu=:stok_kodu
-- S30
select * from tb_robot order by d_kelime
-- S31
select * from tb_robot where d_kelime like :d_kelime
-- S32
select * from tb_robot where d_kelime=:d_kelime
-- S33
select * from tb_robot where inckeyno=:inckeyno
-- S34
SELECT kl_baslik,kl_carpan,kl_iskcarpan,kl_resim,kl_stok_kodu,kl_stok_adi,kl_marka,kl_arac,kl_TedarikciDurum,kl_birim,kl_min_siparisadet,kl_stok_durumu,kl_bakiye,kl_liste_fiyati,kl_ureticikodu,kl_stoknot,kl_isk1,kl_isk2,kl_isk3,kl_isk4,kl_isk5,kl_isk6,kl_isk7,kl_net_maliyet,kl_kdv_dahil_net_maliyet,kl_sizin_fiyatiniz,kl_isk_fiat,kl_muadil,kl_tamamlayici,kl_kampanya_fiyati,kl_rafkodu,kl_kampanya,kl_dovizfiat,kl_doviztipi,KL_KOLIADEDI from tb_carisabit where cari_kod='C00001'
-- S35
SELECT kl_baslik,kl_carpan,kl_iskcarpan,kl_resim,kl_stok_kodu,kl_stok_adi,kl_marka,kl_arac,kl_TedarikciDurum,kl_birim,kl_min_siparisadet,kl_stok_durumu,kl_bakiye,kl_liste_fiyati,kl_ureticikodu,kl_stoknot,kl_isk1,kl_isk2,kl_isk3,kl_isk4,kl_isk5,kl_isk6,kl_isk7,kl_net_maliyet,kl_kdv_dahil_net_maliyet,kl_sizin_fiyatiniz,kl_isk_fiat,kl_muadil,kl_tamamlayici,kl_kampanya_fiyati,kl_rafkodu,kl_kampanya,kl_dovizfiat,kl_doviztipi,KL_KOLIADEDI from tb_plasiyer where plasiyer_giris_kodu='P01'
-- S36
select * from tb_carisabit where cari_kod=:kodu
-- S37
select * from tb_plasiyer where plasiyer_giris_kodu=:kodu
-- S38
select inckeyno,vw_liste.stok_kodu,stok_adi,miktar,stok_durum,onay,MARKA,URETICI_KODU from tb_stoktakiplistesi,vw_liste where tb_stoktakiplistesi.stok_kodu=vw_liste.stok_kodu
and cari_kodu=:cari_kodu and stok_durum  IN ('1VAR','2KRT')
-- S39
SELECT STOK_KODU FROM TB_STOKTAKIPLISTESI WHERE CARI_KODU=:CARIKODU AND STOK_KODU=:STOKKODU
-- S40
INSERT INTO tb_stoktakiplistesi
(CARI_KODU,STOK_KODU,MIKTAR)
VALUES
(:CARI_KODU,:STOK_KODU,:MIKTAR)
-- S41
DELETE FROM tb_stoktakiplistesi where INCKEYNO=:KEY
-- S42
select count(*) from VW_CARI where AYNICARI <> '' AND AYNICARI =:AYNIKOD
-- S43
update tb_sepet set sp_onay=:onay where cari_kodu=:cari_kodu
and plasiyermi=:plasiyermi and plasiyer_kodu=:plasiyer_kodu and terminal_no=:terminal_no
-- S44
SELECT CARI_KOD,CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD=:CARIKOD
AND PLASIYER_KODU =:PLASIYERKODU
-- S45
update tb_siparis set kilitli='E',kilit_sifre=:sifre,kilit_aciklama=:aciklama,kilit_kullanici=:kullanici where siparis_no=:siparis_no
-- S46
update tb_siparis set kilitli='H',kilit_sifre='' where siparis_no=:siparis_no
-- S47
SELECT ISNULL(C_YEDEK16,'H') as C_YEDEK16 FROM TBLSFATUPRM WHERE SUBE_KODU =0
-- S48
select siparis_no from tb_siparis where onaylanmis='H' and siparis_no=:siparis_no
-- S49
SELECT SUBE_KODU FROM TB_SUBELER GROUP BY SUBE_KODU
-- S50
SELECT SUBE_KODU FROM TB_AYARLAR
-- S51
SELECT CARI_KODU FROM TBLSIPAMAS WHERE FATIRS_NO LIKE :BELGENO AND FTIRSIP='6'
-- S52
SELECT CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD
-- S53
delete from tb_siparis_temp where siparis_no=:siparis_no and stok_kodu=:stok_kodu
-- S54
UPDATE SIPATRA SET STHAR_HTUR = 'K',YEDEK17 = GETDATE() WHERE FISNO = 'F1' AND STOK_KODU = 'S1' AND STRA_SIPKONT = '1'AND STHAR_ACIKLAMA = 'C00001' AND STHAR_GCKOD = 'C'
-- S55
UPDATE STHAR SET STHAR_SIP_TURU = 'K' WHERE STHAR_SIPNUM = 'F1' AND STOK_KODU = 'S1' AND STRA_SIPKONT = '1'AND STHAR_GCKOD = 'C'
-- S56
SELECT CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD
-- S57
SELECT MARKA FROM VW_MARKA WHERE MARKA =:MARKA
-- S58
DELETE FROM tb_siparisdetay where inckeyno=:inckeyno
-- S59
update tb_siparis set muhasebe_onay='E',onaylayan=:onaylayan where siparis_no=:siparis_no
-- S60
update tb_siparis set onaylanmis='S',ONAYLAYAN =:ONAYLAYAN,ONAY_TARIH =GETDATE() where siparis_no=:siparis_no
-- S61
SELECT sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,sifre11,sifre12 from
 tb_carisabit WHERE tb_carisabit.cari_kod=:cari_kod
-- S62
SELECT * FROM TB_ZIYARET where cari_kod=:cari_kod and tarih=:tarih
-- S63
SELECT * FROM TB_TAHSILATLISTESI WHERE TL_CARIKOD=:CARIKOD AND TL_TARIH=:TARIH
-- S64
INSERT INTO TB_TAHSILATLISTESI(TL_CARIKOD,TL_TARIH,TL_TAHSILATSEKLI,TL_VADE,TL_MIKTAR,TL_NOT,TL_KAYDEDEN)

VALUES(:CARIKOD,:TARIH,:TAHSILATSEKLI,:VADE,:MIKTAR,:NOT,:KAYDEDEN)
-- S65
delete from tb_tahsilatlistesi where tl_inckeyno=:inckeyno
-- S66
SELECT TB_CARISABIT.CARI_KOD,TB_CARISABIT.CARI_ISIM,TB_CARISABIT.ADRES1,TB_CARISABIT.IL,dbo.af_EBelge(FATIRS_NO,TB_CARISABIT.CARI_KOD) as EBELGEMI,
TB_CARISABIT.ILCE,dbo.TBLFATUIRS.GENELTOPLAM - dbo.TBLFATUIRS.KDV AS ARATOPLAM,TBLFATUIRS.* FROM TBLFATUIRS,TB_CARISABIT 
WHERE TB_CARISABIT.CARI_KOD =  TBLFATUIRS.CARI_KODU
AND FATIRS_NO=:NO AND CARI_KODU=:KOD
AND TARIH =:TARIH
-- S67
SELECT  ACIK1,ACIK2,ACIK3,ACIK4  FROM TBLFATUEK
WHERE
  SUBE_KODU=:SUBE_KODU AND
  FKOD=:FKOD AND
  FATIRSNO=:FATIRSNO AND
  CKOD=:CKOD
-- S68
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
SELECT SIRKET,YIL FROM TB_STOKTABLO ORDER BY YIL DESC
-- S70
SELECT ONCEKI_KOD FROM TB_STOKSABIT WHERE STOK_KODU = :STKODU
-- S71
SELECT CARI_KOD FROM VW_CARI WHERE AYNICARI <> '' AND AYNICARI =:AYNICARI
-- S72
select * from tb_snlps_DigerOdemeSistemleri where ISAKTIF = 1 AND SISTEM_ADI = 'Melsop'
-- S73
SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() 
AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM
-- S74
SELECT Count(*) FROM TB_FOOTER WHERE BASLAMA_ZAMANI <=GETDATE() 
AND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE()))
-- S75
insert into tb_reklamdetay(reklam_id,terminal_no,musteri_id)
values(:reklam_id,:terminal_no,:musteri_id)
-- S76
UPDATE TB_REKLAMDETAY SET GOSTERIM_ZAMANI = GETDATE() WHERE REKLAM_ID=:REKLAM_ID AND TERMINAL_NO=:TERMINAL_NO AND MUSTERI_ID=:MUSTERI_ID
-- S77
INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE) VALUES(:CARIKOD,:KAYITID,:MESSAGE)
-- S78
SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM TB_CARISABIT WHERE ISNULL(PLASIYER_KODU,'') <> '' GROUP BY (PLASIYER_KODU) ORDER BY (PLASIYER_KODU)
-- S79
SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1
AND CARI_KOD IN (SELECT CARI_KODU FROM TB_SEPET)
AND CARI_KOD + CARI_ISIM LIKE '%ÞAH%'
AND CARI_KOD IN (SELECT CARI_KOD	from master.sys.dm_exec_connections
inner join master.sys.sysprocesses on (spid = session_id)
INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)
AND DB_NAME(dbid)=:DBFILTER AND	dbid>0  AND program_name <> '' AND program_name LIKE '%.t%')
AND PLASIYER_KODU = 'P01'
ORDER BY CARI_KOD
