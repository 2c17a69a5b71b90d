-- Basket and orders: the shared basket of a customer account, orders and their lines,
-- order-balance actions, shipping types, payment and return requests.

-- Basket lines. One line per customer and product (the client looks it up before inserting);
-- the writer columns record who wrote it last.
CREATE TABLE tb_sepet (
  inckeyno       INTEGER PRIMARY KEY,
  cari_kodu      TEXT NOT NULL COLLATE NOCASE,
  stok_kodu      TEXT NOT NULL COLLATE NOCASE,
  miktar         REAL NOT NULL DEFAULT 0,
  plasiyermi     TEXT NOT NULL DEFAULT 'H',
  plasiyer_kodu  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  terminal_no    INTEGER NOT NULL DEFAULT 0,
  cep_isk        REAL NOT NULL DEFAULT 0,
  kayit_id       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  sp_not         TEXT NOT NULL DEFAULT '',
  OZELFIYAT      REAL NOT NULL DEFAULT 0,
  sp_onay        INTEGER NOT NULL DEFAULT 0,
  kayit_zamani   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_sepet_cari ON tb_sepet(cari_kodu, stok_kodu);
CREATE INDEX ix_sepet_stok ON tb_sepet(stok_kodu);

-- Order headers. onaylanmis: 'H' waiting, 'E' transferred to the ERP, 'X' transfer failed
-- (HATAACK holds the error), 'S' deleted. SEVKTIPI 'BVAR'/'BYOK'/'' (balance tracking).
CREATE TABLE tb_siparis (
  siparis_no       INTEGER PRIMARY KEY,
  cari_kodu        TEXT NOT NULL COLLATE NOCASE,
  kayit_carikodu   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  tarih            TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  kayit_tarih      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  plasiyermi       TEXT NOT NULL DEFAULT 'H',
  plasiyer_kodu    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  kayit_id         TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  gonderen_id      TEXT NOT NULL DEFAULT '',
  terminal_no      INTEGER NOT NULL DEFAULT 0,
  kosul_kodu       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  siparis_not      TEXT NOT NULL DEFAULT '',
  IS_NOT           TEXT NOT NULL DEFAULT '',      -- internal staff note
  SEVKTIPI         TEXT NOT NULL DEFAULT '',
  SEVKFIRMA        TEXT NOT NULL DEFAULT '',
  SUBE_KODU        INTEGER NOT NULL DEFAULT 0,
  DEPO_KODU        INTEGER NOT NULL DEFAULT 1,
  ISNAKLIYE        INTEGER NOT NULL DEFAULT 0,
  NAKLIYE_TUTAR    REAL NOT NULL DEFAULT 0,
  vade             INTEGER NOT NULL DEFAULT 0,    -- payment term in days
  brut_toplam      REAL NOT NULL DEFAULT 0,
  iskonto          REAL NOT NULL DEFAULT 0,
  kdv              REAL NOT NULL DEFAULT 0,
  genel_toplam     REAL NOT NULL DEFAULT 0,
  genel_isk1o      REAL NOT NULL DEFAULT 0,
  genel_isk2o      REAL NOT NULL DEFAULT 0,
  genel_isk3o      REAL NOT NULL DEFAULT 0,
  genel_isk1t      REAL NOT NULL DEFAULT 0,
  genel_isk2t      REAL NOT NULL DEFAULT 0,
  genel_isk3t      REAL NOT NULL DEFAULT 0,
  onaylanmis       TEXT NOT NULL DEFAULT 'H',
  onay_tarih       TEXT,
  onaylayan        TEXT NOT NULL DEFAULT '',
  aktaran          TEXT NOT NULL DEFAULT '',
  siparis_yanit    TEXT NOT NULL DEFAULT '',
  entegre          TEXT NOT NULL DEFAULT 'H',
  entegre_no       TEXT NOT NULL DEFAULT '',
  muhasebe_onay    TEXT NOT NULL DEFAULT 'H',
  kilitli          TEXT NOT NULL DEFAULT 'H',
  kilit_sifre      TEXT NOT NULL DEFAULT '',
  kilit_aciklama   TEXT NOT NULL DEFAULT '',
  kilit_kullanici  TEXT NOT NULL DEFAULT '',
  HATAACK          TEXT NOT NULL DEFAULT '',
  ODEMENO          INTEGER NOT NULL DEFAULT 0     -- payment request paid before sending
);
CREATE INDEX ix_siparis_cari ON tb_siparis(cari_kodu, onaylanmis);
CREATE INDEX ix_siparis_durum ON tb_siparis(onaylanmis, tarih);
CREATE INDEX ix_siparis_tarih ON tb_siparis(tarih);
-- The approval list shows what was transferred today.
CREATE INDEX ix_siparis_onay ON tb_siparis(onaylanmis, onay_tarih);

-- Order lines: gross price, six chained line discounts, three general discounts, net price.
CREATE TABLE tb_siparisdetay (
  inckeyno      INTEGER PRIMARY KEY,
  siparis_no    INTEGER NOT NULL,
  cari_kodu     TEXT NOT NULL COLLATE NOCASE,
  kayit_tarih   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  stok_kodu     TEXT NOT NULL COLLATE NOCASE,
  miktar        REAL NOT NULL DEFAULT 0,
  brutfiyat     REAL NOT NULL DEFAULT 0,
  netfiyat      REAL NOT NULL DEFAULT 0,
  liste_fiat    REAL NOT NULL DEFAULT 0,
  kdv_orani     REAL NOT NULL DEFAULT 20,
  isk1 REAL NOT NULL DEFAULT 0, isk2 REAL NOT NULL DEFAULT 0, isk3 REAL NOT NULL DEFAULT 0,
  isk4 REAL NOT NULL DEFAULT 0, isk5 REAL NOT NULL DEFAULT 0, isk6 REAL NOT NULL DEFAULT 0,
  genel_isk1 REAL NOT NULL DEFAULT 0, genel_isk2 REAL NOT NULL DEFAULT 0,
  genel_isk3 REAL NOT NULL DEFAULT 0,
  cep_isk       REAL NOT NULL DEFAULT 0,
  OZELFIYAT     REAL NOT NULL DEFAULT 0,
  doviz_tipi    INTEGER NOT NULL DEFAULT 0,
  kosul_kodu    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  DEPO_KODU     INTEGER NOT NULL DEFAULT 1,
  kayit_id      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  gonderen_id   TEXT NOT NULL DEFAULT '',
  terminal_no   INTEGER NOT NULL DEFAULT 0,
  plasiyermi    TEXT NOT NULL DEFAULT 'H',
  sp_not        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ix_siparisdetay_siparis ON tb_siparisdetay(siparis_no);
CREATE INDEX ix_siparisdetay_stok ON tb_siparisdetay(stok_kodu);

-- Order-balance actions on open ERP order lines: islem 'SEVK' ship / 'IPTAL' cancel,
-- durum 'A' open / 'K' settled.
CREATE TABLE tb_siparisbakiyeislem (
  inc_key_no         INTEGER PRIMARY KEY,
  cari_kod           TEXT NOT NULL COLLATE NOCASE,
  islem_tarih        TEXT NOT NULL,              -- date
  stok_kodu          TEXT NOT NULL COLLATE NOCASE,
  siparis_no         TEXT NOT NULL COLLATE NOCASE,   -- ERP FISNO
  kalan_miktar       REAL NOT NULL DEFAULT 0,
  islem              TEXT NOT NULL,
  durum              TEXT NOT NULL DEFAULT 'A',
  ACIKLAMA           TEXT NOT NULL DEFAULT '',
  KAYITID            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  TERMINALNO         INTEGER NOT NULL DEFAULT 0,
  kapatan_kullanici  TEXT NOT NULL DEFAULT '',
  kapatma_tarihi     TEXT
);
CREATE INDEX ix_bakiyeislem_durum ON tb_siparisbakiyeislem(durum, islem);
CREATE INDEX ix_bakiyeislem_cari ON tb_siparisbakiyeislem(cari_kod, stok_kodu, siparis_no);

-- Lines of orders being turned into a delivery note (scratch table of that dialog).
CREATE TABLE tb_siparis_temp (
  siparis_no  INTEGER NOT NULL,
  stok_kodu   TEXT NOT NULL COLLATE NOCASE,
  miktar      REAL NOT NULL DEFAULT 0,
  kayit_zamani TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_siparis_temp ON tb_siparis_temp(siparis_no, stok_kodu);

-- Shipping types offered when sending a basket. CARI_KOD '' = offered to everybody; SIRA 0 is
-- the prompt row that may not be chosen.
CREATE TABLE TB_SEVKTIPI (
  INCKEYNO       INTEGER PRIMARY KEY,
  CARI_KOD       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  SEVK_TIPI      TEXT NOT NULL,
  SEVK_ACIKLAMA  TEXT NOT NULL DEFAULT '',
  SEVK_DETAY     TEXT NOT NULL DEFAULT '',
  SIRA           INTEGER NOT NULL DEFAULT 0,
  PLASIYER       INTEGER NOT NULL DEFAULT 1,   -- offered to salespeople
  MUSTERI        INTEGER NOT NULL DEFAULT 1    -- offered to customers
);

-- Payment requests (pay before the order / direct card payment); ODEMENO goes to the payment page.
CREATE TABLE TB_ODEMEISTEK (
  ODEMENO       INTEGER PRIMARY KEY,
  CARI_KOD      TEXT NOT NULL COLLATE NOCASE,
  PLASIYERMI    TEXT NOT NULL DEFAULT 'H',
  PLASIYER_KODU TEXT NOT NULL DEFAULT '',
  TERMINALNO    INTEGER NOT NULL DEFAULT 0,
  TUMU          INTEGER NOT NULL DEFAULT 0,
  SIPARISNOT    TEXT NOT NULL DEFAULT '',
  SEVKTIPI      TEXT NOT NULL DEFAULT '',
  SEVKFIRMA     TEXT NOT NULL DEFAULT '',
  GONDERENID    TEXT NOT NULL DEFAULT '',
  NAKLIYE       REAL NOT NULL DEFAULT 0,
  SUBEKODU      TEXT NOT NULL DEFAULT '',
  DEPOKODU      TEXT NOT NULL DEFAULT '',
  TUTAR         REAL NOT NULL DEFAULT 0,
  DURUM         TEXT NOT NULL DEFAULT 'A',     -- 'A' waiting, 'O' paid, 'I' cancelled
  SIPARIS_NO    INTEGER NOT NULL DEFAULT 0,
  KAYIT_ZAMANI  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_odemeistek_cari ON TB_ODEMEISTEK(CARI_KOD);

-- Return requests opened on the returns page.
CREATE TABLE TB_IADEISTEK (
  IADENO        INTEGER PRIMARY KEY,
  CARI_KOD      TEXT NOT NULL COLLATE NOCASE,
  ROLE          TEXT NOT NULL DEFAULT '',
  KULLID        TEXT NOT NULL DEFAULT '',
  KULLISIM      TEXT NOT NULL DEFAULT '',
  PLASIYERMI    INTEGER NOT NULL DEFAULT 0,
  DURUM         TEXT NOT NULL DEFAULT 'A',
  KAYIT_ZAMANI  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
