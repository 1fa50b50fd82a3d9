#pragma once

#include <QString>

// One list entry as the entry editor edits it: the shape of a HEFTLIST row.
struct EntryRecord {
  int Nr = 0;
  QString Autor;
  QString Titel;
  int Auflage = 0;  // 0 = not owned
  QString Zyklus;   // upper-case Roman numeral or "- - -"
  bool GL = false;  // read
  QString Bemerkung;
};
