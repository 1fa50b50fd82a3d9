#pragma once

// The open- and save-file dialogs with the classic settings (flags, title,
// filter in the "Text|pattern" form, default extension, start folder).
// Tests queue the paths the user would choose instead of seeing a window.

#include <QString>
#include <QStringList>

#include <source_location>
#include <vector>

class QWidget;

namespace platform {

namespace fd {
constexpr int kOverwritePrompt = 0x2;
constexpr int kHideReadOnly = 0x4;
constexpr int kNoChangeDir = 0x8;
constexpr int kFileMustExist = 0x1000;
}  // namespace fd

class FileDialog {
 public:
  void setFlags(int flags) { flags_ = flags; }
  int flags() const { return flags_; }
  void setDialogTitle(const QString& title) { title_ = title; }
  const QString& dialogTitle() const { return title_; }
  // "Description (*.dat)|*.dat", pairs separated by "|".
  void setFilter(const QString& filter) { filter_ = filter; }
  const QString& filter() const { return filter_; }
  // The extension a save dialog gives a name typed without one (".dat").
  void setDefaultExt(const QString& extension) { defaultExt_ = extension; }
  const QString& defaultExt() const { return defaultExt_; }
  void setInitDir(const QString& folder) { initDir_ = folder; }
  const QString& initDir() const { return initDir_; }
  // The chosen path; the program may set it too (a second file to read).
  void setFileName(const QString& path) { fileName_ = path; }
  const QString& fileName() const { return fileName_; }

  // Shows the open dialog; true with fileName() set when a file was chosen,
  // false when the user cancelled (fileName() stays as it was).
  bool showOpen(QWidget* owner);
  // Shows the save dialog: new names are taken, a name without an
  // extension gets the default one, and with kOverwritePrompt an existing
  // file is confirmed first. The same answers as showOpen.
  bool showSave(QWidget* owner);

 private:
  bool show(QWidget* owner, bool save);

  int flags_ = 0;
  QString title_;
  QString filter_;
  QString defaultExt_;
  QString initDir_;
  QString fileName_;
};

// What a dialog showed while a test hook was installed.
struct ShownFileDialog {
  QString title;
  QString filter;
  QString initDir;
  bool save = false;
  QString defaultExt;
};

// Test hook: while installed, no window opens. Each dialog takes the next
// queued path (an empty one cancels); with none queued it is cancelled.
// A save dialog gives a queued name without an extension the default one,
// as the dialog does for a name the user types.
// Paths still queued when the hook goes away are reported as a test
// failure (platform/testhook.h).
class FileDialogTestHook {
 public:
  FileDialogTestHook();
  ~FileDialogTestHook();
  FileDialogTestHook(const FileDialogTestHook&) = delete;
  FileDialogTestHook& operator=(const FileDialogTestHook&) = delete;

  void queue(const QString& path, std::source_location where = std::source_location::current()) {
    paths_.push_back({path, where});
  }
  void queueCancel(std::source_location where = std::source_location::current()) { queue(QString(), where); }
  const std::vector<ShownFileDialog>& shown() const { return shown_; }

 private:
  friend class FileDialog;
  struct Queued {
    QString path;
    std::source_location where;
  };
  std::vector<Queued> paths_;
  std::vector<ShownFileDialog> shown_;
};

}  // namespace platform
