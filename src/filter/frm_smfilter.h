#pragma once

// "FILTER Bedingung": the condition of the active filter as text, for
// reading only (the filter description and the archive search's).

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frm_smfilter : public QDialog {
  Q_OBJECT
 public:
  explicit frm_smfilter(QWidget* owner = nullptr);

  // Loads a new window over the main window and shows it modally.
  static void ShowDialog(QWidget* owner);

  void Form_Load();
  // Sees every key first: Esc (27) closes; keyAscii 0 drops the key.
  void Form_KeyPress(int& keyAscii);
  void txt_filter_GotFocus();

  QPlainTextEdit* txt_filter = nullptr;
  QPushButton* btn_dummy = nullptr;

  static inline const QString kCaption = QStringLiteral("FILTER Bedingung");

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
