-- Catalogue: brands, categories, vehicles, products, prices and discounts, stock, campaigns,
-- pictures, equivalents, complementary groups, search log, watch list.

-- Suppliers / product brands ("Tedarikçi").
CREATE TABLE TB_MARKA (
  MARKA        TEXT PRIMARY KEY COLLATE NOCASE,
  ACIKLAMA     TEXT NOT NULL DEFAULT '',
  ULKE         TEXT NOT NULL DEFAULT '',
  AKTIF        INTEGER NOT NULL DEFAULT 1
);

-- Categories: main (GRUP_KODU), sub (KOD_1, its code starts with the main code) and a second,
-- independent sub list (KOD_2).
CREATE TABLE TB_ANAKATEGORI (
  KOD       TEXT PRIMARY KEY COLLATE NOCASE,
  ACIKLAMA  TEXT NOT NULL,
  SIRA      INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE TB_ALTKATEGORI (
  KOD       TEXT PRIMARY KEY COLLATE NOCASE,
  ANA_KOD   TEXT NOT NULL COLLATE NOCASE,
  ACIKLAMA  TEXT NOT NULL,
  SIRA      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_altkategori_ana ON TB_ALTKATEGORI(ANA_KOD);
CREATE TABLE TB_ALTKATEGORI2 (
  KOD       TEXT PRIMARY KEY COLLATE NOCASE,
  ACIKLAMA  TEXT NOT NULL,
  SIRA      INTEGER NOT NULL DEFAULT 0
);

-- Vehicle makes and models; TB_STOKARAC says which product fits which model.
CREATE TABLE TB_ARACMARKA (
  ARAC_MARKA  TEXT PRIMARY KEY COLLATE NOCASE,
  SIRA        INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE TB_ARACMODEL (
  ARAC_MARKA  TEXT NOT NULL COLLATE NOCASE,
  ARAC_MODEL  TEXT NOT NULL COLLATE NOCASE,
  YIL_BAS     INTEGER NOT NULL DEFAULT 0,
  YIL_BIT     INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (ARAC_MARKA, ARAC_MODEL)
);
CREATE TABLE TB_STOKARAC (
  STOK_KODU   TEXT NOT NULL COLLATE NOCASE,
  ARAC_MARKA  TEXT NOT NULL COLLATE NOCASE,
  ARAC_MODEL  TEXT NOT NULL COLLATE NOCASE,
  PRIMARY KEY (STOK_KODU, ARAC_MARKA, ARAC_MODEL)
) WITHOUT ROWID;
CREATE INDEX ix_stokarac_model ON TB_STOKARAC(ARAC_MARKA, ARAC_MODEL);

-- Product master. LISTE_FIAT is the list price (TL, without VAT); BR1_PAYDA the minimum order
-- quantity (orders are multiples of it), BR2_PAYDA the units per case; ISKONTO_KISIT the highest
-- pocket discount a salesperson may give; UYARI a warning asked before adding; MUADILID the
-- equivalence group (0 = none); TSTOKDURUM 1 when the supplier's factory has stock;
-- ARAMA_METNI is code, name, manufacturer and OEM numbers folded to ASCII upper case for search.
CREATE TABLE TB_STOKSABIT (
  STOK_KODU        TEXT PRIMARY KEY COLLATE NOCASE,
  STOK_ADI         TEXT NOT NULL DEFAULT '',
  URETICI_KODU     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ORJINAL_KOD      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  MARKA            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  GRUP_KODU        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  KOD_1            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  KOD_2            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  KOD_3            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  KOD_4            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  KOD_5            TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ARAC_MARKA       TEXT NOT NULL DEFAULT '',     -- makes the part fits, for display
  OLCU_BR1         TEXT NOT NULL DEFAULT 'ADET',
  BR1_PAYDA        INTEGER NOT NULL DEFAULT 1,
  BR2_PAYDA        INTEGER NOT NULL DEFAULT 1,
  KDV_ORANI        REAL NOT NULL DEFAULT 20,
  LISTE_FIAT       REAL NOT NULL DEFAULT 0,
  SATIS_FIAT2      REAL NOT NULL DEFAULT 0,
  alis_fiat1       REAL NOT NULL DEFAULT 0,      -- purchase price
  ALIS_FIAT2       REAL NOT NULL DEFAULT 0,
  DOV_FIAT         REAL NOT NULL DEFAULT 0,      -- price in DOVIZ_TIPI
  DOVIZ_TIPI       INTEGER NOT NULL DEFAULT 0,   -- 0 TL, 1 USD, 2 EUR (TB_DOVIZ)
  MUADILID         INTEGER NOT NULL DEFAULT 0,
  ONCEKI_KOD       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  RAF_KODU         TEXT NOT NULL DEFAULT '',
  ISKONTO_KISIT    INTEGER NOT NULL DEFAULT 0,
  UYARI            TEXT NOT NULL DEFAULT '',
  ACIKLAMA         TEXT NOT NULL DEFAULT '',
  ACIKLAMA1        TEXT NOT NULL DEFAULT '',
  ACIKLAMA2        TEXT NOT NULL DEFAULT '',
  TSTOKDURUM       INTEGER NOT NULL DEFAULT 0,
  TEDARIKCI_ACIKLAMA TEXT NOT NULL DEFAULT '',   -- factory-stock text
  STOKPUAN         REAL NOT NULL DEFAULT 0,
  STOKPUANDEGER    REAL NOT NULL DEFAULT 0,
  RENK1            INTEGER NOT NULL DEFAULT 0,   -- row colour class 0..3
  ASGARI_STOK      REAL NOT NULL DEFAULT 0,
  AZAMI_STOK       REAL NOT NULL DEFAULT 0,
  YENI             INTEGER NOT NULL DEFAULT 0,
  FIRSAT           INTEGER NOT NULL DEFAULT 0,   -- opportunity product
  AKTIF            INTEGER NOT NULL DEFAULT 1,
  KAYIT_TARIHI     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  FIAT_TARIHI      TEXT NOT NULL DEFAULT '',     -- date of the last list-price change
  ARAMA_METNI      TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ix_stoksabit_marka ON TB_STOKSABIT(MARKA);
CREATE INDEX ix_stoksabit_grup ON TB_STOKSABIT(GRUP_KODU, KOD_1);
CREATE INDEX ix_stoksabit_kod2 ON TB_STOKSABIT(KOD_2);
CREATE INDEX ix_stoksabit_uretici ON TB_STOKSABIT(URETICI_KODU);
CREATE INDEX ix_stoksabit_muadil ON TB_STOKSABIT(MUADILID) WHERE MUADILID <> 0;
CREATE INDEX ix_stoksabit_onceki ON TB_STOKSABIT(ONCEKI_KOD) WHERE ONCEKI_KOD <> '';

-- Stock per product and depot (depots 1, 2, 3 = the three stores of TB_SUBELER).
-- DURUM is the stock-state code shown ("1VAR", "2KRT", "3ARA", "3MAL", "3YOL", "3TOP", "4SU",
-- "5YOK"); BAKIYE may be negative (sold ahead of an arrival); YOLDA_MIK is in transit.
CREATE TABLE TB_STOKDEPO (
  STOK_KODU   TEXT    NOT NULL COLLATE NOCASE,
  DEPO_KODU   INTEGER NOT NULL,
  BAKIYE      REAL    NOT NULL DEFAULT 0,
  GIRIS_MIK   REAL    NOT NULL DEFAULT 0,
  CIKIS_MIK   REAL    NOT NULL DEFAULT 0,
  YOLDA_MIK   REAL    NOT NULL DEFAULT 0,
  KRITIK_MIK  REAL    NOT NULL DEFAULT 0,
  MUSSIPMIK   REAL    NOT NULL DEFAULT 0,   -- open customer orders
  SATSIPMIK   REAL    NOT NULL DEFAULT 0,   -- open purchase orders
  DURUM       TEXT    NOT NULL DEFAULT '5YOK',
  PRIMARY KEY (STOK_KODU, DEPO_KODU)
) WITHOUT ROWID;
-- The quantities ride along for the critical-stock list (shortage from the index alone).
CREATE INDEX ix_stokdepo_durum ON TB_STOKDEPO(DEPO_KODU, DURUM, BAKIYE, SATSIPMIK, MUSSIPMIK);

-- Discount chains per price term and brand: ORAN1..ORAN3 general, ORAN4..ORAN7 line discounts
-- (percent, applied one after another). MARKA '' is the term's default for other brands.
CREATE TABLE TB_KOSULISKONTO (
  KOSUL_KODU  TEXT NOT NULL COLLATE NOCASE,
  MARKA       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  ORAN1 REAL NOT NULL DEFAULT 0, ORAN2 REAL NOT NULL DEFAULT 0, ORAN3 REAL NOT NULL DEFAULT 0,
  ORAN4 REAL NOT NULL DEFAULT 0, ORAN5 REAL NOT NULL DEFAULT 0, ORAN6 REAL NOT NULL DEFAULT 0,
  ORAN7 REAL NOT NULL DEFAULT 0,
  PRIMARY KEY (KOSUL_KODU, MARKA)
);

-- Customer-specific discount chains on single products (override the term's chain).
CREATE TABLE TB_CARISTOKISKONTO (
  CARI_KOD   TEXT NOT NULL COLLATE NOCASE,
  STOK_KODU  TEXT NOT NULL COLLATE NOCASE,
  ORAN1 REAL NOT NULL DEFAULT 0, ORAN2 REAL NOT NULL DEFAULT 0, ORAN3 REAL NOT NULL DEFAULT 0,
  ORAN4 REAL NOT NULL DEFAULT 0, ORAN5 REAL NOT NULL DEFAULT 0, ORAN6 REAL NOT NULL DEFAULT 0,
  ORAN7 REAL NOT NULL DEFAULT 0,
  OZEL_FIAT  REAL NOT NULL DEFAULT 0,   -- the customer's own selling price (sizin_fiat), 0 = none
  PRIMARY KEY (CARI_KOD, STOK_KODU)
) WITHOUT ROWID;

-- Campaigns: KAMPANYA_TIPI 1 = net price (KMP_FIAT), 2 = percent (KMP_ORAN).
CREATE TABLE TB_KAMPANYA (
  KAMPANYA_ID    INTEGER PRIMARY KEY,
  STOK_KODU      TEXT NOT NULL COLLATE NOCASE,
  KAMPANYA_TIPI  INTEGER NOT NULL,
  KMP_FIAT       REAL NOT NULL DEFAULT 0,
  KMP_ORAN       REAL NOT NULL DEFAULT 0,
  ACIKLAMA       TEXT NOT NULL DEFAULT '',
  BASLAMA        TEXT NOT NULL,             -- date
  BITIS          TEXT NOT NULL,             -- date
  AKTIF          INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX ix_kampanya_stok ON TB_KAMPANYA(STOK_KODU, BITIS);

-- List-price history (price-changed list).
CREATE TABLE TB_FIYATDEGISIM (
  INCKEYNO   INTEGER PRIMARY KEY,
  STOK_KODU  TEXT NOT NULL COLLATE NOCASE,
  TARIH      TEXT NOT NULL,                 -- date
  FIAT1      REAL NOT NULL,                 -- previous price
  FIAT2      REAL NOT NULL                  -- new price
);
CREATE INDEX ix_fiyatdegisim_tarih ON TB_FIYATDEGISIM(TARIH);
CREATE INDEX ix_fiyatdegisim_stok ON TB_FIYATDEGISIM(STOK_KODU);

-- OEM (vehicle maker) numbers of each product.
CREATE TABLE TB_STOKOEM (
  STOK_KODU   TEXT NOT NULL COLLATE NOCASE,
  OEM_NO      TEXT NOT NULL COLLATE NOCASE,
  ARAC_MARKA  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  PRIMARY KEY (STOK_KODU, OEM_NO)
) WITHOUT ROWID;
CREATE INDEX ix_stokoem_no ON TB_STOKOEM(OEM_NO);

-- The OEM price list of the vehicle makers.
CREATE TABLE TB_OEMLISTE (
  oem       TEXT NOT NULL COLLATE NOCASE,      -- vehicle make
  oem_kodu  TEXT NOT NULL COLLATE NOCASE,
  oem_adi   TEXT NOT NULL DEFAULT '',
  oem_fiat  REAL NOT NULL DEFAULT 0,
  OEM_BIRIM TEXT NOT NULL DEFAULT 'TL',
  OEM_TARIH TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (oem, oem_kodu)
);

-- Pictures: a small store of image files (TB_RESIM) shared by the products through TB_STOKRESIM.
-- The ERP's document table TBLEVRAK is the view over both (see 60_erp.sql).
CREATE TABLE TB_RESIM (
  RESIM_ID  INTEGER PRIMARY KEY,
  DOSYAADI  TEXT NOT NULL,                      -- file name; the last 3 characters give the kind
  BILGI     BLOB NOT NULL,
  GENISLIK  INTEGER NOT NULL DEFAULT 0,
  YUKSEKLIK INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE TB_STOKRESIM (
  STOK_KODU  TEXT    NOT NULL COLLATE NOCASE,
  SIRA       INTEGER NOT NULL,
  RESIM_ID   INTEGER NOT NULL REFERENCES TB_RESIM(RESIM_ID),
  PRIMARY KEY (STOK_KODU, SIRA)
) WITHOUT ROWID;

-- Complementary product groups and their members.
CREATE TABLE tb_tamamlayici_urun (
  tamamlayici_id  INTEGER PRIMARY KEY,
  aciklama        TEXT NOT NULL
);
CREATE TABLE tb_tamamlayici_urundetay (
  inckeyno        INTEGER PRIMARY KEY,
  tamamlayici_id  INTEGER NOT NULL,
  stok_kodu       TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX ix_tamamlayici_detay_grup ON tb_tamamlayici_urundetay(tamamlayici_id);
CREATE INDEX ix_tamamlayici_detay_stok ON tb_tamamlayici_urundetay(stok_kodu);

-- Search-word corrections: d_kelime the right word, y_kelime the wrong forms users type for it
-- (separated by blanks, commas or semicolons); upper case, Turkish letters folded.
CREATE TABLE tb_robot (
  inckeyno  INTEGER PRIMARY KEY,
  d_kelime  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  y_kelime  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ix_robot_kelime ON tb_robot(d_kelime);

-- Search log written by the client after each search.
CREATE TABLE TB_ARAMA (
  INCKEYNO    INTEGER PRIMARY KEY,
  KULLID      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  TERMINALNO  INTEGER NOT NULL DEFAULT 0,
  KISIT1      TEXT NOT NULL DEFAULT '',
  SONUC       INTEGER NOT NULL DEFAULT 0,
  AKTIFSURE   INTEGER NOT NULL DEFAULT 0,
  LOGINID     INTEGER NOT NULL DEFAULT 0,
  ZAMANI      TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_arama_zamani ON TB_ARAMA(ZAMANI);
CREATE INDEX ix_arama_kullid ON TB_ARAMA(KULLID, ZAMANI);

-- Watch list: products a customer waits for; onay 1 = put into the basket when in stock.
CREATE TABLE tb_stoktakiplistesi (
  INCKEYNO      INTEGER PRIMARY KEY,
  CARI_KODU     TEXT NOT NULL COLLATE NOCASE,
  STOK_KODU     TEXT NOT NULL COLLATE NOCASE,
  MIKTAR        REAL NOT NULL DEFAULT 1,
  onay          INTEGER NOT NULL DEFAULT 0,
  KAYIT_ZAMANI  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_takip_cari ON tb_stoktakiplistesi(CARI_KODU, STOK_KODU);

-- External catalogues offered by the catalogue list.
CREATE TABLE TB_KATALOG (
  INCKEYNO      INTEGER PRIMARY KEY,
  katalogisim   TEXT NOT NULL,
  katalogadres  TEXT NOT NULL
);
