#pragma once

// The cycle codes that occur in the collection, by their numbers: a filter
// row "Zyklus" KLEINER or GRÖßER becomes the list of the codes below or
// above the typed one, since Roman numerals do not sort as text.

#include <QString>

#include <memory>

namespace platform {
class FlexGrid;
}

class CycleTable {
 public:
  CycleTable();
  ~CycleTable();
  CycleTable(const CycleTable&) = delete;
  CycleTable& operator=(const CycleTable&) = delete;

  // The hidden grid fg_zyk: column 0 the code's number (empty for 0),
  // column 1 the code; one empty row until it is loaded.
  platform::FlexGrid* grid() const { return fg_zyk.get(); }

  // Reads the distinct codes of HEFTLIST and sorts them by number.
  void LoadCycleTable();

  // The first row whose number is n or more (op 2 "KLEINER", 3 "GRÖßER");
  // -1 when there is none. A table of one row answers for its own row.
  int FindCyclePosition(int n, int op) const;

  struct Expansion {
    QString sqlOperator;  // replaces the row's SQL operator
    QString valueText;    // the row's value text, without the closing ") "
  };
  // The codes below (op 2) or above (op 3) the code's number as one
  // condition on h.Zyklus; a code from the table goes in quoted.
  Expansion Expand(const QString& code, int op);

 private:
  int NumberAt(int row) const;

  std::unique_ptr<platform::FlexGrid> fg_zyk;
};
