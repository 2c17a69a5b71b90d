-- A complementary group that is deleted takes its product lines with it: a line left behind
-- would still mark its product as having complementary parts.
CREATE TRIGGER tr_tamamlayici_grup_sil AFTER DELETE ON tb_tamamlayici_urun BEGIN
  DELETE FROM tb_tamamlayici_urundetay WHERE tamamlayici_id = OLD.tamamlayici_id;
END;
