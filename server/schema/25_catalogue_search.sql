-- Quick-text search index of the product list: a trigram full-text index over ARAMA_METNI (code,
-- name, manufacturer code and OEM numbers, folded to ASCII upper case). ap_Liste finds the candidate
-- products here instead of scanning every row; the index stays in step with TB_STOKSABIT through the
-- triggers below, so loads and later changes of products need no extra step.
CREATE VIRTUAL TABLE TB_STOKARAMA USING fts5(
  ARAMA_METNI,
  content = 'TB_STOKSABIT',
  content_rowid = 'rowid',
  tokenize = 'trigram'
);

CREATE TRIGGER tr_stokarama_insert AFTER INSERT ON TB_STOKSABIT BEGIN
  INSERT INTO TB_STOKARAMA(rowid, ARAMA_METNI) VALUES (NEW.rowid, NEW.ARAMA_METNI);
END;
CREATE TRIGGER tr_stokarama_delete AFTER DELETE ON TB_STOKSABIT BEGIN
  INSERT INTO TB_STOKARAMA(TB_STOKARAMA, rowid, ARAMA_METNI) VALUES ('delete', OLD.rowid, OLD.ARAMA_METNI);
END;
CREATE TRIGGER tr_stokarama_update AFTER UPDATE OF ARAMA_METNI ON TB_STOKSABIT
  WHEN OLD.ARAMA_METNI IS NOT NEW.ARAMA_METNI BEGIN
  INSERT INTO TB_STOKARAMA(TB_STOKARAMA, rowid, ARAMA_METNI) VALUES ('delete', OLD.rowid, OLD.ARAMA_METNI);
  INSERT INTO TB_STOKARAMA(rowid, ARAMA_METNI) VALUES (NEW.rowid, NEW.ARAMA_METNI);
END;

-- The equivalence-group flag of every search row looks at the group's other active members: this
-- index answers it without reading their rows.
CREATE INDEX ix_stoksabit_muadil_arama ON TB_STOKSABIT(MUADILID, AKTIF, STOK_KODU) WHERE MUADILID <> 0;
