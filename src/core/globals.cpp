/*
 * Holds the storage and start values of the program's shared variables, and puts them back in
 * ResetGlobals. The start values stand in both places, so a new variable or a changed default
 * needs its line in each.
 */
#include "core/globals.h"

#include "core/knownvalues.h"

QString g_DataFolder;
std::unique_ptr<platform::Database> g_CollectionDb;
std::unique_ptr<platform::Database> g_CycleDb;
// Declared after the databases, so at program end it is destroyed before them.
std::unique_ptr<platform::Recordset> g_Recordset;
QString g_SqlText;

QString g_SeriesName;
QString g_ListKind;
QString g_LogoFile;
QString g_SplashFile;
int g_MaxEdition = 5;
int g_MaxInhaltLength = 255;
QString g_PictureFolder;
QString g_ArchiveFolder;

platform::OsVersionInfo g_OsVersion;
int g_ScrollBarWidth = 0;
QString g_HelpFile;

platform::FlexGrid* g_CurrentGrid = nullptr;
int g_MinNr = 0;
int g_MaxNr = 0;
int g_CurrentNr = 0;
int g_SortColumn = 0;
bool g_SortDirection = false;
int g_SavedSortColumn = 0;
bool g_SavedSortDirection = false;
bool g_MainListChanged = false;

EntryRecord g_OldEntry;
EntryRecord g_NewEntry;
bool g_EditMode = false;
bool g_DialogOk = false;
bool g_EditRetry = false;

bool g_DetailEditable = false;
bool g_DetailChanged = false;
bool g_LinkEditMode = false;
QString g_PictureKind;

QString g_FilterText;
QString g_ArchiveSearchText;
QString g_ArchiveFilterNote;

void ResetGlobals() {
  // The record set goes before the databases it may still be reading from.
  g_Recordset.reset();
  g_CycleDb.reset();
  g_CollectionDb.reset();
  // The cached lists know their database only by its address, which a later one could be given
  // again, so they are dropped explicitly.
  DropKnownValues();
  g_DataFolder.clear();
  g_SqlText.clear();
  g_SeriesName.clear();
  g_ListKind.clear();
  g_LogoFile.clear();
  g_SplashFile.clear();
  g_MaxEdition = 5;
  g_MaxInhaltLength = 255;
  g_PictureFolder.clear();
  g_ArchiveFolder.clear();
  g_OsVersion = {};
  g_ScrollBarWidth = 0;
  g_HelpFile.clear();
  // The grid is not owned here; only the pointer is cleared.
  g_CurrentGrid = nullptr;
  g_MinNr = g_MaxNr = g_CurrentNr = 0;
  g_SortColumn = g_SavedSortColumn = 0;
  g_SortDirection = g_SavedSortDirection = false;
  g_MainListChanged = false;
  g_OldEntry = {};
  g_NewEntry = {};
  g_EditMode = g_DialogOk = g_EditRetry = false;
  g_DetailEditable = g_DetailChanged = g_LinkEditMode = false;
  g_PictureKind.clear();
  g_FilterText.clear();
  g_ArchiveSearchText.clear();
  g_ArchiveFilterNote.clear();
}
