#pragma once

// The publisher's archive: where an issue's page and cover lie on CD I, on
// CD II and in their copy on disk, which numbers each CD holds, and the
// order in which the sources are tried.

#include <QString>
#include <QStringList>

#include <optional>

// The two editions of the archive CD, each with a layout of its own.
enum class ArchiveCd { I, II };

// The lists the archive holds.
enum class ArchiveList { Heftromane, Taschenbuecher, Silberbaende };

// The archive's list for a list kind ("Heftromane", "Taschenbücher",
// "Silberbände", compared exactly); none for any other.
std::optional<ArchiveList> ArchiveListOf(const QString& listKind);

// The edition that FindArchiveCd found (its root and label); none for an
// empty root.
std::optional<ArchiveCd> ArchiveCdOf(const QString& root, const QString& label);

// One file of the archive in the two places that may hold it. Paths use "/"
// and are looked up without regard to case, component by component.
struct ArchiveFile {
  QString copyPath;            // below g_ArchiveFolder, beginning with "Archiv/"
  QString cdPath;              // below the CD's root
  bool allPaperbacks = false;  // CD I's one page for every paperback
};

// The page of issue nr in the layout of cd.
ArchiveFile ArchivePage(ArchiveCd cd, ArchiveList list, int nr);
// The cover of issue nr in the layout of cd; CD I has covers of the
// "Heftromane" only.
std::optional<ArchiveFile> ArchiveCover(ArchiveCd cd, ArchiveList list, int nr);

// The highest number the page link looks up on the CD in the drive; none
// where one page holds every paperback.
std::optional<int> PageLinkLimit(ArchiveCd cd, ArchiveList list);
// The highest number the keyword search looks up in the layout of cd, in
// the copy as well as on the CD.
int KeywordSearchLimit(ArchiveCd cd, ArchiveList list);

// The file from the copy when it holds it, else from the archive CD in a
// drive now; empty when neither holds it.
QString FindArchiveFile(const ArchiveFile& file);

// The archive's cover files of issue nr of the open list (g_ListKind) that
// exist, in the order a reader tries them: with a CD in a drive its copy
// first, then the CD; without one the copy in CD II layout, then for the
// "Heftromane" in CD I layout.
QStringList FindArchiveCovers(int nr);
