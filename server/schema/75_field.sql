-- Salesperson tools: premium rates and what the field reports look up.

-- Premium rates per salesperson (percent): of sales invoices, of collections, and taken back on returns.
CREATE TABLE TB_PLSPRIMORAN (
  PLASIYER_KODU  TEXT PRIMARY KEY COLLATE NOCASE,
  SATIS_ORAN     REAL NOT NULL DEFAULT 0,
  TAHSILAT_ORAN  REAL NOT NULL DEFAULT 0,
  IADE_ORAN      REAL NOT NULL DEFAULT 0
);

-- Delivery notes an invoice took up (pending delivery notes), documents by kind and date.
CREATE INDEX ix_sthar_irsaliye ON TBLSTHAR(IRSALIYE_NO, STHAR_FTIRSIP);
CREATE INDEX ix_fatuirs_tip ON TBLFATUIRS(FTIRSIP, TARIH);
-- Sales and purchase lines of a period per brand, for everyone and for one salesperson (covering).
CREATE INDEX ix_sthar_donem ON TBLSTHAR(STHAR_FTIRSIP, STHAR_GCKOD, STHAR_TARIH, STOK_KODU, STHAR_GCMIK, STHAR_NF, STHAR_CARIKOD);
CREATE INDEX ix_sthar_plasiyer ON TBLSTHAR(PLASIYER_KODU, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_TARIH, STOK_KODU, STHAR_GCMIK, STHAR_NF);
-- Sales, returns and collections of a period (covering).
CREATE INDEX ix_cahar_donem ON TBLCAHAR(TARIH, HAREKET_TURU, PLASIYER_KODU, BORC, ALACAK);
