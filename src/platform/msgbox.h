#pragma once

// Message boxes with the classic style flags and answers. Tests queue the
// answers and read what was shown instead of seeing a window.

#include <QString>

#include <functional>
#include <source_location>
#include <vector>

namespace platform {

namespace mb {
// Buttons
constexpr int kOkOnly = 0;
constexpr int kOkCancel = 1;
constexpr int kYesNoCancel = 3;
constexpr int kYesNo = 4;
constexpr int kRetryCancel = 5;
// Icons
constexpr int kCritical = 16;
constexpr int kQuestion = 32;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;
// Default button
constexpr int kDefaultButton2 = 256;
// Answers
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kRetry = 4;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace mb

// Shows a modal message box with German buttons; returns the answer.
int MsgBox(const QString& text, int style = mb::kOkOnly, const QString& title = QString());

// What a message box showed (kept while a test hook is installed).
struct ShownMsgBox {
  QString text;
  int style = 0;
  QString title;
};

// Test hook: while installed, no window opens. Each box takes the next
// queued answer; with none queued it answers OK, or "No" for Yes/No and
// "Cancel" for OK/Cancel and Retry/Cancel. Answers still queued when the
// hook goes away are reported as a test failure (platform/testhook.h).
class MsgBoxTestHook {
 public:
  MsgBoxTestHook();
  ~MsgBoxTestHook();
  MsgBoxTestHook(const MsgBoxTestHook&) = delete;
  MsgBoxTestHook& operator=(const MsgBoxTestHook&) = delete;

  void queue(int answer, std::source_location where = std::source_location::current()) {
    answers_.push_back({answer, {}, where});
  }
  // The same, with what the user does while the box is up (inserts a CD,
  // say) or what the test reads then; it runs before the box answers.
  void queue(int answer, std::function<void()> whileShown,
             std::source_location where = std::source_location::current()) {
    answers_.push_back({answer, std::move(whileShown), where});
  }
  const std::vector<ShownMsgBox>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  friend int MsgBox(const QString&, int, const QString&);
  struct Queued {
    int answer;
    std::function<void()> whileShown;
    std::source_location where;
  };
  std::vector<Queued> answers_;
  std::vector<ShownMsgBox> shown_;
};

}  // namespace platform
