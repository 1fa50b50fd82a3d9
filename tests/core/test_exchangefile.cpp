// The exchange file format: header lines, how a record line splits into
// values (terminators, widths, missing values), and what the writers put
// into a line.

#include "core/exchangefile.h"
#include "core/globals.h"
#include "coreenv.h"

#include <gtest/gtest.h>

namespace {

// The header check compares with the series and list kind, and the details split reads the width
// of Inhalt, all from globals. The fixture sets them anew for each test, so a test may change them
// without restoring them.
class ExchangeFileTest : public ::testing::Test {
 protected:
  // Runs after env has been constructed, so these values stand whatever CoreEnv sets up.
  void SetUp() override {
    g_SeriesName = QStringLiteral("Perry Rhodan");
    g_ListKind = QStringLiteral("Heftromane");
    g_MaxInhaltLength = 255;
  }
  CoreEnv env;
};

// Values written one after another, as a writer writes them.
QString Line(const QStringList& values) { return ExchangeRecordLine(values); }

TEST_F(ExchangeFileTest, FirstLineNamesTheKindExactly) {
  // The whole line has to match: a blank at the end, another letter case or another series gives
  // None.
  const struct {
    const char* line;
    ExchangeKind kind;
  } cases[] = {
      {"[Perry Rhodan Heftromane]", ExchangeKind::List},
      {"[Perry Rhodan Heftromane] ", ExchangeKind::None},
      {"[Perry Rhodan Taschenbücher]", ExchangeKind::None},  // another list of the series
      {"[perry rhodan Heftromane]", ExchangeKind::None},
      {"[Perry Rhodan Details]", ExchangeKind::Details},
      {"[Perry Rhodan Zyklen]", ExchangeKind::Cycles},
      {"[Atlan Zyklen]", ExchangeKind::None},
      {"", ExchangeKind::None},
  };
  for (const auto& c : cases) EXPECT_EQ(ExchangeKindOf(QString::fromUtf8(c.line)), c.kind) << c.line;
  // A UTF-8 file's byte order mark is three more characters in front.
  EXPECT_EQ(ExchangeKindOf(platform::FromAnsi("\xEF\xBB\xBF[Perry Rhodan Zyklen]")), ExchangeKind::None);
  // A details or cycle file belongs to the series, whatever the list kind.
  g_ListKind = QStringLiteral("Taschenbücher");
  // Only the list header names the list kind. After the switch to Taschenbücher the cycle header
  // is still accepted, while the Heftromane header is refused.
  EXPECT_EQ(ExchangeKindOf(QStringLiteral("[Perry Rhodan Zyklen]")), ExchangeKind::Cycles);
  EXPECT_EQ(ExchangeKindOf(QStringLiteral("[Perry Rhodan Heftromane]")), ExchangeKind::None);
}

TEST_F(ExchangeFileTest, ListLinesSplitByTheirTerminators) {
  struct Case {
    const char* name;
    QString line;
    bool wellFormed;
    QStringList values;
  };
  // Five characters over the width of the author, to show the cut.
  const QString author30 = QStringLiteral("A").repeated(30);
  // A list line is well formed once its third value is terminated. In "12";"A";"T"; no opening
  // quote follows the T, so the T is lost and the line fails. A fourth value supplies that quote:
  // the line passes, though the fourth value itself comes back empty for the same reason. The
  // remark, as the last value, ends at a quote and semicolon alone.
  const Case cases[] = {
      {"all seven", Line({"12", "Autor", "Titel", "2", "xii", "Ja", "Bem"}), true,
       {"12", "Autor", "Titel", "2", "xii", "Ja", "Bem"}},
      // the fourth value's terminator holds the fifth value's opening quote
      {"ends after the fourth value", Line({"12", "A", "T", "2"}), true, {"12", "A", "T", "", "", "", ""}},
      {"ends after the third value", Line({"12", "A", "T"}), false, {"12", "A", "", "", "", "", ""}},
      {"no terminator at all", "12;A;T;1", false, {"", "", "", "", "", "", ""}},
      {"empty line", "", false, {"", "", "", "", "", "", ""}},
      {"first terminator at the very start", "\";\"A\";\"T\";\"1\";", false, {"", "", "", "", "", "", ""}},
      {"empty number is given, empty", Line({"", "A", "T", ""}), true, {"", "A", "T", "", "", "", ""}},
      {"remark with quote and semicolon comes back cut", Line({"1", "A", "T", "", "", "", "Bem\";x"}), true,
       {"1", "A", "T", "", "", "", "Bem"}},
      {"empty remark with more text: the rest from its terminator", Line({"1", "A", "T", "", "", "", ""}) + "rest", true,
       {"1", "A", "T", "", "", "", "\";rest"}},
      {"author cut to 25", Line({"1", author30, "T", "1", "I", "Nein", ""}), true,
       {"1", author30.left(25), "T", "1", "I", "Nein", ""}},
      {"every character between the quotes", Line({" 7 ", " A", "T ", "-", "? ? ?", "", ""}), true,
       {" 7 ", " A", "T ", "-", "? ? ?", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExchangeListRecord r = SplitListRecord(c.line);
    EXPECT_EQ(r.wellFormed, c.wellFormed);
    // The list has seven entries even for an empty or broken line, and values read before the
    // break are kept, so it is compared in every case.
    EXPECT_EQ(r.values, c.values);
  }
}

TEST_F(ExchangeFileTest, CycleLinesNeedTheirFirstSixValues) {
  struct Case {
    const char* name;
    QString line;
    bool wellFormed;
    QStringList values;
  };
  // The numbers stay text and are cut by characters, the sign included: "1234567" becomes "12345",
  // "-250" fits. The sixth value ends only where the seventh opens, so a line without a seventh
  // value loses "Name" and is not well formed, while an empty seventh value is enough.
  const Case cases[] = {
      {"all seven", Line({"XII", "550", "599", "3460", "3475", "Die Meister", "Groß"}), true,
       {"XII", "550", "599", "3460", "3475", "Die Meister", "Groß"}},
      {"numbers cut to five", Line({"I", "1234567", "9", "-250", "1", "N", ""}), true,
       {"I", "12345", "9", "-250", "1", "N", ""}},
      {"code cut to eight", Line({"XXXVIIII9", "1", "2", "3", "4", "N", "G"}), true,
       {"XXXVIIII", "1", "2", "3", "4", "N", "G"}},
      {"line ends after the sixth value", Line({"I", "1", "49", "1961", "1962", "Name"}), false,
       {"I", "1", "49", "1961", "1962", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExchangeCycleRecord r = SplitCycleRecord(c.line);
    EXPECT_EQ(r.wellFormed, c.wellFormed);
    EXPECT_EQ(r.values, c.values);
  }
}

// Builds the 18 values before the status part: 3 leading ones, 9 numbered P1 to P9, and 6 closing
// ones. Inhalt therefore stands at index 12, which the width check below relies on.
QStringList DetailValues(const QString& nr) {
  QStringList v{nr, "1961-09-08", "Untertitel"};
  for (int i = 1; i <= 9; ++i) v << QStringLiteral("P%1").arg(i);
  v << "Inhalt" << "TiBi" << "Illu" << "Ja" << "Objekt" << "RiZe";
  return v;
}

TEST_F(ExchangeFileTest, DetailLinesHaveAStatusPartAndLinks) {
  const QStringList base = DetailValues("5");
  // The 19 status values, numbered so that a shift by one position would show.
  QStringList status;
  for (int k = 1; k <= 19; ++k) status << QStringLiteral("s%1").arg(k);

  // Values 1 to 18 only: no status part, nothing of status or links.
  ExchangeDetailsRecord r = SplitDetailsRecord(Line(base));
  EXPECT_TRUE(r.wellFormed);
  EXPECT_EQ(r.values, base);
  EXPECT_FALSE(r.hasStatusPart);
  EXPECT_TRUE(r.links.empty());
  // Blanks after the last value do not make a status part.
  EXPECT_FALSE(SplitDetailsRecord(Line(base) + "   ").hasStatusPart);

  // Ends after value 25: status 1 to 7, the rest empty.
  r = SplitDetailsRecord(Line(base + status.mid(0, 7)));
  EXPECT_TRUE(r.hasStatusPart);
  EXPECT_EQ(r.status.mid(0, 7), status.mid(0, 7));
  // 19 values less the 7 given leaves 12 empty ones; the list keeps its full length.
  EXPECT_EQ(r.status.mid(7), QStringList(12, QString()));
  EXPECT_TRUE(r.links.empty());

  // Seventeen links: the first sixteen are read.
  QStringList withLinks = base + status;
  // Each link is three values: number, text, series. The numbers run from 101 to 117, so the
  // sixteenth link, index 15, carries 116, and the seventeenth is dropped without spoiling the
  // record.
  for (int i = 1; i <= 17; ++i) withLinks << QString::number(100 + i) << QStringLiteral("Text %1").arg(i) << "Serie";
  r = SplitDetailsRecord(Line(withLinks));
  EXPECT_EQ(r.status, status);
  // Asserted, not just expected, because index 15 is read next.
  ASSERT_EQ(r.links.size(), 16u);
  EXPECT_EQ(r.links[15].number, "116");
  EXPECT_EQ(r.links[15].text, "Text 16");
  EXPECT_EQ(r.links[15].series, "Serie");

  // A triple that ends early has its missing values empty.
  r = SplitDetailsRecord(Line(base + status + QStringList{"7", "Nur Text"}));
  ASSERT_EQ(r.links.size(), 1u);
  EXPECT_EQ(r.links[0].number, "7");
  EXPECT_EQ(r.links[0].text, "Nur Text");
  EXPECT_EQ(r.links[0].series, "");

  // Only the number is required; Inhalt is cut to its width.
  g_MaxInhaltLength = 10;
  QStringList longContent = base;
  longContent[12] = QStringLiteral("x").repeated(300);
  // The width is taken from the global at the time of the split, so 300 characters come back as
  // 10.
  r = SplitDetailsRecord(Line(longContent));
  EXPECT_EQ(r.values[12], QStringLiteral("x").repeated(10));
  // The bare 5 has no terminator. In the next line the number's terminator is complete with the
  // opening quote of a second value, and that is enough.
  EXPECT_FALSE(SplitDetailsRecord("5").wellFormed);
  EXPECT_TRUE(SplitDetailsRecord("\"5\";\"").wellFormed);
}

TEST_F(ExchangeFileTest, DatesAreRewrittenWhenTheyReadAsDates) {
  // Day-first dates and German month names come out as year-month-day with two-digit month and
  // day. A text that is no date, or names a day that does not exist such as 31.02.1961, is
  // returned unchanged rather than emptied. The years 100 and 9999 are still read.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"1961-09-08", "1961-09-08"},      {"8.9.1961", "1961-09-08"},    {"08.09.1961", "1961-09-08"},
      {"1961-September-08", "1961-09-08"}, {"1962-März-1", "1962-03-01"}, {"1961-Foo-08", "1961-Foo-08"},
      {"31.02.1961", "31.02.1961"},      {"unbekannt", "unbekannt"},    {"", ""},
      {"31.12.9999", "9999-12-31"},      {"0100-01-01", "0100-01-01"},  {"0100-Januar-02", "0100-01-02"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExchangeDateText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ExchangeFileTest, WritersBlankControlCharactersAndEscapeNothing) {
  // Control characters are replaced one for one, so CR LF becomes two blanks. The quote and
  // semicolon inside the last value are written as they are; a reader would end the value there.
  EXPECT_EQ(ExchangeRecordLine({"a\r\nb", QString::fromUtf8("x\ty\x01z"), "", "q\";"}),
            QStringLiteral("\"a  b\";\"x y z\";\"\";\"q\";\";"));
  // Wherever in a long value it stands: DEL and the C1 controls too, not
  // the letters around them.
  for (const char16_t control : {u'\u007F', u'\u0085', u'\u009F', u'\u0000'}) {
    // The value is 8 characters repeated 5 times, 40 in all: the positions are its start, its end,
    // and places on both sides of a multiple of 16.
    for (int at : {0, 15, 16, 31, 40}) {
      QString value = QStringLiteral("Größe \u00A0\u00FF").repeated(5);
      value.insert(at, QChar(control));
      QString flat = value;
      flat[at] = QLatin1Char(' ');
      EXPECT_EQ(ExchangeValue(value), flat) << int(control) << " at " << at;
    }
  }
  // Neighbours of the blanked ranges stay: U+007E lies just below DEL, U+00A0 just above the last
  // C1 control.
  EXPECT_EQ(ExchangeValue(QStringLiteral("\u00A0\u00FF\u20AC\u007E")), QStringLiteral("\u00A0\u00FF\u20AC\u007E"));
  // A value that held a line break still reads back as one record.
  const ExchangeCycleRecord r = SplitCycleRecord(Line({"I", "1", "49", "1961", "1962", "Erste\r\nZeile", "G\nx"}));
  // Blanking happens on writing; a line break left in the value would have split the record over
  // two lines of the file.
  EXPECT_TRUE(r.wellFormed);
  EXPECT_EQ(r.values[5], QStringLiteral("Erste  Zeile"));
  EXPECT_EQ(r.values[6], QStringLiteral("G x"));
}

TEST_F(ExchangeFileTest, WrittenFileReadsBackRecordByRecord) {
  const QString path = env.temp.file(QStringLiteral("Perry Rhodan-Zyklus.dat"));
  {
    // The inner block destroys the writer before the reader opens the same path.
    ExchangeFileWriter file(path);
    ASSERT_TRUE(file.open(ExchangeKind::Cycles));
    file.writeRecord({"I", "1", "49", "1961", "1962", QString::fromUtf8("Die Dritte Macht"), ""});
    file.writeRecord({"II", "50", "99", "1971", "1984", "Atlan und Arkon", QString::fromUtf8("Größer")});
    ASSERT_TRUE(file.commit());
  }
  // The file is in a single-byte ANSI code, so ö is the one byte F6 and ß is DF. The literal is
  // split before "er" because the e would otherwise be read as a further hex digit.
  EXPECT_EQ(ReadBytes(path), QByteArray("[Perry Rhodan Zyklen]\r\n"
                                        "\"I\";\"1\";\"49\";\"1961\";\"1962\";\"Die Dritte Macht\";\"\";\r\n"
                                        "\"II\";\"50\";\"99\";\"1971\";\"1984\";\"Atlan und Arkon\";\"Gr\xF6\xDF" "er\";\r\n"));
  ExchangeFileReader reader;
  ASSERT_EQ(reader.open(path), ExchangeKind::Cycles);
  QString line;
  // Opening has already consumed the header line, so the first call delivers the first record.
  ASSERT_TRUE(reader.nextRecord(&line));
  EXPECT_EQ(SplitCycleRecord(line).values[0], "I");
  ASSERT_TRUE(reader.nextRecord(&line));
  EXPECT_EQ(SplitCycleRecord(line).values[6], QString::fromUtf8("Größer"));
  // The line break after the last record does not yield another, empty record.
  EXPECT_FALSE(reader.nextRecord(&line));

  // The same reader can be opened again. A missing file and an empty one give the same answer, so
  // the kind alone does not tell them apart.
  EXPECT_EQ(reader.open(env.temp.file("fehlt.dat")), ExchangeKind::None);
  EXPECT_EQ(reader.open(env.temp.write("leer.dat", "")), ExchangeKind::None);
  // The suffix goes before the extension, and the folder is kept.
  EXPECT_EQ(DetailsFileOf(QStringLiteral("/x/Liste.dat")), QStringLiteral("/x/Liste_Details.dat"));
}

}  // namespace
