#include "platform/listview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <optional>
#include <ostream>

namespace {

using platform::ListView;

// A shown list of two columns in a window of its own.
class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 300);
    list = new ListView(&window);
    list->setGeometry(0, 0, 400, 300);
    list->setColumns({QStringLiteral("Name"), QStringLiteral("Id")}, {3000, 1500});
    window.show();
    window.activateWindow();
    QApplication::processEvents();
  }

  void Fill(const QStringList& names) {
    for (int i = 0; i < names.size(); ++i) list->addRow({names[i], QString::number(i)});
  }
  QStringList Column(int c) const {
    QStringList out;
    for (int r = 0; r < list->count(); ++r) out << list->text(r, c);
    return out;
  }

  void Mouse(QEvent::Type type, int row) {
    const QPoint p = list->visualItemRect(list->topLevelItem(row)).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(p), QPointF(list->viewport()->mapToGlobal(p)), Qt::LeftButton, held,
                   Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &ev);
  }
  void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  }
  // The in-place editor of a started label edit.
  QLineEdit* Editor() const {
    // Closed editors linger until deleted later: the shown one is current.
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }

  QWidget window;
  ListView* list = nullptr;
};

TEST_F(ListViewTest, SortRowsIgnoresCaseKeepsTiesAndTheSelection) {
  const struct {
    int column;
    bool descending;
    const char* ids;  // the Id column after the sort
  } cases[] = {
      // beta, Alpha, gamma, ALPHA, Beta, alpha, 10, 9
      {0, false, "6 7 1 3 5 0 4 2"},
      {0, true, "2 0 4 1 3 5 7 6"},
      {1, true, "7 6 5 4 3 2 1 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column * 10 + c.descending);
    list->clearRows();
    Fill({QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma"), QStringLiteral("ALPHA"),
          QStringLiteral("Beta"), QStringLiteral("alpha"), QStringLiteral("10"), QStringLiteral("9")});
    list->setRowBold(2, true);
    list->selectRow(2);  // gamma
    list->sortRows(c.column, c.descending);
    EXPECT_EQ(Column(1).join(QLatin1Char(' ')), QString::fromLatin1(c.ids));
    ASSERT_GE(list->selectedRow(), 0);
    EXPECT_EQ(list->text(list->selectedRow(), 0), QStringLiteral("gamma"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(list->selectedRow()));
    EXPECT_TRUE(list->rowBold(list->selectedRow()));
    EXPECT_EQ(list->count(), 8);
  }

  // Numbers compare as texts; no selection stays no selection.
  list->clearRows();
  Fill({QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")});
  list->clearSelection();
  list->sortRows(0, false);
  EXPECT_EQ(Column(0), (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")}));
  EXPECT_EQ(list->selectedRow(), -1);
}

// The editor lets Enter pass on to the list before it commits: the list
// must not take it as its own key.
TEST_F(ListViewTest, AfterLabelEditHookMayChangeOrCancelTheText) {
  int keysDown = 0;
  int keysUp = 0;
  QObject::connect(list, &ListView::keyDown, [&] { ++keysDown; });
  QObject::connect(list, &ListView::keyUp, [&] { ++keysUp; });
  const struct {
    const char* name;
    bool hook;
    bool cancel;
    int enterKey;
    const char* stored;
  } cases[] = {
      {"no hook", false, false, Qt::Key_Return, "neu"},
      {"hook changes", true, false, Qt::Key_Return, "NEU!"},
      {"hook cancels", true, true, Qt::Key_Enter, "alt"},
      {"escape", true, false, Qt::Key_Escape, "alt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list->clearRows();
    Fill({QStringLiteral("erster"), QStringLiteral("alt"), QStringLiteral("dritter")});
    std::optional<int> hookRow;
    QString hookText;
    if (c.hook) {
      list->setAfterLabelEdit([&, cancel = c.cancel](int row, bool& cancelled, QString& text) {
        hookRow = row;
        hookText = text;
        text = text.toUpper() + QLatin1Char('!');
        cancelled = cancel;
      });
    } else {
      list->setAfterLabelEdit(nullptr);
    }
    list->selectRow(0);
    list->startLabelEdit(1);
    ASSERT_TRUE(list->isLabelEditing());
    QLineEdit* editor = Editor();
    ASSERT_TRUE(editor);
    editor->selectAll();
    for (const QChar ch : QStringLiteral("neu")) Key(editor, ch.toUpper().unicode(), QString(ch));
    Key(editor, c.enterKey);
    QApplication::processEvents();
    EXPECT_FALSE(list->isLabelEditing());
    EXPECT_EQ(list->text(1), QString::fromLatin1(c.stored));
    EXPECT_EQ(list->text(0), QStringLiteral("erster"));
    if (c.hook && c.enterKey != Qt::Key_Escape) {
      EXPECT_EQ(hookRow, 1);
      EXPECT_EQ(hookText, QStringLiteral("neu"));
    } else {
      EXPECT_FALSE(hookRow.has_value());
    }
    EXPECT_EQ(keysDown, 0);
    EXPECT_EQ(keysUp, 0);
  }

  // The list's own keys still are.
  list->setFocus();
  Key(list, Qt::Key_Down);
  EXPECT_EQ(keysDown, 1);
  EXPECT_EQ(keysUp, 1);
}

TEST_F(ListViewTest, ClicksAndDoubleClicks) {
  Fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  int clicks = 0;
  int doubles = 0;
  QObject::connect(list, &ListView::listClick, [&] { ++clicks; });
  QObject::connect(list, &ListView::listDoubleClick, [&] { ++doubles; });

  // The release that ends a double-click is no click of its own.
  Mouse(QEvent::MouseButtonPress, 1);
  Mouse(QEvent::MouseButtonRelease, 1);
  Mouse(QEvent::MouseButtonDblClick, 1);
  Mouse(QEvent::MouseButtonRelease, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(list->selectedRow(), 1);

  Mouse(QEvent::MouseButtonPress, 2);
  Mouse(QEvent::MouseButtonRelease, 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(list->selectedRow(), 2);

  // A double-click whose release never arrives (a modal window opened by
  // it took the mouse) leaves the next click a click.
  Mouse(QEvent::MouseButtonPress, 0);
  Mouse(QEvent::MouseButtonRelease, 0);
  Mouse(QEvent::MouseButtonDblClick, 0);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(doubles, 2);
  Mouse(QEvent::MouseButtonPress, 1);
  Mouse(QEvent::MouseButtonRelease, 1);
  EXPECT_EQ(clicks, 4);

  // A release without a press in the list (a drag that ends here) is none.
  Mouse(QEvent::MouseButtonRelease, 2);
  EXPECT_EQ(clicks, 4);
}

}  // namespace
