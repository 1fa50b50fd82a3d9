#pragma once

// The open-file dialog with the classic settings (flags, title, filter in
// the "Text|pattern" form, start folder). Tests queue the paths the user
// would choose instead of seeing a window.

#include <QString>
#include <QStringList>

#include <source_location>
#include <vector>

class QWidget;

namespace platform {

namespace fd {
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
  void setInitDir(const QString& folder) { initDir_ = folder; }
  const QString& initDir() const { return initDir_; }
  // The chosen path; the program may set it too (a second file to read).
  void setFileName(const QString& path) { fileName_ = path; }
  const QString& fileName() const { return fileName_; }

  // Shows the open dialog; true with fileName() set when a file was chosen,
  // false when the user cancelled (fileName() stays as it was).
  bool showOpen(QWidget* owner);

 private:
  int flags_ = 0;
  QString title_;
  QString filter_;
  QString initDir_;
  QString fileName_;
};

// What an open dialog showed while a test hook was installed.
struct ShownFileDialog {
  QString title;
  QString filter;
  QString initDir;
};

// Test hook: while installed, no window opens. Each dialog takes the next
// queued path (an empty one cancels); with none queued it is cancelled.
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
