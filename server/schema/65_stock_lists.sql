-- Stock lists: movements by direction and day (arrivals, departures, best sellers, dormant stock)
-- answered from the index alone, and the main store's balances in order (dormant stock).
CREATE INDEX ix_sthar_gc_tarih ON TBLSTHAR(STHAR_GCKOD, STHAR_TARIH, STOK_KODU, STHAR_GCMIK);
CREATE INDEX ix_stokdepo_bakiye ON TB_STOKDEPO(DEPO_KODU, BAKIYE);
