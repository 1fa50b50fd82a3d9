#pragma once

// Operating-system services: special folders, the program's own folder, the
// system version, ending the program, processing pending window events.

#include <QString>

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

}  // namespace platform
