#pragma once

// Showing the program's own windows modally. While a window runs modally it
// is the running window for ExecSql's silence test. Tests can have a
// callback run inside the modal loop, to work the window and close it.

#include <QDialog>

#include <functional>
#include <source_location>

namespace platform {

// Runs the dialog modally; returns its result code.
int ShowModal(QDialog* dialog);

// A modal window, message box or file dialog holds the program until it
// closes: what the screen shows then must be settled first. The core hands
// its one handler in here (the progress bar's, which ends a pending hide);
// MsgBox, ShowModal and the file dialogs call it before they show.
void SetBeforeModalHandler(std::function<void()> handler);
void BeforeModal();

// Test hook: each modal window runs the next queued callback once its loop
// runs (the callback usually ends with dialog->close() or reject()). With
// none queued the window is closed at once. Callbacks still queued when the
// hook goes away are reported as a test failure (platform/testhook.h).
class ModalTestHook {
 public:
  using Callback = std::function<void(QDialog*)>;
  ModalTestHook();
  ~ModalTestHook();
  ModalTestHook(const ModalTestHook&) = delete;
  ModalTestHook& operator=(const ModalTestHook&) = delete;
  void queue(Callback callback, std::source_location where = std::source_location::current()) {
    callbacks_.push_back({std::move(callback), where});
  }
  int shownCount() const { return shown_; }
  const QStringList& captions() const { return captions_; }

 private:
  friend int ShowModal(QDialog*);
  struct Queued {
    Callback callback;
    std::source_location where;
  };
  std::vector<Queued> callbacks_;
  int shown_ = 0;
  QStringList captions_;
};

}  // namespace platform
