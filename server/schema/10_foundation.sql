-- Foundation: settings, branches, currencies, customers, salespeople, logins, permissions.
-- Dates are text 'YYYY-MM-DD', date-times 'YYYY-MM-DD HH:MM:SS.SSS' (local time) everywhere.
-- Flags are INTEGER 0/1; yes/no texts are 'E'/'H'. Codes compare without ASCII case (NOCASE).

-- The one settings row the client loads after the login ("select * from tb_ayarlar").
-- Columns are kept in the order the client applies them; every one must exist.
CREATE TABLE tb_ayarlar (
  AYAR_ID                        INTEGER PRIMARY KEY,
  teccat_adres                   TEXT    NOT NULL DEFAULT '',
  ISKATALOG                      INTEGER NOT NULL DEFAULT 0,
  KATALOG_NAME                   TEXT    NOT NULL DEFAULT '',
  VTSUNUCU_ADRES                 TEXT    NOT NULL DEFAULT '',
  VTSUNUCU_USER                  TEXT    NOT NULL DEFAULT '',
  VTSUNUCU_PASSWORD              TEXT    NOT NULL DEFAULT '',   -- 64-character text encoding
  vtsunucu_dbase                 TEXT    NOT NULL DEFAULT '',   -- ERP company (AktarimSirketi)
  WEBADRESI                      TEXT    NOT NULL DEFAULT '',
  SERINO                         TEXT    NOT NULL DEFAULT '',
  VERSIYON                       TEXT    NOT NULL DEFAULT '',   -- required program version
  YAZIHIZI                       INTEGER NOT NULL DEFAULT 0,
  ISK1NAME                       TEXT    NOT NULL DEFAULT '',
  ISK2NAME                       TEXT    NOT NULL DEFAULT '',
  ISK3NAME                       TEXT    NOT NULL DEFAULT '',
  ISK4NAME                       TEXT    NOT NULL DEFAULT '',
  ISK5NAME                       TEXT    NOT NULL DEFAULT '',
  ISK6NAME                       TEXT    NOT NULL DEFAULT '',
  ISK7NAME                       TEXT    NOT NULL DEFAULT '',
  KMPISKONTOSU                   TEXT    NOT NULL DEFAULT '',
  CEPISKNAME                     TEXT    NOT NULL DEFAULT '',
  DOVIZ_ISVISIBLE                INTEGER NOT NULL DEFAULT 0,
  HDOKUM_ISPASSWORD              INTEGER NOT NULL DEFAULT 0,
  ISIRSALIYE                     INTEGER NOT NULL DEFAULT 0,
  FATURA_KILIT                   INTEGER NOT NULL DEFAULT 0,
  ISSEPETSORGU                   INTEGER NOT NULL DEFAULT 0,
  ISPRINTCHECK                   INTEGER NOT NULL DEFAULT 0,
  FATURA_MESAJ                   TEXT    NOT NULL DEFAULT '',
  TUM_KILIT                      INTEGER NOT NULL DEFAULT 0,
  TUM_MESAJ                      TEXT    NOT NULL DEFAULT '',
  PRG_BASLIK                     TEXT    NOT NULL DEFAULT '',
  ISMINSIPARIS                   INTEGER NOT NULL DEFAULT 0,
  ISPLSCHANGE                    INTEGER NOT NULL DEFAULT 0,
  IS_SIPARISLIMIT                INTEGER NOT NULL DEFAULT 0,
  IS_KARGOLIMIT                  INTEGER NOT NULL DEFAULT 0,
  SIPARIS_LIMITMESAJ             TEXT    NOT NULL DEFAULT '',
  KARGO_LIMITMESAJ               TEXT    NOT NULL DEFAULT '',
  SIPARIS_LIMITTUTAR             REAL    NOT NULL DEFAULT 0,
  KARGO_LIMITTUTAR               REAL    NOT NULL DEFAULT 0,
  YASLANDIRMA                    INTEGER NOT NULL DEFAULT 0,
  IRSALIYE_OZELDIZAYN            INTEGER NOT NULL DEFAULT 0,
  KDVDAHIL                       INTEGER NOT NULL DEFAULT 0,
  ISSIPARISBAKIYE                INTEGER NOT NULL DEFAULT 0,
  WEBOEM                         INTEGER NOT NULL DEFAULT 0,
  BANNER_SURE                    INTEGER NOT NULL DEFAULT 18,
  BANNER_TEKRAR                  INTEGER NOT NULL DEFAULT 100,
  YAZI_TEKRAR                    INTEGER NOT NULL DEFAULT 0,
  VADE_UYARI                     INTEGER NOT NULL DEFAULT 0,
  VADE_ALTLIMIT                  REAL    NOT NULL DEFAULT 0,
  VADE_GECMISGUN                 INTEGER NOT NULL DEFAULT 0,
  VADE_MESAJ                     TEXT    NOT NULL DEFAULT '',
  ISBAKIYETAKIBI                 INTEGER NOT NULL DEFAULT 0,
  ISKALEMNOT                     INTEGER NOT NULL DEFAULT 0,
  COKLUCARI                      INTEGER NOT NULL DEFAULT 0,
  PROJE_KODU                     TEXT    NOT NULL DEFAULT '',
  IS_PROJE                       INTEGER NOT NULL DEFAULT 0,
  AKTARIM_TIPI                   TEXT    NOT NULL DEFAULT '',
  DEK_SERINO                     TEXT    NOT NULL DEFAULT '',
  IS_AKTARIM                     INTEGER NOT NULL DEFAULT 0,
  MUADILVARYOK                   INTEGER NOT NULL DEFAULT 0,
  EKRAN_KARARTMA                 INTEGER NOT NULL DEFAULT 0,
  MUADIL_AYRIEKRAN               INTEGER NOT NULL DEFAULT 0,
  PRG_BILGI                      TEXT    NOT NULL DEFAULT '',
  IS_COKLUSUBE                   INTEGER NOT NULL DEFAULT 0,
  PUAN_AKTIF                     INTEGER NOT NULL DEFAULT 0,
  PUAN_URUN                      INTEGER NOT NULL DEFAULT 0,
  MUADILCOKLUEKLEME              INTEGER NOT NULL DEFAULT 0,
  SIPARIS_DEGISIM                INTEGER NOT NULL DEFAULT 0,
  SIPARIS_ISKONTODEGISTIREMESIN  INTEGER NOT NULL DEFAULT 0,
  SANALPOS_EXTERNAL              INTEGER NOT NULL DEFAULT 0,
  IADE_AKTIF                     INTEGER NOT NULL DEFAULT 0,
  CEKSENET_BUGUN_UYARI           INTEGER NOT NULL DEFAULT 0,
  IADEURL                        TEXT    NOT NULL DEFAULT '',
  SEPET_HIZLICARI                INTEGER NOT NULL DEFAULT 0,
  AYLIKBORC_GOSTER               INTEGER NOT NULL DEFAULT 0,
  STOKBAKIYECOLON                INTEGER NOT NULL DEFAULT 1,
  STOKBAKIYECAPTION1             TEXT    NOT NULL DEFAULT '',
  STOKBAKIYECAPTION2             TEXT    NOT NULL DEFAULT '',
  STOKBAKIYECAPTION3             TEXT    NOT NULL DEFAULT '',
  STOKBAKIYECAPTION4             TEXT    NOT NULL DEFAULT '',
  ISKAMPANYA                     INTEGER NOT NULL DEFAULT 0,
  KAMPANYA_ADRES                 TEXT    NOT NULL DEFAULT '',
  DUYURU_ADRES                   TEXT    NOT NULL DEFAULT '',
  SEPET_KARSILANABILIR           INTEGER NOT NULL DEFAULT 0,
  IS_YOLDASIPMIKTARI             INTEGER NOT NULL DEFAULT 0,
  KATALOG_GORUNUM                INTEGER NOT NULL DEFAULT 0,
  RENK1                          INTEGER,                      -- row colours (0x00BBGGRR); NULL = none
  RENK2                          INTEGER,
  RENK3                          INTEGER,
  SANALPOS_ISACTIVE              INTEGER NOT NULL DEFAULT 0,
  SANALPOS_WEB_ADRESYENI         TEXT    NOT NULL DEFAULT '',
  SERIOTOGELSIN                  TEXT    NOT NULL DEFAULT 'H',
  MUHASEBEONAY                   TEXT    NOT NULL DEFAULT 'H',
  YASLANDIRMACIKSIN              TEXT    NOT NULL DEFAULT 'H',
  MUSTERIISIM                    TEXT    NOT NULL DEFAULT 'H',
  YURUYENYAZI                    TEXT    NOT NULL DEFAULT 'H',
  POS_IMAGE                      BLOB,                         -- PNG
  ALTBANNER                      TEXT    NOT NULL DEFAULT 'H',
  FIYATSEKMESI                   TEXT    NOT NULL DEFAULT 'H',
  MUADILGELSIN                   TEXT    NOT NULL DEFAULT 'H',
  SIPARIS_UYARISI                TEXT    NOT NULL DEFAULT 'H',
  USTBANNER                      TEXT    NOT NULL DEFAULT 'H',
  PROGRAMMUSTERI_ISPASSIVE       INTEGER NOT NULL DEFAULT 0,
  PROGRAMPLASIYER_ISPASSIVE      INTEGER NOT NULL DEFAULT 0,
  PROGRAMPASSIVE_MESSAGE         TEXT    NOT NULL DEFAULT '',
  SUBE_KODU                      INTEGER NOT NULL DEFAULT 0,   -- single-branch set-up
  DEPO_KODU                      INTEGER NOT NULL DEFAULT 1,
  SUBE_ADI                       TEXT    NOT NULL DEFAULT ''
);

-- Branches and their depots (several-branch set-up). SUBE_KODU stays one digit: the order
-- sends the first character of SUBE_KODU||DEPO_KODU as the branch.
CREATE TABLE TB_SUBELER (
  SUBE_KODU  INTEGER NOT NULL,
  DEPO_KODU  INTEGER NOT NULL,
  SUBE_ADI   TEXT    NOT NULL,
  ADRES      TEXT    NOT NULL DEFAULT '',
  TELEFON    TEXT    NOT NULL DEFAULT '',
  PRIMARY KEY (SUBE_KODU, DEPO_KODU)
);

-- Currency rates: 1 = US dollar, 2 = euro.
CREATE TABLE TB_DOVIZ (
  DOVIZ_ID     INTEGER PRIMARY KEY,
  DOVIZ_ADI    TEXT    NOT NULL,
  DOVIZ_KODU   TEXT    NOT NULL COLLATE NOCASE,
  DOVIZ_DEGER  REAL    NOT NULL DEFAULT 0,
  TARIH        TEXT    NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);

-- The distributor's representatives shown in the customer's representative panel.
CREATE TABLE TB_PLSKAYIT (
  KOD       TEXT PRIMARY KEY COLLATE NOCASE,
  ACIKLAMA  TEXT NOT NULL DEFAULT '',   -- name
  CEPTEL    TEXT NOT NULL DEFAULT '',
  EMAIL     TEXT NOT NULL DEFAULT ''
);

-- Regions the customers belong to (region aging list).
CREATE TABLE TB_BOLGE (
  BOLGE_KODU    TEXT PRIMARY KEY COLLATE NOCASE,
  KOD_ACIKLAMA  TEXT NOT NULL
);

-- Customer price terms: general discounts, payment term. The per-brand discount chains are in
-- TB_KOSULISKONTO (catalogue).
CREATE TABLE TB_KOSUL (
  KOSUL_KODU   TEXT PRIMARY KEY COLLATE NOCASE,
  ACIKLAMA     TEXT NOT NULL DEFAULT '',
  GENEL_ISK1   REAL NOT NULL DEFAULT 0,
  GENEL_ISK2   REAL NOT NULL DEFAULT 0,
  GENEL_ISK3   REAL NOT NULL DEFAULT 0,
  VADE_GUN     INTEGER NOT NULL DEFAULT 0
);

-- Salespeople and staff logins. KULLANICI_TIPI: 1 salesperson, 2 sales support, 3/4 customer
-- terminal helpers. PLSKISIT is an SQL condition fragment starting with AND that customer lookups
-- over VW_CARI / VW_CARIBAKIYE append (empty = every customer).
CREATE TABLE tb_plasiyer (
  plasiyer_giris_kodu   TEXT PRIMARY KEY COLLATE NOCASE,   -- login code
  plasiyer_kodu         TEXT NOT NULL COLLATE NOCASE,      -- salesperson code on documents
  plasiyer_adi          TEXT NOT NULL DEFAULT '',
  sifre                 TEXT NOT NULL DEFAULT '',          -- HashPassword value
  SIFRE_DEGISMELI       INTEGER NOT NULL DEFAULT 0,        -- 1 while the initial password is set
  KULLANICI_TIPI        INTEGER NOT NULL DEFAULT 1,
  AKTIF                 INTEGER NOT NULL DEFAULT 1,
  PLSKISIT              TEXT NOT NULL DEFAULT '',
  NETSISADI             TEXT NOT NULL DEFAULT '',          -- ERP user
  NETSISFIFRE           TEXT NOT NULL DEFAULT '',          -- ERP password, text-encoded
  ISK_ISACTIVE          INTEGER NOT NULL DEFAULT 0,
  ISKKISIT_ISACTIVE     INTEGER NOT NULL DEFAULT 0,
  SIPARIS_MESSAGE       INTEGER NOT NULL DEFAULT 0,
  POS_MESSAGE           INTEGER NOT NULL DEFAULT 0,
  ISOZELFIYAT           INTEGER NOT NULL DEFAULT 0,
  IADEYETKI             TEXT NOT NULL DEFAULT '',
  BYEDEK                INTEGER NOT NULL DEFAULT 0,
  FYEDEK                REAL    NOT NULL DEFAULT 0,
  SYEDEK                TEXT    NOT NULL DEFAULT '',
  PRIM_ORANI            REAL    NOT NULL DEFAULT 0,        -- sales premium percent
  CEPTEL                TEXT NOT NULL DEFAULT '',
  EMAIL                 TEXT NOT NULL DEFAULT '',
  -- column flags of the search and basket grids: 0 off, 1 on, 2 off and locked
  kl_baslik TEXT DEFAULT 'SATIŞ FİYATINIZ', kl_carpan REAL DEFAULT 1, kl_iskcarpan REAL DEFAULT 1,
  kl_resim INTEGER DEFAULT 1, kl_stok_kodu INTEGER DEFAULT 1, kl_stok_adi INTEGER DEFAULT 1,
  kl_marka INTEGER DEFAULT 1, kl_arac INTEGER DEFAULT 1, kl_ureticikodu INTEGER DEFAULT 1,
  kl_muadil INTEGER DEFAULT 1, kl_stoknot INTEGER DEFAULT 1, kl_tamamlayici INTEGER DEFAULT 1,
  kl_birim INTEGER DEFAULT 0, kl_min_siparisadet INTEGER DEFAULT 1, KL_KOLIADEDI INTEGER DEFAULT 1,
  kl_stok_durumu INTEGER DEFAULT 1, kl_bakiye INTEGER DEFAULT 1, kl_kampanya INTEGER DEFAULT 1,
  kl_liste_fiyati INTEGER DEFAULT 1, kl_kampanya_fiyati INTEGER DEFAULT 0,
  kl_dovizfiat INTEGER DEFAULT 0, kl_doviztipi INTEGER DEFAULT 0, kl_isk1 INTEGER DEFAULT 1,
  kl_isk2 INTEGER DEFAULT 1, kl_isk3 INTEGER DEFAULT 1, kl_isk4 INTEGER DEFAULT 1,
  kl_isk5 INTEGER DEFAULT 0, kl_isk6 INTEGER DEFAULT 0, kl_isk7 INTEGER DEFAULT 0,
  kl_net_maliyet INTEGER DEFAULT 1, kl_kdv_dahil_net_maliyet INTEGER DEFAULT 1,
  kl_sizin_fiyatiniz INTEGER DEFAULT 0, kl_isk_fiat INTEGER DEFAULT 0,
  kl_rafkodu INTEGER DEFAULT 1, kl_TedarikciDurum INTEGER DEFAULT 1
);
CREATE INDEX ix_plasiyer_kodu ON tb_plasiyer(plasiyer_kodu);

-- Must-change marker of the salesperson password (hash of the initial password "vuj").
CREATE TRIGGER tr_plasiyer_sifre AFTER UPDATE OF sifre ON tb_plasiyer BEGIN
  UPDATE tb_plasiyer SET SIFRE_DEGISMELI = (NEW.sifre = '9A2E58AC8BBB7C3B27998D7501E62E0B')
   WHERE plasiyer_giris_kodu = NEW.plasiyer_giris_kodu;
END;

-- Customer master. One password hash per terminal (sifre1..sifre12); SIFRE_DEGISMELI marks
-- accounts still on the initial password. cari_durumu: '' open, 'B' locked for invoicing,
-- 'C' locked for everything. BAKIYE is kept by the triggers on TBLCAHAR.
CREATE TABLE tb_carisabit (
  cari_kod        TEXT PRIMARY KEY COLLATE NOCASE,
  cari_isim       TEXT NOT NULL DEFAULT '',
  adres1          TEXT NOT NULL DEFAULT '',
  adres2          TEXT NOT NULL DEFAULT '',
  il              TEXT NOT NULL DEFAULT '',
  ilce            TEXT NOT NULL DEFAULT '',
  tel1            TEXT NOT NULL DEFAULT '',
  tel2            TEXT NOT NULL DEFAULT '',
  email           TEXT NOT NULL DEFAULT '',
  vergi_dairesi   TEXT NOT NULL DEFAULT '',
  vergi_no        TEXT NOT NULL DEFAULT '',
  plasiyer_kodu   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  kosul_kodu      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  grubu           TEXT NOT NULL DEFAULT '',
  bolge_kodu      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  cari_durumu     TEXT NOT NULL DEFAULT '',
  AYNICARI        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,   -- linked-account code of one firm
  IS_KARGOLIMIT   INTEGER NOT NULL DEFAULT 1,
  CARICARPAN      REAL NOT NULL DEFAULT 1,                   -- price multiplier on ERP transfer
  VADE_GUN        INTEGER NOT NULL DEFAULT 30,
  RISK_LIMITI     REAL NOT NULL DEFAULT 0,
  ODEME_ONCE      INTEGER NOT NULL DEFAULT 0,                -- 1: pays by card before an order is written
  BAKIYE          REAL NOT NULL DEFAULT 0,
  AKTIF           INTEGER NOT NULL DEFAULT 1,
  TERMINAL_SAYISI INTEGER NOT NULL DEFAULT 1,                -- terminals the customer may use
  SIFRE_DEGISMELI INTEGER NOT NULL DEFAULT 0,
  KAYIT_TARIHI    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  sifre1 TEXT, sifre2 TEXT, sifre3 TEXT, sifre4 TEXT, sifre5 TEXT, sifre6 TEXT,
  sifre7 TEXT, sifre8 TEXT, sifre9 TEXT, sifre10 TEXT, sifre11 TEXT, sifre12 TEXT,
  -- column flags of the search and basket grids: 0 off, 1 on, 2 off and locked
  kl_baslik TEXT DEFAULT 'SATIŞ FİYATINIZ', kl_carpan REAL DEFAULT 1, kl_iskcarpan REAL DEFAULT 1,
  kl_resim INTEGER DEFAULT 1, kl_stok_kodu INTEGER DEFAULT 1, kl_stok_adi INTEGER DEFAULT 1,
  kl_marka INTEGER DEFAULT 1, kl_arac INTEGER DEFAULT 1, kl_ureticikodu INTEGER DEFAULT 1,
  kl_muadil INTEGER DEFAULT 1, kl_stoknot INTEGER DEFAULT 1, kl_tamamlayici INTEGER DEFAULT 1,
  kl_birim INTEGER DEFAULT 0, kl_min_siparisadet INTEGER DEFAULT 1, KL_KOLIADEDI INTEGER DEFAULT 1,
  kl_stok_durumu INTEGER DEFAULT 1, kl_bakiye INTEGER DEFAULT 0, kl_kampanya INTEGER DEFAULT 1,
  kl_liste_fiyati INTEGER DEFAULT 1, kl_kampanya_fiyati INTEGER DEFAULT 0,
  kl_dovizfiat INTEGER DEFAULT 0, kl_doviztipi INTEGER DEFAULT 0, kl_isk1 INTEGER DEFAULT 1,
  kl_isk2 INTEGER DEFAULT 1, kl_isk3 INTEGER DEFAULT 1, kl_isk4 INTEGER DEFAULT 1,
  kl_isk5 INTEGER DEFAULT 0, kl_isk6 INTEGER DEFAULT 0, kl_isk7 INTEGER DEFAULT 0,
  kl_net_maliyet INTEGER DEFAULT 1, kl_kdv_dahil_net_maliyet INTEGER DEFAULT 1,
  kl_sizin_fiyatiniz INTEGER DEFAULT 0, kl_isk_fiat INTEGER DEFAULT 0,
  kl_rafkodu INTEGER DEFAULT 0, kl_TedarikciDurum INTEGER DEFAULT 1
);
CREATE INDEX ix_carisabit_plasiyer ON tb_carisabit(plasiyer_kodu);

-- The must-change marker follows the passwords: it stays 1 while any terminal still has the
-- initial password "vuj" (its hash below) and drops to 0 once none has.
CREATE TRIGGER tr_carisabit_sifre AFTER UPDATE OF
  sifre1, sifre2, sifre3, sifre4, sifre5, sifre6, sifre7, sifre8, sifre9, sifre10, sifre11, sifre12
  ON tb_carisabit BEGIN
  UPDATE tb_carisabit SET SIFRE_DEGISMELI =
    ('9A2E58AC8BBB7C3B27998D7501E62E0B' IN (IFNULL(NEW.sifre1,''), IFNULL(NEW.sifre2,''), IFNULL(NEW.sifre3,''),
      IFNULL(NEW.sifre4,''), IFNULL(NEW.sifre5,''), IFNULL(NEW.sifre6,''), IFNULL(NEW.sifre7,''),
      IFNULL(NEW.sifre8,''), IFNULL(NEW.sifre9,''), IFNULL(NEW.sifre10,''), IFNULL(NEW.sifre11,''),
      IFNULL(NEW.sifre12,'')))
   WHERE cari_kod = NEW.cari_kod;
END;
CREATE INDEX ix_carisabit_aynicari ON tb_carisabit(AYNICARI);

-- Customer permissions (ap_CariYetkiGetir). TERMINAL_NO 0 = every terminal of the customer;
-- a row for the exact terminal wins. No row = everything allowed.
CREATE TABLE TB_CARIYETKI (
  CARI_KOD           TEXT    NOT NULL COLLATE NOCASE,
  TERMINAL_NO        INTEGER NOT NULL DEFAULT 0,
  SIPARIS_GECME      INTEGER NOT NULL DEFAULT 1,
  ARAMA_YAPSIN       INTEGER NOT NULL DEFAULT 1,
  HAREKET_GORME      INTEGER NOT NULL DEFAULT 1,
  YASLANDIRMA_GORME  INTEGER NOT NULL DEFAULT 1,
  POS_KULLANIM       INTEGER NOT NULL DEFAULT 1,
  BEKLEMEVRAK_GORME  INTEGER NOT NULL DEFAULT 1,
  ENCOKSATAN_GORME   INTEGER NOT NULL DEFAULT 1,
  REPXPERT_GORME     INTEGER NOT NULL DEFAULT 1,
  RESIM_GOSTER       INTEGER NOT NULL DEFAULT 1,
  MUADIL_GOSTER      INTEGER NOT NULL DEFAULT 1,
  MIKTAR_GOSTERME    INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (CARI_KOD, TERMINAL_NO)
);

-- Workstations seen per user and terminal (hardware ids of the last login).
CREATE TABLE TB_TERMINAL (
  KULLID      TEXT    NOT NULL COLLATE NOCASE,
  TERMINALNO  INTEGER NOT NULL,
  ISPLASIYER  INTEGER NOT NULL DEFAULT 0,
  HDDID       TEXT NOT NULL DEFAULT '',
  CPUID       TEXT NOT NULL DEFAULT '',
  PRODUCTID   TEXT NOT NULL DEFAULT '',
  AKTIF       INTEGER NOT NULL DEFAULT 1,
  ILK_GIRIS   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  SON_GIRIS   TEXT,
  PRIMARY KEY (KULLID, TERMINALNO, ISPLASIYER)
);

-- Login log: one row per login request; BAGLANTIID goes back to the client and comes with
-- ap_Logout and TB_ARAMA.LOGINID.
CREATE TABLE TB_LOGIN (
  BAGLANTIID    INTEGER PRIMARY KEY,
  KULLID        TEXT    NOT NULL COLLATE NOCASE,     -- typed user code
  CARI_KOD      TEXT    NOT NULL DEFAULT '' COLLATE NOCASE,
  TERMINALNO    INTEGER NOT NULL DEFAULT 0,
  ISPLASIYER    INTEGER NOT NULL DEFAULT 0,
  SONUC         INTEGER NOT NULL DEFAULT 0,
  HDDID         TEXT NOT NULL DEFAULT '',
  CPUID         TEXT NOT NULL DEFAULT '',
  PRODUCTID     TEXT NOT NULL DEFAULT '',
  WANIP         TEXT NOT NULL DEFAULT '',
  LANIP         TEXT NOT NULL DEFAULT '',
  VERSIYON      TEXT NOT NULL DEFAULT '',
  GIRIS_ZAMANI  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  CIKIS_ZAMANI  TEXT,
  SON_ISLEM     TEXT,
  SORGU_SAYISI  INTEGER NOT NULL DEFAULT 0,
  AKTIF_SURE    INTEGER NOT NULL DEFAULT 0          -- minutes
);
CREATE INDEX ix_login_kullid ON TB_LOGIN(KULLID, GIRIS_ZAMANI);
CREATE INDEX ix_login_open ON TB_LOGIN(CIKIS_ZAMANI);

-- Yearly ERP databases for the stock movement pages.
CREATE TABLE TB_STOKTABLO (
  SIRKET  TEXT PRIMARY KEY COLLATE NOCASE,
  YIL     INTEGER NOT NULL
);
