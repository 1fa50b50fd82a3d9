#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// Shows the program's help page (an HTML file) in a help window of its own,
// at first centred over the window it is asked from (it belongs to no
// window); a second call brings that window to the front. Nothing when the
// file is missing.
void ShowHelp(const QString& file, const QWidget* over = nullptr);

// Test hook: records the files instead of showing them.
class HelpTestHook {
 public:
  HelpTestHook();
  ~HelpTestHook();
  HelpTestHook(const HelpTestHook&) = delete;
  HelpTestHook& operator=(const HelpTestHook&) = delete;
  const QStringList& shown() const { return shown_; }
  // The window each help was asked from.
  const QList<const QWidget*>& over() const { return over_; }

 private:
  friend void ShowHelp(const QString&, const QWidget*);
  QStringList shown_;
  QList<const QWidget*> over_;
};

}  // namespace platform
