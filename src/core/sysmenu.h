#pragma once

// Keeps a dialog at its size: the system menu's Size command goes, and with
// it every way for the user to resize the window.

#include <QPointer>
#include <QWidget>

constexpr int SC_SIZE = 0xF000;

class cRemoveMenu {
 public:
  void setFrm(QWidget* window);
  QWidget* Frm() const { return frm_; }
  // Removes the command from the window's system menu; only Size is known
  // to this platform (the window keeps Move, Minimize and Close).
  void RemoveMenuItem(int item);

 private:
  QPointer<QWidget> frm_;
  bool frmSet_ = false;
};

void RemoveSizeMenuItem(QWidget* window);

// True when the window's size is fixed for the user.
bool HasSizeMenuItem(const QWidget* window);
