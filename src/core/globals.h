#pragma once

// Process-wide state shared by the program's windows and modules.

#include "core/entryrecord.h"
#include "platform/database.h"
#include "platform/system.h"

#include <QString>

#include <memory>

namespace platform {
class FlexGrid;
}

extern QString g_DataFolder;  // without trailing separator
extern std::unique_ptr<platform::Database> g_CollectionDb;
extern std::unique_ptr<platform::Database> g_CycleDb;  // null when it failed to open
// The shared record set serves only reads that finish before any event
// runs. A loop that lets events run (platform::EventPump, DoEvents, a modal
// window) reads a record set of its own: an event could open another query
// into this one under it.
extern std::unique_ptr<platform::Recordset> g_Recordset;
// The statement the log repeats with an error record. Only the core puts it
// here: the statement goes into the call that runs or opens it (ExecSql,
// ExecSqlQuiet, ExecCycleSql, OpenRecordset).
extern QString g_SqlText;

// Configuration from the collection database.
extern QString g_SeriesName;
extern QString g_ListKind;
extern QString g_LogoFile;
extern QString g_SplashFile;
extern int g_MaxEdition;
extern int g_MaxInhaltLength;
extern QString g_PictureFolder;
extern QString g_ArchiveFolder;

extern platform::OsVersionInfo g_OsVersion;
extern int g_ScrollBarWidth;  // twips
extern QString g_HelpFile;

// List state.
extern platform::FlexGrid* g_CurrentGrid;
extern int g_MinNr;
extern int g_MaxNr;
extern int g_CurrentNr;
extern int g_SortColumn;
extern bool g_SortDirection;  // true = descending
extern int g_SavedSortColumn;
extern bool g_SavedSortDirection;
extern bool g_MainListChanged;

// Edit state.
extern EntryRecord g_OldEntry;
extern EntryRecord g_NewEntry;
extern bool g_EditMode;
extern bool g_DialogOk;
extern bool g_EditRetry;

// Detail state.
extern bool g_DetailEditable;
extern bool g_DetailChanged;
extern bool g_LinkEditMode;
extern QString g_PictureKind;

// Filter state.
extern QString g_FilterText;
extern QString g_ArchiveSearchText;
extern QString g_ArchiveFilterNote;

// Puts every variable back to its start value (tests, and a clean start).
void ResetGlobals();
