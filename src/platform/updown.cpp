/*
 * Steps the number in a line edit by two stacked arrow buttons or by the Up and Down keys. Clicks
 * and keys both end in step(), which reads the buddy's text afresh, so a number typed by hand is
 * the next starting point and no value is kept here. The buddy is a plain pointer and must live as
 * long as steps can come.
 */
#include "platform/updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {
// The digits the text begins with; a number too long for the range counts
// as its largest value.
qint64 LeadingValue(const QString& text) {
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') break;
    // Capping after each digit keeps value * 10 from overflowing however long the text is, and
    // 2^40 still lies above every int maximum. "12a" gives 12, "-5" gives 0.
    value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), qint64(1) << 40);
  }
  return value;
}
}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  // The arrows leave the focus where it is; Tab reaches the control itself.
  setFocusPolicy(Qt::TabFocus);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);  // room for the focus frame
  layout->setSpacing(0);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setRange(int minimum, int maximum) {
  // std::clamp in step() needs the lower bound first, so swapped arguments are put in order.
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
}

void UpDown::step(int direction) {
  if (buddy_) {
    // With the range 0 to 9999, a step up from 9999 stays at 9999 and a step down from an empty
    // box gives 0.
    const qint64 value = std::clamp<qint64>(LeadingValue(buddy_->text()) + direction, minimum_, maximum_);
    buddy_->setText(QString::number(value));
  }
  emit changed();
}

void UpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    step(event->key() == Qt::Key_Up ? 1 : -1);
    return;
  }
  QWidget::keyPressEvent(event);
}

void UpDown::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void UpDown::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void UpDown::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace platform
