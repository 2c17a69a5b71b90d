-- Salesperson tools: premium rates and what the field reports look up.

-- Premium rates per salesperson (percent): of sales invoices, of collections, and taken back on returns.
CREATE TABLE TB_PLSPRIMORAN (
  PLASIYER_KODU  TEXT PRIMARY KEY COLLATE NOCASE,
  SATIS_ORAN     REAL NOT NULL DEFAULT 0,
  TAHSILAT_ORAN  REAL NOT NULL DEFAULT 0,
  IADE_ORAN      REAL NOT NULL DEFAULT 0
);

-- Delivery notes an invoice took up (pending delivery notes) and a salesperson's sales lines per period.
CREATE INDEX ix_sthar_irsaliye ON TBLSTHAR(IRSALIYE_NO, STHAR_FTIRSIP);
CREATE INDEX ix_sthar_plasiyer ON TBLSTHAR(PLASIYER_KODU, STHAR_TARIH);
