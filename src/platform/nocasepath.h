#pragma once

// Paths looked up without regard to letter case, one component at a time:
// picture folders and the archive were made on a system that ignores case.

#include <QString>

namespace platform {

// dir and name joined by one "/" (a drive root ends in "/" already).
QString JoinPath(const QString& dir, const QString& name);

// The existing file below folder whose path relative to it (components
// separated by "/") equals relative without regard to case, each component
// on its own; an exact match wins. Empty when there is none. folder itself
// is taken as it is.
QString FindFileNoCase(const QString& folder, const QString& relative);

// The same for an existing folder.
QString FindFolderNoCase(const QString& folder, const QString& relative);

// The folder as far as it exists (matched without regard to case), the
// rest as given: a new file goes into a folder whose name differs only in
// case rather than beside it.
QString ResolveFolderNoCase(const QString& folder, const QString& relative);

}  // namespace platform
