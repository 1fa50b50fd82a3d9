/*
 * Runs the open and save dialogs through one path, show(), which either takes a queued answer from
 * the test hook or opens Qt's dialog. Both branches complete a saved name the same way and write
 * the chosen path only on success, so a cancelled dialog leaves the earlier one. The hook is
 * reached through a static pointer, and the latest one installed is used.
 */
#include "platform/filedialog.h"

#include "platform/modal.h"
#include "platform/testhook.h"

#include <QFileDialog>
#include <QFileInfo>

namespace platform {

namespace {
FileDialogTestHook* s_hook = nullptr;

// "Text|pattern|Text|pattern" as Qt's name filters; the description names
// its patterns already, so it is the filter as it stands.
QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // "Data|*.dat;*.txt" becomes "Data (*.dat *.txt)". A last part without a partner is skipped, so
  // an empty filter gives an empty list and the dialog keeps its own default.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters;
}
}  // namespace

FileDialogTestHook::FileDialogTestHook() { s_hook = this; }

FileDialogTestHook::~FileDialogTestHook() {
  if (s_hook == this) s_hook = nullptr;
  if (paths_.empty()) return;
  QStringList left;
  for (const Queued& q : paths_) left << (q.path.isEmpty() ? QStringLiteral("<cancel>") : q.path);
  // Reported at the place that queued the first unused answer, which is where the test went out of
  // step.
  ReportTestHookLeftover(paths_.front().where, QStringLiteral("%1 queued file-dialog answer(s) never used: %2; dialogs shown: %3")
                                                    .arg(paths_.size())
                                                    .arg(left.join(QStringLiteral(", ")))
                                                    .arg(shown_.size()));
}

bool FileDialog::showOpen(QWidget* owner) { return show(owner, false); }

bool FileDialog::showSave(QWidget* owner) { return show(owner, true); }

namespace {
// A saved name without an extension gets the default one.
QString WithDefaultExt(const QString& path, const QString& extension) {
  // Whatever follows the last dot counts as an extension: "report.v2" stays as it is, while
  // "report" with "dat" becomes "report.dat".
  if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return extension.startsWith(QLatin1Char('.')) || path.endsWith(QLatin1Char('.')) ? path + extension
                                                                                  : path + QLatin1Char('.') + extension;
}
}  // namespace

bool FileDialog::show(QWidget* owner, bool save) {
  BeforeModal();
  if (s_hook) {
    // Recorded before an answer is taken, so cancelled dialogs are listed too.
    s_hook->shown_.push_back({title_, filter_, initDir_, save, save ? defaultExt_ : QString()});
    if (s_hook->paths_.empty()) return false;
    const QString path = s_hook->paths_.front().path;
    s_hook->paths_.erase(s_hook->paths_.begin());
    if (path.isEmpty()) return false;
    fileName_ = save ? WithDefaultExt(path, defaultExt_) : path;
    return true;
  }
  QFileDialog dialog(owner, title_, initDir_);
  // Qt's dialog never changes the current folder and has no read-only
  // box: those two flags hold by themselves.
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of the flag: without kOverwritePrompt it must be switched on to
    // keep the dialog from asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags_ & fd::kOverwritePrompt));
    // The dialog adds it before it asks about an existing file.
    QString suffix = defaultExt_;
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(flags_ & fd::kFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  const QStringList filters = NameFilters(filter_);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // A name the dialog has completed already has its suffix and passes unchanged.
  fileName_ = save ? WithDefaultExt(dialog.selectedFiles().constFirst(), defaultExt_) : dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace platform
