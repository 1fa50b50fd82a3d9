/*
 * Runs the export window, from the ticked options to the report of what was written. A click on
 * btn_choose picks the leading format and passes to RunExport, which asks for a file, derives
 * folder and base name from it and calls WriteExportFiles; that packs choices, targets and a copy
 * of the shown rows for RunExportJob. The job's report lands in the text box, and the names of
 * failed files come back for a message. Events run during the job, so ExportRunning blocks the
 * commands and each way of closing until it ends.
 */
#include "exchange/frm_export.h"

#include "core/exchangefile.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/status.h"
#include "list/listbarprogress.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/dialog.h"
#include "platform/events.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

const QString kReady = QStringLiteral("Fertig und Bereit.");

// The first ticked format names the dialog's files and gives the file the
// user chooses; the others are named after it.
struct FormatChoice {
  // Label and pattern, separated by a bar, as the save dialog takes them. The text is read as
  // Latin-1.
  const char* filter;
  // With its dot. RunExport reads it back from the dialog to cut it off the chosen name.
  const char* extension;
};
constexpr FormatChoice kCsvChoice{"Velmora-Exportdatei (*.dat)|*.dat", ".dat"};
constexpr FormatChoice kTextChoice{"Velmora-Exportdatei (*.txt)|*.txt", ".txt"};
constexpr FormatChoice kHtmlChoice{"Velmora-Exportdatei (*.html)|*.html", ".html"};

// The rows of the shown grid as the job takes them.
std::vector<ExportRow> ShownRows() {
  std::vector<ExportRow> rows;
  const platform::FlexGrid* grid = g_CurrentGrid;
  if (!grid) return rows;
  // Row 0 is not an entry, hence the one less. A grid with no rows at all would give -1, which as
  // size_t is a huge number that reserve refuses with an exception; max keeps it at 0.
  rows.reserve(size_t(std::max(0, grid->rows() - 1)));
  for (int r = 1; r < grid->rows(); ++r) {
    ExportRow row;
    int nr = 0;
    // A row without a number (the blank row of an empty list) holds no entry.
    if (GridRowNumber(grid, r, &nr)) {
      row.nr = nr;
      for (int c = 0; c < kListColumns; ++c) row.cells << grid->textMatrix(r, c);
    }
    // A row without a number is handed on too, with no cells, so item i of the result stays grid
    // row i + 1.
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// Builds the controls and their start values; keys, save dialog and folder are left to Form_Load.
// Every control has a Qt parent, which deletes it with the window.
frm_export::frm_export(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle(kCaption);
  platform::SetDialogFont(this);

  frm_detail = new QGroupBox(QStringLiteral("Datenumfang"), this);
  chk_details = new QCheckBox(QStringLiteral("mit Detailinfo"), frm_detail);
  chk_gelesen = new QCheckBox(QStringLiteral("mit Spalte GE (gelesen)"), frm_detail);
  chk_zyklus = new QCheckBox(QStringLiteral("leere(r) Zyklus/Auflage als '-'"), frm_detail);
  auto* scope = new QVBoxLayout(frm_detail);
  for (QCheckBox* box : {chk_details, chk_gelesen, chk_zyklus}) scope->addWidget(box);
  scope->addStretch(1);

  frm_format = new QGroupBox(QStringLiteral("Format"), this);
  chk_csv = new QCheckBox(QStringLiteral("CSV (Ex/Import Liste)"), frm_format);
  chk_text = new QCheckBox(QStringLiteral("TEXT (ASCII Liste)"), frm_format);
  chk_html = new QCheckBox(QStringLiteral("HTML (I-Web Liste)"), frm_format);
  auto* formats = new QVBoxLayout(frm_format);
  for (QCheckBox* box : {chk_csv, chk_text, chk_html}) formats->addWidget(box);
  formats->addStretch(1);

  // One format is ticked from the start, so btn_choose works at once. Details, text and HTML stay
  // off until the user asks for them.
  chk_gelesen->setChecked(true);
  chk_zyklus->setChecked(true);
  chk_csv->setChecked(true);

  frm_result = new QGroupBox(QStringLiteral("Export Ergebnis"), this);
  txt_result = new platform::ReportTextBox(frm_result);
  txt_result->setFont(platform::ScreenFont(QStringLiteral("Courier New"), 8.25));
  txt_result->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txt_result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A long path stays on one line and is reached with the horizontal scroll bar.
  txt_result->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* result = new QVBoxLayout(frm_result);
  result->addWidget(txt_result);
  // Installed before the window's own route, so the window sees a key first.
  platform::RouteKeyPress(txt_result, [this](int& keyAscii) { txt_result_KeyPress(keyAscii); });

  btn_choose = new QPushButton(QStringLiteral("&Datei auswählen ..."), this);
  btn_expdir = new QPushButton(QStringLiteral("&Verzeichnis Öffnen"), this);
  btn_ok = new QPushButton(QStringLiteral("&Schließen"), this);
  btn_choose->setDefault(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btn_choose, btn_expdir, btn_ok}) buttons->addWidget(b);
  platform::SetTabOrder({btn_choose, btn_expdir, btn_ok, chk_details, chk_gelesen, chk_zyklus, chk_csv, chk_text,
                         chk_html, txt_result});

  auto* top = new QHBoxLayout;
  top->addWidget(frm_detail, 1);
  top->addWidget(frm_format, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(frm_result, 1);
  layout->addLayout(buttons);
  // Room for the result's lines with their paths.
  resize(platform::TwipsToPixels(10500), platform::TwipsToPixels(6600));

  connect(btn_choose, &QPushButton::clicked, this, &frm_export::btn_choose_Click);
  connect(btn_expdir, &QPushButton::clicked, this, &frm_export::btn_expdir_Click);
  connect(btn_ok, &QPushButton::clicked, this, &frm_export::btn_ok_Click);
}

frm_export::~frm_export() = default;

// The window lives on the stack for one showing, so ticks and folder start afresh each time and
// nothing may keep a pointer to it afterwards. Form_Load has to run before the window is shown, as
// it routes the keys and sets the first folder.
void frm_export::ShowDialog(QWidget* owner) {
  frm_export window(owner);
  window.Form_Load();
  platform::CenterOver(&window, MainWindow() ? MainWindow() : owner);
  window.btn_choose->setFocus();
  platform::ShowModal(&window);
  // Inside the window its own texts stood; the main window goes on with its list.
  ShowListReadyStatus();
}

void frm_export::Form_Load() {
  // The window sees every key before its controls.
  const auto keyPress = [this](int& keyAscii) { Form_KeyPress(keyAscii); };
  platform::RouteKeyPress(this, keyPress);
  // Finds nested controls as well, but only those that exist now: a control added later would not
  // pass its keys to the window.
  for (QWidget* w : findChildren<QWidget*>()) platform::RouteKeyPress(w, keyPress);

  // A save dialog takes new names whatever the flags; these three it applies.
  cdl_export.setFlags(platform::fd::kOverwritePrompt | platform::fd::kHideReadOnly | platform::fd::kNoChangeDir);
  cdl_export.setDialogTitle(QStringLiteral("Bitte Export Datei angeben ..."));
  // Set before any export, so btn_expdir has a folder to open from the start.
  ExportFolder = DataFolderPath(QStringLiteral("export"));
  StatusCaptions = ExportStatusCaptions();
}

// ---------------------------------------------------------------------------
// Commands.

void frm_export::btn_choose_Click() {
  if (ExportRunning) return;
  // The order decides when several are ticked: CSV before text before HTML. With text and HTML
  // ticked the user chooses a .txt file, and the HTML file is named after it.
  const FormatChoice* choice = chk_csv->isChecked()    ? &kCsvChoice
                               : chk_text->isChecked() ? &kTextChoice
                               : chk_html->isChecked() ? &kHtmlChoice
                                                       : nullptr;
  if (!choice) {
    platform::MsgBox(QStringLiteral("Bitte Export-Format auswählen.\r\n\r\n(CSV | TEXT | HTML)"),
                     platform::mb::kOkOnly | platform::mb::kCritical, QStringLiteral("Fehlendes Export-Format"));
    chk_csv->setFocus();
    return;
  }
  cdl_export.setFilter(QString::fromLatin1(choice->filter));
  cdl_export.setDefaultExt(QString::fromLatin1(choice->extension));
  RunExport();
}

// Expects filter and default extension to be set by btn_choose_Click. A cancelled dialog leaves
// folder and names as they were.
void frm_export::RunExport() {
  // ExportFolder is replaced below, so the next dialog opens where the last file was chosen.
  cdl_export.setInitDir(ExportFolder);
  if (!cdl_export.showSave(this)) {
    txt_result->setText(QStringLiteral("Keine Export Datei ausgewählt."));
    btn_choose->setFocus();
    return;
  }
  SetRunning(true);
  txt_result->clear();

  const QString chosen = cdl_export.fileName();
  const QFileInfo info(chosen);
  const QString extension = cdl_export.defaultExt();
  const QString name = info.fileName();
  // Only an extension that is there goes: every other file is named after
  // what is left.
  ExportBaseName = NameLessExtension(name, extension);
  // Needs the base name, so it comes after the extension is cut.
  DetailFolderName = ExportDetailFolderName(ExportBaseName);
  ExportFolder = info.absolutePath();
  // absolutePath ends in a slash only for a root such as C:/. With D:/out/liste.dat the folder
  // becomes D:/out/, and ExportPath(".txt") gives D:/out/liste.txt.
  if (!ExportFolder.endsWith(QLatin1Char('/'))) ExportFolder += QLatin1Char('/');

  const QStringList failed = WriteExportFiles(ExportTargetsFor(Choices(), chosen, ExportFolder, ExportBaseName));

  // Before setFocus, as a disabled button takes no focus.
  SetRunning(false);
  btn_ok->setFocus();
  SetStatus(kPanelStatus, kReady);
  EndProgress(250);
  if (failed.isEmpty()) return;
  platform::MsgBox(QStringLiteral("Folgende Dateien konnten nicht geschrieben werden:\r\r") +
                       failed.join(QLatin1Char('\r')),
                   platform::mb::kOkOnly | platform::mb::kCritical, QStringLiteral("Export Ergebnis"));
}

// Plain joining: relies on the slash that RunExport puts at the end of the folder.
QString frm_export::ExportPath(const QString& suffix) const { return ExportFolder + ExportBaseName + suffix; }

ExportChoices frm_export::Choices() const {
  ExportChoices c;
  c.csv = chk_csv->isChecked();
  c.text = chk_text->isChecked();
  c.html = chk_html->isChecked();
  c.details = chk_details->isChecked();
  c.read = chk_gelesen->isChecked();
  c.dashes = chk_zyklus->isChecked();
  return c;
}

// Returns the names of the files that failed; an empty list means success. RunExport ends the
// progress begun here.
QStringList frm_export::WriteExportFiles(const ExportTargets& targets) {
  ExportInput input;
  input.choices = Choices();
  input.targets = targets;
  // Copied before the job starts, so events during the run cannot change the rows it works on.
  input.rows = ShownRows();
  input.footer = {IsFilterGrid(g_CurrentGrid), g_FilterText, g_ArchiveFilterNote};
  ExportDetailCount = 0;
  SetStatus(kPanelStatus, QStringLiteral("Exportiere Einträge ..."));
  BeginProgress(ExportProgressMaximum(input));
  ExportResult result;
  {
    // Gets no abort flag, unlike the import's, so Esc does not stop an export. The block ends its
    // life before the report is shown.
    ListBarProgress progress(ListBarProgress::Events::Run);
    result = RunExportJob(*g_CollectionDb, input, progress);
  }
  ExportDetailCount = result.detailCount;
  txt_result->setText(result.report);
  return result.failed;
}

void frm_export::btn_expdir_Click() {
  if (ExportRunning) return;
  // A folder that is not there fails without a message.
  platform::ShellOpen(ExportFolder);
}

void frm_export::btn_ok_Click() {
  if (ExportRunning) return;
  close();
}

// Disabling the window stops its controls, while the flag stops what still gets through, such as a
// close request. Both have to change together.
void frm_export::SetRunning(bool running) {
  ExportRunning = running;
  setEnabled(!running);
}

// ---------------------------------------------------------------------------
// Keys and closing.

void frm_export::txt_result_KeyPress(int& keyAscii) { keyAscii = 0; }

// Escape is used up by the zero even while an export runs; it just does not close the window then.
// Other keys pass unchanged.
void frm_export::Form_KeyPress(int& keyAscii) {
  if (keyAscii != platform::key::kEscape) return;
  keyAscii = 0;
  if (!ExportRunning) close();
}

void frm_export::closeEvent(QCloseEvent* event) {
  // The running export processes events; the window must outlive it.
  if (ExportRunning) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// accept and reject both end here without a close event, so closeEvent alone would not hold the
// window during a run. An ordinary close also arrives here, through QDialog::closeEvent and
// reject.
void frm_export::done(int result) {
  if (ExportRunning) return;
  QDialog::done(result);
}
