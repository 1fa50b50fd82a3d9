#pragma once

// The main window's "PR Archiv Link": the archive page of the entry in the
// current row of the shown list, opened with the desktop's viewer.

#include <QtGlobal>

struct ArchiveFile;

// Hands the page to the desktop, from the copy when it holds it, else from
// the archive CD in a drive now. The page's size in bytes; -1 when neither
// holds it.
qint64 OpenArchivePage(const ArchiveFile& page);

// The command: the CD in a drive decides the layout and its range; without
// a CD the copy is tried in CD II's layout, then in CD I's. A page found
// nowhere asks for the CD until one opens or the user cancels.
void OpenArchiveLink();
