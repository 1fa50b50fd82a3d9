// The main window's frame: its making, the loading, its size and place, and
// the shutdown.

#include "list/frm_velmora.h"

#include "core/databases.h"
#include "core/frm_splash.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/status.h"
#include "list/velmoratexts.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/ansitextfile.h"
#include "platform/dialog.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/statusbar.h"
#include "platform/units.h"
#include "printing/frm_print.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QLayout>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>

#include <cmath>

// Q_INIT_RESOURCE has to be expanded at global scope, not inside a namespace, so this wrapper
// stands outside the one below.
static void InitListResources() { Q_INIT_RESOURCE(list); }

namespace {

frm_velmora* s_mainWindow = nullptr;

using mainwindow::kPerryRhodan;
using mainwindow::kReady;

// Border, edge and frame of a sizable window, each on both sides (pixels).
constexpr int kWindowFramePixels = 2 * (1 + 2 + 4);

QRect ScreenTwips() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect px = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
  return QRect(0, 0, static_cast<int>(platform::PixelsToTwips(px.width())),
               static_cast<int>(platform::PixelsToTwips(px.height())));
}

// The number at the start of a geometry value: blanks, an optional sign,
// digits, an optional "." and fraction; 0 when there is none.
double GeometryValue(const QString& text) {
  // Reading stops at the first character that does not fit: " 7560,5" gives 7560, ".5" gives 0.5
  // and "x7" gives 0.
  static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

}  // namespace

frm_velmora* frm_velmora::instance() { return s_mainWindow; }

frm_velmora::frm_velmora() {
  InitListResources();
  s_mainWindow = this;
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFont(platform::DialogFont());

  // Toolbar, status bar and progress bar are plain children of this widget, outside the docking
  // layout of QMainWindow, so LayoutClientArea has to see to their places.
  client_ = new QWidget(this);
  setCentralWidget(client_);

  tbar_user = new QToolBar(client_);
  tbar_user->setMovable(false);
  tbar_user->setFloatable(false);
  tbar_user->setIconSize(QSize(32, 32));
  tbar_user->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tbar_user->setEnabled(false);

  sbar_stat = new platform::StatusBar(client_);
  pbar_load = new QProgressBar(client_);
  pbar_load->setTextVisible(false);
  pbar_load->setMinimum(0);
  pbar_load->setFixedHeight(14);
  pbar_load->hide();
  SetStatusTargets(sbar_stat, pbar_load);

  pic_up = QIcon(QStringLiteral(":/icons/up.svg")).pixmap(9, 9);
  pic_down = QIcon(QStringLiteral(":/icons/down.svg")).pixmap(9, 9);

  tim_sgrid.setInterval(1000);
  connect(&tim_sgrid, &QTimer::timeout, this, &frm_velmora::tim_sgrid_Timer);
  connect(sbar_stat, &platform::StatusBar::panelClick, this, &frm_velmora::sbar_stat_PanelClick);

  // The host below copies the grid and action pointers as they stand, so both builders have to run
  // before it is filled.
  BuildMenus();
  BuildGrids();

  ListGridsHost host;
  host.window = this;
  host.wholeList = fg_heftliste;
  host.filterResult = fg_filter;
  host.sortUp = pic_up;
  host.sortDown = pic_down;
  host.detailCommand = mnu_detail;
  host.gotoCommand = mnu_goto;
  host.filterCommand = mnu_filter;
  host.importCommand = mnu_import;
  // Looked up at each call: buttons_ stays empty until Form_Load builds the toolbar.
  host.toolbarButton = [this](const QString& key) { return button(key); };
  host.disableListCommands = [this] { DisableListCommands(); };
  host.enableListCommands = [this] { EnableListCommands(); };
  AttachListGrids(host);
}

frm_velmora::~frm_velmora() {
  DetachListGrids();
  SetStatusTargets(nullptr, nullptr);
  if (s_mainWindow == this) s_mainWindow = nullptr;
}

// Builds the bars and arranges the window, then shows it, then fills the grid. loading_ spans all
// of it, so menu commands and panel clicks do nothing and a close is only noted.
void frm_velmora::Form_Load() {
  loading_ = true;
  g_DetailEditable = false;
  setWindowTitle(QStringLiteral("VELMORA: ") + g_SeriesName + QStringLiteral(" (") + g_ListKind + QStringLiteral(")"));
  if (g_SeriesName != kPerryRhodan) mnu_archiv->setEnabled(false);
  g_CurrentGrid = fg_heftliste;
  BuildStatusBar();
  BuildToolbar();
  // Needs both bars: the toolbar's size hint gives the window's width, and the status bar's height
  // limits the grids.
  ArrangeMainWindow();

  // The whole list the start opened: the loading lets events run, so it
  // reads the list as a record set of its own.
  const std::unique_ptr<platform::Recordset> wholeList = std::move(g_Recordset);
  // Without a record set the count is 0 and the grid gets 2 rows, header and blank; 250 entries
  // give 251.
  const int count = wholeList ? wholeList->recordCount() : 0;
  // An empty list keeps one blank row under the header.
  fg_heftliste->setRows(std::max(count, 1) + 1);
  BeginProgress(count);
  show();
  // The size and place are the outer ones; the frame around them is known
  // only once the window manager has decorated the shown window.
  framePending_ = true;
  FitToFrame();
  SetStatus(kPanelStatus, QStringLiteral("Lese Einträge aus der Datenbank ..."));
  SetStatus(kPanelSelection, QStringLiteral("1/%1").arg(fg_heftliste->rows() - 1));

  SetupListGrid();
  if (wholeList) FillGridFromRecordset(*wholeList);
  ShowFilterGrid(false);

  int nr = 0;
  // First and last row give the range only while the rows stand in ascending order of number. In
  // an empty list both become 0.
  g_MaxNr = GridRowNumber(fg_heftliste, fg_heftliste->rows() - 1, &nr) ? nr : 0;
  g_MinNr = GridRowNumber(fg_heftliste, 1, &nr) ? nr : 0;

  ProbeDetailTables();
  SetStatus(kPanelStatus, kReady);
  EndProgress(250);
  frm_Splash::UnloadStartWindow();
  tbar_user->setEnabled(true);
  loading_ = false;
  // From the event loop: quitting there ends the program.
  if (closeAfterLoad_) QTimer::singleShot(0, this, &QWidget::close);
}

QSize frm_velmora::FrameExtra() const {
  const QMargins frame = platform::WindowFrame(this);
  return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// Works once. The flag falls before the geometry is set, because that can send resize and move
// events which call this method again.
void frm_velmora::FitToFrame() {
  if (!framePending_ || FrameExtra().isNull()) return;
  framePending_ = false;
  SetOuterGeometryTwips(arranged_);
}

QRect frm_velmora::OuterGeometryTwips() const {
  const QRect outer = geometry().marginsAdded(platform::WindowFrame(this));
  return QRect(static_cast<int>(platform::PixelsToTwips(outer.x())), static_cast<int>(platform::PixelsToTwips(outer.y())),
               static_cast<int>(platform::PixelsToTwips(outer.width())),
               static_cast<int>(platform::PixelsToTwips(outer.height())));
}

// resize() takes the size without the frame, move() the place with it, so only the size is
// reduced. Before the frame is known nothing is subtracted and the window comes out larger by the
// frame, which FitToFrame corrects.
void frm_velmora::SetOuterGeometryTwips(const QRect& twips) {
  const QSize extra = FrameExtra();
  resize(std::max(1, platform::TwipsToPixels(twips.width()) - extra.width()),
         std::max(1, platform::TwipsToPixels(twips.height()) - extra.height()));
  move(platform::TwipsToPixels(twips.x()), platform::TwipsToPixels(twips.y()));
}

void frm_velmora::ArrangeMainWindow() {
  const QRect screen = ScreenTwips();
  // The toolbar's own width: its buttons, separators and spacing.
  const int buttonsPx = tbar_user->sizeHint().width();
  const int width = static_cast<int>(platform::PixelsToTwips(buttonsPx + kWindowFramePixels));
  const int height = screen.height() - 2048;
  QRect outer(0, 0, width, height);
  outer.moveTo((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
  SetOuterGeometryTwips(outer);
  // Kept before the log is read, as the reading returns early when there is no file.
  arranged_ = outer;
  LayoutClientArea();
  RestoreGeometryFromOldLog();
}

// Takes the old log, or first renames the present one to that name when there is none. If nothing
// can be read, the computed place stays.
void frm_velmora::RestoreGeometryFromOldLog() {
  if (!QFile::exists(OldLogFilePath())) QFile::rename(LogFilePath(), OldLogFilePath());
  const auto lines = platform::ReadAnsiLines(OldLogFilePath());
  if (!lines) return;
  const QRect screen = ScreenTwips();
  QRect outer = OuterGeometryTwips();
  bool inKonfig = false;
  for (const QString& line : *lines) {
    // Everything up to the exact line "[Konfig]" is skipped; afterwards the flag stays set, so a
    // later value that fits replaces an earlier one.
    if (!inKonfig) {
      inKonfig = line == QLatin1String("[Konfig]");
      continue;
    }
    if (line.size() < 3) continue;
    const QString key = line.left(3);
    const double value = GeometryValue(line.mid(3));
    const int v = static_cast<int>(std::lround(value));
    if (key == QLatin1String("FB=")) {
      // A width is taken only from the present one upwards, so the log cannot make the window
      // narrower than it already is.
      if (outer.width() <= value && value <= screen.width()) outer.setWidth(v);
    } else if (key == QLatin1String("FH=")) {
      if (2500 <= value && value <= screen.height()) outer.setHeight(v);
    } else if (key == QLatin1String("FX=")) {
      // The limit depends on the width, so FB has to come before FX in the log: with a screen of
      // 28800 and a width of 12000, FX may reach 16800. 0 and below leave the place alone.
      if (0 < value && value <= screen.width() - outer.width()) outer.moveLeft(v);
    } else if (key == QLatin1String("FY=")) {
      if (0 < value && value <= screen.height() - outer.height()) outer.moveTop(v);
    } else {
      continue;
    }
    // Applied and read back at once, so the next line is tested against the size in whole pixels.
    // At 15 twips a pixel 10007 becomes 667 pixels, or 10005 twips.
    SetOuterGeometryTwips(outer);
    outer = OuterGeometryTwips();
  }
  arranged_ = outer;
}

void frm_velmora::LogWindowGeometry() {
  const QRect outer = OuterGeometryTwips();
  WriteLog(kLogKonfig, QStringLiteral("FB=%1\r\nFH=%2\r\nFX=%3\r\nFY=%4")
                           .arg(outer.width())
                           .arg(outer.height())
                           .arg(outer.x())
                           .arg(outer.y()));
}

void frm_velmora::ProbeDetailTables() {
  try {
    // No row is wanted; the query only shows whether the table can be read. The global set is free
    // for it because Form_Load has moved the list out.
    g_Recordset = g_CollectionDb->openRecordset(QStringLiteral("SELECT * FROM Details WHERE Nr=0;"));
    g_Recordset->close();
  } catch (const platform::DbError& e) {
    WriteLog(e.number(), QStringLiteral("Fehler beim Öffnen der Detail DB: ") + e.description());
    mnu_detail->setEnabled(false);
  }
}

void frm_velmora::LayoutClientArea() {
  // The client area follows the window at once, also before it is shown.
  if (layout()) layout()->activate();
  const int toolbarHeight = tbar_user->sizeHint().height();
  tbar_user->setGeometry(0, 0, client_->width(), toolbarHeight);
  const int statusHeight = sbar_stat->height();
  sbar_stat->setGeometry(0, client_->height() - statusHeight, client_->width(), statusHeight);
  // A client area of 700 pixels with bars of 60 and 20 leaves 620; a tiny window gives 0, not a
  // negative height. Both grids get the same rectangle.
  const int gridHeight = std::max(0, client_->height() - statusHeight - toolbarHeight);
  for (platform::FlexGrid* grid : {fg_heftliste, fg_filter}) grid->setGeometry(0, toolbarHeight, client_->width(), gridHeight);
  if (pbar_load->isVisible()) PlaceProgressBar();
}

void frm_velmora::Form_Resize() {
  if (isMinimized()) return;
  const QRect outer = OuterGeometryTwips();
  // Only the direction that falls short is raised. At 15 twips a pixel the least width is 400
  // pixels, frame included.
  if (outer.width() < 6000 || outer.height() < 2500) {
    QRect fixed = outer;
    fixed.setWidth(std::max(outer.width(), 6000));
    fixed.setHeight(std::max(outer.height(), 2500));
    const QSize extra = FrameExtra();
    resize(platform::TwipsToPixels(fixed.width()) - extra.width(), platform::TwipsToPixels(fixed.height()) - extra.height());
  }
  LayoutClientArea();
}

void frm_velmora::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitToFrame();
  Form_Resize();
}

void frm_velmora::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitToFrame();
}

void frm_velmora::Form_QueryUnload() {
  // Logging the place and closing the databases must happen once, even when a second close event
  // arrives.
  if (unloaded_) return;
  unloaded_ = true;
  framePending_ = false;
  tim_sgrid.stop();
  // A print job still running stops before the databases close under it.
  frm_print::CloseDialog();
  LogWindowGeometry();
  CloseDatabases();
}

void frm_velmora::closeEvent(QCloseEvent* event) {
  if (loading_) {
    // The grid is still being filled, so the databases must stay open; Form_Load sends the close
    // again at its end.
    closeAfterLoad_ = true;
    event->ignore();
    return;
  }
  Form_QueryUnload();
  event->accept();
  // Every window still open closes with the main window.
  QApplication::closeAllWindows();
  QCoreApplication::quit();
}
