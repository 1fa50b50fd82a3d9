#pragma once

// The main window on a small collection with details, artwork, status
// properties and links, and the filter dialog worked through its controls
// as the user would.

#include "filter/frm_filter.h"
#include "mainwindow_fixture.h"

#include <QStringList>

#include <functional>
#include <vector>

// Field numbers of the dialog's field combo.
enum FilterFieldNr {
  fNr, fAutor, fTitel, fAuflage, fZyklus, fGelesen, fBemerkung, fUntertitel, fPerson, fInhalt, fDatum,
  fTiBiZeichner, fIlluZeichner, fRisszeichnung, fRiZeObjekt, fRiZeZeichner, fAenderung, fExemplare, fZustand,
  fVerkaeufer, fKaufpreis, fWert, fLagerort, fISBN, fVerlag, fSeitenzahl, fFormat, fCoverart, fGenre, fSprache,
  fUebersetzer, fOriginaltitel, fVerliehenAn, fVerleihdatum, fKritik, fLinkZu, fLinktext, fSerienlink
};
// Operators and links by their index in the combos.
enum { IST = 0, UNGLEICH = 1, KLEINER = 2, AEHNLICH = 2, GROESSER = 3 };
enum { KEINE = 0, UND = 1, ODER = 2, EXOR = 3 };

// One criteria row: the value is the text typed, the list item chosen,
// the edition's index ("0" for "Keine"), "Ja"/"Nein", or a date
// "yyyy-mm-dd", as the field takes it.
struct Criterion {
  int field;
  int op;
  const char* value;
  int link = KEINE;
};

// What a run through the main window's filter command left behind.
struct FilterOutcome {
  bool shown = false;     // the filter grid is shown and current
  QStringList numbers;    // its numbers, top to bottom
  QString where;          // the condition of g_SqlText
  QString description;    // g_FilterText
  QStringList texts;      // each row's text box after the run
  QStringList boxTitles;  // message boxes shown
};

class FilterTest : public MainWindowTest {
 protected:
  // The small collection: seven entries, three with details, artwork and
  // links, four with status properties.
  void SetUp() override;

  platform::FlexGrid* filter() const { return win()->fg_filter; }

  // Sets a row's field, operator, value and link through its controls.
  static void SetRow(frm_filter* d, int row, const Criterion& c);

  // Opens the filter dialog from the main window, lets work run inside it
  // and returns when the dialog has closed.
  void WithDialog(const std::function<void(frm_filter*)>& work);

  // Sets the rows, presses "&Ausführen" and switches a shown filter off
  // again.
  FilterOutcome Run(const std::vector<Criterion>& rows, bool switchOff = true);

  // Column c of every data row of a grid.
  static QStringList Cells(const platform::FlexGrid* grid, int c);
  // The condition of a filter statement: between "WHERE " and "ORDER BY".
  static QString WhereOf(const QString& sql);
  bool FilterShown() const;
};
