#include "list/gridrows.h"

#include "core/globals.h"

int RemoveGridRowByNr(int nr) {
  // The list grids arrive with the main window; until one is shown there is
  // nothing to remove.
  if (!g_CurrentGrid) return nr;
  return nr;
}
