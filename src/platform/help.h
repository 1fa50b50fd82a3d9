#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Shows the program's help page (an HTML file) in a help window of its own;
// a second call brings that window to the front. Nothing when the file is missing.
void ShowHelp(const QString& file);

// Test hook: records the files instead of showing them.
class HelpTestHook {
 public:
  HelpTestHook();
  ~HelpTestHook();
  HelpTestHook(const HelpTestHook&) = delete;
  HelpTestHook& operator=(const HelpTestHook&) = delete;
  const QStringList& shown() const { return shown_; }

 private:
  friend void ShowHelp(const QString&);
  QStringList shown_;
};

}  // namespace platform
