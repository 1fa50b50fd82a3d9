// The rows the export window hands to the export: the filter result's
// rows with the filter's description in the footers, and the rows in the
// order the list shows them.

#include "export_fixture.h"
#include "filter/frm_filter.h"
#include "keyinput.h"
#include "listgrids/gridrows.h"
#include "listgrids/listgrids.h"
#include "platform/ansitextfile.h"
#include "platform/textbox.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Reads the written files back as lines. A file that cannot be read gives an empty list, so a
// missing file shows up as a failed comparison of its lines.
class ExportRowsTest : public ExportTest {
 protected:
  // The lines of a file below "out" as the program wrote them.
  QStringList OutLines(const QString& name) const { return platform::ReadAnsiLines(Out(name)).value_or(QStringList()); }
};

TEST_F(ExportRowsTest, FilterResultCarriesItsDescriptionInTheFooters) {
  // Nr with the operator of that index (0 "IST", 3 "GRÖßER").
  auto filterBy = [this](int op, const QString& value) {
    // The work has to be queued before the menu command below, because that command opens the
    // filter dialog modally and returns after it has closed.
    modal.queue([&](QDialog* d) {
      auto* f = static_cast<frm_filter*>(d);
      f->cmb_choose[0]->setCurrentIndex(0);
      f->cmb_ver[0]->setCurrentIndex(op);
      TypeInto(f->txt_1[0], value);
      f->btn_ausf->click();
    });
    win()->mnu_filter_Click();
    ASSERT_TRUE(IsFilterGrid(g_CurrentGrid));
    ASSERT_FALSE(g_FilterText.isEmpty());
  };
  // Number greater than 10 keeps 12, 20 and 105.
  filterBy(3, QStringLiteral("10"));
  // The note holds &, < and > so that the HTML footer has something to escape.
  g_ArchiveFilterNote = QStringLiteral("(Archivfilter:'Mond & <Sonne>')");
  Options o = All();
  Export(QStringLiteral("Filter.dat"), o);
  const QString footer = QStringLiteral("Perry Rhodan Heftromane gefiltert nach: ") + g_FilterText + g_ArchiveFilterNote;
  const QStringList text = OutLines("Filter.txt");
  // Two heading lines, three rows and two closing lines, the footer being the last.
  ASSERT_EQ(text.size(), 2 + 3 + 2);
  QStringList numbers;
  for (const QString& line : text.mid(2, 3)) numbers << line.left(4).trimmed();
  EXPECT_EQ(numbers, (QStringList{"12", "20", "105"}));
  EXPECT_EQ(text.last(), footer + " (3 Einträge)");
  QString html = footer + " (3 Einträge)";
  // The ampersand goes first. Replaced later, it would hit the escapes just made: "<" would become
  // "&lt;" and then "&amp;lt;".
  html.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
  EXPECT_EQ(OutLines("Filter.html").mid(OutLines("Filter.html").size() - 5, 2),
            (QStringList{"</TABLE><P><font size=2>", html}));
  EXPECT_EQ(OutLines("Filter.dat").mid(1).join('|'),
            QStringLiteral("\"12\";\"Zebra\";\"Der Titel\";\"-\";\"? ? ?\";\"Nein\";\"Rand\";|"
                           "\"20\";\"ärger\";\"Letzter\";\"1\";\"- - -\";\"Nein\";\"\";|"
                           "\"105\";\"Weiß\";\"Größe ? Maß\";\"5\";\"XII\";\"Ja\";\"€ 5\";"));
  // Three entries, two of them with details: 12 and 105, but not 20.
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurden 3/2 Einträge exportiert.\r\n")));
  // With a filter on, the same command takes it off, so the next filterBy() gets its dialog again.
  win()->mnu_filter_Click();  // off

  filterBy(0, QStringLiteral("7"));
  g_ArchiveFilterNote.clear();
  Export(QStringLiteral("Eins.txt"), [] {
    Options one;
    one.csv = false;
    one.text = true;
    return one;
  }());
  // One row switches the footer to the singular, and the result box below as well.
  EXPECT_EQ(OutLines("Eins.txt").last(),
            QStringLiteral("Perry Rhodan Heftromane gefiltert nach: ") + g_FilterText + " (1 Eintrag)");
  EXPECT_TRUE(Result().startsWith(QStringLiteral("Es wurde 1/0 Eintrag exportiert.\r\n")));
}

TEST_F(ExportRowsTest, FooterNamesTheFirstAndLastShownNumbers) {
  // Sorted by author descending: the shown order, whatever the numbers.
  SortGridByColumn(list(), 1);
  Options o;
  o.csv = false;
  o.text = true;
  Export(QStringLiteral("Sortiert.txt"), o);
  const QStringList lines = OutLines("Sortiert.txt");
  QStringList numbers;
  for (const QString& line : lines.mid(2, 5)) numbers << line.left(4).trimmed();
  EXPECT_EQ(numbers, Column(0));
  // The range is first to last as shown, not smallest to largest.
  EXPECT_EQ(lines.last(), "Perry Rhodan Heftromane Nummer " + numbers.first() + "-" + numbers.last());
}

}  // namespace
