#include "platform/textbox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace platform {


int KeyAsciiOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
  const QChar c = text[0];
  return c.isPrint() ? c.unicode() : 0;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::insertFiltered(const QString& text) {
  if (isReadOnly()) return;
  QString kept;
  for (const QChar c : text)
    if (!filter_ || filter_(c.unicode())) kept += c;
  // Line breaks of a pasted text become nothing, as in a one-line box.
  kept.remove(QLatin1Char('\r'));
  kept.remove(QLatin1Char('\n'));
  insert(kept);
}

void TextBox::paste() { insertFiltered(QGuiApplication::clipboard()->text()); }

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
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

QFont TextBox::FixedsysFont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(9);
  return f;
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    paste();
    event->accept();
    return;
  }
  const int ascii = KeyAsciiOf(*event);
  if (ascii != 0 && filter_ && !filter_(ascii)) {
    event->accept();  // dropped
    return;
  }
  if (ascii != 0) emit keyPressed(ascii);
  QLineEdit::keyPressEvent(event);
}

void TextBox::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  emit keyReleased(event->key());
}

void TextBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (selectOnFocus_) QTimer::singleShot(0, this, [this] { selectAll(); });
  emit focusGained();
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { cutToLimit(position, added); });
}

void MultiLineTextBox::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  const QString all = toPlainText();
  if (all.size() > maxLength_) setPlainText(all.left(maxLength_));
}

void MultiLineTextBox::setText(const QString& text) { setPlainText(text.left(maxLength_)); }

void MultiLineTextBox::cutToLimit(int position, int added) {
  if (cutting_ || added <= 0) return;
  const int over = int(toPlainText().size()) - maxLength_;
  if (over <= 0) return;
  // What came in last goes first: the end of the text just inserted.
  cutting_ = true;
  QTextCursor cursor(document());
  const int end = std::min(position + added, document()->characterCount() - 1);
  cursor.setPosition(std::max(position, end - over));
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cutting_ = false;
}

void MultiLineTextBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  emit focusGained();
}

}  // namespace platform
