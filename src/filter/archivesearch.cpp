// The archive keyword search over the filter result, and the dialog's
// reading of its search controls.

#include "filter/archivesearch.h"

#include "core/archivecd.h"
#include "core/globals.h"
#include "core/status.h"
#include "filter/archivelayout.h"
#include "filter/frm_filter.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/ansitextfile.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "platform/textbox.h"

#include <QComboBox>
#include <QFile>
#include <QProgressBar>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Precedes each paperback's number on CD I's paperback page.
const QString kPaperbackMarker = QStringLiteral("<FONT COLOR=\"White\" SIZE=\"4\">");
const QColor kMatchColour(0, 255, 0);

bool DigitAt(const QString& text, qsizetype i) { return i < text.size() && text[i].isDigit(); }

// The first marker at or after from that is followed by number and then a
// non-digit, or, for an empty number, by any digit; -1 when there is none.
qsizetype FindMarker(const QString& page, qsizetype from, const QString& number) {
  for (qsizetype at = page.indexOf(kPaperbackMarker, from, Qt::CaseInsensitive); at >= 0;
       at = page.indexOf(kPaperbackMarker, at + 1, Qt::CaseInsensitive)) {
    const qsizetype digits = at + kPaperbackMarker.size();
    if (number.isEmpty()) {
      if (DigitAt(page, digits)) return at;
    } else if (page.mid(digits, number.size()) == number && !DigitAt(page, digits + number.size())) {
      return at;
    }
  }
  return -1;
}

QString LinkWord(KeywordLink link) {
  switch (link) {
    case KeywordLink::Or: return QStringLiteral(" ODER '");
    case KeywordLink::Xor: return QStringLiteral(" ENTWEDER ODER '");
    case KeywordLink::And: break;
  }
  return QStringLiteral(" UND '");
}

// 'k1' and, with a second keyword, the link and 'k2'.
QString KeywordsText(const ArchiveKeywords& keys) {
  QString text = QLatin1Char('\'') + keys.first + QLatin1Char('\'');
  if (!keys.second.isEmpty()) text += LinkWord(keys.link) + keys.second + QLatin1Char('\'');
  return text;
}

// Row r's match value in the layout of the CD found at the start of the
// run, or without one in the copy's layouts; -1 for a page found nowhere.
int MatchRow(const platform::FlexGrid* grid, int r, std::optional<ArchiveCd> cd, const ArchiveKeywords& keys) {
  const std::optional<ArchiveList> list = ArchiveListOf(g_ListKind);
  int nr = 0;
  if (!list || !GridRowNumber(grid, r, &nr)) return 0;
  if (cd) {
    if (nr > KeywordSearchLimit(*cd, *list)) return 0;
    return MatchArchivePage(ArchivePage(*cd, *list, nr), nr, keys);
  }
  if (nr > KeywordSearchLimit(ArchiveCd::II, *list)) return 0;
  const int v = MatchArchivePage(ArchivePage(ArchiveCd::II, *list, nr), nr, keys);
  if (v >= 0 || nr > KeywordSearchLimit(ArchiveCd::I, *list)) return v;
  return MatchArchivePage(ArchivePage(ArchiveCd::I, *list, nr), nr, keys);
}

enum class Pass { Done, PageMissing, Failed };

// One pass over every data row; n counts the coloured or marked rows.
Pass SearchRows(platform::FlexGrid* grid, ArchiveSearchMode mode, const ArchiveKeywords& keys, int m, int* n) {
  QProgressBar* bar = ListProgressBar();
  BeginProgress(m);
  if (bar) bar->setValue(0);
  SetStatus(kPanelStatus, QStringLiteral("Durchsuche Archiv CD ..."));
  QString label;
  const std::optional<ArchiveCd> cd = ArchiveCdOf(FindArchiveCd(label), label);

  std::vector<bool> marked(size_t(m) + 1, false);
  *n = 0;
  platform::EventPump events(platform::EventPump::Start::AtOnce, bar);
  for (int r = 1; r <= m; ++r) {
    const int v = MatchRow(grid, r, cd, keys);
    // The CD in the drive lacks the page: nothing more to search.
    if (v < 0) return cd ? Pass::Failed : Pass::PageMissing;
    if (v > 0 && mode == ArchiveSearchMode::Colour) {
      grid->setRow(r);
      grid->setCol(0);
      grid->setCellBackColor(kMatchColour);
      ++*n;
    } else if (v == 0 && mode == ArchiveSearchMode::Filter) {
      marked[size_t(r)] = true;
      ++*n;
    }
    if (bar) bar->setValue(r);
    events.poll();
  }

  if (mode == ArchiveSearchMode::Filter) {
    // Not one row matched: the result keeps them all and counts as none.
    if (*n == m) return Pass::Failed;
    for (int r = m; r >= 1; --r)
      if (marked[size_t(r)]) grid->removeItem(r);
  }
  return Pass::Done;
}

}  // namespace

int KeywordMatch(const QString& text, const ArchiveKeywords& keys) {
  const bool first = text.contains(keys.first, Qt::CaseSensitive);
  if (keys.second.isEmpty()) return first ? 1 : 0;
  const bool second = text.contains(keys.second, Qt::CaseSensitive);
  const int hits = int(first) + int(second);
  switch (keys.link) {
    case KeywordLink::And: return hits == 2 ? 2 : 0;
    case KeywordLink::Or: return hits;
    case KeywordLink::Xor: return hits == 1 ? 1 : 0;
  }
  return 0;
}

QString PaperbackPart(const QString& page, int nr) {
  const qsizetype from = FindMarker(page, 0, QString::number(nr));
  if (from < 0) return {};
  const qsizetype to = FindMarker(page, from + kPaperbackMarker.size(), QString());
  return to < 0 ? page.mid(from) : page.mid(from, to - from);
}

int MatchArchivePage(const ArchiveFile& page, int nr, const ArchiveKeywords& keys) {
  const QString path = FindArchiveFile(page);
  if (path.isEmpty()) return -1;
  QFile file(path);
  if (file.size() == 0 || !file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return 0;
  QString text = platform::FromAnsi(bytes);
  if (page.allPaperbacks) text = PaperbackPart(text, nr);
  return KeywordMatch(text, keys);
}

int SearchArchive(platform::FlexGrid* grid, ArchiveSearchMode mode, const ArchiveKeywords& keys) {
  if (!grid) return 0;
  const int m = grid->rows() - 1;
  int n = 0;
  Pass pass = SearchRows(grid, mode, keys, m, &n);
  // Retry at the question for the CD searches every row again; colours
  // set by the pass before stay. The bar shows how far it came meanwhile.
  while (pass == Pass::PageMissing) {
    const int answer = platform::MsgBox(QStringLiteral("Bitte Perry Rhodan\rArchiv CD I/II einlegen."),
                                        platform::mb::kRetryCancel | platform::mb::kQuestion,
                                        QStringLiteral("CD-Rom einlegen"));
    if (answer != platform::mb::kRetry) return 0;
    pass = SearchRows(grid, mode, keys, m, &n);
  }
  if (pass == Pass::Failed) return 0;

  grid->setRow(1);
  SelectGridRow(grid);
  g_ArchiveSearchText = ArchiveSearchText(mode, keys, n, m);
  g_ArchiveFilterNote = ArchiveFilterNote(mode, keys);
  return m;
}

QString ArchiveSearchText(ArchiveSearchMode mode, const ArchiveKeywords& keys, int n, int m) {
  QString count;
  if (n > 1)
    count = QStringLiteral("  (%1 von %2 Einträgen").arg(n).arg(m);
  else if (n == 1)
    count = QStringLiteral("  (1 Eintrag");
  else
    count = QStringLiteral("  (Kein Eintrag");
  return QStringLiteral("\r\n\r\nStichwortsuche im Perry Rhodan Archiv nach:\r\n") + KeywordsText(keys) + count +
         (mode == ArchiveSearchMode::Colour ? QStringLiteral(" markiert)") : QStringLiteral(" gefiltert)"));
}

QString ArchiveFilterNote(ArchiveSearchMode mode, const ArchiveKeywords& keys) {
  if (mode != ArchiveSearchMode::Filter) return {};
  return QStringLiteral("(Archivfilter:") + KeywordsText(keys) + QLatin1Char(')');
}

int frm_filter::SearchArchive() {
  ArchiveKeywords keys;
  keys.first = txt_archiv1->text().trimmed();
  keys.second = txt_archiv2->text().trimmed();
  keys.link = static_cast<KeywordLink>(std::clamp(cmb_archiv->currentIndex(), 0, 2));
  const auto mode = cmb_aftype->currentIndex() == 2 ? ArchiveSearchMode::Filter : ArchiveSearchMode::Colour;
  return ::SearchArchive(g_CurrentGrid, mode, keys);
}
