#include "core/globals.h"
#include "core/status.h"
#include "keyinput.h"
#include "list/frm_goto.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "mainwindow_fixture.h"
#include "platform/fonts.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

using platform::mb::kInformation;

const QString kTitle = QStringLiteral("Negatives Suchergebnis");

class GotoTest : public MainWindowTest {
 protected:
  // Opens the dialog as the command does and works it from inside its modal loop.
  void InDialog(const std::function<void(frm_goto*)>& work) {
    modal.queue([work](QDialog* d) { work(static_cast<frm_goto*>(d)); });
    frm_goto::ShowDialog(win());
  }

  // Types the text into the dialog's box, then clicks "&Suchen"; notes
  // whether the dialog stayed open and with which text.
  struct Outcome {
    bool open = false;
    QString text;
  };
  Outcome Search(const QString& typed) {
    Outcome out;
    InDialog([&](frm_goto* d) {
      d->txt_nr->setText(typed);
      d->OKButton->click();
      out.open = d->isVisible();
      out.text = d->txt_nr->text();
    });
    return out;
  }

  QStringList Boxes() const {
    QStringList texts;
    for (const auto& box : env.boxes.shown()) {
      EXPECT_EQ(box.title, kTitle);
      EXPECT_EQ(box.style, kInformation);
      texts << box.text;
    }
    return texts;
  }

  // Many entries numbered 1..count, in one insert per entry.
  void StartWithNumbers(int count) {
    std::vector<TestEntry> many;
    many.reserve(count);
    for (int nr = 1; nr <= count; ++nr) many.push_back({nr, "A", "T", 0, "I", false, nullptr});
    StartWith(many);
  }

  // The visible data rows under the header, as the top-row formula counts them.
  static int VisibleRows(const platform::FlexGrid* grid) {
    return (static_cast<int>(grid->height() * 15) - grid->rowHeight(0)) / grid->rowHeight(1);
  }
};

TEST_F(GotoTest, DialogAsItOpens) {
  StartWith(DefaultEntries());
  InDialog([&](frm_goto* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Suche  Nummer ..."));
    EXPECT_EQ(d->size(), QSize(167, 65));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_FALSE(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Centred over the main window.
    const QPoint offset = d->frameGeometry().center() - win()->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
    EXPECT_EQ(d->txt_nr->geometry(), QRect(4, 8, 158, 22));
    EXPECT_EQ(d->OKButton->geometry(), QRect(4, 36, 69, 25));
    EXPECT_EQ(d->CancelButton->geometry(), QRect(93, 36, 69, 25));
    EXPECT_EQ(d->OKButton->text(), QStringLiteral("&Suchen"));
    EXPECT_EQ(d->CancelButton->text(), QStringLiteral("&Abbrechen"));
    EXPECT_TRUE(d->OKButton->isDefault());
    EXPECT_EQ(d->txt_nr->text(), QString());
    EXPECT_EQ(d->txt_nr->maxLength(), 5);
    EXPECT_EQ(d->txt_nr->font().family(), platform::FixedsysFont().family());
    EXPECT_EQ(d->focusWidget(), d->txt_nr);
  });
  EXPECT_EQ(modal.shownCount(), 1);
}

TEST_F(GotoTest, SearchOutcomes) {
  StartWith(DefaultEntries());  // rows 1..4: 3, 7, 12, 20
  struct Case {
    const char* typed;
    int row;  // the row found; 0: not found, the dialog stays open
    const char* box;  // nullptr: no message
  };
  const Case cases[] = {
      {"", 0, nullptr},
      {"3", 1, nullptr},
      {"20", 4, nullptr},
      {"0012", 3, nullptr},
      {"2", 0, "Die kleinste vorliegende\rHeftnummer lautet: 3"},
      {"00", 0, "Die kleinste vorliegende\rHeftnummer lautet: 3"},
      {"21", 0, "Die größte vorliegende\rHeftnummer lautet: 20"},
      {"99999", 0, "Die größte vorliegende\rHeftnummer lautet: 20"},
      {"8", 0, "Eintrag Nummer 8 konnte\r\nnicht gefunden werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    list()->setRow(2);
    list()->setCol(3);
    env.boxes.clear();
    const Outcome out = Search(QString::fromUtf8(c.typed));
    EXPECT_EQ(Boxes(), c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList());
    EXPECT_EQ(out.open, c.row == 0);
    // Found or not, the dialog has answered; the full bar ends after its pause.
    WaitForProgressEnd();
    EXPECT_FALSE(win()->pbar_load->isVisible());
    EXPECT_EQ(win()->pbar_load->value(), 0);
    if (c.row == 0) {
      EXPECT_EQ(out.text, QString::fromUtf8(c.typed));
      EXPECT_EQ(list()->row(), 2);
      EXPECT_EQ(list()->col(), 3);
    } else {
      EXPECT_EQ(list()->row(), c.row);
      EXPECT_EQ(list()->col(), 1);
      EXPECT_EQ(list()->colSel(), 6);
      EXPECT_EQ(list()->topRow(), 1);
      EXPECT_EQ(win()->sbar_stat->text(kPanelSelection), QStringLiteral("%1/4").arg(c.row));
    }
  }
}

TEST_F(GotoTest, FilterGridIsSearchedAgainstTheWholeListsRange) {
  StartWith(DefaultEntries());
  platform::FlexGrid* filter = win()->fg_filter;
  g_CurrentGrid = filter;
  filter->setRows(5);
  SetupListGrid();
  // Only a number's plain text counts: not "x", not "012".
  const char* numbers[] = {"x", "012", "12", "7"};
  for (int r = 1; r <= 4; ++r) filter->setTextMatrix(r, 0, QString::fromLatin1(numbers[r - 1]));
  ShowFilterGrid(true);
  list()->setRow(2);

  EXPECT_FALSE(Search(QStringLiteral("12")).open);
  EXPECT_EQ(filter->row(), 3);
  EXPECT_FALSE(Search(QStringLiteral("7")).open);
  EXPECT_EQ(filter->row(), 4);
  EXPECT_TRUE(Search(QStringLiteral("3")).open);  // in the list, not in the result
  EXPECT_EQ(filter->row(), 4);
  EXPECT_EQ(list()->row(), 2);

  // A result of only the blank row finds nothing.
  filter->setRows(2);
  filter->setTextMatrix(1, 0, QString());
  EXPECT_TRUE(Search(QStringLiteral("20")).open);
  EXPECT_EQ(Boxes(), QStringList({"Eintrag Nummer 3 konnte\r\nnicht gefunden werden.",
                                  "Eintrag Nummer 20 konnte\r\nnicht gefunden werden."}));
}

TEST_F(GotoTest, FoundRowStandsInTheMiddle) {
  StartWithNumbers(600);
  const int half = std::max(1, VisibleRows(list()) / 2);
  ASSERT_GT(half, 5);
  struct Case {
    const char* typed;
    int row;
    int top;
  };
  const Case cases[] = {{"500", 500, 500 - half + 1}, {"5", 5, 1}, {"0", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Search(QString::fromLatin1(c.typed));
    if (c.row == 0) {
      EXPECT_EQ(Boxes(), QStringList({"Die kleinste vorliegende\rHeftnummer lautet: 1"}));
      continue;
    }
    EXPECT_EQ(list()->row(), c.row);
    EXPECT_EQ(list()->topRow(), c.top);
    EXPECT_EQ(win()->sbar_stat->text(kPanelSelection), QStringLiteral("%1/600").arg(c.row));
    EXPECT_EQ(g_CurrentNr, c.row);
  }
}

TEST_F(GotoTest, OnlyDigitsReachTheBox) {
  StartWith(DefaultEntries());
  InDialog([&](frm_goto* d) {
    platform::TextBox* box = d->txt_nr;
    TypeInto(box, QStringLiteral("1a2-b 3"));
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    KeyTo(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    TypeInto(box, QStringLiteral("3456789"));
    EXPECT_EQ(box->text(), QStringLiteral("12345"));

    // Pasted text keeps its digits only.
    box->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("4x5 6"));
    KeyTo(box, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("456"));
    QGuiApplication::clipboard()->setText(QStringLiteral("7y\r\n8"));
    box->paste();
    EXPECT_EQ(box->text(), QStringLiteral("45678"));
    EXPECT_TRUE(env.boxes.shown().empty());
  });
}

TEST_F(GotoTest, EnterSearchesOnceAndEscCloses) {
  StartWith(DefaultEntries());
  list()->setRow(2);
  InDialog([&](frm_goto* d) {
    TypeInto(d->txt_nr, QStringLiteral("8"));
    KeyTo(d->txt_nr, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Boxes(), QStringList({"Eintrag Nummer 8 konnte\r\nnicht gefunden werden."}));
    EXPECT_TRUE(d->isVisible());
    d->txt_nr->selectAll();
    TypeInto(d->txt_nr, QStringLiteral("12"));
    KeyTo(d->txt_nr, Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(list()->row(), 3);
  EXPECT_EQ(env.boxes.shown().size(), 1u);

  InDialog([&](frm_goto* d) {
    TypeInto(d->txt_nr, QStringLiteral("20"));
    KeyTo(d->txt_nr, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
  });
  EXPECT_EQ(list()->row(), 3);
  // A new opening starts empty: nothing is kept between two.
  InDialog([&](frm_goto* d) {
    EXPECT_EQ(d->txt_nr->text(), QString());
    d->CancelButton->click();
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(modal.shownCount(), 3);
  EXPECT_EQ(env.boxes.shown().size(), 1u);
}

TEST_F(GotoTest, FocusSelectsTheWholeText) {
  StartWith(DefaultEntries());
  InDialog([&](frm_goto* d) {
    d->activateWindow();
    QCoreApplication::processEvents();
    d->txt_nr->setText(QStringLiteral("123"));
    d->OKButton->setFocus();
    d->txt_nr->deselect();
    d->txt_nr->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->txt_nr->selectedText(), QStringLiteral("123"));
    // Select_Text works on the focused control alone.
    d->txt_nr->deselect();
    d->CancelButton->setFocus();
    d->Select_Text();
    EXPECT_EQ(d->txt_nr->selectedText(), QString());
  });
}

TEST_F(GotoTest, FindingTheLastOfTenThousand) {
  StartWithNumbers(10000);
  QProgressBar* bar = win()->pbar_load;

  BeginProgress(list()->rows());
  EXPECT_EQ(frm_goto::SearchRows(9999), 9999);
  EXPECT_EQ(bar->value(), 9980);  // moved at every 20th row
  EXPECT_EQ(frm_goto::SearchRows(10001), 10001);  // not found: the row count

  EXPECT_EQ(frm_goto::SearchRows(10000), 10000);
  EndProgress(0);

  Search(QStringLiteral("10000"));
  EXPECT_EQ(list()->row(), 10000);
  EXPECT_EQ(win()->sbar_stat->text(kPanelSelection), QStringLiteral("10000/10000"));
}

// A grid known to be in number order is searched by halves; one whose order
// is not known row by row. Both find the first row whose number cell is the
// number's plain text, and leave the bar where the walk up to it would.
TEST_F(GotoTest, SearchFindsThePlainNumberWhetherOrderIsKnownOrNot) {
  StartWith(DefaultEntries());
  struct Case {
    std::vector<const char*> cells;  // column 0 of rows 1..n
    int nr;
    int row;  // 0: not found (the row count)
  };
  const Case cases[] = {
      {{"3", "007", "7", "12"}, 7, 3},
      {{"3", " 7", "7 ", "7"}, 7, 4},
      {{"3", "+7", "7.0", "7", "7"}, 7, 4},
      {{"", "", "7"}, 7, 3},
      {{"3", "007", "12"}, 7, 0},
      {{"3", "7,5", "8"}, 7, 0},
      {{"12", "7", "3"}, 7, 2},  // never in order
  };
  QProgressBar* bar = win()->pbar_load;
  for (const Case& c : cases) {
    for (const bool known : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.cells.size() << " rows, nr " << c.nr << (known ? ", known" : ", unknown"));
      platform::FlexGrid* grid = list();
      g_CurrentGrid = grid;
      grid->setRows(int(c.cells.size()) + 1);
      for (size_t i = 0; i < c.cells.size(); ++i) grid->setTextMatrix(int(i) + 1, 0, QString::fromUtf8(c.cells[i]));
      grid->setCol(0);
      const bool ordered = grid->markSorted(platform::FlexGrid::kSortNumericAscending);
      if (!known && ordered) {
        // Two rows changed and changed back: the rows stand, the order is lost.
        for (int r : {1, 2}) {
          const QString text = grid->textMatrix(r, 0);
          grid->setTextMatrix(r, 0, text + QLatin1Char('x'));
          grid->setTextMatrix(r, 0, text);
        }
      }
      BeginProgress(grid->rows());
      EXPECT_EQ(frm_goto::SearchRows(c.nr), c.row == 0 ? grid->rows() : c.row);
      EXPECT_EQ(bar->value(), 0);
      EndProgress(0);
    }
  }
}

// The bar stands at the last multiple of 20 the walk passed, by halves too.
TEST_F(GotoTest, BarStandsWhereTheWalkLeavesIt) {
  StartWithNumbers(75);
  QProgressBar* bar = win()->pbar_load;
  struct Case {
    int nr;
    int bar;
  };
  const Case cases[] = {{19, 0}, {20, 20}, {59, 40}, {75, 60}, {76, 60}};
  for (const bool known : {true, false}) {
    if (!known)
      for (int r : {1, 2}) {
        const QString text = list()->textMatrix(r, 0);
        list()->setTextMatrix(r, 0, text + QLatin1Char('x'));
        list()->setTextMatrix(r, 0, text);
      }
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "nr " << c.nr << (known ? ", known" : ", unknown"));
      BeginProgress(list()->rows());
      EXPECT_EQ(frm_goto::SearchRows(c.nr), std::min(c.nr, list()->rows()));
      EXPECT_EQ(bar->value(), c.bar);
      EndProgress(0);
    }
  }
}

}  // namespace
