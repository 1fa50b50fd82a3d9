// The archive page link of the main window: the CD's range, the page opened
// and the question for the CD.

#include "filter/archivelink.h"

#include "core/archivecd.h"
#include "core/globals.h"
#include "core/status.h"
#include "filter/archivelayout.h"
#include "listgrids/gridlayout.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/shell.h"

#include <QFileInfo>

namespace {

void ShowLimitMessage(ArchiveCd cd) {
  const bool one = cd == ArchiveCd::I;
  platform::MsgBox(QStringLiteral("Die Perry Rhodan Archiv CD %1\rbeinhaltet nur die Heftromane\r"
                                  "bis zur Ausgabe %2 und die\rSilberbände bis zur Ausgabe %3.")
                       .arg(one ? QStringLiteral("I") : QStringLiteral("II"))
                       .arg(*PageLinkLimit(cd, ArchiveList::Heftromane))
                       .arg(*PageLinkLimit(cd, ArchiveList::Silberbaende)),
                   platform::mb::kOkOnly | platform::mb::kInformation,
                   QStringLiteral("Info zum Datenumfang der Archiv CD"));
}

// One pass of the command; true when it ends here (the limit message).
// opened: the size of the page handed to the desktop, -1 for none.
bool TryOpenArchiveLink(int nr, qint64* opened) {
  *opened = -1;
  QString label;
  const std::optional<ArchiveCd> cd = ArchiveCdOf(FindArchiveCd(label), label);
  const std::optional<ArchiveList> list = ArchiveListOf(g_ListKind);
  if (cd) {
    if (list) {
      const std::optional<int> limit = PageLinkLimit(*cd, *list);
      if (limit && nr > *limit) {
        ShowLimitMessage(*cd);
        return true;
      }
    }
    SetStatus(kPanelStatus, *cd == ArchiveCd::I ? QStringLiteral("Suche Perry Rhodan Archiv CD I Infos ...")
                                                : QStringLiteral("Suche Perry Rhodan Archiv CD II Infos ..."));
    if (list) *opened = OpenArchivePage(ArchivePage(*cd, *list, nr));
    return false;
  }
  SetStatus(kPanelStatus, QStringLiteral("Suche Perry Rhodan Archiv Infos (HD) ..."));
  if (!list) return false;
  *opened = OpenArchivePage(ArchivePage(ArchiveCd::II, *list, nr));
  if (*opened < 0) *opened = OpenArchivePage(ArchivePage(ArchiveCd::I, *list, nr));
  return false;
}

}  // namespace

qint64 OpenArchivePage(const ArchiveFile& page) {
  const QString path = FindArchiveFile(page);
  if (path.isEmpty()) return -1;
  // How the desktop shows the page is its own affair; its answer is not ours.
  platform::ShellOpen(path);
  return QFileInfo(path).size();
}

void OpenArchiveLink() {
  int nr = 0;
  // The blank row of an empty list has no page.
  if (!GridRowNumber(g_CurrentGrid, g_CurrentGrid ? g_CurrentGrid->row() : -1, &nr)) return;
  for (;;) {
    qint64 opened = -1;
    if (TryOpenArchiveLink(nr, &opened)) return;
    if (opened >= 1) break;
    const int answer = platform::MsgBox(QStringLiteral("Bitte Perry Rhodan\rArchiv CD I oder II einlegen."),
                                        platform::mb::kRetryCancel | platform::mb::kQuestion,
                                        QStringLiteral("CD-Rom einlegen"));
    if (answer != platform::mb::kRetry) break;
  }
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
}
