#pragma once

// The order of a grid's generic ascending sort, for a plain list that is to
// stand in the order a grid would give its texts.

#include <QString>

namespace platform {

// Empty texts first, then numbers by their value, then the other texts in
// the German order without case: -1, 0 or 1.
int CompareGridTexts(const QString& a, const QString& b);

}  // namespace platform
