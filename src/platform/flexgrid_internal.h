#pragma once

// What the grid's source files share, inside the grid only.

#include <QStringView>

namespace platform::flexgrid_detail {

// Whole text as a number: optional sign, digits, one optional decimal
// point or comma; blanks around it are allowed.
bool parseNumber(QStringView s, double* out);

}  // namespace platform::flexgrid_detail
