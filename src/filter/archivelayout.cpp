// Where the archive keeps pages and covers on each CD, and the lookup that
// tries the copy before the CD.

#include "filter/archivelayout.h"

#include "core/archivecd.h"
#include "core/globals.h"
#include "core/textutil.h"
#include "platform/nocasepath.h"

namespace {

// Paths below a CD's root as the two editions lay them out: {N} the number,
// {N2}, {N3}, {N4} the number with leading zeros to that many digits, {H}
// the hundreds folder (0 for 1 to 99, 1800 for 1800 to 1899). CD I keeps
// everything in "HTML/", which its copy on disk leaves out.
struct ListLayout {
  const char* page[2];   // CD I, CD II
  const char* cover[2];  // nullptr: none
  int pageLinkLimit[2];  // 0: no limit
  int searchLimit[2];
};

const ListLayout kLayouts[] = {
    // "Heftromane"
    {{"HTML/SEITEN/H{H}/{N}.htm", "HEFTE/HEFT{N4}.HTM"},
     {"HTML/SEITEN/PICS/H{H}/{N}tibi.jpg", "PICS/TIBIS/tibi{N4}.JPG"},
     {1850, 2093},
     {1850, 2093}},
    // "Taschenbücher": CD I has one page for all of them.
    {{"HTML/SEITEN/BUECHER/TBs.htm", "TABUS/TABU{N3}.HTM"},
     {nullptr, "PICS/TABUS/TABU{N3}.JPG"},
     {0, 0},
     {407, 407}},
    // "Silberbände"
    {{"HTML/SEITEN/BUECHER/Buch{N}.htm", "SILBER/SILBER{N2}.HTM"},
     {nullptr, "PICS/SILBER/SILBER{N2}.JPG"},
     {56, 76},
     {56, 76}},
};

const QString kCdIFolder = QStringLiteral("HTML/");
const QString kCopyFolder = QStringLiteral("Archiv/");

const ListLayout& LayoutOf(ArchiveList list) { return kLayouts[static_cast<int>(list)]; }
int Edition(ArchiveCd cd) { return cd == ArchiveCd::I ? 0 : 1; }

QString Padded(int nr, int digits) { return QStringLiteral("%1").arg(nr, digits, 10, QLatin1Char('0')); }

ArchiveFile FileOf(ArchiveCd cd, const char* pattern, int nr) {
  QString path = QString::fromLatin1(pattern);
  path.replace(QLatin1String("{H}"), QString::number(HundredsOf(nr) * 100));
  path.replace(QLatin1String("{N2}"), Padded(nr, 2));
  path.replace(QLatin1String("{N3}"), Padded(nr, 3));
  path.replace(QLatin1String("{N4}"), Padded(nr, 4));
  path.replace(QLatin1String("{N}"), QString::number(nr));
  ArchiveFile file;
  file.cdPath = path;
  file.copyPath = kCopyFolder + (cd == ArchiveCd::I ? path.mid(kCdIFolder.size()) : path);
  return file;
}

}  // namespace

std::optional<ArchiveList> ArchiveListOf(const QString& listKind) {
  if (listKind == QLatin1String("Heftromane")) return ArchiveList::Heftromane;
  if (listKind == QStringLiteral("Taschenbücher")) return ArchiveList::Taschenbuecher;
  if (listKind == QStringLiteral("Silberbände")) return ArchiveList::Silberbaende;
  return std::nullopt;
}

std::optional<ArchiveCd> ArchiveCdOf(const QString& root, const QString& label) {
  if (root.isEmpty()) return std::nullopt;
  if (label == kArchiveCdILabel) return ArchiveCd::I;
  if (label == kArchiveCdIILabel) return ArchiveCd::II;
  return std::nullopt;
}

ArchiveFile ArchivePage(ArchiveCd cd, ArchiveList list, int nr) {
  ArchiveFile file = FileOf(cd, LayoutOf(list).page[Edition(cd)], nr);
  file.allPaperbacks = cd == ArchiveCd::I && list == ArchiveList::Taschenbuecher;
  return file;
}

std::optional<ArchiveFile> ArchiveCover(ArchiveCd cd, ArchiveList list, int nr) {
  const char* pattern = LayoutOf(list).cover[Edition(cd)];
  if (!pattern) return std::nullopt;
  return FileOf(cd, pattern, nr);
}

std::optional<int> PageLinkLimit(ArchiveCd cd, ArchiveList list) {
  const int limit = LayoutOf(list).pageLinkLimit[Edition(cd)];
  if (limit == 0) return std::nullopt;
  return limit;
}

int KeywordSearchLimit(ArchiveCd cd, ArchiveList list) { return LayoutOf(list).searchLimit[Edition(cd)]; }

QString FindArchiveFile(const ArchiveFile& file) {
  const QString copy = platform::FindFileNoCase(g_ArchiveFolder, file.copyPath);
  if (!copy.isEmpty()) return copy;
  // The CD is asked only now: it may have been inserted since the last look.
  QString label;
  const QString root = FindArchiveCd(label);
  if (root.isEmpty()) return {};
  return platform::FindFileNoCase(root, file.cdPath);
}

QStringList FindArchiveCovers(int nr) {
  const std::optional<ArchiveList> list = ArchiveListOf(g_ListKind);
  // No list of the archive: the drives need not be asked.
  if (!list || nr < 0) return {};
  QString label;
  const QString root = FindArchiveCd(label);
  const std::optional<ArchiveCd> cd = ArchiveCdOf(root, label);

  QStringList files;
  const auto fromCopy = [&files](const std::optional<ArchiveFile>& cover) {
    if (!cover) return;
    const QString path = platform::FindFileNoCase(g_ArchiveFolder, cover->copyPath);
    if (!path.isEmpty()) files << path;
  };
  if (cd) {
    const std::optional<ArchiveFile> cover = ArchiveCover(*cd, *list, nr);
    fromCopy(cover);
    if (cover) {
      const QString path = platform::FindFileNoCase(root, cover->cdPath);
      if (!path.isEmpty()) files << path;
    }
  } else {
    fromCopy(ArchiveCover(ArchiveCd::II, *list, nr));
    fromCopy(ArchiveCover(ArchiveCd::I, *list, nr));
  }
  return files;
}
