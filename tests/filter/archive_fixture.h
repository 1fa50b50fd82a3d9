#pragma once

// The main window on a list of issues whose archive files the tests lay out
// in the copy below g_ArchiveFolder and on a folder that stands for a CD in
// a drive.

#include "filter_fixture.h"

#include <QColor>

class ArchiveTest : public FilterTest {
 protected:
  // Issues 1 to 12, 56, 60, 1850, 1851, 2093, 2094 and 12345; no CD.
  void SetUp() override;
  void TearDown() override;

  enum class Where { Copy, Cd };
  // Writes text as windows-1252 to relative below g_ArchiveFolder or the
  // CD's root; the path written.
  QString Put(Where where, const QString& relative, const QByteArray& text = "<html>Seite</html>");
  // A CD-ROM drive holding a disc with this label, after a hard disk.
  void InsertCd(const char* label);
  // The CD-ROM drive gone: a hard disk alone.
  void RemoveCd();
  QString cdRoot() const { return cd_; }

  // Makes the row of nr current in the shown grid.
  void Select(int nr);

  static inline const QColor kGreen{0, 255, 0};

 private:
  QString cd_;
};
