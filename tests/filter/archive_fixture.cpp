/*
 * Sets up a main window on a fixed list of issues, an archive copy and a pretend CD drive. The
 * folder behind cd_ plays the disc's root. Put writes pages there or into the copy, while InsertCd
 * and RemoveCd change just the drive list, so a page can lie in the folder with no disc reported.
 * SetUp has to run first, because it creates that folder.
 */
#include "archive_fixture.h"

#include "platform/ansitextfile.h"
#include "platform/drives.h"
#include "platform/flexgrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ArchiveTest::SetUp() {
  std::vector<TestEntry> entries;
  for (int nr : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 56, 60, 1850, 1851, 2093, 2094, 12345})
    entries.push_back({nr, nr <= 12 ? "K. H. Scheer" : "Clark Darlton", "Band", 1, "I", false, nullptr});
  StartWith(entries);
  cd_ = env.temp.file(QStringLiteral("cd"));
  QDir().mkpath(cd_);
  RemoveCd();
}

void ArchiveTest::TearDown() {
  FilterTest::TearDown();
  // The pretend drives are set through a free function and not held by the fixture, so they are
  // dropped here to keep them out of the next test.
  platform::SetTestDrives(std::nullopt);
}

QString ArchiveTest::Put(Where where, const QString& relative, const QByteArray& text) {
  const QString path = (where == Where::Copy ? g_ArchiveFolder : cd_) + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(platform::ToAnsi(QString::fromUtf8(text)));
  return path;
}

void ArchiveTest::InsertCd(const char* label) {
  platform::SetTestDrives(std::vector<platform::DriveInfo>{
      {QStringLiteral("/"), false, QString()},
      {cd_ + QLatin1Char('/'), true, QString::fromUtf8(label)}});
}

void ArchiveTest::RemoveCd() {
  platform::SetTestDrives(std::vector<platform::DriveInfo>{{QStringLiteral("/"), false, QString()}});
}

void ArchiveTest::Select(int nr) {
  const QString text = QString::number(nr);
  for (int r = 1; r < g_CurrentGrid->rows(); ++r) {
    if (g_CurrentGrid->textMatrix(r, 0) != text) continue;
    g_CurrentGrid->setRow(r);
    return;
  }
  // ADD_FAILURE does not stop the test, which goes on with the row that was current before.
  ADD_FAILURE() << "no row " << nr;
}
