#pragma once

// The main window: menus, toolbar, status bar and the two list grids (the
// whole list and the filter result). It lives for the whole run. Its frame
// is in frm_velmora.cpp, its menus, toolbar, status bar and commands in
// velmoracommands.cpp, its grids and their events in velmoragrids.cpp.

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

class QAction;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace platform {
class FlexGrid;
class StatusBar;
}  // namespace platform

class frm_velmora : public QMainWindow {
  Q_OBJECT
 public:
  frm_velmora();
  ~frm_velmora() override;

  // The window while it is loaded; nullptr otherwise.
  static frm_velmora* instance();

  // Loading: caption, toolbar, status bar, size and place, the whole list.
  void Form_Load();
  void Form_Resize();
  // Runs on every road that closes the window.
  void Form_QueryUnload();

  // Controls.
  QToolBar* tbar_user = nullptr;
  platform::StatusBar* sbar_stat = nullptr;
  QProgressBar* pbar_load = nullptr;
  platform::FlexGrid* fg_heftliste = nullptr;
  platform::FlexGrid* fg_filter = nullptr;
  QTimer tim_sgrid;
  QPixmap pic_up;
  QPixmap pic_down;

  // Menus and their items.
  QMenu* mnu_Datei = nullptr;
  QMenu* mnu_bearbeiten = nullptr;
  QMenu* mnu_search = nullptr;
  QMenu* mnu_output = nullptr;
  QMenu* mnu_data = nullptr;
  QMenu* mnu_sonder = nullptr;
  QAction* mnu_Info = nullptr;
  QAction* mnu_zyklus = nullptr;
  QAction* mnu_help = nullptr;
  QAction* mnu_Beenden = nullptr;
  QAction* mnu_edit = nullptr;
  QAction* mnu_insert = nullptr;
  QAction* mnu_delete = nullptr;
  QAction* mnu_detail_b = nullptr;
  QAction* mnu_detail = nullptr;
  QAction* mnu_goto = nullptr;
  QAction* mnu_filter = nullptr;
  QAction* mnu_stat = nullptr;
  QAction* mnu_print = nullptr;
  QAction* mnu_import = nullptr;
  QAction* mnu_export = nullptr;
  QAction* mnu_tibi = nullptr;
  QAction* mnu_archiv = nullptr;

  // The toolbar button of a key ("edit", "insert", ...); nullptr for none.
  QAction* button(const QString& key) const;
  QToolButton* buttonWidget(const QString& key) const;

  bool FilterFromToolbar = false;

  // Toolbar and status bar.
  void BuildToolbar();
  void BuildStatusBar();
  void tbar_user_ButtonClick(const QString& key);
  void sbar_stat_PanelClick(int panel);
  void DisableListCommands();
  void EnableListCommands();

  // Commands.
  void mnu_help_Click();
  void mnu_import_Click();
  void mnu_print_Click();
  void mnu_stat_Click();
  void mnu_delete_Click();
  void mnu_export_Click();
  void mnu_insert_Click();
  void mnu_edit_Click();
  void mnu_detail_Click();
  void mnu_detail_b_Click();
  void mnu_goto_Click();
  void mnu_filter_Click();
  void mnu_Info_Click();
  void mnu_Beenden_Click();
  void mnu_zyklus_Click();
  void mnu_tibi_Click();
  void mnu_archiv_Click();

  // Grid events (both grids act on g_CurrentGrid).
  void Grid_Click(platform::FlexGrid* grid);
  void Grid_DblClick(platform::FlexGrid* grid);
  void Grid_KeyDown(platform::FlexGrid* grid, int keyCode, int shift);
  void Grid_KeyUp(platform::FlexGrid* grid);
  void Grid_MouseDown(platform::FlexGrid* grid, int button);
  void tim_sgrid_Timer();

  // Fits the column whose right header border lies under the pointer.
  void FitColumnAtCursor();

  // Outer size and place of the window in twips, as the log records them.
  QRect OuterGeometryTwips() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildMenus();
  void BuildGrids();
  void ArrangeMainWindow();
  void RestoreGeometryFromOldLog();
  void LogWindowGeometry();
  void ProbeDetailTables();
  void LayoutClientArea();
  void HandleGridClick();
  void HandleGridDblClick();
  bool CurrentRowHoldsNumber() const;
  void SetOuterGeometryTwips(const QRect& twips);
  QSize FrameExtra() const;
  // Once the frame is known, the outer size and place of the loading hold it.
  void FitToFrame();

  QWidget* client_ = nullptr;
  QRect arranged_;  // outer size and place from the loading, twips
  bool framePending_ = false;  // shown, the frame not yet known
  QHash<QString, QAction*> buttons_;
  bool unloaded_ = false;
  // The list loads with events running and fills the grid from the start's
  // record set: meanwhile commands are not taken, and a close waits until
  // it stands.
  bool loading_ = false;
  bool closeAfterLoad_ = false;
};
