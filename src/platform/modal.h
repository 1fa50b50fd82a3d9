#pragma once

// Showing the program's own windows modally. While a window runs modally it
// is the running window for ExecSql's silence test. Tests can have a
// callback run inside the modal loop, to work the window and close it.

#include <QDialog>

#include <functional>

namespace platform {

// Runs the dialog modally; returns its result code.
int ShowModal(QDialog* dialog);

// Test hook: each modal window runs the next queued callback once its loop
// runs (the callback usually ends with dialog->close() or reject()). With
// none queued the window is closed at once.
class ModalTestHook {
 public:
  using Callback = std::function<void(QDialog*)>;
  ModalTestHook();
  ~ModalTestHook();
  ModalTestHook(const ModalTestHook&) = delete;
  ModalTestHook& operator=(const ModalTestHook&) = delete;
  void queue(Callback callback) { callbacks_.push_back(std::move(callback)); }
  int shownCount() const { return shown_; }
  const QStringList& captions() const { return captions_; }

 private:
  friend int ShowModal(QDialog*);
  std::vector<Callback> callbacks_;
  int shown_ = 0;
  QStringList captions_;
};

}  // namespace platform
