#pragma once

// "Zyklus Information": the cycles of the series in a grid, beside the main
// window (not modal). The grid is the window's working copy of ZyklusListe,
// read once when the window opens and kept in step by the cycle editor and
// the delete; the cycle export writes what the grid shows.

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;

namespace platform {
class FlexGrid;
class Recordset;
}

class frm_zyklus : public QMainWindow {
  Q_OBJECT
 public:
  // The open window, or nullptr.
  static frm_zyklus* Instance();
  // Loads the window unless it is loaded: Form_Load shows it, or sets
  // g_DialogOk to false when the cycles cannot be read. Returns the window.
  static frm_zyklus* LoadWindow(QWidget* owner);
  // Closes and destroys the window when it is loaded.
  static void UnloadWindow();

  ~frm_zyklus() override;

  void Form_Load();
  // keyAscii 27 unloads the window.
  void Form_KeyPress(int& keyAscii);
  void fg_zyklus_DblClick();
  // button: 1 left, 2 right.
  void fg_zyklus_MouseDown(int button);
  void zmnu_edit_Click();
  void zmnu_insert_Click();
  void zmnu_delete_Click();
  void zmnu_export_Click();
  void zmnu_import_Click();

  // Writes the grid's cycles into the series' cycle file.
  void ExportCycles();

  platform::FlexGrid* fg_zyklus = nullptr;
  QMenu* zmnu_bearbeiten = nullptr;
  QAction* zmnu_edit = nullptr;
  QAction* zmnu_insert = nullptr;
  QAction* zmnu_delete = nullptr;
  QMenu* zmnu_daten = nullptr;
  QAction* zmnu_import = nullptr;
  QAction* zmnu_sep02 = nullptr;
  QAction* zmnu_export = nullptr;

  static inline const QString kCaption = QStringLiteral("Zyklus Information");

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  explicit frm_zyklus(QWidget* owner);
  void SetupCycleGrid(int records);
  // Twips: the design width, wider where the header needs it.
  int ColumnWidth(int column) const;
  void SetCycleGridColumn(int column, int width, int headerAlignment, int cellAlignment);
  int FillCycleGrid(platform::Recordset& cycles);
  void SelectCycleRow(int row);
  // "Letzten &Löschen" needs two cycles: the last one is never deleted.
  void UpdateDeleteCommand();
  void ShowEditor(bool edit);

  // True while the editor, a question or the export runs: the window must
  // outlive them.
  bool busy_ = false;
};
