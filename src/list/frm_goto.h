#pragma once

// "Suche  Nummer ...": finds an entry of the shown list (g_CurrentGrid) by
// its number, brings its row to the middle of the view and selects it.

#include <QDialog>

class QPushButton;

namespace platform {
class TextBox;
}

class frm_goto : public QDialog {
  Q_OBJECT
 public:
  explicit frm_goto(QWidget* owner = nullptr);

  // Loads a new dialog and shows it modally over the main window.
  static void ShowDialog(QWidget* owner);

  // The first data row of g_CurrentGrid whose column 0 holds nr as its
  // plain decimal text, moving the main window's progress bar every 20
  // rows; the grid's row count when no row does. Processes no events.
  static int SearchRows(int nr);

  void Form_Load();
  void OKButton_Click();
  void CancelButton_Click();
  void txt_nr_GotFocus();
  // keyAscii becomes 0 for a key that is discarded.
  void txt_nr_KeyPress(int& keyAscii);
  // The focused text control's whole text becomes its selection.
  void Select_Text();

  platform::TextBox* txt_nr = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  bool searching_ = false;
};
