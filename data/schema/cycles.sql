-- A cycle database: the cycles of one series.
CREATE TABLE ZyklusListe (
  Zyklus TEXT(8) COLLATE NOCASE NOT NULL,
  NrVon LONG NOT NULL,
  NrBis LONG NOT NULL,
  ZeitVon LONG NOT NULL,
  ZeitBis LONG NOT NULL,
  Bezeichnung TEXT(50) COLLATE NOCASE NOT NULL,
  Zyklusbereich TEXT(50) COLLATE NOCASE
);

-- The cycle code is the key: every statement that changes or deletes a row
-- selects it by the code. Codes are stored upper case, so the key compares
-- them binary.
CREATE UNIQUE INDEX ZyklusCode ON ZyklusListe (Zyklus COLLATE BINARY);
