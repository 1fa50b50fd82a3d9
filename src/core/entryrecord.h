#pragma once

#include <QString>

// Entry numbers run from 1 to 99999.
constexpr int kMinEntryNumber = 1;
constexpr int kMaxEntryNumber = 99999;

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
