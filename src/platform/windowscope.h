#pragma once

// Which of the program's windows is running. Modal windows hold a scope
// while they run; SQL execution asks for the caption of the innermost one
// (the active window's caption is not reliable: it is empty while the user
// works in another program).

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

class RunningWindowScope {
 public:
  explicit RunningWindowScope(QWidget* window);          // caption read live
  explicit RunningWindowScope(const QString& caption);   // fixed caption
  ~RunningWindowScope();
  RunningWindowScope(const RunningWindowScope&) = delete;
  RunningWindowScope& operator=(const RunningWindowScope&) = delete;

  // The caption of the innermost running window; empty when none runs.
  static QString ActiveCaption();

 private:
  QPointer<QWidget> window_;
  QString caption_;
  RunningWindowScope* outer_;
};

}  // namespace platform
