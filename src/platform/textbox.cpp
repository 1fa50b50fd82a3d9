/*
 * Edit boxes that check input before it enters the text, and a read-only box for reports. In
 * TextBox, typed keys meet the filter in keyPressEvent(), while pasted, dropped and middle-click
 * text comes together in insertFiltered(). MultiLineTextBox measures what comes in against room()
 * and refuses or shortens it. ReportTextBox only stores new text at first and shows the latest
 * from the event loop, with a requested scroll waiting for it.
 */
#include "platform/textbox.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Control characters the user brings in go: no field stores them sensibly,
// and a NUL would cut the statement it goes into short. A tab stays, line
// breaks where the box has lines.
QString WithoutControls(const QString& text, bool lines) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    const bool control = c.category() == QChar::Other_Control;
    if (!control || c == u'\t' || (lines && (c == u'\r' || c == u'\n'))) kept += c;
  }
  return kept;
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::insertFiltered(const QString& text) {
  // insert() works on a read-only box too, so the check has to be made here.
  if (isReadOnly()) return;
  QString kept;
  // Each character is judged by itself, so a paste is thinned out and not refused: with a filter
  // for digits, "12a3" inserts "123".
  for (const QChar c : WithoutControls(text, false))
    if (!filter_ || filter_(c.unicode())) kept += c;
  insert(kept);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  const QString kept = WithoutControls(commit, false);
  // WithoutControls() only removes characters, so equal sizes mean equal text and the event can go
  // on as it came.
  if (kept.size() == commit.size()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cleaned(event->preeditString(), event->attributes());
  cleaned.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cleaned);
  event->accept();
}

TextBox* MakeEditable(QComboBox* combo) {
  combo->setEditable(true);
  auto* box = new TextBox(combo);
  combo->setLineEdit(box);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // This comes after setLineEdit(), which gives a box without a completer a default one that would
  // complete what the user types.
  combo->setCompleter(nullptr);
  return box;
}

void TextBox::paste() { insertFiltered(QGuiApplication::clipboard()->text()); }

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      // The standard action calls QLineEdit's own paste(), which is not virtual and would pass by
      // the filter, so it is connected anew.
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, &TextBox::paste);
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TextBox::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasText()) {
    insertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection on X11: through the filter too.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    insertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TextBox::setKeyFilter(KeyFilter filter) { filter_ = std::move(filter); }

void TextBox::keyPressEvent(QKeyEvent* event) {
  // Caught before the base class, which would paste by itself without the filter.
  if (event->matches(QKeySequence::Paste)) {
    paste();
    event->accept();
    return;
  }
  // A key for which this gives 0 skips both the filter and the signal and goes straight to the
  // line edit.
  const int ascii = KeyAsciiOf(*event);
  if (ascii != 0 && filter_ && !filter_(ascii)) {
    event->accept();  // dropped
    return;
  }
  // Emitted before the line edit handles the key, so a listener still finds the text without the
  // new character.
  if (ascii != 0) emit keyPressed(ascii);
  QLineEdit::keyPressEvent(event);
}

void SelectAllSoon(QLineEdit* box) {
  // Runs once the current event is done, so a mouse press that gave the focus cannot clear the
  // selection again. With the box as context the call is dropped if the box is destroyed first.
  // Text changed in the meantime is not selected, as the next key would overwrite it.
  QTimer::singleShot(0, box, [box, text = box->text()] {
    if (box->hasFocus() && box->text() == text) box->selectAll();
  });
}

void TextBox::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  emit keyReleased(event->key());
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (selectOnFocus_) SelectAllSoon(this);
  emit focusGained();
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void MultiLineTextBox::setMaxLength(int length) { maxLength_ = std::max(0, length); }

void MultiLineTextBox::setText(const QString& text) { setPlainText(text); }

int MultiLineTextBox::room() const {
  // The document counts one paragraph separator more than the text has.
  const int length = document()->characterCount() - 1;
  // Selected text counts as free, since input replaces it: with a limit of 10 and 8 characters, 3
  // of them selected, 10 - (8 - 3) = 5 are left. setText() does not look at the limit, so the
  // result can be negative; code that cuts text to it must raise it to 0 first.
  return maxLength_ - (length - int(textCursor().selectedText().size()));
}

// Limits are kept before text comes in, never by cutting afterwards: a cut
// of its own would be an undo step that brings the cut text back.
void MultiLineTextBox::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly()) {
    QString typed;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      typed = QStringLiteral("\n");
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
      typed = event->text();
    // Keys that type nothing, such as the arrows or Backspace, leave typed empty and work in a
    // full box too. A paste is let through because insertFromMimeData() shortens it.
    if (!typed.isEmpty() && !event->matches(QKeySequence::Paste) && int(typed.size()) > room()) {
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MultiLineTextBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString given = event->commitString();
  const QString commit = WithoutControls(given, true);
  // Characters the input method replaces give their room back: with 1 left and 2 replaced, 3 fit.
  const int fits = std::max(0, room() + event->replacementLength());
  if (isReadOnly() || (int(commit.size()) <= fits && commit.size() == given.size())) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(commit.left(fits), event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&cut);
  event->accept();
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QMimeData cut;
  // Control characters go before the cut, so they use up none of the room.
  cut.setText(WithoutControls(source->text(), true).left(std::max(0, room())));
  QPlainTextEdit::insertFromMimeData(&cut);
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  emit focusGained();
}

ReportTextBox::ReportTextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
}

void ReportTextBox::setText(const QString& text) {
  text_ = text;
  // Calls made before the event loop runs share one queued update, which reads text_ only then and
  // so shows the last text.
  if (showPending_) return;
  showPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the scroll below, as scrollToEnd() would otherwise only mark itself
        // pending again.
        showPending_ = false;
        // The pairs are replaced first; the other way round, "\r\n" would become two line breaks.
        // Working on a copy leaves text_ as it was given.
        setPlainText(QString(text_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        if (std::exchange(scrollPending_, false)) scrollToEnd();
      },
      Qt::QueuedConnection);
}

void ReportTextBox::scrollToEnd() {
  // Until the queued text is shown, the scroll bar's maximum still belongs to the old text.
  if (showPending_) {
    scrollPending_ = true;
    return;
  }
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

}  // namespace platform
