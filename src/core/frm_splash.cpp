/*
 * Builds and runs one window that serves both as start-up splash and as about box. ShowAtStart
 * creates it on the heap, remembers it in startWindow_ and returns while it is showing; ShowAbout
 * keeps it on the stack and waits in a modal loop. Both call Form_Load before showing, which needs
 * the picture names and the data folder in the globals. Key presses and handled clicks end in
 * Unload, which closes either kind but schedules deletion only for the start-up one.
 */
#include "core/frm_splash.h"

#include "core/config.h"
#include "core/databases.h"
#include "core/globals.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/sysmenu.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/picturefile.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/units.h"
#include "version.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

QPointer<frm_Splash> frm_Splash::startWindow_;
const QColor frm_Splash::kHomepageColour(192, 192, 0);

namespace {

QLabel* PlaceLabel(QWidget* parent, QLabel* label, int left, int top, int width, int height, const QFont& font,
                   Qt::Alignment alignment) {
  label->setParent(parent);
  label->setFont(font);
  label->setAlignment(alignment);
  // Twips as placed; never lower than one line of the label's font.
  const int h = std::max(platform::TwipsToPixels(height), QFontMetrics(font).height());
  label->setGeometry(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width), h);
  return label;
}

// A label keeps its design width where its text fits and grows to the
// right as far as its font needs, up to the window's frame.
void GrowToText(QLabel* label, int right) {
  const int needed = label->sizeHint().width();
  if (needed <= label->width()) return;
  label->resize(std::min(needed, right - label->x()), label->height());
}

// The colour of a link the user can click; a link without an address
// keeps the greyed colour of a disabled label.
void SetLinkColour(QLabel* link, const QColor& colour) {
  // The Disabled group is left out, so lbl_hloff_MouseMove can recolour both links without asking
  // which one is dead.
  QPalette p = link->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    p.setColor(group, QPalette::WindowText, colour);
  link->setPalette(p);
}

// Without an address there is nothing to open: no link, but greyed text.
void MarkDeadLink(QLabel* link) {
  // A disabled widget gets no mouse events, so the label sends neither clicked nor mouseMoved.
  link->setEnabled(false);
  QFont f = link->font();
  f.setUnderline(false);
  link->setFont(f);
}

QFont Arial(double points, bool bold = false, bool underline = false) {
  QFont f = platform::ScreenFont(QStringLiteral("Arial"), points);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

}  // namespace

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only inside the label, so the user can press, drag away and let go without
  // opening the link.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// Without a pressed button Qt sends moves only to widgets with mouse tracking, which the
// constructor turns on for both links.
void ClickLabel::mouseMoveEvent(QMouseEvent*) { emit mouseMoved(); }

frm_Splash::frm_Splash(QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint | Qt::Dialog) {
  // The object must outlive its closing: the about box lives on the stack, and the start-up window
  // is deleted through Unload.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(platform::TwipsToPixels(5025), platform::TwipsToPixels(4935));
  setMouseTracking(true);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(platform::TwipsToPixels(15), platform::TwipsToPixels(10), platform::TwipsToPixels(4995),
                     platform::TwipsToPixels(4905));

  imgLogo = new QLabel(this);
  imgLogo->setScaledContents(true);
  imgLogo->setGeometry(platform::TwipsToPixels(120), platform::TwipsToPixels(110), platform::TwipsToPixels(4800),
                       platform::TwipsToPixels(2775));

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: grey;"));
  line->setGeometry(platform::TwipsToPixels(40), platform::TwipsToPixels(2930) - 1, platform::TwipsToPixels(4940), 2);

  lbl_hloff = new QWidget(this);
  lbl_hloff->setGeometry(platform::TwipsToPixels(40), platform::TwipsToPixels(4340), platform::TwipsToPixels(4930),
                         platform::TwipsToPixels(580));
  lbl_hloff->setMouseTracking(true);
  lbl_hloff->installEventFilter(this);

  // This label fills the middle of the window. The version, warning and mail labels get their
  // parent after it, so they lie above it and receive the mouse first.
  lblProductName = PlaceLabel(this, new QLabel(QStringLiteral("VELMORA")), 40, 2940, 4930, 1410, Arial(21.75),
                              Qt::AlignHCenter | Qt::AlignVCenter);
  lblProductName->setMouseTracking(true);
  lblProductName->installEventFilter(this);
  lbl_version = PlaceLabel(this, new QLabel, 2890, 3840, 1995, 195, Arial(9.75, true), Qt::AlignRight | Qt::AlignVCenter);
  lblWarning = PlaceLabel(this, new QLabel(QStringLiteral("Benutzung auf eigene Gefahr ")), 2710, 4080, 2235, 195,
                          Arial(8.25), Qt::AlignRight | Qt::AlignVCenter);

  mailAddress_ = ReadSetting(kSettingMakerMail);
  homepage_ = ReadSetting(kSettingMakerHomepage);
  lblCompany = new ClickLabel(QStringLiteral("EMail: ") + mailAddress_);
  PlaceLabel(this, lblCompany, 135, 4080, 1695, 195, Arial(8.25, false, true), Qt::AlignLeft | Qt::AlignVCenter);
  GrowToText(lblCompany, frame->geometry().right());
  lblCompany->setMouseTracking(true);
  lbl_personality3 = new ClickLabel(QStringLiteral("Velmora Homepage"));
  PlaceLabel(this, lbl_personality3, 500, 4440, 4025, 340, Arial(14.25, false, true), Qt::AlignHCenter | Qt::AlignVCenter);
  lbl_personality3->setMouseTracking(true);
  if (mailAddress_.isEmpty()) MarkDeadLink(lblCompany);
  if (homepage_.isEmpty()) MarkDeadLink(lbl_personality3);
  lbl_hloff->lower();
  lbl_hloff_MouseMove();

  imgLogo->installEventFilter(this);
  lblWarning->installEventFilter(this);
  connect(lblCompany, &ClickLabel::clicked, this, &frm_Splash::lblCompany_Click);
  connect(lbl_personality3, &ClickLabel::clicked, this, &frm_Splash::lbl_personality3_Click);
  connect(lblCompany, &ClickLabel::mouseMoved, this, &frm_Splash::lblCompany_MouseMove);
  connect(lbl_personality3, &ClickLabel::mouseMoved, this, &frm_Splash::lbl_personality3_MouseMove);
}

frm_Splash::~frm_Splash() = default;

// Loads the configured splash picture, or else the default one, and then tests the logo, which has
// no default. picture is reused for each step, so the final check covers whichever load came last:
// a missing logo ends the program just as a missing splash picture does.
void frm_Splash::Form_Load() {
  RemoveSizeMenuItem(this);

  platform::PictureFile picture = platform::LoadPictureFile(ConfiguredPicturePath(g_SplashFile));
  if (picture.error) {
    WriteLog(picture.error, QStringLiteral("Keine Splash Bild-Datei! --> Versuche Default\r\n") + picture.description);
    picture = platform::LoadPictureFile(g_DataFolder + QStringLiteral("/bm/Splash.svg"));
  }
  if (!picture.error) {
    imgLogo->setPixmap(QPixmap::fromImage(picture.image));
    // The print-out draws the logo later; here it only has to load.
    picture = platform::LoadPictureFile(ConfiguredPicturePath(g_LogoFile));
  }
  if (picture.error) {
    WriteLog(picture.error, QStringLiteral("Keine Splash/Logo Bild-Datei!\r\n") + picture.description);
    platform::MsgBox(QStringLiteral("Die Logo/Splash Grafiken\r\nkonnten nicht gefunden werden.\r\n\r\n"
                                    "Der Velmora wird beendet."),
                     platform::mb::kOkOnly | platform::mb::kCritical, QStringLiteral("Kritischer Fehler"));
    // The databases are closed and the window is hidden before EndProgram is called.
    CloseDatabases();
    Unload();
    platform::EndProgram(1);
  }
  lbl_version->setText(QStringLiteral("Version %1.%2.%3")
                           .arg(velmora::kVersionMajor)
                           .arg(velmora::kVersionMinor)
                           .arg(velmora::kVersionRevision));
}

void frm_Splash::ShowAtStart() {
  auto* splash = new frm_Splash(nullptr);
  // The main window shows after it and would hide it for the whole load.
  splash->setWindowFlag(Qt::WindowStaysOnTopHint);
  // Set before Form_Load, because its failure path calls Unload, which deletes only the window
  // held in startWindow_.
  startWindow_ = splash;
  splash->Form_Load();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    splash->move(screen->geometry().center() - splash->rect().center());
  splash->show();
  splash->raise();
}

// startWindow_ stays untouched, so Unload only ends the modal loop and the object is destroyed
// when this function returns.
void frm_Splash::ShowAbout(QWidget* owner) {
  frm_Splash about(owner);
  about.Form_Load();
  // owner should be a top-level window: geometry() of a child is relative to its parent, while a
  // window's move() takes screen coordinates.
  if (owner) about.move(owner->geometry().center() - about.rect().center());
  platform::ShowModal(&about);
}

void frm_Splash::UnloadStartWindow() {
  if (startWindow_) startWindow_->Unload();
}

frm_Splash* frm_Splash::StartWindow() { return startWindow_; }

void frm_Splash::Unload() {
  platform::SetScreenPointer(platform::Pointer::Default);
  // done ends the modal loop of the about box; the start-up window has no such loop and is just
  // hidden.
  if (isModal() || isVisible()) done(QDialog::Rejected);
  hide();
  if (this == startWindow_) {
    // Cleared at once so that StartWindow and a second Unload no longer see the window.
    // deleteLater is needed because Unload runs inside the window's own handlers, such as
    // keyPressEvent and eventFilter, and the object must survive until they have returned.
    startWindow_ = nullptr;
    deleteLater();
  }
}

void frm_Splash::lblCompany_Click() {
  if (!mailAddress_.isEmpty())
    platform::ShellOpen(QStringLiteral("mailto:") + mailAddress_ + QStringLiteral("?subject=Velmora"));
  platform::SetScreenPointer(platform::Pointer::Default);
  Unload();
}

void frm_Splash::lbl_personality3_Click() {
  if (!homepage_.isEmpty()) platform::ShellOpen(homepage_);
  platform::SetScreenPointer(platform::Pointer::Default);
  Unload();
}

void frm_Splash::lblCompany_MouseMove() {
  if (!lblCompany->isEnabled()) return;
  // The colour stays until lbl_hloff_MouseMove takes it back, since ClickLabel does not report the
  // pointer leaving.
  SetLinkColour(lblCompany, QColor(0, 0, 255));
  platform::SetScreenPointer(platform::Pointer::Custom, QCursor(Qt::PointingHandCursor));
}

void frm_Splash::lbl_personality3_MouseMove() {
  if (!lbl_personality3->isEnabled()) return;
  SetLinkColour(lbl_personality3, QColor(255, 255, 0));
  platform::SetScreenPointer(platform::Pointer::Custom, QCursor(Qt::PointingHandCursor));
}

void frm_Splash::lbl_hloff_MouseMove() {
  SetLinkColour(lbl_personality3, kHomepageColour);
  SetLinkColour(lblCompany, QApplication::palette().color(QPalette::Highlight));
  // Only the Custom pointer that the link handlers set is taken back; another shape set elsewhere
  // stays.
  if (platform::ScreenPointer() == platform::Pointer::Custom) platform::SetScreenPointer(platform::Pointer::Default);
}

// Any key closes the window, Escape and Enter included, since QDialog's own key handling is not
// called.
void frm_Splash::keyPressEvent(QKeyEvent*) { Unload(); }

void frm_Splash::closeEvent(QCloseEvent* event) {
  // A close from the window system does not start in Unload, so the pointer is reset here too. The
  // start-up window is then only hidden, and UnloadStartWindow still deletes it.
  platform::SetScreenPointer(platform::Pointer::Default);
  QDialog::closeEvent(event);
}

bool frm_Splash::eventFilter(QObject* watched, QEvent* event) {
  // Moves are only watched and go on to their widget. A release of any mouse button closes the
  // window and is swallowed, whereas the links take only the left button.
  if (event->type() == QEvent::MouseMove && (watched == lbl_hloff || watched == lblProductName)) {
    lbl_hloff_MouseMove();
  } else if (event->type() == QEvent::MouseButtonRelease &&
             (watched == imgLogo || watched == lblProductName || watched == lblWarning)) {
    Unload();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
