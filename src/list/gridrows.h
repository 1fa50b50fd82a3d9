#pragma once

// Removes the row of entry nr from the shown list grid; nothing when no grid
// is shown or the number is not in it. 0 when removed, else nr.
int RemoveGridRowByNr(int nr);
