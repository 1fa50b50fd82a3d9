/*
 * Lays out, paints and hit-tests a row of panels kept in one vector, whose order is their order on
 * screen. Changes that can alter a width run relayout(), which stores a left edge and a width in
 * each panel; painting, hit tests and partial repaints read these stored values. Once a panel
 * shows a lock key, a timer polls the key states and repaints the bar when one has changed. A
 * panel number out of range reads as a default value and makes a setter do nothing.
 */
#include "platform/statusbar.h"

#include "platform/lockkeys.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

namespace platform {

namespace {
constexpr int kGap = 2;       // between panels
constexpr int kPadding = 8;   // text to panel edge, both sides together
}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(20);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  lockTimer_.setInterval(300);
  connect(&lockTimer_, &QTimer::timeout, this, &StatusBar::pollLocks);
}

const StatusBar::Panel* StatusBar::at(int panel) const {
  // Panel numbers start at 1, the vector at 0: with three panels, 3 gives panels_[2], while 0 and
  // 4 give null. The pointer holds only until the next addPanel(), which may move the storage.
  if (panel < 1 || panel > panelCount()) return nullptr;
  return &panels_[panel - 1];
}

StatusBar::Panel* StatusBar::at(int panel) {
  if (panel < 1 || panel > panelCount()) return nullptr;
  return &panels_[panel - 1];
}

int StatusBar::addPanel(const QString& key) {
  Panel p;
  p.key = key;
  panels_.push_back(p);
  relayout();
  return panelCount();
}

int StatusBar::panelByKey(const QString& key) const {
  for (int i = 0; i < panelCount(); ++i)
    if (panels_[i].key == key) return i + 1;
  return 0;
}

QString StatusBar::key(int panel) const { return at(panel) ? at(panel)->key : QString(); }
StatusBar::Kind StatusBar::kind(int panel) const { return at(panel) ? at(panel)->kind : Kind::Text; }

void StatusBar::setKind(int panel, Kind kind) {
  if (Panel* p = at(panel)) {
    p->kind = kind;
    // Polled at once, so that a new lock panel need not wait for the timer's first tick, 300 ms
    // later, to show the real state.
    pollLocks();
    bool anyLock = false;
    for (const Panel& q : panels_) anyLock = anyLock || q.kind != Kind::Text;
    if (anyLock) lockTimer_.start();
    relayout();
  }
}

void StatusBar::setAlignment(int panel, Qt::Alignment alignment) {
  if (Panel* p = at(panel)) {
    p->alignment = alignment;
    update();
  }
}

Qt::Alignment StatusBar::alignment(int panel) const { return at(panel) ? at(panel)->alignment : Qt::Alignment(); }

void StatusBar::setSizing(int panel, Sizing sizing) {
  if (Panel* p = at(panel)) {
    p->sizing = sizing;
    relayout();
  }
}

void StatusBar::setMinWidth(int panel, int pixels) {
  if (Panel* p = at(panel)) {
    p->minWidth = pixels;
    relayout();
  }
}

QString StatusBar::text(int panel) const { return at(panel) ? at(panel)->text : QString(); }

void StatusBar::setText(int panel, const QString& text) {
  Panel* p = at(panel);
  if (!p || p->text == text) return;
  p->text = text;
  // Only a Contents panel takes its width from its text. With the other sizings nothing moves, so
  // repainting this panel's own rectangle is enough.
  if (p->sizing == Sizing::Contents)
    relayout();
  else
    update(QRect(p->left, 0, p->width, height()));
}

QString StatusBar::toolTip(int panel) const { return at(panel) ? at(panel)->toolTip : QString(); }

void StatusBar::setToolTip(int panel, const QString& text) {
  if (Panel* p = at(panel)) p->toolTip = text;
}

int StatusBar::panelLeft(int panel) const { return at(panel) ? at(panel)->left : 0; }
int StatusBar::panelWidth(int panel) const { return at(panel) ? at(panel)->width : 0; }

int StatusBar::panelAt(const QPoint& pos) const {
  // The gaps belong to no panel: with two panels 96 wide, the first covers x from 0 to 95, 96 and
  // 97 give 0, and the second starts at 98.
  for (int i = 0; i < panelCount(); ++i)
    if (pos.x() >= panels_[i].left && pos.x() < panels_[i].left + panels_[i].width) return i + 1;
  return 0;
}

bool StatusBar::lockShownOn(int panel) const { return at(panel) && at(panel)->lockOn; }

QString StatusBar::shownText(const Panel& p) const {
  switch (p.kind) {
    case Kind::CapsLock: return QStringLiteral("CAPS");
    case Kind::NumLock: return QStringLiteral("NUM");
    case Kind::Text: break;
  }
  return p.text;
}

// Works in two passes: the first gives each panel its base width and counts the springs, the
// second shares the leftover width among the springs and places each panel after the one before.
// The left edges can only be set in the second pass, as a spring's final width moves everything to
// its right.
void StatusBar::relayout() {
  const QFontMetrics fm(font());
  int used = 0;
  int springs = 0;
  for (Panel& p : panels_) {
    switch (p.sizing) {
      case Sizing::Contents:
        p.width = std::max(p.minWidth, fm.horizontalAdvance(shownText(p)) + kPadding);
        break;
      case Sizing::Fixed:
        p.width = std::max(p.minWidth, kDefaultPanelWidth);
        break;
      case Sizing::Spring:
        p.width = p.minWidth;
        ++springs;
        break;
    }
    // The last panel counts a gap too, so a row stretched by a spring ends 2 pixels before the
    // bar's right edge.
    used += p.width + kGap;
  }
  // In a bar that is too narrow nothing is shared out: the panels keep their base widths and run
  // past the right edge.
  const int spare = std::max(0, width() - used);
  int left = 0;
  int shared = 0;
  for (Panel& p : panels_) {
    if (p.sizing == Sizing::Spring && springs > 0) {
      // The last spring also takes the remainder of the division: with 100 pixels to spare and 3
      // springs, the first two get 33 each and the last 100 - 33 * 2 = 34.
      const int extra = (shared + 1 == springs) ? spare - (spare / springs) * shared : spare / springs;
      p.width += extra;
      ++shared;
    }
    p.left = left;
    left += p.width + kGap;
  }
  update();
}

void StatusBar::pollLocks() {
  bool changed = false;
  for (Panel& p : panels_) {
    if (p.kind == Kind::Text) continue;
    const auto state = LockKeyState(p.kind == Kind::CapsLock ? LockKey::Caps : LockKey::Num);
    const bool on = state.value_or(false);
    // Compared before lockOn is overwritten, and gathered over the whole row, so a tick without a
    // change repaints nothing.
    changed = changed || on != p.lockOn;
    p.lockOn = on;
  }
  if (changed) update();
}

void StatusBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QPalette pal = palette();
  for (const Panel& p : panels_) {
    // The whole height: a band of bare bar under the panels looks like a
    // second, cut-off bar above the window's edge.
    const QRect box(p.left, 0, p.width, height());
    // A moving progress bar repaints only the panel under it.
    if (!event->region().intersects(box)) continue;
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = box;
    frame.lineWidth = 1;
    frame.state |= QStyle::State_Sunken;
    frame.frameShape = QFrame::Panel;
    style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, this);
    painter.setPen(pal.color(QPalette::Mid));
    // With a pen one pixel wide, drawRect() covers one pixel more than the rectangle's size each
    // way; the -1 keeps the line inside the panel.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const bool greyed = p.kind != Kind::Text && !p.lockOn;
    painter.setPen(greyed ? pal.color(QPalette::Disabled, QPalette::WindowText) : pal.color(QPalette::WindowText));
    // Half of kPadding goes on each side, 4 pixels, which together make up the 8 that relayout()
    // adds to the text's width.
    painter.drawText(box.adjusted(kPadding / 2, 0, -kPadding / 2, 0), static_cast<int>(p.alignment | Qt::AlignVCenter),
                     shownText(p));
  }
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int panel = panelAt(event->position().toPoint());
  if (panel > 0) emit panelClick(panel);
}

// The springs' share depends on the bar's width.
void StatusBar::resizeEvent(QResizeEvent*) { relayout(); }

bool StatusBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int panel = panelAt(help->pos());
    const QString tip = panel > 0 ? toolTip(panel) : QString();
    // Hiding also removes the tip of a neighbouring panel that may still be up.
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  return QWidget::event(event);
}

}  // namespace platform
