/*
 * Shows the cycles of ZyklusListe in a grid window and lets the user change, add, delete and
 * export them. LoadWindow keeps a single window in s_window, and Form_Load fills its grid once;
 * afterwards the editor and the delete command bring grid and table into step without reading
 * again. While an editor, the delete question or the export runs, busy_ is set, because events
 * still reach the window then: closing, unloading and further commands are refused until it is
 * cleared. A failed load is reported through g_DialogOk.
 */
#include "cycles/frm_zyklus.h"

#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/sysmenu.h"
#include "cycles/frm_editzyk.h"
#include "listgrids/listgrids.h"
#include "platform/dialog.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/units.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>

using platform::FlexGrid;

namespace {

QPointer<frm_zyklus> s_window;

const QString kReady = QStringLiteral("Fertig und Bereit.");
const QString kDbTitleOpen = QStringLiteral("Probleme beim Öffnen der Zyklus-DB");
const QString kDbTitleRead = QStringLiteral("Probleme beim Lesen der Zyklus-DB");

// The design widths in kColumns add up to 10650 twips, 105 less than this.
constexpr int kClientWidth = 10755;  // twips
constexpr int kClientHeight = 5130;
constexpr int kCycleColumns = 8;
constexpr int kAlignRight = FlexGrid::kAlignRightCenter;  // 7
constexpr int kAlignLeft = FlexGrid::kAlignLeftCenter;    // 1

struct Column {
  const char* header;
  int width;  // twips
  int alignment;
};

// Column 0 is the running number, 1 to 7 the table's columns in order.
const Column kColumns[kCycleColumns] = {
    {"Nr", 300, kAlignRight},          {"Zyklus", 750, kAlignRight},   {"Von Nr", 750, kAlignRight},
    {"Bis Nr", 750, kAlignRight},      {"Von Jahr", 750, kAlignRight}, {"Bis Jahr", 750, kAlignRight},
    {"Bezeichnung", 3300, kAlignLeft}, {"Groß-Zyklus", 3300, kAlignLeft},
};

QString CellText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}  // namespace

frm_zyklus* frm_zyklus::Instance() { return s_window; }

frm_zyklus* frm_zyklus::LoadWindow(QWidget* owner) {
  if (s_window) return s_window;
  auto* window = new frm_zyklus(owner);
  // Set before Form_Load, whose message boxes let events run: a second call in that time gets this
  // window instead of creating another.
  s_window = window;
  window->Form_Load();
  // The window is returned even when its load failed; it then exists but was not shown, and
  // g_DialogOk is false.
  return window;
}

void frm_zyklus::UnloadWindow() {
  // Deleting goes past closeEvent, so busy_ has to be tested here as well.
  if (!s_window || s_window->busy_) return;
  delete s_window.data();
}

frm_zyklus::frm_zyklus(QWidget* owner) : QMainWindow(owner, Qt::Window) {
  // Closing destroys the window, so the next LoadWindow builds a new one and reads the table
  // afresh.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kCaption);
  setFont(platform::DialogFont());

  zmnu_bearbeiten = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
  auto item = [this](QMenu* menu, const QString& caption, const QKeySequence& key, void (frm_zyklus::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(key);
    // The shortcuts work only while this window is the active one.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  zmnu_edit = item(zmnu_bearbeiten, QStringLiteral("Aktuellen Ände&rn"), QKeySequence(Qt::CTRL | Qt::Key_R),
                   &frm_zyklus::zmnu_edit_Click);
  zmnu_insert = item(zmnu_bearbeiten, QStringLiteral("Neuen &Erstellen"), QKeySequence(Qt::CTRL | Qt::Key_E),
                     &frm_zyklus::zmnu_insert_Click);
  zmnu_bearbeiten->addSeparator();
  zmnu_delete = item(zmnu_bearbeiten, QStringLiteral("Letzten &Löschen"), QKeySequence(Qt::CTRL | Qt::Key_L),
                     &frm_zyklus::zmnu_delete_Click);
  zmnu_daten = menuBar()->addMenu(QStringLiteral("Daten"));
  // Cycle files come in through the import window; the item stays off.
  zmnu_import = item(zmnu_daten, QStringLiteral("Import"), QKeySequence(Qt::CTRL | Qt::Key_F1), &frm_zyklus::zmnu_import_Click);
  zmnu_sep02 = zmnu_daten->addSeparator();
  zmnu_import->setVisible(false);
  zmnu_import->setEnabled(false);
  zmnu_sep02->setVisible(false);
  zmnu_export = item(zmnu_daten, QStringLiteral("Export"), QKeySequence(Qt::CTRL | Qt::Key_F2), &frm_zyklus::zmnu_export_Click);
  zmnu_bearbeiten->setDefaultAction(zmnu_edit);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  fg_zyklus = new FlexGrid(client);
  fg_zyklus->setFont(platform::DialogFont());
  connect(fg_zyklus, &FlexGrid::doubleClicked, this, &frm_zyklus::fg_zyklus_DblClick);
  connect(fg_zyklus, &FlexGrid::mouseDown, this, [this](int button, int, double, double) { fg_zyklus_MouseDown(button); });
  // The window sees every key before the grid.
  const auto keyPress = [this](int& keyAscii) { Form_KeyPress(keyAscii); };
  platform::RouteKeyPress(this, keyPress);
  // Key presses go to the widget with the focus, usually the grid's view, so it needs the same
  // handler as the window.
  if (QTableView* view = fg_zyklus->widget()) platform::RouteKeyPress(view, keyPress);
}

frm_zyklus::~frm_zyklus() {
  // The QPointer would clear itself only after this body; doing it here makes Instance() return
  // null during the call below.
  if (s_window == this) s_window = nullptr;
  // Its load and its export wrote the status; the main window goes on with its list.
  ShowListReadyStatus();
}

void frm_zyklus::Form_Load() {
  if (!g_CycleDb) {
    g_DialogOk = false;
    platform::MsgBox(QStringLiteral("Die Zyklus Datenbank\rkonnte nicht geöffnet werden!"),
                     platform::mb::kOkOnly | platform::mb::kCritical, kDbTitleOpen);
    return;
  }
  // Columns that grow for their header widen the window, as the scroll bar does.
  int grown = 0;
  // Sums what the columns need beyond their design widths: a header that needs 360 twips where 300
  // are planned adds 60.
  for (int c = 0; c < kCycleColumns; ++c) grown += ColumnWidth(c) - kColumns[c].width;
  const int widthTwips = kClientWidth + g_ScrollBarWidth + grown;
  centralWidget()->setFixedSize(platform::TwipsToPixels(widthTwips), platform::TwipsToPixels(kClientHeight));
  fg_zyklus->setGeometry(0, 0, platform::TwipsToPixels(widthTwips), platform::TwipsToPixels(kClientHeight));
  adjustSize();
  // Must follow the sizing above, because it freezes the size the window has at this moment.
  RemoveSizeMenuItem(this);

  // A record set of its own: the shared one is not for a window whose
  // loops let events run.
  std::unique_ptr<platform::Recordset> cycles;
  try {
    // The order decides which row is last. Delete removes that row, and the editor bases its
    // proposal for a new cycle on it.
    cycles = OpenRecordset(*g_CycleDb, QStringLiteral("SELECT * FROM ZyklusListe ORDER BY NrVon;"));
  } catch (const platform::DbError&) {
    g_DialogOk = false;
    platform::MsgBox(QStringLiteral("Die Zyklus Datenbank\rkonnte nicht gelesen werden!"),
                     platform::mb::kOkOnly | platform::mb::kCritical, kDbTitleRead);
    return;
  }
  SetStatus(kPanelStatus, QStringLiteral("Lese Zyklus Informationen ..."));
  // The grid gets its rows from this count, and FillCycleGrid then writes into them without adding
  // any, so the count has to cover every record.
  const int count = cycles->recordCount();
  BeginProgress(count);
  SetupCycleGrid(count);
  SelectCycleRow(FillCycleGrid(*cycles));
  cycles->close();
  UpdateDeleteCommand();
  fg_zyklus->setScrollBars(FlexGrid::kScrollVertical);
  if (parentWidget()) platform::CenterOver(this, parentWidget());
  // Shown only once the grid is filled and the window placed.
  show();
  EndProgress(250);
  SetStatus(kPanelStatus, kReady);
}

void frm_zyklus::SetupCycleGrid(int records) {
  fg_zyklus->setCols(kCycleColumns);
  fg_zyklus->setFixedRows(1);
  fg_zyklus->setFixedCols(1);
  // One row more than records, for the header.
  fg_zyklus->setRows(records + 1);
  fg_zyklus->setRow(0);
  fg_zyklus->setCol(0);
  for (int c = 0; c < kCycleColumns; ++c) {
    fg_zyklus->setCol(c);
    fg_zyklus->setTextMatrix(0, c, QString::fromUtf8(kColumns[c].header));
    SetCycleGridColumn(c, ColumnWidth(c), kColumns[c].alignment, kColumns[c].alignment);
  }
}

int frm_zyklus::ColumnWidth(int column) const {
  // The design width, or what the grid font needs to show the header whole.
  return std::max(kColumns[column].width, fg_zyklus->fittingColWidth(QString::fromUtf8(kColumns[column].header)));
}

void frm_zyklus::SetCycleGridColumn(int column, int width, int headerAlignment, int cellAlignment) {
  fg_zyklus->setColWidth(column, width);
  fg_zyklus->setFixedAlignment(column, headerAlignment);
  fg_zyklus->setColAlignment(column, cellAlignment);
}

int frm_zyklus::FillCycleGrid(platform::Recordset& cycles) {
  // The cycle of the entry selected in the shown list, exactly as it stands.
  QString selectedCycle;
  FlexGrid* list = g_CurrentGrid;
  // The shown list may be missing, have no current entry or have too few columns; the cycle code
  // is read from its column 4.
  const bool selected = list && list->row() > 0 && list->row() < list->rows() && list->cols() > 4;
  if (selected) selectedCycle = list->textMatrix(list->row(), 4);
  QProgressBar* progress = ListProgressBar();
  // Row 1 is selected when no entry is current or its cycle is not found.
  int select = 1;
  int i = 1;
  for (; !cycles.eof(); cycles.moveNext(), ++i) {
    if (progress) progress->setValue(i);
    fg_zyklus->setTextMatrix(i, 0, QString::number(i));
    const QString code = CellText(cycles.value(0));
    fg_zyklus->setTextMatrix(i, 1, code);
    if (selected && code == selectedCycle) select = i;
    // Grid column c takes field c - 1, because column 0 holds the running number, which the table
    // does not have.
    for (int c = 2; c <= 7; ++c) fg_zyklus->setTextMatrix(i, c, CellText(cycles.value(c - 1)));
  }
  return select;
}

void frm_zyklus::SelectCycleRow(int row) {
  // With an empty table the wanted row is 1 while the grid has only its header, so 1 >= 1 ends
  // here.
  if (row >= fg_zyklus->rows()) return;  // no cycle yet
  fg_zyklus->setRow(row);
  fg_zyklus->setTopRow(row);
  fg_zyklus->setCol(1);
  fg_zyklus->setColSel(7);
}

// Three rows are the header and two cycles, so the command cannot remove the only cycle left.
void frm_zyklus::UpdateDeleteCommand() { zmnu_delete->setEnabled(fg_zyklus->rows() >= 3); }

// ---------------------------------------------------------------------------
// Keys and mouse.

void frm_zyklus::Form_KeyPress(int& keyAscii) {
  if (keyAscii != platform::key::kEscape) return;
  keyAscii = 0;
  close();
}

void frm_zyklus::closeEvent(QCloseEvent* event) {
  // An editor, a question or the export still runs inside this window.
  if (busy_) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void frm_zyklus::fg_zyklus_DblClick() { zmnu_edit_Click(); }

void frm_zyklus::fg_zyklus_MouseDown(int button) {
  // A click on the header or outside the rows opens no menu.
  if (button != 2 || fg_zyklus->mouseRow() < 1) return;
  // The row under the pointer becomes current first, because the menu's edit command works on the
  // grid's current row.
  fg_zyklus->setRow(fg_zyklus->mouseRow());
  fg_zyklus->setCol(1);
  fg_zyklus->setColSel(7);
  zmnu_bearbeiten->popup(QCursor::pos());
}

// ---------------------------------------------------------------------------
// Commands.

void frm_zyklus::ShowEditor(bool edit) {
  if (busy_) return;
  busy_ = true;
  // Has to be set before the editor's Form_Load, which reads it to choose between insert and edit.
  g_EditMode = edit;
  frm_editzyk editor(this, fg_zyklus);
  editor.Form_Load();
  editor.adjustSize();  // its layout gives it its size before it is placed
  platform::CenterOver(&editor, this);
  // Returns only when the editor is closed. The editor lives on this stack frame and uses the
  // grid, so busy_ must keep the window from being destroyed until then.
  platform::ShowModal(&editor);
  busy_ = false;
}

void frm_zyklus::zmnu_edit_Click() {
  // Without a cycle there is no row to change.
  if (fg_zyklus->rows() < 2 || fg_zyklus->row() < 1) return;
  ShowEditor(true);
}

void frm_zyklus::zmnu_insert_Click() {
  ShowEditor(false);
  // A second cycle brings the grid from 2 rows to 3 and switches the delete command on.
  UpdateDeleteCommand();
}

void frm_zyklus::zmnu_delete_Click() {
  if (busy_ || fg_zyklus->rows() < 3) return;
  // Deletes the last cycle whichever row is selected, so the running numbers stay without gaps.
  const int last = fg_zyklus->rows() - 1;
  const QString code = fg_zyklus->textMatrix(last, 1);
  const QString text = QStringLiteral("Zykluseintrag #") + fg_zyklus->textMatrix(last, 0) + QStringLiteral(" (") + code +
                       QStringLiteral(")\r'") + fg_zyklus->textMatrix(last, 6) + QStringLiteral("'\rwirklich löschen?");
  busy_ = true;
  // The second button, No, is the default, so a hasty Enter deletes nothing.
  const int answer = platform::MsgBox(text, platform::mb::kYesNo | platform::mb::kQuestion | platform::mb::kDefaultButton2,
                                      QStringLiteral("Rückfrage Löschen"));
  if (answer == platform::mb::kYes) {
    // The code is the key; compared binary it selects exactly the grid's row.
    if (ExecCycleSql(QStringLiteral("DELETE FROM ZyklusListe WHERE Zyklus='") + SqlQuote(code) +
                     QStringLiteral("' COLLATE BINARY;")) == 0) {
      // last is the index of the deleted row and so also the new row count: with 5 rows it is 4,
      // and row 4 drops off. Done only after the statement succeeded.
      fg_zyklus->setRows(last);
      UpdateDeleteCommand();
    } else {
      platform::MsgBox(QStringLiteral("Der Zykluseintrag konnte nicht gelöscht werden:\r\r") + LastErrorDescription(),
                       platform::mb::kOkOnly | platform::mb::kExclamation,
                       QStringLiteral("Probleme beim Löschen in der Zyklus-DB"));
    }
  }
  busy_ = false;
}

void frm_zyklus::zmnu_export_Click() { ExportCycles(); }

void frm_zyklus::zmnu_import_Click() {}

void frm_zyklus::ExportCycles() {
  if (busy_) return;
  busy_ = true;
  // The export writes what the grid holds and does not read the table; the header row is not
  // counted.
  const int rows = fg_zyklus->rows() - 1;
  SetStatus(kPanelStatus, QStringLiteral("Exportiere Einträge ..."));
  BeginProgress(rows);
  const QString path = CycleExportFile();
  ExchangeFileWriter file(path);
  file.open(ExchangeKind::Cycles);
  QProgressBar* progress = ListProgressBar();
  {
    // The pump holds the bar's painting off; the full bar paints once it goes.
    platform::EventPump events(platform::EventPump::Start::AtOnce, progress);
    for (int r = 1; r <= rows; ++r) {
      QStringList values;
      // Starts at column 1, so the running number is not exported.
      for (int c = 1; c <= 7; ++c) values << fg_zyklus->textMatrix(r, c).trimmed();
      file.writeRecord(values);
      if (progress) progress->setValue(r);
      // Lets waiting events run between records, which is why busy_ is set around the loop.
      events.poll();
    }
  }
  // Single writes are not checked in the loop; this result alone decides which message appears.
  const bool written = file.commit();
  SetStatus(kPanelStatus, kReady);
  EndProgress(250);
  busy_ = false;

  if (!written) {
    platform::MsgBox(QStringLiteral("Die Zyklen konnten nicht in die Datei\r'") + path +
                         QStringLiteral("'\rgeschrieben werden."),
                     platform::mb::kOkOnly | platform::mb::kCritical, QStringLiteral("Export Ergebnis"));
    return;
  }
  // Read after the commit, so the length is that of the finished file.
  const QString length = QString::number(QFileInfo(path).size());
  // Only exactly one record takes the singular; an empty list reports 0 entries in the plural
  // form.
  const QString head = rows == 1 ? QStringLiteral("Ein Eintrag wurde in die Datei")
                                 : QStringLiteral("Insgesamt %1 Einträge wurden in die Datei").arg(rows);
  platform::MsgBox(head + QStringLiteral("\r'") + path + QStringLiteral("'\rgesichert (") +
                       length + QStringLiteral(" Bytes Dateilänge)."),
                   platform::mb::kOkOnly | platform::mb::kInformation, QStringLiteral("Export Ergebnis"));
}
