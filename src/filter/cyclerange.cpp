// The cycle table of the filter dialog and the expansion of a cycle range
// into the codes that lie below or above a typed code.

#include "filter/cyclerange.h"

#include "core/globals.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "platform/database.h"
#include "platform/flexgrid.h"

using platform::FlexGrid;

namespace {

constexpr int kLess = 2;  // "KLEINER"
const QString kCycleColumn = QStringLiteral("h.Zyklus");

}  // namespace

CycleTable::CycleTable() : fg_zyk(std::make_unique<FlexGrid>(nullptr, false)) {
  fg_zyk->setCols(2);
  fg_zyk->setFixedRows(0);
  fg_zyk->setFixedCols(0);
  fg_zyk->setRows(1);
}

CycleTable::~CycleTable() = default;

void CycleTable::LoadCycleTable() {
  FlexGrid* grid = fg_zyk.get();
  grid->clear();
  // The result goes through the shared g_Recordset, which is closed and released below, so no
  // caller may still be reading from it when the table loads.
  g_Recordset = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT DISTINCT Zyklus FROM HEFTLIST;"));
  grid->setRows(g_Recordset->recordCount());
  for (int r = 0; !g_Recordset->eof(); ++r, g_Recordset->moveNext()) {
    const QVariant code = g_Recordset->value(0);
    const QString text = code.isNull() ? QString() : code.toString();
    grid->setTextMatrix(r, 1, text);
    // A code that yields 0 keeps an empty number cell, which NumberAt reads as 0.
    const int n = RomanToNumber(text);
    if (n != 0) grid->setTextMatrix(r, 0, QString::number(n));
  }
  g_Recordset->close();
  g_Recordset.reset();
  if (grid->rows() == 0) return;
  // Generic ascending: empty cells first, then the numbers by value.
  grid->setRow(0);
  grid->setCol(0);
  grid->setColSel(0);
  grid->sort(FlexGrid::kSortGenericAscending);
}

int CycleTable::NumberAt(int row) const { return fg_zyk->textMatrix(row, 0).toInt(); }

// Relies on the ascending order: with the numbers 1, 2 and 5, n = 2 gives row 1 and n = 6 gives
// -1. For KLEINER, -1 means that each row lies below n.
int CycleTable::FindCyclePosition(int n, int op) const {
  const int rows = fg_zyk->rows();
  if (rows == 1) {
    if (op == kLess) return NumberAt(0) < n ? -1 : 0;
    return NumberAt(0) > n ? 0 : -1;
  }
  int p = 0;
  while (p < rows && NumberAt(p) < n) ++p;
  return p < rows ? p : -1;
}

CycleTable::Expansion CycleTable::Expand(const QString& code, int op) {
  // An empty first number cell counts as not loaded. Empty cells sort first, so a table with a
  // code without a number is read again on each call.
  if (fg_zyk->rows() == 0 || fg_zyk->textMatrix(0, 0).isEmpty()) LoadCycleTable();
  const int n = RomanToNumber(code);
  const int p = FindCyclePosition(n, op);
  const int rows = fg_zyk->rows();
  int first = 0;
  int last = -1;
  if (op == kLess) {
    last = p == -1 ? rows - 1 : p - 1;
  } else if (rows == 1) {
    if (p == 0) last = 0;
  } else if (p != -1) {
    // Position p may hold n itself, so equal numbers are skipped: with 1, 2, 5 and n = 2 only row
    // 2 remains.
    first = p;
    while (first < rows && NumberAt(first) <= n) ++first;
    last = rows - 1;
  }
  // An empty range still has to give a complete condition, hence the comparison with a fixed text.
  if (first > last) return {QStringLiteral("="), QStringLiteral("'-0'")};
  QString value = QStringLiteral("='") + SqlQuote(fg_zyk->textMatrix(first, 1)) + QLatin1Char('\'');
  for (int r = first + 1; r <= last; ++r)
    value += QStringLiteral(" OR ") + kCycleColumn + QStringLiteral("='") + SqlQuote(fg_zyk->textMatrix(r, 1)) +
             QLatin1Char('\'');
  // The operator is empty because the value text brings its own "=" for the first code.
  return {QString(), value};
}
