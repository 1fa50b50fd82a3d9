#pragma once

// A text box with the classic limits: a maximum length (also for text the
// program puts in, which is cut) and a key filter that sees every typed
// character by its character code and also cleans pasted or dropped text.
// Backspace (8), Enter (13) and Esc (27) reach the filter too. Pasted,
// dropped or composed text loses its control characters but the tab (a NUL
// would cut the statement it goes into short). Text the program puts in is
// not filtered.

#include "platform/keys.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class QComboBox;

namespace platform {

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  using KeyFilter = std::function<bool(int keyAscii)>;

  explicit TextBox(QWidget* parent = nullptr);

  // True lets the key through. No filter: every key passes.
  void setKeyFilter(KeyFilter filter);
  // Selects the whole text whenever the box gets the focus.
  void setSelectOnFocus(bool on) { selectOnFocus_ = on; }

  // Pastes the clipboard through the key filter.
  void paste();

 signals:
  // After the filter let a key through (keyAscii as typed).
  void keyPressed(int keyAscii);
  void keyReleased(int keyCode);
  void focusGained();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Inserts what the filter lets through of a text at the cursor.
  void insertFiltered(const QString& text);

  KeyFilter filter_;
  bool selectOnFocus_ = false;
};

// Makes a combo box editable with a TextBox as its line edit, so that pasted
// text is cleaned as in a text box; typed texts are not added to its list
// and nothing is completed.
TextBox* MakeEditable(QComboBox* combo);

// A text box of several lines with a maximum length for what the user
// brings in: typed text beyond it is refused, pasted, dropped or composed
// text is cut to the room that is left and loses its control characters but
// tab and line breaks. Text the program puts in is kept whole, so a stored
// text longer than the limit survives; the user can only shorten it then.
class MultiLineTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineTextBox(QWidget* parent = nullptr);

  // Does not cut the text the box holds.
  void setMaxLength(int length);
  int maxLength() const { return maxLength_; }
  QString text() const { return toPlainText(); }
  void setText(const QString& text);

 signals:
  void focusGained();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Characters that may still come in, the selection counted as free.
  int room() const;

  int maxLength_ = 32767;
};

// Selects the whole text of box once the click that gave it the focus has
// placed the cursor; a key typed meanwhile is kept, not selected and
// overwritten by the next one.
void SelectAllSoon(QLineEdit* box);

// A report of several lines that the user reads, scrolls and copies from
// but cannot change. It keeps its text as the program put it in, CR LF
// line ends included, and shows each line end as one. A report of many
// thousand lines costs a layout each time it is shown, so the box shows
// its text once events are processed: a text replaced before then is
// never laid out.
class ReportTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ReportTextBox(QWidget* parent = nullptr);
  void setText(const QString& text);
  const QString& text() const { return text_; }
  void clear() { setText(QString()); }
  // Brings the last line into view, once the text is shown.
  void scrollToEnd();

 private:
  QString text_;
  bool showPending_ = false;
  bool scrollPending_ = false;
};

}  // namespace platform
