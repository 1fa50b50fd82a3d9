#pragma once

// Operating-system services: special folders, the program's own folder, the
// system version, ending the program, processing pending window events.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace platform {

// Special folder ids as the program asks for them.
constexpr int kUserAppData = 26;    // the user's application-data folder
constexpr int kCommonAppData = 35;  // the application-data folder common to all users

// The path of a special folder, without trailing separator; empty when unknown.
// User data: the user's generic data location (~/.local/share). Common data:
// the installed share folder, found beside the program or in XDG_DATA_DIRS
// (the first that holds "Orvanta/Velmora").
QString GetSpecialFolderPath(int csidl);

// Test hook: overrides what GetSpecialFolderPath returns for the common folder.
void SetCommonAppDataForTests(const QString& path);

// The folder that holds the program file.
QString ProgramFolder();

struct OsVersionInfo {
  uint32_t dwOSVersionInfoSize = 0;
  uint32_t dwMajorVersion = 0;
  uint32_t dwMinorVersion = 0;
  uint32_t dwBuildNumber = 0;
  uint32_t dwPlatformId = 0;
  QString szCSDVersion;  // at most 128 characters
};

// Fills the record from the running kernel (platform id 2: a current system).
bool GetVersionEx(OsVersionInfo& info);

// Ends the program at once, without any window's closing handlers.
[[noreturn]] void EndProgram(int exitCode);

// Thrown instead of ending the process while a test hook is installed.
struct ProgramEnded {
  int exitCode;
};
class EndProgramTestHook {
 public:
  EndProgramTestHook();
  ~EndProgramTestHook();
  EndProgramTestHook(const EndProgramTestHook&) = delete;
  EndProgramTestHook& operator=(const EndProgramTestHook&) = delete;
};

// Processes pending window events once.
void DoEvents();

// A long loop's window events, processed when due rather than per row: the
// bar still moves and Esc still reaches the loop, but the event loop does
// not cost more than the loop's own work. Due at the first poll (unless
// started late) and then again after intervalMs. A widget given as
// painted (a progress bar, which repaints itself at every visible step)
// paints only when events are processed, and again at the end.
class EventPump {
 public:
  enum class Start { AtOnce, Late };
  explicit EventPump(Start start = Start::AtOnce, QWidget* painted = nullptr, int intervalMs = 16);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;
  // Processes pending events when due; true when it did.
  bool poll();

 private:
  QElapsedTimer last_;
  QPointer<QWidget> painted_;
  int interval_;
};

}  // namespace platform
