#pragma once

// The picture popup: one picture of one entry (cover, cross-section drawing
// or a page of its inner illustrations), scaled down to fit 720 x 540
// pixels, in a modal window without title bar that closes on a click or a
// character key. A cover missing from the picture folder is looked for in
// the archive's hard-disk copy and on the archive CD.

#include <QDialog>
#include <QSize>
#include <QString>

#include <optional>

class QAbstractButton;
class QLabel;

// The window that opened the popup and whose picture buttons it colours
// (the detail window). The main window opens it without one.
class PicturePopupOpener {
 public:
  // The button that shows pictures of kind ("tibi", "illu", "rize"); null
  // when there is none.
  virtual QAbstractButton* PictureButton(const QString& kind) = 0;

 protected:
  ~PicturePopupOpener() = default;
};

// What an opening did.
struct PicturePopupResult {
  bool shown = false;
  QString path;       // the file shown; empty when missing
  QSize pictureSize;  // the shown picture, pixels
  QSize windowSize;   // the window, pixels
};

class frm_tibi : public QDialog {
  Q_OBJECT
 public:
  explicit frm_tibi(QWidget* owner = nullptr);

  // The search (g_PictureKind is cut to the bare kind): loads and scales the
  // picture and sizes the window; reports a missing picture. True when
  // found. No number: missing.
  bool Form_Load(std::optional<int> nr, PicturePopupOpener* opener);

  void img_tibi_Click();

  const PicturePopupResult& result() const { return result_; }

  QLabel* img_tibi = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PicturePopupResult result_;
};

// Sets nothing: the opener has set g_PictureKind. Searches and, when the
// picture is found, shows it modally over owner and returns after it closed.
PicturePopupResult OpenPicturePopup(int nr, PicturePopupOpener* opener, QWidget* owner);

// The main window's "Titelbild anzeigen": the cover of the entry in the
// selected row of g_CurrentGrid; a row without a number reports it missing.
PicturePopupResult OpenCoverFromMainWindow();

// Colours the opener's button of kind light orange and reports the picture
// missing in the status bar; nothing for another kind.
void MarkPictureMissing(const QString& kind, PicturePopupOpener* opener);

// A picture of natural size (pixels) as the popup shows it: scaled down,
// keeping its aspect, to fit 720 x 540; a picture that fits keeps its size.
QSize ScaledPictureSize(const QSize& natural);
