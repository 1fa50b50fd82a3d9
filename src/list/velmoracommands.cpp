// The main window's commands: its menus, toolbar and status bar, and what
// their items do.

#include "list/frm_velmora.h"

#include "core/frm_splash.h"
#include "core/globals.h"
#include "core/status.h"
#include "core/store.h"
#include "cycles/frm_zyklus.h"
#include "details/frm_detail.h"
#include "details/frm_tibi.h"
#include "exchange/frm_export.h"
#include "exchange/frm_import.h"
#include "filter/archivelink.h"
#include "filter/frm_filter.h"
#include "filter/frm_smfilter.h"
#include "list/frm_edit.h"
#include "list/frm_goto.h"
#include "list/frm_insertfill.h"
#include "list/velmoratexts.h"
#include "listgrids/gridlayout.h"
#include "listgrids/gridrows.h"
#include "platform/flexgrid.h"
#include "platform/help.h"
#include "platform/lockkeys.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/statusbar.h"
#include "printing/frm_print.h"
#include "statistics/frm_stat.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using mainwindow::kPerryRhodan;
using mainwindow::kReady;

// One toolbar entry. The key is used four times: as the icon's file name, the action's object
// name, its key in buttons_ and the route in tbar_user_ButtonClick.
struct ButtonDesign {
  const char* key;  // nullptr: a separator
  const char* caption;
  const char* toolTip;
};

// Buttons appear in this order. A new key also needs an icon and a line in the routes table;
// without that line its click does nothing.
const ButtonDesign kButtons[] = {
    {"edit", "Ände&rn", "Ausgewählten Eintrag bearbeiten"},
    {"insert", "&Einfügen", "Eintrag in Liste einfügen"},
    {"delete", "&Löschen", "Ausgewählten Eintrag löschen"},
    {nullptr, nullptr, nullptr},
    {"goto", "Finde &Nr", "Gehe zu Eintrag Numero ..."},
    {"filter", "&Filter", "Einträge filtern ..."},
    {nullptr, nullptr, nullptr},
    {"stat", "&Statistik", "Statistische Auswertung"},
    {"print", "&Drucken", "Drucken der Eintragslisten"},
    {nullptr, nullptr, nullptr},
    {"import", "Import", "Einlesen neuer Einträge"},
    {"export", "Export", "Exportieren ausgewählter Einträge"},
    {nullptr, nullptr, nullptr},
    {"zykinfo", "&Zyklus", "Zyklus Daten anzeigen"},
    {nullptr, nullptr, nullptr},
    {"info", "&Info", "Informationen über das Programm"},
    {"help", "&Hilfe", "Hilfe zum Programm"},
    {nullptr, nullptr, nullptr},
    {"quit", "&Beenden", "Programm verlassen"},
};

// The six gaps take 60 pixels, which count in the toolbar's width and so in the width
// ArrangeMainWindow gives the window.
constexpr int kSeparatorWidth = 10;

}  // namespace

void frm_velmora::BuildMenus() {
  auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& shortcut, void (frm_velmora::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // The loading state is asked when the item is triggered, not when it is connected: while the
    // list loads the items look enabled but do nothing. The handler is copied because it is a
    // parameter of the outer lambda.
    connect(action, &QAction::triggered, this, [this, handler] {
      if (!loading_) (this->*handler)();
    });
    return action;
  };
  QMenuBar* bar = menuBar();
  mnu_Datei = bar->addMenu(QStringLiteral("Datei"));
  mnu_Info = item(mnu_Datei, QStringLiteral("Programm&Info"), QKeySequence(Qt::CTRL | Qt::Key_I), &frm_velmora::mnu_Info_Click);
  mnu_zyklus = item(mnu_Datei, QStringLiteral("&ZyklusInfo"), QKeySequence(Qt::CTRL | Qt::Key_Z), &frm_velmora::mnu_zyklus_Click);
  mnu_Datei->addSeparator();
  mnu_help = item(mnu_Datei, QStringLiteral("&Hilfe"), QKeySequence(Qt::CTRL | Qt::Key_H), &frm_velmora::mnu_help_Click);
  mnu_Datei->addSeparator();
  mnu_Beenden = item(mnu_Datei, QStringLiteral("&Beenden"), QKeySequence(Qt::CTRL | Qt::Key_B), &frm_velmora::mnu_Beenden_Click);

  mnu_bearbeiten = bar->addMenu(QStringLiteral("Bearbeiten"));
  mnu_edit = item(mnu_bearbeiten, QStringLiteral("Ände&rn"), QKeySequence(Qt::CTRL | Qt::Key_R), &frm_velmora::mnu_edit_Click);
  mnu_insert = item(mnu_bearbeiten, QStringLiteral("&Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_E), &frm_velmora::mnu_insert_Click);
  mnu_bearbeiten->addSeparator();
  mnu_delete = item(mnu_bearbeiten, QStringLiteral("&Löschen"), QKeySequence(Qt::CTRL | Qt::Key_L), &frm_velmora::mnu_delete_Click);
  // Two separator lines follow each other here.
  mnu_bearbeiten->addSeparator();
  mnu_bearbeiten->addAction(QString())->setSeparator(true);
  mnu_detail_b = item(mnu_bearbeiten, QStringLiteral("De&tail Bearbeiten"), QKeySequence(Qt::CTRL | Qt::Key_T), &frm_velmora::mnu_detail_b_Click);
  mnu_detail = item(mnu_bearbeiten, QStringLiteral("Detail &Anzeigen"), QKeySequence(Qt::CTRL | Qt::Key_A), &frm_velmora::mnu_detail_Click);

  mnu_search = bar->addMenu(QStringLiteral("Suchen"));
  mnu_goto = item(mnu_search, QStringLiteral("Finde &Nr ..."), QKeySequence(Qt::CTRL | Qt::Key_N), &frm_velmora::mnu_goto_Click);
  mnu_search->addSeparator();
  mnu_filter = item(mnu_search, QStringLiteral("&Filter ..."), QKeySequence(Qt::CTRL | Qt::Key_F), &frm_velmora::mnu_filter_Click);
  // Qt flips the mark of a checkable item before it reports the click, so mnu_filter_Click sets
  // the mark itself in both directions.
  mnu_filter->setCheckable(true);

  mnu_output = bar->addMenu(QStringLiteral("Ausgabe"));
  mnu_stat = item(mnu_output, QStringLiteral("&Statistik"), QKeySequence(Qt::CTRL | Qt::Key_S), &frm_velmora::mnu_stat_Click);
  mnu_output->addSeparator();
  mnu_print = item(mnu_output, QStringLiteral("&Drucken ..."), QKeySequence(Qt::CTRL | Qt::Key_D), &frm_velmora::mnu_print_Click);

  mnu_data = bar->addMenu(QStringLiteral("Daten"));
  mnu_import = item(mnu_data, QStringLiteral("Daten Import ..."), QKeySequence(Qt::CTRL | Qt::Key_F1), &frm_velmora::mnu_import_Click);
  mnu_data->addSeparator();
  mnu_export = item(mnu_data, QStringLiteral("Daten Export ..."), QKeySequence(Qt::CTRL | Qt::Key_F2), &frm_velmora::mnu_export_Click);

  mnu_sonder = bar->addMenu(QStringLiteral("Sonderfunktionen"));
  mnu_tibi = item(mnu_sonder, QStringLiteral("Titelbild anzeigen"), QKeySequence(Qt::CTRL | Qt::Key_F5), &frm_velmora::mnu_tibi_Click);
  mnu_sonder->addSeparator();
  mnu_archiv = item(mnu_sonder, QStringLiteral("PR Archiv Link"), QKeySequence(Qt::CTRL | Qt::Key_F6), &frm_velmora::mnu_archiv_Click);
}
QAction* frm_velmora::button(const QString& key) const { return buttons_.value(key, nullptr); }

QToolButton* frm_velmora::buttonWidget(const QString& key) const {
  QAction* action = button(key);
  return action ? qobject_cast<QToolButton*>(tbar_user->widgetForAction(action)) : nullptr;
}

// ---------------------------------------------------------------------------
// Toolbar and status bar.

void frm_velmora::BuildToolbar() {
  for (const ButtonDesign& b : kButtons) {
    if (!b.key) {
      // A plain widget of fixed width separates the groups, so the gap does not depend on the
      // style. The toolbar takes ownership of it.
      auto* gap = new QWidget(tbar_user);
      gap->setFixedWidth(kSeparatorWidth);
      tbar_user->addWidget(gap);
      continue;
    }
    const QString key = QString::fromLatin1(b.key);
    QAction* action = tbar_user->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(key)), QString::fromUtf8(b.caption));
    action->setObjectName(key);
    action->setToolTip(QString::fromUtf8(b.toolTip));
    action->setStatusTip(QString::fromUtf8(b.toolTip));
    // The filter button alone stays pressed; Qt has already flipped it when its click arrives.
    action->setCheckable(key == QLatin1String("filter"));
    buttons_.insert(key, action);
    connect(action, &QAction::triggered, this, [this, key] { tbar_user_ButtonClick(key); });
    // Without a printer the button and the menu item go off together, which needs the menus to be
    // built already. The cycle check below works the same way.
    if (key == QLatin1String("print") && platform::InstalledPrinterCount() == 0) {
      action->setEnabled(false);
      mnu_print->setEnabled(false);
    }
    if (key == QLatin1String("zykinfo") && !g_CycleDb) {
      action->setEnabled(false);
      mnu_zyklus->setEnabled(false);
    }
  }
  // Captions show their mnemonic underline without competing with the menus.
  for (QAction* action : buttons_) {
    if (QToolButton* w = qobject_cast<QToolButton*>(tbar_user->widgetForAction(action))) {
      w->setText(action->text());
      w->setAutoRaise(true);
    }
  }
}

void frm_velmora::BuildStatusBar() {
  using K = platform::StatusBar::Kind;
  using S = platform::StatusBar::Sizing;
  struct PanelDesign {
    const char* key;
    K kind;
    Qt::Alignment alignment;
    S sizing;
    int minWidth;
    const char* text;
    const char* toolTip;
  };
  // sbar_stat_PanelClick finds the panels by these keys, so a renamed panel can lose its click.
  // The texts are starting values: Form_Load soon replaces "1/9999" by the real row count and the
  // status text by its own.
  const PanelDesign panels[] = {
      {"Caps", K::CapsLock, Qt::AlignHCenter, S::Contents, 40, "", ""},
      {"Num", K::NumLock, Qt::AlignHCenter, S::Contents, 40, "", ""},
      {"Selection", K::Text, Qt::AlignHCenter, S::Fixed, 90, "1/9999", "Mausklick = Gehe zu ..."},
      {"Progress", K::Text, Qt::AlignHCenter, S::Fixed, 180, "- - - - -", ""},
      {"Status", K::Text, Qt::AlignLeft, S::Spring, 10, "Initialisiere Strukturen ...", "Mausklick = Hilfe"},
      {"Filter", K::Text, Qt::AlignHCenter, S::Contents, 10, "-", "Filter: KEINER"},
  };
  for (const PanelDesign& p : panels) {
    const int n = sbar_stat->addPanel(QString::fromLatin1(p.key));
    sbar_stat->setKind(n, p.kind);
    sbar_stat->setAlignment(n, p.alignment | Qt::AlignVCenter);
    sbar_stat->setSizing(n, p.sizing);
    sbar_stat->setMinWidth(n, p.minWidth);
    sbar_stat->setText(n, QString::fromUtf8(p.text));
    sbar_stat->setToolTip(n, QString::fromUtf8(p.toolTip));
  }
  // LayoutClientArea reads this height, so the bar has to be built before the window is arranged.
  sbar_stat->setFixedHeight(20);
}

// Leads a button to the method of its menu item, so both act alike. It does not ask loading_,
// since the toolbar stays disabled until the list is filled.
void frm_velmora::tbar_user_ButtonClick(const QString& key) {
  struct Route {
    const char* key;
    void (frm_velmora::*command)();
  };
  static const Route routes[] = {
      {"filter", &frm_velmora::mnu_filter_Click}, {"goto", &frm_velmora::mnu_goto_Click},
      {"edit", &frm_velmora::mnu_edit_Click},     {"insert", &frm_velmora::mnu_insert_Click},
      {"delete", &frm_velmora::mnu_delete_Click}, {"stat", &frm_velmora::mnu_stat_Click},
      {"print", &frm_velmora::mnu_print_Click},   {"import", &frm_velmora::mnu_import_Click},
      {"export", &frm_velmora::mnu_export_Click}, {"zykinfo", &frm_velmora::mnu_zyklus_Click},
      {"info", &frm_velmora::mnu_Info_Click},     {"help", &frm_velmora::mnu_help_Click},
      {"quit", &frm_velmora::mnu_Beenden_Click},
  };
  for (const Route& r : routes) {
    if (key == QLatin1String(r.key)) {
      // Has to be set before the command runs: it tells mnu_filter_Click that Qt has already
      // flipped the button.
      if (key == QLatin1String("filter")) FilterFromToolbar = true;
      (this->*r.command)();
      return;
    }
  }
}

void frm_velmora::sbar_stat_PanelClick(int panel) {
  // Unlike the toolbar, the status bar is not disabled during the loading, so its clicks are
  // stopped here.
  if (loading_) return;
  const QString key = sbar_stat->key(panel);
  if (key == QLatin1String("Selection")) {
    mnu_goto_Click();
  } else if (key == QLatin1String("Status")) {
    platform::ShowHelp(g_HelpFile, this);
  } else if (key == QLatin1String("Caps") || key == QLatin1String("Num")) {
    // Only the current system family can switch a lock; the panel follows
    // the key state by itself.
    if (g_OsVersion.dwPlatformId == 2)
      platform::ToggleLock(key == QLatin1String("Caps") ? platform::LockKey::Caps : platform::LockKey::Num);
  } else if (key == QLatin1String("Filter")) {
    // The panel's text is the state itself: mnu_filter_Click writes "-" when the filter goes off,
    // and only "F" opens the dialog.
    if (sbar_stat->text(panel) == QLatin1String("F")) frm_smfilter::ShowDialog(this);
  }
}

void frm_velmora::DisableListCommands() {
  for (const char* key : {"insert", "edit", "delete", "goto", "print", "export"})
    if (QAction* b = button(QLatin1String(key))) b->setEnabled(false);
  for (QAction* a : {mnu_insert, mnu_edit, mnu_delete, mnu_goto, mnu_print, mnu_export, mnu_detail, mnu_tibi, mnu_archiv})
    a->setEnabled(false);
}

// Not a plain reverse of DisableListCommands: printing comes back only with a printer and the
// archive link only for its one series, the same conditions BuildToolbar and Form_Load set at the
// start.
void frm_velmora::EnableListCommands() {
  const bool printer = platform::InstalledPrinterCount() > 0;
  for (const char* key : {"insert", "edit", "delete", "goto"})
    if (QAction* b = button(QLatin1String(key))) b->setEnabled(true);
  if (QAction* b = button(QStringLiteral("print"))) b->setEnabled(printer);
  if (QAction* b = button(QStringLiteral("export"))) b->setEnabled(true);
  for (QAction* a : {mnu_insert, mnu_edit, mnu_delete, mnu_goto}) a->setEnabled(true);
  mnu_print->setEnabled(printer);
  for (QAction* a : {mnu_export, mnu_detail, mnu_tibi}) a->setEnabled(true);
  mnu_archiv->setEnabled(g_SeriesName == kPerryRhodan);
}
// ---------------------------------------------------------------------------
// Commands.

void frm_velmora::mnu_help_Click() { platform::ShowHelp(g_HelpFile, this); }

void frm_velmora::mnu_import_Click() { frm_import::ShowDialog(this); }

void frm_velmora::mnu_print_Click() {
  // Modeless: the dialog stays open beside the main window.
  frm_print::ShowDialog(this);
}

void frm_velmora::mnu_export_Click() { frm_export::ShowDialog(this); }

void frm_velmora::mnu_stat_Click() {
  // The header counts as a row and an empty list keeps a blank one, so 2 rows mean no entry or
  // one, and 3 rows mean two entries. The whole list is counted, even while the filter result is
  // current.
  if (fg_heftliste->rows() > 2) {
    frm_stat::ShowDialog(this);
    return;
  }
  platform::MsgBox(QStringLiteral("Für eine aussagekräftige Statistik\rsollten zumindest 2 Einträge in der\r"
                                  "Liste vorhanden sein."),
                   platform::mb::kOkOnly | platform::mb::kInformation, QStringLiteral("Dezenter Hinweis"));
}

void frm_velmora::mnu_delete_Click() {
  // Fewer than 3 rows means at most one entry in the whole list. The filter result is not counted,
  // so its only row can still be deleted when the whole list holds more.
  if (fg_heftliste->rows() < 3) {
    platform::MsgBox(QStringLiteral("Der allerletzte Listeneintrag\rkann nicht gelöscht werden."),
                     platform::mb::kOkOnly | platform::mb::kInformation, QStringLiteral("Dezenter Hinweis"));
    return;
  }
  platform::FlexGrid* grid = g_CurrentGrid;
  int nr = 0;
  // A row without a number (the blank row) has nothing to delete.
  if (!GridRowNumber(grid, grid->row(), &nr)) return;
  const QString text = QStringLiteral("Willst Du Ausgabe Nr. ") + grid->textMatrix(grid->row(), 0) +
                       QStringLiteral(":\r\r\"") + grid->textMatrix(grid->row(), 2) +
                       QStringLiteral("\"\r\rwirklich löschen?");
  if (platform::MsgBox(text, platform::mb::kOkCancel | platform::mb::kQuestion, QStringLiteral("Sicherheits Rückfrage")) !=
      platform::mb::kOk)
    return;
  // On any result but 0 the command ends and the row stays in the grid.
  if (DeleteEntry(nr) != 0) return;
  RemoveGridRowByNr(nr);
  // The deleted entry may have been the lowest or the highest, so the range is read again. A
  // database error is passed over: the deletion itself is already done.
  try {
    GetNrRange(QStringLiteral(";"), g_MinNr, g_MaxNr);
  } catch (const platform::DbError&) {
  }
}

void frm_velmora::mnu_insert_Click() {
  // While the filter result is current another dialog takes over, and the edit flags stay as they
  // are.
  if (g_CurrentGrid == fg_filter) {
    frm_insertfill::ShowDialog(this);
    return;
  }
  // RunEntryEditor takes no arguments, so the globals are set before the call: g_EditMode is false
  // here for a new entry and true in mnu_edit_Click for a change.
  g_EditMode = false;
  g_EditRetry = false;
  RunEntryEditor();
}

void frm_velmora::mnu_edit_Click() {
  // The blank row of an empty list holds no entry to change.
  if (!CurrentRowHoldsNumber()) return;
  g_EditMode = true;
  g_EditRetry = false;
  RunEntryEditor();
}

// The flag parts the two menu items: false to show the details, true to edit them.
void frm_velmora::mnu_detail_Click() { ShowDetailWindow(false, this); }

void frm_velmora::mnu_detail_b_Click() { ShowDetailWindow(true, this); }

void frm_velmora::mnu_goto_Click() { frm_goto::ShowDialog(this); }

// Switches the filter on or off. The button's check mark before the click is the state; the menu
// item's mark only follows it.
void frm_velmora::mnu_filter_Click() {
  QAction* filterButton = button(QStringLiteral("filter"));
  // The print dialog closes in both directions.
  frm_print::CloseDialog();
  // After a toolbar click the mark is already flipped, so it is flipped back to read the old
  // state. With the filter off, the click sets it to true, this line returns it to false, and the
  // dialog opens. A menu click leaves the button alone and needs no correction.
  if (FilterFromToolbar && filterButton) filterButton->setChecked(!filterButton->isChecked());
  const bool on = filterButton && filterButton->isChecked();
  if (!on) {
    if (QAction* b = button(QStringLiteral("import"))) b->setEnabled(false);
    mnu_import->setEnabled(false);
    // The marks are set before the dialog opens, because a dialog closed without a result resets
    // them itself; set afterwards they would undo that.
    if (filterButton) filterButton->setChecked(true);
    mnu_filter->setChecked(true);
    mnu_filter->setText(QStringLiteral("Filter"));
    // Closed without a result, the dialog puts the window back into the
    // filter-off state itself.
    frm_filter::ShowDialog(this);
  } else {
    ShowFilterGrid(false);
    if (QAction* b = button(QStringLiteral("import"))) b->setEnabled(true);
    mnu_import->setEnabled(true);
    if (filterButton) filterButton->setChecked(false);
    mnu_filter->setChecked(false);
    mnu_filter->setText(QStringLiteral("Filter ..."));
    int nr = 0;
    // Read before fg_filter is cleared below, since the whole list is then moved to the same
    // entry.
    const bool filterHasEntry = GridRowNumber(fg_filter, fg_filter->row(), &nr);
    // ResortGrid and FindRowByNr act on g_CurrentGrid, so it changes first; the saved sort column
    // and direction must likewise be back before the sorting.
    g_CurrentGrid = fg_heftliste;
    fg_heftliste->setFocus();
    g_SortColumn = g_SavedSortColumn;
    g_SortDirection = g_SavedSortDirection;
    if (g_MainListChanged) ResortGrid();
    if (filterHasEntry)
      FindRowByNr(nr);
    else
      EnableListCommands();
    for (int c = 0; c < kListColumns; ++c) fg_heftliste->setColWidth(c, fg_filter->colWidth(c));
    fg_filter->clear();
    SetStatus(kPanelStatus, kReady);
    SetStatus(kPanelFilter, QStringLiteral("-"));
  }
  // Cleared on both ways. Left true, a menu click with the filter off would flip the button to
  // true and take the branch that switches off.
  FilterFromToolbar = false;
}

void frm_velmora::mnu_Info_Click() { frm_Splash::ShowAbout(this); }

// Goes through closeEvent, so the window's place is logged and the databases are closed.
void frm_velmora::mnu_Beenden_Click() { close(); }

void frm_velmora::mnu_zyklus_Click() {
  // Set to true first, so that a false after LoadWindow can only come from the loading. The window
  // is then unloaded again and not raised.
  g_DialogOk = true;
  frm_zyklus* cycles = frm_zyklus::LoadWindow(this);
  if (!g_DialogOk) {
    frm_zyklus::UnloadWindow();
    return;
  }
  cycles->raise();
  cycles->activateWindow();
}

void frm_velmora::mnu_tibi_Click() { OpenCoverFromMainWindow(); }

void frm_velmora::mnu_archiv_Click() { OpenArchiveLink(); }
