-- Messaging and presentation: banners, footer, pop-up messages and their acknowledgements,
-- scrolling texts, salesperson notifications, requests and complaints.

-- Side banners (KONUM 'L'/'R'); current while BASLAMA_ZAMANI <= now and BITIS_ZAMANI >= today.
-- ISLINK 'A' = search for ARAMATEXT / MARKA, 'W' = open LINK.
CREATE TABLE TB_BANNER (
  INCKEYNO        INTEGER PRIMARY KEY,
  KONUM           TEXT NOT NULL,
  BASLAMA_ZAMANI  TEXT NOT NULL,
  BITIS_ZAMANI    TEXT NOT NULL,
  RESIM           BLOB,                         -- JPEG
  ARAMATEXT       TEXT NOT NULL DEFAULT '',
  MARKA           TEXT NOT NULL DEFAULT '',
  LINK            TEXT NOT NULL DEFAULT '',
  ISLINK          TEXT NOT NULL DEFAULT 'A',
  SIRA            INTEGER NOT NULL DEFAULT 0,
  ACIKLAMA        TEXT NOT NULL DEFAULT ''
);
CREATE INDEX ix_banner_konum ON TB_BANNER(KONUM, BITIS_ZAMANI);

-- Footer banners.
CREATE TABLE TB_FOOTER (
  INCKEYNO        INTEGER PRIMARY KEY,
  BASLAMA_ZAMANI  TEXT NOT NULL,
  BITIS_ZAMANI    TEXT NOT NULL,
  RESIM           BLOB,                         -- JPEG
  ARAMATEXT       TEXT NOT NULL DEFAULT '',
  MARKA           TEXT NOT NULL DEFAULT '',
  LINK            TEXT NOT NULL DEFAULT '',
  ISLINK          TEXT NOT NULL DEFAULT 'A',
  SIRA            INTEGER NOT NULL DEFAULT 0,
  ACIKLAMA        TEXT NOT NULL DEFAULT ''
);

-- Pop-up messages. TIP 'M' text, 'R' picture; YERI 'A' at start-up, 'P' periodic, 'B' both.
-- Addressed to a customer (CARI_KOD), a salesperson (PLASIYER_KODU), or everybody ('' both);
-- HEDEF 'M' customers only, 'P' salespeople only, 'H' everybody.
CREATE TABLE TB_MESAJ (
  INCKEYNO        INTEGER PRIMARY KEY,
  TIP             TEXT NOT NULL DEFAULT 'M',
  BASLIK          TEXT NOT NULL DEFAULT '',
  ACIKLAMA        TEXT NOT NULL DEFAULT '',
  RESIM           BLOB,                         -- PNG
  YERI            TEXT NOT NULL DEFAULT 'A',
  HEDEF           TEXT NOT NULL DEFAULT 'H',
  CARI_KOD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  PLASIYER_KODU   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  BASLAMA_ZAMANI  TEXT NOT NULL,
  BITIS_ZAMANI    TEXT NOT NULL,
  AKTIF           INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX ix_mesaj_bitis ON TB_MESAJ(BITIS_ZAMANI);

-- Which message was shown to whom (musteri_id = customer or salesperson code).
CREATE TABLE tb_reklamdetay (
  INCKEYNO         INTEGER PRIMARY KEY,
  reklam_id        INTEGER NOT NULL,
  terminal_no      INTEGER NOT NULL DEFAULT 0,
  musteri_id       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  GOSTERIM_ZAMANI  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
CREATE INDEX ix_reklamdetay ON tb_reklamdetay(reklam_id, musteri_id, terminal_no);

-- Scrolling texts of the news bar; sure = seconds per pass.
CREATE TABLE TB_YURUYENYAZI (
  INCKEYNO        INTEGER PRIMARY KEY,
  yazi            TEXT NOT NULL,
  sure            INTEGER NOT NULL DEFAULT 30,
  HEDEF           TEXT NOT NULL DEFAULT 'H',    -- 'M' customers, 'P' salespeople, 'H' everybody
  CARI_KOD        TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  PLASIYER_KODU   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  BASLAMA_ZAMANI  TEXT NOT NULL,
  BITIS_ZAMANI    TEXT NOT NULL,
  SIRA            INTEGER NOT NULL DEFAULT 0
);

-- Notifications for salespeople.
CREATE TABLE TB_PLASIYERBILDIRIM (
  INCKEYNO        INTEGER PRIMARY KEY,
  PLASIYER_KODU   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,   -- '' = every salesperson
  BASLIK          TEXT NOT NULL,
  ACIKLAMA        TEXT NOT NULL DEFAULT '',
  TARIH           TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime')),
  BITIS_ZAMANI    TEXT NOT NULL
);

-- Requests and complaints sent from the program.
CREATE TABLE TB_ISTEKSIKAYET (
  INCKEYNO      INTEGER PRIMARY KEY,
  CARI_KOD      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  KAYITID       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  MESSAGE       TEXT NOT NULL DEFAULT '',
  DURUM         TEXT NOT NULL DEFAULT 'A',      -- 'A' open, 'K' answered
  CEVAP         TEXT NOT NULL DEFAULT '',
  KAYIT_ZAMANI  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f','now','localtime'))
);
