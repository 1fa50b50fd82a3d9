#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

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

// What the HTML export writes as itself and what as a character reference.
TEST(AnsiTextFileTest, CodePageHoldsTheCharactersToAnsiKeeps) {
  for (const char* text : {"a", "~", "\xC2\xA0", "\xC3\xBF", "\xC3\x9F", "\xE2\x82\xAC", "\xE2\x80\x93",
                           "\xC5\xB8", "\xC2\x81"}) {
    const QString c = QString::fromUtf8(text);
    EXPECT_TRUE(platform::InAnsiCodePage(c[0])) << text;
    EXPECT_NE(platform::ToAnsi(c), QByteArray("?")) << text;
  }
  // Arrow, Omega, a C1 control that has no byte.
  for (const char16_t u : {u'\u2192', u'\u03A9', u'\u0080'}) {
    EXPECT_FALSE(platform::InAnsiCodePage(QChar(u))) << int(u);
    EXPECT_EQ(platform::ToAnsi(QString(QChar(u)) + QLatin1Char('x')), QByteArray("?x")) << int(u);
  }
  EXPECT_FALSE(platform::InAnsiCodePage(QChar(u'\xD83D')));
}

// Appending to bytes gives what ToAnsi gives, wherever in a long text the
// character that needs the converter stands.
TEST(AnsiTextFileTest, AppendedTextGivesTheBytesOfToAnsi) {
  const QString block = QStringLiteral("Größe und Maß, ");  // 15 characters
  for (const QString& odd : {QString(), QStringLiteral("€"), QStringLiteral(""), QStringLiteral(""),
                             QStringLiteral("→"), QString::fromUtf8("😀"), QStringLiteral("Ā"), QStringLiteral("\u007F"),
                             QStringLiteral("\u00A0"), QStringLiteral("ÿ"), QStringLiteral("\u00BF\u00C0")}) {
    for (int at : {0, 1, 7, 8, 15, 16, 17, 40}) {
      const QString text = block.repeated(3).insert(at, odd);
      SCOPED_TRACE(text.toStdString());
      QByteArray bytes("vorne|");
      platform::AppendAnsi(bytes, text);
      EXPECT_EQ(bytes, "vorne|" + platform::ToAnsi(text));
    }
  }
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

// Exchange files end a line at CR only: a lone LF belongs to the text.
TEST(AnsiLineReaderTest, LinesEndAtCrAndKeepLoneLineFeeds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const QByteArray megabyte(1 << 20, 'x');
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF and no end at the end", "a\r\nb", {"a", "b"}},
      {"lone CR ends a line", "a\rb\r\n", {"a", "b"}},
      {"lone LF stays in the line", "a\nb\r\nc\n", {"a\nb", "c\n"}},
      {"LF CR: the LF is text", "a\n\rb", {"a\n", "b"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"NUL and other bytes", QByteArray("a\0b\x81\xFF\r\n", 7), {QString::fromUtf8("a\0b\u0081\u00FF", 7)}},
      {"a line of a megabyte", megabyte + "\r\nkurz\r\n", {QString::fromLatin1(megabyte), "kurz"}},
  };
  TempFolder tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::AnsiLineReader reader;
    ASSERT_TRUE(reader.open(tmp.write("in.dat", c.bytes)));
    QStringList lines;
    QString line;
    while (reader.readLine(&line)) lines << line;
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(reader.position(), c.bytes.size());
  }
}

TEST(AnsiLineReaderTest, PositionCountsTheLineEnds) {
  TempFolder tmp;
  platform::AnsiLineReader reader;
  ASSERT_TRUE(reader.open(tmp.write("in.dat", "ab\r\nc\rdef")));
  EXPECT_EQ(reader.size(), 9);
  QString line;
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(reader.position(), 4);
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(reader.position(), 6);
  ASSERT_TRUE(reader.readLine(&line));
  EXPECT_EQ(reader.position(), 9);
  EXPECT_FALSE(reader.readLine(&line));
  EXPECT_FALSE(reader.open(tmp.file("fehlt.dat")));
}

TEST(AnsiFileWriterTest, ReplacesTheFileOnlyWhenEveryLineWasWritten) {
  TempFolder tmp;
  const QString path = tmp.write("out.dat", "alt\r\n");
  {
    platform::AnsiFileWriter file(path);
    ASSERT_TRUE(file.open());
    file.writeLine(QString::fromUtf8("Größe"));
    file.writeLine(QString());
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("Gr\xF6\xDF" "e\r\n\r\n"));

  // A write the file system refuses (the process may write no more than
  // 64 bytes into a file): the older file stays.
  const QByteArray before = ReadBytes(path);
  std::optional<FileSizeLimit> full(std::in_place, 64);
  ASSERT_TRUE(full->active());
  bool committed = true;
  {
    platform::AnsiFileWriter file(path);
    const bool opened = file.open();
    for (int i = 0; i < 1000; ++i) file.writeLine(QStringLiteral("eine Zeile, die nicht mehr passt"));
    committed = opened && file.commit();
  }
  // A file small enough to wait whole in the buffer until the commit.
  bool smallCommitted = true;
  {
    platform::AnsiFileWriter file(path);
    const bool opened = file.open();
    for (int i = 0; i < 3; ++i) file.writeLine(QStringLiteral("eine Zeile, die nicht mehr passt"));
    smallCommitted = opened && file.commit();
  }
  full.reset();
  EXPECT_FALSE(committed);
  EXPECT_FALSE(smallCommitted);
  EXPECT_EQ(ReadBytes(path), before);

  platform::AnsiFileWriter nowhere(tmp.file("fehlt/out.dat"));
  EXPECT_FALSE(nowhere.open());
  EXPECT_FALSE(nowhere.commit());
}

// Lines in pieces of every length, some longer than what goes out at once,
// some needing the converter: the file holds what ToAnsi gives for each.
TEST(AnsiFileWriterTest, LinesInPiecesGiveTheBytesOfToAnsi) {
  TempFolder tmp;
  const QString path = tmp.file("stuecke.txt");
  QByteArray expected;
  platform::AnsiFileWriter file(path);
  ASSERT_TRUE(file.open());
  for (int line = 0; line < 3000; ++line) {
    const QString piece = QStringLiteral("Größe %1 ").arg(line).repeated(1 + line % 7);
    const QString odd = line % 5 == 0 ? QStringLiteral("€→") : QString();
    const QString whole = line % 1000 == 999 ? QString(100000, QLatin1Char('x')) + odd : QString();
    for (const QString& part : {piece, odd, whole}) {
      file.write(part);
      expected += platform::ToAnsi(part);
    }
    file.endLine();
    expected += "\r\n";
  }
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(ReadBytes(path), expected);
}

// What writeUtf8 must give: the text the bytes decode to, cut as
// QString::left cuts, control characters as blanks where asked, in ToAnsi's
// bytes.
QByteArray AnsiOfUtf8(const QByteArray& utf8, qsizetype width, bool blanks) {
  QString text = QString::fromUtf8(utf8);
  if (width >= 0) text = text.left(width);
  if (blanks)
    for (QChar& c : text)
      if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return platform::ToAnsi(text);
}

// UTF-8 straight into the code page: ASCII, Latin-1, the code page's upper
// characters, others, characters of two UTF-16 units cut between them,
// controls, bytes that are not UTF-8, and values longer than what goes out
// at once, each cut at every width that matters.
TEST(AnsiFileWriterTest, Utf8GivesTheBytesOfItsDecodedText) {
  static const char kControls[] = "Tab\tNUL\0CR\rDEL\x7F" "C1\xC2\x85\xC2\x9F" "Ende";
  // Every ASCII byte, at each place of a run of eight.
  QByteArray ascii;
  for (int shift = 0; shift < 9; ++shift) {
    ascii += QByteArray(shift, 'a');
    for (int b = 0; b < 0x80; ++b) ascii += char(b);
  }
  const QByteArray values[] = {
      ascii,
      "",
      "Perry Rhodan 1",
      "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC 5",              // Größe € 5
      "Pfeil \xE2\x86\x92 und \xE2\x80\x9Ezitiert\xE2\x80\x9C",  // → „zitiert“
      "A\xF0\x9F\x9A\x80" "B\xF0\x9F\x9A\x80",              // a rocket of two units
      "\xE2\x86\x92" "A\xF0\x9F\x9A\x80",                   // after a character without a byte
      QByteArray(kControls, sizeof(kControls) - 1),
      "kaputt \xC3 und \xE2\x82 hier \xFF\xFE, \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 Rest",
      QByteArray(70000, 'x') + "\xC3\xA4\xE2\x82\xAC\x01",
      QByteArray("\xC3\xA4").repeated(40000),
  };
  TempFolder tmp;
  for (const bool blanks : {false, true}) {
    const QString path = tmp.file(blanks ? "blanks.txt" : "keep.txt");
    QByteArray expected;
    platform::AnsiFileWriter file(path);
    ASSERT_TRUE(file.open());
    for (const QByteArray& value : values) {
      const qsizetype units = QString::fromUtf8(value).size();
      for (const qsizetype width : {qsizetype(-1), qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3),
                                    units / 2, units - 1, units, units + 1}) {
        file.writeUtf8(value, width,
                       blanks ? platform::AnsiFileWriter::Controls::AsBlanks : platform::AnsiFileWriter::Controls::Keep);
        file.endLine();
        expected += AnsiOfUtf8(value, width, blanks) + "\r\n";
      }
    }
    ASSERT_TRUE(file.commit());
    const QByteArray written = ReadBytes(path);
    ASSERT_EQ(written.size(), expected.size()) << blanks;
    EXPECT_TRUE(written == expected) << blanks;
  }
}

// Every character of the basic plane, in one text: each gets the byte
// ToAnsi gives it within the text.
TEST(AnsiFileWriterTest, Utf8OfEveryCharacterGivesTheBytesOfToAnsi) {
  QString every;
  for (char32_t c = 1; c < 0x10000; ++c)
    if (!QChar::isSurrogate(c)) every += QChar(char16_t(c));
  TempFolder tmp;
  const QString path = tmp.file("alle.txt");
  platform::AnsiFileWriter file(path);
  ASSERT_TRUE(file.open());
  file.writeUtf8(every.toUtf8(), -1, platform::AnsiFileWriter::Controls::Keep);
  ASSERT_TRUE(file.commit());
  const QByteArray written = ReadBytes(path);
  const QByteArray expected = platform::ToAnsi(every);
  ASSERT_EQ(written.size(), expected.size());
  for (qsizetype i = 0; i < written.size(); ++i)
    ASSERT_EQ(written[i], expected[i]) << "U+" << std::hex << int(every[i].unicode());
}

// A page of an export: in place whole or not at all, and nothing else left.
TEST(ReplaceAnsiFileTest, ReplacesWholeOrLeavesTheOldFile) {
  TempFolder tmp;
  const QString path = tmp.write("seite.html", "alt\r\n");
  ASSERT_TRUE(platform::ReplaceAnsiFile(path, {QString::fromUtf8("Größe"), QString()}));
  EXPECT_EQ(ReadBytes(path), QByteArray("Gr\xF6\xDF" "e\r\n\r\n"));

  bool replaced = true;
  {
    const FileSizeLimit full(16);
    ASSERT_TRUE(full.active());
    replaced = platform::ReplaceAnsiFile(path, {QStringLiteral("eine Zeile, die nicht mehr passt")});
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadBytes(path), QByteArray("Gr\xF6\xDF" "e\r\n\r\n"));
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"seite.html"});

  EXPECT_FALSE(platform::ReplaceAnsiFile(tmp.file("fehlt/seite.html"), {QStringLiteral("x")}));
  EXPECT_FALSE(platform::ReplaceAnsiFile(tmp.file(QString(300, 'x')), {QStringLiteral("x")}));
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"seite.html"});
}

// A page replaced keeps the permissions of the one before; one reached by a
// link is replaced in the file the link names, and the link stays.
TEST(ReplaceAnsiFileTest, KeepsThePermissionsAndReplacesThroughALink) {
  TempFolder tmp;
  const QString path = tmp.write("seite.html", "alt\r\n");
  const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(path, kept));
  const QString link = tmp.file("verweis.html");
  ASSERT_TRUE(QFile::link(path, link));
  for (const QString& through : {path, link}) {
    ASSERT_TRUE(platform::ReplaceAnsiFile(through, {through}));
    EXPECT_EQ(platform::FromAnsi(ReadBytes(path)), through + QStringLiteral("\r\n"));
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kept);
  }
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::System), (QStringList{"seite.html", "verweis.html"}));
}

}  // namespace
