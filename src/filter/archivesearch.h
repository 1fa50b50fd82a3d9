#pragma once

// The keyword search in the archive pages, the last step of a filter run:
// the match of one page, the part of CD I's paperback page that belongs to
// one paperback, the search over the filled filter grid and its texts.

#include <QString>

struct ArchiveFile;

namespace platform {
class FlexGrid;
}

// The kinds of search, as the dialog's list offers them after "Keine".
enum class ArchiveSearchMode { Colour = 1, Filter = 2 };  // "Farbe", "Filter"

// The link of the two keywords, as the dialog's list offers them.
enum class KeywordLink { And = 0, Or = 1, Xor = 2 };  // "UND", "ODER", "EXOR"

struct ArchiveKeywords {
  QString first;   // trimmed
  QString second;  // trimmed; empty: it takes no part and the link is ignored
  KeywordLink link = KeywordLink::And;
};

// The match value of a page's text, the keywords compared with regard to
// case: 0 for no match, 1 or 2 for a match.
int KeywordMatch(const QString& text, const ArchiveKeywords& keys);

// The part of CD I's page of every paperback that belongs to paperback nr:
// from its marker up to the next paperback's marker or the page's end.
// Empty when the page has no marker for nr.
QString PaperbackPart(const QString& page, int nr);

// -1 when neither the copy nor a CD in a drive holds the page; else its
// match value (0 for an empty or unreadable page). Pages are windows-1252.
int MatchArchivePage(const ArchiveFile& page, int nr, const ArchiveKeywords& keys);

// Searches the page of every data row of grid (filled, not yet shown) in
// the open list's archive: "Farbe" colours the number cells of the rows
// that match, "Filter" removes the rows that do not. Writes
// g_ArchiveSearchText and g_ArchiveFilterNote when it completes. The number
// of data rows searched; 0 when cancelled at the question for the CD, when
// the CD in a drive lacks a page, or when "Filter" would remove every row.
int SearchArchive(platform::FlexGrid* grid, ArchiveSearchMode mode, const ArchiveKeywords& keys);

// The texts of a completed search of m rows that coloured or removed n.
QString ArchiveSearchText(ArchiveSearchMode mode, const ArchiveKeywords& keys, int n, int m);
QString ArchiveFilterNote(ArchiveSearchMode mode, const ArchiveKeywords& keys);
