/*
 * Finds a picture file for an entry, scales it to the popup's limits and shows it until a click or
 * key closes it. Each opening runs through OpenPicture, which calls Form_Load first and shows the
 * window only when that succeeds. Form_Load takes the kind, with an optional page, from
 * g_PictureKind and records the outcome in result_, which is returned whether or not a picture
 * appeared. Feedback goes to the status bar and, when there is an opener, to the colour of its
 * picture button.
 */
#include "details/frm_tibi.h"

#include "core/globals.h"
#include "core/status.h"
#include "details/pictures.h"
#include "filter/archivelayout.h"
#include "listgrids/gridlayout.h"
#include "listgrids/listgrids.h"
#include "platform/flexgrid.h"
#include "platform/modal.h"
#include "platform/picturefile.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace {

constexpr int kMaxWidthPixels = 720;
constexpr int kMaxHeightPixels = 540;
constexpr int kWindowMarginTwips = 80;

// W and H in twips, single precision as the layout measures them.
void ScaleTwips(const QSize& natural, float& w, float& h) {
  const float tppx = platform::kTwipsPerPixel;
  const float tppy = platform::kTwipsPerPixel;
  w = natural.width() * tppx;
  h = natural.height() * tppy;
  // Width is limited first. A picture of 1000 x 1500 pixels has a ratio of about 1.39 here and
  // becomes 720 x 1080.
  const float rW = w / (kMaxWidthPixels * tppx);
  if (rW > 1) {
    w = kMaxWidthPixels * tppx;
    h = h / rW;
  }
  // This ratio must use the height already reduced above. In the same example 1080 is twice the
  // limit, so the result is 360 x 540, still 2:3; measuring the original height would shrink the
  // picture too far.
  const float rH = h / (kMaxHeightPixels * tppy);
  if (rH > 1) {
    h = kMaxHeightPixels * tppy;
    w = w / rH;
  }
}

// Rounds instead of truncating, since the single-precision divisions can end just under a whole
// pixel.
int ToPixels(float twips) { return static_cast<int>(std::lround(twips / platform::kTwipsPerPixel)); }

// An empty text marks an unknown kind; MarkPictureMissing relies on it to change neither button
// nor status bar.
QString MissingText(const QString& kind) {
  if (kind == kPictureCover) return QStringLiteral("Fertig [kein Titelbild gefunden].");
  if (kind == kPictureCrossSection) return QStringLiteral("Fertig [keine Rißzeichnung gefunden].");
  if (kind == kPictureIllustration) return QStringLiteral("Fertig [keine Innenillustration gefunden].");
  return {};
}

void CentreOn(QWidget* window, QWidget* owner) {
  QRect over;
  if (owner) {
    over = owner->frameGeometry();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    over = screen->availableGeometry();
  }
  if (over.isValid()) window->move(over.center() - QPoint(window->width() / 2, window->height() / 2));
}

PicturePopupResult OpenPicture(std::optional<int> nr, PicturePopupOpener* opener, QWidget* owner) {
  frm_tibi popup(owner);
  // When no picture is found the popup never becomes visible, and the caller gets a result with
  // shown still false.
  if (!popup.Form_Load(nr, opener)) return popup.result();
  CentreOn(&popup, owner);
  platform::ShowModal(&popup);
  return popup.result();
}

}  // namespace

QSize ScaledPictureSize(const QSize& natural) {
  float w = 0;
  float h = 0;
  ScaleTwips(natural, w, h);
  return {ToPixels(w), ToPixels(h)};
}

frm_tibi::frm_tibi(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  img_tibi = new QLabel(this);
  img_tibi->move(0, 0);
  // A QLabel has no click signal, so the dialog watches the label's mouse events itself.
  img_tibi->installEventFilter(this);
}

bool frm_tibi::Form_Load(std::optional<int> nr, PicturePopupOpener* opener) {
  SetStatus(kPanelStatus, QStringLiteral("Suche Titelbild ..."));

  QString page;
  // A bare kind has four characters, and a page follows as three more: "illu012" gives page "012"
  // and kind "illu". The page has to be read before the global is cut.
  if (g_PictureKind.size() > 4) {
    page = g_PictureKind.right(3);
    g_PictureKind = g_PictureKind.left(4);
  }
  const QString kind = g_PictureKind;

  QImage picture;
  if (nr && IsPictureKind(kind)) {
    // Each extension on its own: an unreadable .jpg gives way to a .bmp.
    for (const QString& path : FindPictureFiles(*nr, kind, page)) {
      picture = platform::LoadPictureFile(path).image;
      if (!picture.isNull()) {
        // The path is set only once a file has really loaded, so it stays empty when every
        // candidate fails.
        result_.path = path;
        break;
      }
    }
    // The archive has covers of this series only.
    if (picture.isNull() && kind == kPictureCover && g_SeriesName == QLatin1String("Perry Rhodan")) {
      for (const QString& path : FindArchiveCovers(*nr)) {
        picture = platform::LoadPictureFile(path).image;
        if (!picture.isNull()) {
          result_.path = path;
          break;
        }
      }
    }
  }
  if (picture.isNull()) {
    MarkPictureMissing(kind, opener);
    return false;
  }

  float w = 0;
  float h = 0;
  ScaleTwips(picture.size(), w, h);
  result_.pictureSize = QSize(ToPixels(w), ToPixels(h));
  // The picture lies at the window's top left corner, so the added margin shows only at the right
  // and bottom.
  result_.windowSize = QSize(ToPixels(w + kWindowMarginTwips), ToPixels(h + kWindowMarginTwips));
  // The target size already carries the aspect ratio. Having Qt keep it again could give an image
  // a pixel smaller than the size reported in result_.
  if (result_.pictureSize != picture.size())
    picture = picture.scaled(result_.pictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  img_tibi->setPixmap(QPixmap::fromImage(picture));
  img_tibi->resize(result_.pictureSize);
  setFixedSize(result_.windowSize);

  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  if (opener) SetPictureButtonColour(opener->PictureButton(kind), kPictureButtonShown);
  result_.shown = true;
  return true;
}

void frm_tibi::img_tibi_Click() { accept(); }

void frm_tibi::keyPressEvent(QKeyEvent* event) {
  // Keys without a character code, for which this is 0, do not close the popup here and go on to
  // QDialog.
  if (platform::KeyAsciiOf(*event) != 0) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frm_tibi::mouseReleaseEvent(QMouseEvent* event) {
  // The narrow margin beside the picture closes it as the picture does.
  if (event->button() == Qt::LeftButton) {
    img_tibi_Click();
    return;
  }
  QDialog::mouseReleaseEvent(event);
}

bool frm_tibi::eventFilter(QObject* watched, QEvent* event) {
  if (watched == img_tibi && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && img_tibi->rect().contains(mouse->position().toPoint())) {
      img_tibi_Click();
      // Using up the release keeps it from travelling on to the dialog's mouseReleaseEvent, which
      // would accept a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void MarkPictureMissing(const QString& kind, PicturePopupOpener* opener) {
  const QString text = MissingText(kind);
  if (text.isEmpty()) return;
  if (opener) SetPictureButtonColour(opener->PictureButton(kind), kPictureButtonMissing);
  SetStatus(kPanelStatus, text);
}

PicturePopupResult OpenPicturePopup(int nr, PicturePopupOpener* opener, QWidget* owner) {
  return OpenPicture(nr, opener, owner);
}

PicturePopupResult OpenCoverFromMainWindow() {
  g_PictureKind = kPictureCover;
  std::optional<int> nr;
  try {
    int value = 0;
    // The number is taken over only when the row has one. Otherwise nr stays empty and the opening
    // still goes ahead, so that Form_Load reports the cover as missing.
    if (g_CurrentGrid && GridRowNumber(g_CurrentGrid, g_CurrentGrid->row(), &value)) nr = value;
  } catch (const platform::GridError&) {
    // An unreadable cell is a row without a number.
  }
  // A null opener means that no picture button is coloured.
  return OpenPicture(nr, nullptr, MainWindow());
}
