#include "keyinput.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::MultiLineTextBox;

// Selects [from, to) of the box's text.
void Select(MultiLineTextBox& box, int from, int to) {
  QTextCursor c = box.textCursor();
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  box.setTextCursor(c);
}

void CursorTo(MultiLineTextBox& box, int position) { Select(box, position, position); }

void Paste(MultiLineTextBox& box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  KeyTo(&box, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
}

void Drop(MultiLineTextBox& box, const QString& text) {
  QMimeData data;
  data.setText(text);
  // At the end of the text, where the cursor is.
  const QPointF at = box.cursorRect().center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &drop);
}

void Compose(MultiLineTextBox& box, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(&box, &event);
}

class MultiLineTextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.setMaxLength(5);
    box.show();
    box.setFocus();
    QApplication::processEvents();
  }
  MultiLineTextBox box;
};

// Every way the user brings text in meets the limit: typed characters past
// it are refused, pasted, dropped and composed text is cut to the room left,
// also where it replaces a selection.
TEST_F(MultiLineTextBoxTest, UserInputStopsAtTheLimit) {
  struct Case {
    const char* name;
    const char* before;
    int selFrom, selTo;  // selection (or cursor) before the input
    std::function<void(MultiLineTextBox&)> input;
    const char* after;
  };
  const Case cases[] = {
      {"typed", "", 0, 0, [](auto& b) { TypeInto(&b, QStringLiteral("abcdefg")); }, "abcde"},
      {"typed into the middle", "abcd", 2, 2, [](auto& b) { TypeInto(&b, QStringLiteral("xyz")); }, "abxcd"},
      {"typed over a selection", "abcde", 1, 3, [](auto& b) { TypeInto(&b, QStringLiteral("xyz")); }, "axyde"},
      {"pasted", "ab", 2, 2, [](auto& b) { Paste(b, QStringLiteral("123456")); }, "ab123"},
      {"pasted into the middle", "ab", 1, 1, [](auto& b) { Paste(b, QStringLiteral("123456")); }, "a123b"},
      {"pasted over a selection", "abcde", 0, 4, [](auto& b) { Paste(b, QStringLiteral("123456")); }, "1234e"},
      {"pasted into a full box", "abcde", 5, 5, [](auto& b) { Paste(b, QStringLiteral("1")); }, "abcde"},
      {"dropped", "abc", 3, 3, [](auto& b) { Drop(b, QStringLiteral("123456")); }, "abc12"},
      {"composed", "abc", 3, 3, [](auto& b) { Compose(b, QStringLiteral("123")); }, "abc12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.setText(QString::fromUtf8(c.before));
    Select(box, c.selFrom, c.selTo);
    c.input(box);
    EXPECT_EQ(box.text().toStdString(), c.after);
  }
}

TEST_F(MultiLineTextBoxTest, KeysThatTypeNothingWorkAtTheLimit) {
  box.setText(QStringLiteral("abcde"));
  CursorTo(box, 5);
  KeyTo(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text().toStdString(), "abcd");
  KeyTo(&box, Qt::Key_Home);
  KeyTo(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text().toStdString(), "bcd");
  TypeInto(&box, QStringLiteral("xyz"));
  EXPECT_EQ(box.text().toStdString(), "xybcd");
}

// What the program puts in is kept whole: a stored text longer than the
// limit survives loading and a later save; the user can only shorten it.
TEST_F(MultiLineTextBoxTest, ProgramTextIsKeptWhole) {
  const QString stored = QStringLiteral("0123456789");
  box.setText(stored);
  EXPECT_EQ(box.text(), stored) << box.text().toStdString();

  CursorTo(box, 10);
  TypeInto(&box, QStringLiteral("x"));
  Paste(box, QStringLiteral("y"));
  EXPECT_EQ(box.text(), stored) << box.text().toStdString();

  KeyTo(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text().toStdString(), "012345678");
  // Over a selection only as much as the limit leaves.
  Select(box, 0, 6);
  TypeInto(&box, QStringLiteral("abc"));
  EXPECT_EQ(box.text().toStdString(), "ab678");

  // A lower limit does not cut what is there; a larger one gives room.
  box.setText(stored);
  box.setMaxLength(3);
  EXPECT_EQ(box.text(), stored) << box.text().toStdString();
  box.setMaxLength(12);
  CursorTo(box, 10);
  TypeInto(&box, QStringLiteral("abc"));
  EXPECT_EQ(box.text().toStdString(), "0123456789ab");
}

// Undo goes back to what the box held before an input; it never brings
// back the part of a pasted text that did not fit.
TEST_F(MultiLineTextBoxTest, UndoKeepsTheLimit) {
  box.setText(QStringLiteral("ab"));
  CursorTo(box, 2);
  Paste(box, QStringLiteral("123456"));
  ASSERT_EQ(box.text().toStdString(), "ab123");

  box.undo();
  EXPECT_EQ(box.text().toStdString(), "ab");
  box.redo();
  EXPECT_EQ(box.text().toStdString(), "ab123");

  // A deletion from a longer stored text can be undone: that text was there.
  box.setText(QStringLiteral("0123456789"));
  CursorTo(box, 10);
  KeyTo(&box, Qt::Key_Backspace);
  box.undo();
  EXPECT_EQ(box.text().toStdString(), "0123456789");
}

}  // namespace

namespace {

// Pasted, dropped and composed text loses its control characters (a NUL
// would cut the statement it goes into short); a tab stays, and line breaks
// where the box has lines. Editable combo boxes take text as a text box does.
TEST(TextBoxInputTest, ControlCharactersDoNotComeIn) {
  const QString given = QStringLiteral("A") + QChar(0) + QStringLiteral("B") + QChar(1) + QStringLiteral("C\tD\r\nE") +
                        QChar(0x7F) + QChar(0x85) + QStringLiteral("F");
  const QString clean = QStringLiteral("ABC\tD\r\nEF");

  platform::TextBox line;
  QComboBox combo;
  platform::TextBox* comboLine = platform::MakeEditable(&combo);
  ASSERT_EQ(combo.lineEdit(), comboLine);
  for (QLineEdit* box : {static_cast<QLineEdit*>(&line), combo.lineEdit()}) {
    const std::function<void(const QString&)> ways[] = {
        [box](const QString& text) {
          QGuiApplication::clipboard()->setText(text);
          KeyTo(box, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
        },
        [box](const QString& text) {
          QMimeData data;
          data.setText(text);
          const QPoint at(2, 2);
          QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(box, &enter);
          QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(box, &move);
          QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QApplication::sendEvent(box, &drop);
        },
        [box](const QString& text) {
          QInputMethodEvent event;
          event.setCommitString(text);
          QApplication::sendEvent(box, &event);
        },
    };
    int way = 0;
    for (const auto& bringIn : ways) {
      SCOPED_TRACE(++way);
      box->clear();
      bringIn(given);
      EXPECT_EQ(box->text(), QStringLiteral("ABC\tDEF"));
    }
  }

  // Several lines: the same as the text without its control characters.
  MultiLineTextBox expected, lines;
  Paste(expected, clean);
  Paste(lines, given);
  EXPECT_EQ(lines.text(), expected.text());
  lines.setText(QString());
  Drop(lines, given);
  EXPECT_EQ(lines.text(), expected.text());
  lines.setText(QString());
  Compose(lines, given);
  EXPECT_EQ(lines.text(), expected.text());
  EXPECT_TRUE(expected.text().contains(QLatin1Char('\n')));
}

}  // namespace
