#pragma once

// The export job on a small collection without any window: five entries
// with details, artwork, status properties and links, umlauts, markup
// characters and a character outside Windows-1252 among them, and the rows
// of their list as the list grid shows them. Tests run the job into the
// test's folder "out" and read the files it writes and its report.

#include "coreenv.h"
#include "jobs/exportjob.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class ExportJobTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Every format with details, the options as the window starts.
  static ExportChoices All();
  // A list row as the grid shows the HEFTLIST values: an edition of 0 and
  // no read mark as empty cells, a null cycle as "? ? ?".
  static ExportRow ShownRow(int nr, const QString& autor, const QString& titel, int auflage, const char* zyklus,
                            bool gl, const QString& bemerkung);

  // Runs the job on the rows into chosen (a name below "out" when
  // relative), named as the window names the files after it.
  ExportResult Export(const QString& chosen, const ExportChoices& choices);
  ExportResult Export(const QString& chosen, const ExportChoices& choices, const std::vector<ExportRow>& shown,
                      const ExportFooter& footer = {}, JobProgress& progress = NoProgress());

  // A file below "out".
  QString Out(const QString& name) const;
  QByteArray OutBytes(const QString& name) const { return ReadBytes(Out(name)); }
  QStringList OutLines(const QString& name) const;
  QString Size(const QString& name) const;
  // The files below "out", with their subfolders, sorted.
  QStringList OutFiles() const;
  // The golden file of that name.
  static QByteArray Golden(const QString& name);

  CoreEnv env;
  std::vector<ExportRow> rows;  // the list in the order shown (by Nr)
};
