-- Stock lists: movements by direction and day (arrivals, departures, best sellers, dormant stock)
-- answered from the index alone. The day runs newest first, so the departures list (latest day
-- first, products in code order) is read straight off the index and stops after its page.
CREATE INDEX ix_sthar_gc_tarih ON TBLSTHAR(STHAR_GCKOD, STHAR_TARIH DESC, STOK_KODU, STHAR_GCMIK);
-- The main store's balances in order (dormant stock).
CREATE INDEX ix_stokdepo_bakiye ON TB_STOKDEPO(DEPO_KODU, BAKIYE);
-- Critical stock: the state index carries the quantities and this one the minimum, so the shortage
-- of every critical product is computed without reading a table row.
CREATE INDEX ix_stoksabit_asgari ON TB_STOKSABIT(STOK_KODU, AKTIF, ASGARI_STOK);
