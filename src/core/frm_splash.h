#pragma once

// The splash window: at start-up shown without blocking while the main window
// loads; from "Programm&Info" shown modally as the about box. Loading it
// tests that the splash picture and the logo can be read.

#include <QDialog>
#include <QLabel>
#include <QPointer>

class ClickLabel;

class frm_Splash : public QDialog {
  Q_OBJECT
 public:
  explicit frm_Splash(QWidget* owner = nullptr);
  ~frm_Splash() override;

  // Start-up: shows the window without blocking. Ends the program when the
  // pictures are missing.
  static void ShowAtStart();
  // The about box, modal over the main window.
  static void ShowAbout(QWidget* owner);
  // Unloads the start-up window when it is still open.
  static void UnloadStartWindow();
  static frm_Splash* StartWindow();

  // Runs when the window loads (both uses); false when the program ended.
  void Form_Load();

  QLabel* imgLogo = nullptr;
  QLabel* lblProductName = nullptr;
  QLabel* lbl_version = nullptr;
  QLabel* lblWarning = nullptr;
  ClickLabel* lblCompany = nullptr;
  ClickLabel* lbl_personality3 = nullptr;
  QWidget* lbl_hloff = nullptr;

  void lblCompany_Click();
  void lbl_personality3_Click();
  void lblCompany_MouseMove();
  void lbl_personality3_MouseMove();
  void lbl_hloff_MouseMove();

  static const QColor kHomepageColour;  // RGB 192, 192, 0

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Unload();
  QString mailAddress_;
  QString homepage_;
  static QPointer<frm_Splash> startWindow_;
};

// A label that reports clicks and mouse moves.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();
  void mouseMoved();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};
