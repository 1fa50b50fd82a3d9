#pragma once

// The up-down arrows beside a number box: a step takes up the number the
// box holds (its leading digits; none counts as 0), moves it by one within
// the range and writes it back, then tells the window. Clicking the arrows
// does not take the focus (the window moves it where it wants it); the
// control is in the tab order and steps by the arrow keys there.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent = nullptr);

  void setBuddy(QLineEdit* buddy) { buddy_ = buddy; }
  void setRange(int minimum, int maximum);
  // +1 for the up arrow, -1 for the down arrow.
  void step(int direction);

  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  // After a step wrote the buddy's text.
  void changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The arrows show that the control has the focus.
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QLineEdit* buddy_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  int minimum_ = 0;
  int maximum_ = 9999;
};

}  // namespace platform
