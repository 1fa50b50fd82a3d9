#include <gtest/gtest.h>

#include <QFile>

#include "platform/ansitextfile.h"
#include "testenv.h"

namespace {

using platform::AppendAnsiLines;
using platform::ReadAnsiLines;
using platform::WriteAnsiFile;

TEST(AnsiTextFileTest, GermanTextRoundTripsAsWindows1252WithCrLf) {
  TempFolder tmp;
  const QString path = tmp.file("export.txt");
  const QStringList lines{QString::fromUtf8("Größe, Ärger, €"), QString(), QStringLiteral("ä")};
  ASSERT_TRUE(WriteAnsiFile(path, lines));

  const QByteArray expected = "Gr\xF6\xDF" "e, \xC4rger, \x80\r\n\r\n\xE4\r\n";
  EXPECT_EQ(ReadBytes(path), expected);

  const auto read = ReadAnsiLines(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, lines);
}

TEST(AnsiTextFileTest, WriteTruncatesAppendCreatesAndExtends) {
  TempFolder tmp;
  const QString path = tmp.file("log.txt");
  ASSERT_FALSE(QFile::exists(path));
  ASSERT_TRUE(AppendAnsiLines(path, {"eins"}));
  ASSERT_TRUE(AppendAnsiLines(path, {"zwei", "drei"}));
  EXPECT_EQ(ReadBytes(path), QByteArray("eins\r\nzwei\r\ndrei\r\n"));

  ASSERT_TRUE(WriteAnsiFile(path, {"neu"}));
  EXPECT_EQ(ReadBytes(path), QByteArray("neu\r\n"));
  ASSERT_TRUE(WriteAnsiFile(path, {}));
  EXPECT_EQ(ReadBytes(path), QByteArray());
}

TEST(AnsiTextFileTest, UnmappableCharactersBecomeQuestionMarks) {
  TempFolder tmp;
  const QString path = tmp.file("q.txt");
  // Ł and a character outside the BMP (two UTF-16 units, two bytes).
  ASSERT_TRUE(WriteAnsiFile(path, {QString::fromUtf8("a\u0141b\U0001F600c\u00FC")}));
  EXPECT_EQ(ReadBytes(path), QByteArray("a?b??c\xFC\r\n"));
}

TEST(AnsiTextFileTest, ReadSplitsAtEveryKindOfLineEnd) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"no final line end", "a\r\nb", {"a", "b"}},
      {"lone LF and lone CR", "a\nb\rc\r\n", {"a", "b", "c"}},
      {"empty lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"bytes 0x80..0x9F", "\x80\x81\x9F", {QString::fromUtf8("\u20AC\u0081\u0178")}},
  };
  TempFolder tmp;
  for (const Case& c : cases) {
    const auto read = ReadAnsiLines(tmp.write("in.txt", c.bytes));
    ASSERT_TRUE(read.has_value()) << c.name;
    EXPECT_EQ(*read, c.lines) << c.name;
  }
}

TEST(AnsiTextFileTest, FailuresAreReportedNotThrown) {
  TempFolder tmp;
  const QString missingFolder = tmp.file("fehlt/datei.txt");
  EXPECT_FALSE(WriteAnsiFile(missingFolder, {"x"}));
  EXPECT_FALSE(AppendAnsiLines(missingFolder, {"x"}));
  EXPECT_FALSE(QFile::exists(missingFolder));
  EXPECT_FALSE(ReadAnsiLines(missingFolder).has_value());
  EXPECT_FALSE(WriteAnsiFile(tmp.path(), {"x"}));  // a folder, not a file
}

}  // namespace
