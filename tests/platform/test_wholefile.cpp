#include <gtest/gtest.h>

#include <QDir>

#include "platform/wholefile.h"
#include "testenv.h"

namespace {

// A file in place whole or not at all: on a full disk (the process may
// write no more than 4096 bytes into a file) the older file keeps its
// bytes and no temporary file stays, whether the bytes waited whole in the
// write buffer until the commit or went out at once.
TEST(WholeFileWriterTest, AFullDiskLeavesTheOlderFileAndNothingElse) {
  TempFolder tmp;
  const QString path = tmp.write("1234tibi.jpg", "alt");
  const struct {
    const char* name;
    int pieces;
    int pieceSize;
  } cases[] = {
      {"waiting in the buffer", 1, 5000},
      {"in many small pieces", 100, 100},
      {"one large piece", 1, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool committed = true;
    {
      const FileSizeLimit full(4096);
      ASSERT_TRUE(full.active());
      platform::WholeFileWriter file(path);
      ASSERT_TRUE(file.open());
      for (int i = 0; i < c.pieces; ++i) file.write(QByteArray(c.pieceSize, 'n'));
      committed = file.commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadBytes(path), QByteArray("alt"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"1234tibi.jpg"});
  }

  platform::WholeFileWriter file(path);
  ASSERT_TRUE(file.open());
  file.write("neu");
  file.write(QByteArray(20000, 'n'));
  EXPECT_FALSE(file.failed());
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(ReadBytes(path), "neu" + QByteArray(20000, 'n'));

  platform::WholeFileWriter nowhere(tmp.file("fehlt/1234tibi.jpg"));
  EXPECT_FALSE(nowhere.open());
  nowhere.write("x");
  EXPECT_TRUE(nowhere.failed());
  EXPECT_FALSE(nowhere.commit());
}

}  // namespace
