-- Account and finance: visits, collections, cheques and notes, banks, points, card payments,
-- e-documents, cargo tracking. Account movements themselves are the ERP table TBLCAHAR.

-- Salesperson visits; one row per customer and day.
CREATE TABLE TB_ZIYARET (
  INCKEYNO       INTEGER PRIMARY KEY,
  cari_kod       TEXT NOT NULL COLLATE NOCASE,
  tarih          TEXT NOT NULL,                -- date
  giristarih     TEXT,                         -- date-time
  cikistarih     TEXT,                         -- date-time
  notlar         TEXT NOT NULL DEFAULT '',
  plasiyer_kodu  TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);
CREATE INDEX ix_ziyaret_cari ON TB_ZIYARET(cari_kod, tarih);
CREATE INDEX ix_ziyaret_tarih ON TB_ZIYARET(tarih);

-- Collections noted during visits.
CREATE TABLE TB_TAHSILATLISTESI (
  TL_INCKEYNO       INTEGER PRIMARY KEY,
  TL_CARIKOD        TEXT NOT NULL COLLATE NOCASE,
  TL_TARIH          TEXT NOT NULL,             -- date
  TL_TAHSILATSEKLI  TEXT NOT NULL DEFAULT '',
  TL_VADE           TEXT,                      -- date
  TL_MIKTAR         REAL NOT NULL DEFAULT 0,
  TL_NOT            TEXT NOT NULL DEFAULT '',
  TL_KAYDEDEN       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  TL_KAYIT_ZAMANI   TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_tahsilat_cari ON TB_TAHSILATLISTESI(TL_CARIKOD, TL_TARIH);

-- Further payment systems offered beside the distributor's own card page.
CREATE TABLE tb_snlps_DigerOdemeSistemleri (
  INCKEYNO    INTEGER PRIMARY KEY,
  ISAKTIF     INTEGER NOT NULL DEFAULT 0,
  SISTEM_ADI  TEXT NOT NULL,
  URL         TEXT NOT NULL DEFAULT ''
);

-- Cheques and promissory notes received from customers. DURUM 'B' in portfolio (pending),
-- 'C' endorsed, 'T' collected, 'K' returned unpaid.
CREATE TABLE TB_CEKSENET (
  INCKEYNO     INTEGER PRIMARY KEY,
  CARI_KOD     TEXT NOT NULL COLLATE NOCASE,
  EVRAK_TIPI   TEXT NOT NULL,                  -- 'Çek' / 'Senet'
  EVRAKNO      TEXT NOT NULL,
  SERINO       TEXT NOT NULL DEFAULT '',
  VADETARIH    TEXT NOT NULL,                  -- date
  ASIL_BORCLU  TEXT NOT NULL DEFAULT '',
  TUTAR        REAL NOT NULL DEFAULT 0,
  EVRAK_BILGI  TEXT NOT NULL DEFAULT '',       -- bank / place of issue
  CIRO_TARIH   TEXT,
  CIRO_ISIM    TEXT NOT NULL DEFAULT '',
  DURUM        TEXT NOT NULL DEFAULT 'B',
  GIRIS_TARIH  TEXT NOT NULL                   -- date received
);
CREATE INDEX ix_ceksenet_cari ON TB_CEKSENET(CARI_KOD, VADETARIH);
CREATE INDEX ix_ceksenet_vade ON TB_CEKSENET(VADETARIH);

-- The distributor's bank accounts.
CREATE TABLE TB_BANKA (
  INCKEYNO   INTEGER PRIMARY KEY,
  banka_adi  TEXT NOT NULL,
  subesi     TEXT NOT NULL DEFAULT '',
  hesap_no   TEXT NOT NULL DEFAULT '',
  iban_no    TEXT NOT NULL DEFAULT '',
  aciklama   TEXT NOT NULL DEFAULT ''
);

-- Loyalty points earned per document.
CREATE TABLE TB_PUAN (
  INCKEYNO  INTEGER PRIMARY KEY,
  CARI_KOD  TEXT NOT NULL COLLATE NOCASE,
  TARIH     TEXT NOT NULL,                     -- date
  BELGE_NO  TEXT NOT NULL DEFAULT '',
  ACIKLAMA  TEXT NOT NULL DEFAULT '',
  PUAN      REAL NOT NULL DEFAULT 0
);
CREATE INDEX ix_puan_cari ON TB_PUAN(CARI_KOD, TARIH);

-- Card payments made on the payment pages (receipts, salesperson reports, POS notifications).
-- KARTNO is masked; BILDIRILDI 1 once the staff notification was shown.
CREATE TABLE TB_SANALPOS (
  INCKEYNO            INTEGER PRIMARY KEY,
  CARI_KOD            TEXT NOT NULL COLLATE NOCASE,
  ODEMENO             INTEGER NOT NULL DEFAULT 0,
  ISLEMTARIHI         TEXT NOT NULL,             -- date-time
  BANKAADI            TEXT NOT NULL DEFAULT '',
  TAKSITSAYISI        INTEGER NOT NULL DEFAULT 1,
  KARTUZERINDEKIISIM  TEXT NOT NULL DEFAULT '',
  CepTelefonu         TEXT NOT NULL DEFAULT '',
  ONAYKODU            TEXT NOT NULL DEFAULT '',
  ISLEMNO             TEXT NOT NULL DEFAULT '',
  TUTAR               REAL NOT NULL DEFAULT 0,
  KOMISYONLUTUTAR     REAL NOT NULL DEFAULT 0,
  KARTNO              TEXT NOT NULL DEFAULT '',
  IPADRES             TEXT NOT NULL DEFAULT '',
  IS3D                INTEGER NOT NULL DEFAULT 1,
  BASARILI            INTEGER NOT NULL DEFAULT 1,
  BILDIRILDI          INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ix_sanalpos_cari ON TB_SANALPOS(CARI_KOD, ISLEMTARIHI);
CREATE INDEX ix_sanalpos_tarih ON TB_SANALPOS(ISLEMTARIHI);

-- Electronic documents (e-invoice / e-archive / e-delivery note) known to the viewer.
CREATE TABLE TB_EBELGE (
  BELGE_NO  TEXT NOT NULL COLLATE NOCASE,
  CARI_KOD  TEXT NOT NULL COLLATE NOCASE,
  TIP       TEXT NOT NULL,                     -- 'EFATURA' / 'EARSIV' / 'EIRSALIYE'
  UUID      TEXT NOT NULL,
  TARIH     TEXT NOT NULL,
  PRIMARY KEY (BELGE_NO, CARI_KOD)
);

-- Cargo shipments of delivery notes / invoices.
CREATE TABLE TB_KARGOTAKIP (
  BELGE_NO    TEXT NOT NULL COLLATE NOCASE,
  CARI_KOD    TEXT NOT NULL COLLATE NOCASE,
  KARGO_FIRMA TEXT NOT NULL DEFAULT '',
  TAKIP_NO    TEXT NOT NULL DEFAULT '',
  KARGOHTML   TEXT NOT NULL DEFAULT '',        -- complete tracking address
  TARIH       TEXT NOT NULL,
  PRIMARY KEY (BELGE_NO, CARI_KOD)
);

-- The e-document viewer's address (its documents are opened with the distributor's id, a document's
-- UUID and type as query values).
ALTER TABLE tb_ayarlar ADD COLUMN EBELGE_ADRES TEXT NOT NULL DEFAULT '';
