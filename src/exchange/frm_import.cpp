/*
 * Builds the data import window and carries its commands: picking an exchange file, starting a web
 * import, opening the import folder and closing. ShowDialog creates the window on the stack, loads
 * it and returns when the modal run is over. A chosen list file is followed by its details file,
 * and the two reports are joined in the same pair of text boxes. ImportIdle is the shared lock:
 * while it is false the button handlers return at once and closing is refused, because a running
 * import still processes events. Esc sets AbortImport, which the web import tests after each
 * issue.
 */
#include "exchange/frm_import.h"

#include "core/globals.h"
#include "core/startup.h"
#include "core/sysmenu.h"
#include "exchange/frm_webimport.h"
#include "listgrids/listgrids.h"
#include "platform/dialog.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/shell.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown when the file dialog or the range dialog is cancelled, so that the error list does not
// keep the entries of an earlier import.
const QString kNoErrors = QStringLiteral("Keine Fehler.");
const QString kNoFile = QStringLiteral("Keine Import Datei ausgewählt.");
const QString kDataSeparator = QStringLiteral("------------------------- Daten -------------------------");
const QString kDetailsSeparator = QStringLiteral("------------------------ Details ------------------------");
const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

frm_import::frm_import(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setWindowTitle(kCaption);
  platform::SetDialogFont(this);

  frm_options = new QGroupBox(QStringLiteral("Einstellungen"), this);
  chk_mitDetails = new QCheckBox(QStringLiteral("mit Detailinfo (falls vorhanden)"), frm_options);
  chk_mitDetails->setChecked(true);
  lbl_einstellungen = new QLabel(QStringLiteral("Eintrage überschreiben:"), frm_options);
  cmb_whatlist = new QComboBox(frm_options);
  auto* options = new QHBoxLayout(frm_options);
  options->addWidget(chk_mitDetails);
  options->addStretch(1);
  options->addWidget(lbl_einstellungen);
  options->addWidget(cmb_whatlist);

  const QFont report = platform::ScreenFont(QStringLiteral("Courier New"), 8.25);
  // Builds one titled frame around a report box and stores the box through the pointer, so the
  // same code fills both txt_bericht and txt_fehler. The fixed-pitch font is what keeps the
  // blank-padded columns of the report lines aligned.
  auto reportFrame = [this, &report](const QString& caption, platform::ReportTextBox** box) {
    auto* frame = new QGroupBox(caption, this);
    *box = new platform::ReportTextBox(frame);
    (*box)->setFont(report);
    (*box)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (*box)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(*box);
    return frame;
  };
  frm_bericht = reportFrame(QStringLiteral("Bericht"), &txt_bericht);
  frm_fehler = reportFrame(QStringLiteral("Fehlerliste"), &txt_fehler);

  btn_choose = new QPushButton(QStringLiteral("&Datei auswählen ..."), this);
  btn_webupdate = new QPushButton(QStringLiteral("Inter&net in Datei ..."), this);
  btn_impdir = new QPushButton(QStringLiteral("&Verzeichnis Öffnen"), this);
  btn_verlassen = new QPushButton(QStringLiteral("&Schließen"), this);
  btn_choose->setDefault(true);
  // Stays disabled until Form_Load has compared the series and the list kind.
  btn_webupdate->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btn_choose, btn_webupdate, btn_impdir, btn_verlassen}) buttons->addWidget(b);
  platform::SetTabOrder({btn_choose, btn_webupdate, btn_impdir, btn_verlassen, chk_mitDetails, cmb_whatlist, txt_bericht,
                         txt_fehler});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frm_options);
  // The stretch factors 3 and 2 share out the spare height: of 500 spare pixels the report gets
  // 300 and the error list 200.
  layout->addWidget(frm_bericht, 3);
  layout->addWidget(frm_fehler, 2);
  layout->addLayout(buttons);
  // Room for a report line of the widest kind.
  resize(platform::TwipsToPixels(14400), platform::TwipsToPixels(8400));

  connect(btn_choose, &QPushButton::clicked, this, &frm_import::btn_choose_Click);
  connect(btn_webupdate, &QPushButton::clicked, this, &frm_import::btn_webupdate_Click);
  connect(btn_impdir, &QPushButton::clicked, this, &frm_import::btn_impdir_Click);
  connect(btn_verlassen, &QPushButton::clicked, this, &frm_import::btn_verlassen_Click);
}

void frm_import::ShowDialog(QWidget* owner) {
  frm_import window(owner);
  // Form_Load fills the mode box and sets the folder and filter that the commands rely on, so it
  // has to run before the window is shown.
  window.Form_Load();
  platform::CenterOver(&window, MainWindow() ? MainWindow() : owner);
  window.btn_choose->setFocus();
  platform::ShowModal(&window);
}

void frm_import::Form_Load() {
  RemoveSizeMenuItem(this);
  // The window sees every key before its controls.
  const auto keyPress = [this](int& keyAscii) { Form_KeyPress(keyAscii); };
  platform::RouteKeyPress(this, keyPress);
  // Key presses go to the focused child, not to the window, so each child gets the same handler.
  // Only controls that exist at this moment are reached; one created later would need its own
  // routing.
  for (QWidget* w : findChildren<QWidget*>()) platform::RouteKeyPress(w, keyPress);

  cdl_import.setFlags(platform::fd::kFileMustExist | platform::fd::kNoChangeDir | platform::fd::kHideReadOnly);
  ImportIdle = true;
  cdl_import.setDialogTitle(QStringLiteral("Bitte Import Datei auswählen ..."));
  cdl_import.setFilter(QStringLiteral("Velmora-Importdatei (*.dat)|*.dat"));
  ImportFolder = DataFolderPath(QStringLiteral("Import"));
  frm_options->setTitle(QStringLiteral("Einstellungen für die ") + g_ListKind + QStringLiteral(" Liste"));
  {
    const QSignalBlocker block(cmb_whatlist);
    cmb_whatlist->clear();
    // The item order must match the enum Mode, because SelectedMode compares the current index
    // with its values: index 1 is kUpdateAll, index 2 is kUpdateGiven.
    cmb_whatlist->addItems({QStringLiteral("Nein, keine (INS)"), QStringLiteral("Alle Spalten (UPD)"),
                            QStringLiteral("Nur Importierte (UPD)")});
    cmb_whatlist->setCurrentIndex(0);
  }
  // Kept in a member because SetRunning needs it after each run: without it, ending a run would
  // enable the web button for lists that have no web import.
  webImportOffered_ = g_SeriesName == QLatin1String("Perry Rhodan") && g_ListKind == QLatin1String("Heftromane");
  btn_webupdate->setEnabled(webImportOffered_);
}

ImportMode frm_import::SelectedMode() const {
  switch (cmb_whatlist->currentIndex()) {
    case kInsertOnly:
      return ImportMode::InsertOnly;
    case kUpdateGiven:
      return ImportMode::UpdateGiven;
    default:
      return ImportMode::UpdateAll;  // any other choice too
  }
}

void frm_import::SetRunning(bool running) {
  // The flag changes together with the controls. Disabling them stops mouse and keyboard, while
  // the flag stops the handlers, closeEvent and done, which can still be reached through processed
  // events.
  ImportIdle = !running;
  for (QWidget* w : std::initializer_list<QWidget*>{btn_choose, btn_impdir, btn_verlassen, cmb_whatlist, chk_mitDetails})
    w->setEnabled(!running);
  btn_webupdate->setEnabled(!running && webImportOffered_);
  // The report keeps the focus, so Esc reaches the window while it runs.
  if (running && (!focusWidget() || !focusWidget()->isEnabled())) txt_bericht->setFocus();
}

void frm_import::ScrollReportToEnd(platform::ReportTextBox* box) { box->scrollToEnd(); }

// ---------------------------------------------------------------------------
// Commands.

void frm_import::btn_choose_Click() {
  if (!ImportIdle) return;
  ChooseAndImport();
}

void frm_import::ChooseAndImport() {
  cdl_import.setInitDir(ImportFolder);
  if (!cdl_import.showOpen(this)) {
    txt_fehler->setText(kNoErrors);
    txt_bericht->setText(kNoFile);
    btn_choose->setFocus();
    return;
  }
  const QString chosen = cdl_import.fileName();
  // The next file dialog opens in this folder, btn_impdir_Click shows it, and a web import writes
  // its files there.
  ImportFolder = QFileInfo(chosen).absolutePath();
  // A details or cycle file is complete after this one pass. Only a list file with the box ticked
  // goes on to a second pass for its details.
  if (ImportExchangeFile() != ExchangeKind::List || !chk_mitDetails->isChecked()) return;

  cdl_import.setFileName(DetailsFileToImport(chosen));
  // The second ImportExchangeFile writes to the same two boxes, so the texts of the list pass have
  // to be saved before it starts.
  const QString listErrors = txt_fehler->text();
  const QString listReport = txt_bericht->text();
  ImportExchangeFile();
  frm_bericht->setTitle(QStringLiteral("Bericht über ") + g_SeriesName + QLatin1Char(' ') + g_ListKind +
                        QStringLiteral(" + Details Import"));
  txt_bericht->setText(kDataSeparator + kCrLf + listReport + kCrLf + kCrLf + kDetailsSeparator + kCrLf +
                       txt_bericht->text());
  txt_fehler->setText(kDataSeparator + kCrLf + listErrors + kCrLf + kCrLf + kDetailsSeparator + kCrLf +
                      txt_fehler->text());
}

void frm_import::btn_webupdate_Click() {
  if (!ImportIdle || !WebAddressesReady()) return;
  frm_webimport range(&txt_bericht_Tag, this);
  // Form_Load empties the mark that range shares with this window. Without that, a "DO" left from
  // an earlier confirmed range would make a cancelled dialog start an import.
  range.Form_Load();
  platform::CenterOver(&range, this);
  range.btn_webimport->setFocus();
  platform::ShowModal(&range);
  if (txt_bericht_Tag == frm_webimport::kConfirmed) {
    // The dialog is closed by now but still exists on this stack frame, so the import can read the
    // range and the tick boxes straight from its controls.
    WebImportRange(range);
  } else {
    txt_fehler->setText(kNoErrors);
    txt_bericht->setText(QStringLiteral("Kein Web-Import Bereich ausgewählt."));
  }
}

void frm_import::btn_impdir_Click() {
  if (!ImportIdle) return;
  platform::ShellOpen(ImportFolder);
}

void frm_import::btn_verlassen_Click() {
  if (!ImportIdle) return;
  close();
}

// ---------------------------------------------------------------------------
// Keys and closing.

void frm_import::Form_KeyPress(int& keyAscii) {
  if (keyAscii != platform::key::kEscape) return;
  // The key is used up here; passed on, QDialog would handle Esc itself and reject the window.
  keyAscii = 0;
  // The flag may stay set when no import runs; a run clears it at its start.
  AbortImport = true;
  if (ImportIdle) close();
}

void frm_import::closeEvent(QCloseEvent* event) {
  // The running import processes events; the window must outlive it.
  if (!ImportIdle) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void frm_import::done(int result) {
  // QDialog's own Esc handling calls reject, which ends in done without a close event, so the lock
  // is tested here as well as in closeEvent.
  if (!ImportIdle) return;
  QDialog::done(result);
}
