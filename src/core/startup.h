#pragma once

#include <QString>

#include <functional>

// The shipped files, relative to the data folder, in the order they are copied.
extern const char* const kShippedFiles[];
extern const int kShippedFileCount;
// The file whose presence tells a set-up data folder.
extern const char* const kMarkerFile;

// The path of a special folder (26: the user's application data, 35: the
// common application data); empty when unknown.
QString GetSpecialFolder(int csidl);

// Expects g_DataFolder to hold the user's application-data folder; leaves the
// data folder in it, set up with its folders and the shipped files.
void InitDataFolder();

// A folder of the data folder by its name, letter case ignored (start-up
// makes them in lower case: "Export" is "export"); the name as given when
// the data folder holds none of that name.
QString DataFolderPath(const QString& name);

// "Velmora.old" goes, "Velmora.log" becomes "Velmora.old".
void RotateLog();

// The start-up steps that need no window: data folder, log, databases,
// configuration, schema, the whole list and the cycle database. argument is
// the command line's database name (trimmed here). Ends the program through
// ReportDbOpenError when the collection cannot be opened.
void RunWindowlessStartup(const QString& argument);
// The same in two halves, for the splash window to show between them.
void RunStartupUntilSplash(const QString& argument);
void RunStartupAfterSplash();

// Runs the program. A failure that escaped every unit of work ends it in
// order instead of aborting: an error record, the databases closed, exit
// code 1.
int RunWithLastCatch(const std::function<int()>& program);
