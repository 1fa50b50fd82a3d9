// The print-preview component: recording the pages, measuring text and
// replaying the pages on the preview, a printer or a PDF file.

#include "platform/printpreview.h"

#include "platform/fonts.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/replacefile.h"
#include "platform/testhook.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSvgRenderer>
#include <QVarLengthArray>
#include <QWindow>

#include <cmath>
#include <utility>

namespace platform {

namespace {

PrintTestHook* s_printHook = nullptr;

// Fonts come in whole pixel sizes: text is measured and drawn with pixels
// of 0.01 mm, ten to the unit, the same font on paper as when measured.
constexpr double kTextScale = 10;
constexpr double kUnitsPerInch = 254;  // 0.1 mm
constexpr int kStyleBold = 4;
constexpr int kStyleUnderline = 16;
constexpr int kAlignRight = 2;
constexpr int kAlignCenter = 6;
constexpr int kOpaque = 2;
constexpr int kKeepProportions = 10;

QColor ColorOf(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The same font on every device: no hinting and no kerning, so that a text
// is as wide as its characters' advances, wherever it is drawn.
QFont MakeFont(const QString& family, double points, int style) {
  QFont font(family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points / 72 * kUnitsPerInch * kTextScale))));
  font.setBold(style & kStyleBold);
  font.setUnderline(style & kStyleUnderline);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

// Angles of a quarter turn, as 0 .. 3.
int QuarterTurns(int angle) {
  const int a = ((angle % 3600) + 3600) % 3600;
  return a % 900 == 0 ? a / 900 : -1;
}

// A box from two corners in either order.
void SetBox(int& x1, int& y1, int& x2, int& y2, int ax, int ay, int bx, int by) {
  x1 = std::min(ax, bx);
  y1 = std::min(ay, by);
  x2 = std::max(ax, bx);
  y2 = std::max(ay, by);
}

QRectF KeepProportions(const QRectF& box, QSizeF size) {
  if (size.isEmpty()) return box;
  size.scale(box.size(), Qt::KeepAspectRatio);
  return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
}

// The preview and the printer choice stand in front of their owner without
// being its children: the owner is disabled while they are up, and Qt
// disables the children of a disabled window, windows among them.
void StandInFrontOf(QDialog& dialog, QWidget* owner) {
  if (!owner) return;
  dialog.winId();
  if (QWindow* parent = owner->window()->windowHandle()) dialog.windowHandle()->setTransientParent(parent);
}

// Whether a PDF the engine wrote ends in its trailer, and the trailer's
// offset lands on the cross-reference table: a failed write leaves only the
// front of what was produced.
bool IsWholePdf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  const qint64 tailSize = std::min<qint64>(size, 64);
  if (!file.seek(size - tailSize)) return false;
  const QByteArray tail = file.read(tailSize);
  static const QByteArray kMark = "startxref\n", kEnd = "\n%%EOF\n";
  const qsizetype mark = tail.lastIndexOf(kMark);
  if (!tail.endsWith(kEnd) || mark < 0) return false;
  const qsizetype digits = mark + kMark.size();
  bool isNumber = false;
  const qint64 table = tail.mid(digits, tail.size() - kEnd.size() - digits).toLongLong(&isNumber);
  return isNumber && table >= 0 && table < size && file.seek(table) && file.read(5) == "xref\n";
}

QString CannotWrite(const QString& path) {
  return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path);
}

}  // namespace

PrintTestHook::PrintTestHook() { s_printHook = this; }

PrintTestHook::~PrintTestHook() {
  if (s_printHook == this) s_printHook = nullptr;
  if (queued_.empty()) return;
  ReportTestHookLeftover(queued_.front().where,
                         QStringLiteral("%1 queued PDF file(s) never printed into; printed: %2")
                             .arg(queued_.size())
                             .arg(printed_.isEmpty() ? QStringLiteral("none") : printed_.join(QStringLiteral(", "))));
}

PrintPreview::PrintPreview(QObject* parent) : QObject(parent) {
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  if (system.isNull()) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageSize(QPageSize(QPageSize::A4));
  } else {
    printer_ = std::make_unique<QPrinter>(system, QPrinter::HighResolution);
  }
  // Coordinates count from the paper's corner; the margins stay the printer's.
  printer_->setFullPage(true);
  Reset();
}

PrintPreview::~PrintPreview() = default;

int PrintPreview::Orientation() const { return orientation_; }

bool PrintPreview::setOrientation(int orientation) {
  orientation_ = orientation == 2 ? 2 : 1;
  const auto wanted = orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
  orientationRefused_ = !printer_->setPageOrientation(wanted) || printer_->pageLayout().orientation() != wanted;
  return !orientationRefused_;
}

void PrintPreview::setCurrentPage(int page) {
  if (page >= 1 && page <= PageCount()) {
    current_ = page - 1;
  } else if (page == PageCount() + 1) {
    pages_.emplace_back();
    current_ = page - 1;
  }
}

QStringList PrintPreview::PageTexts(int page) const {
  QStringList texts;
  if (page < 1 || page > PageCount()) return texts;
  for (const Op& op : pages_[page - 1])
    if (op.kind == Op::Text) texts << op.text;
  return texts;
}

int PrintPreview::PageWidth() const {
  return static_cast<int>(std::lround(printer_->pageLayout().fullRect(QPageLayout::Millimeter).width() * 10));
}

int PrintPreview::PageHeight() const {
  return static_cast<int>(std::lround(printer_->pageLayout().fullRect(QPageLayout::Millimeter).height() * 10));
}

QString PrintPreview::PageSetupProblem() const {
  if (orientationRefused_)
    return orientation_ == 2 ? QStringLiteral("Der Drucker druckt nicht im Querformat.")
                             : QStringLiteral("Der Drucker druckt nicht im Hochformat.");
  if (!printer_->pageLayout().isValid()) return QStringLiteral("Das Papierformat des Druckers ist ungültig.");
  int left = 0, top = 0, right = 0, bottom = 0;
  PrintableArea(left, top, right, bottom);
  if (right <= left || bottom <= top) return QStringLiteral("Auf dem Papier bleibt kein druckbarer Bereich.");
  return QString();
}

void PrintPreview::Reset() {
  pages_.assign(1, {});
  current_ = 0;
  title_.clear();
  textColor_ = 0;
  textAlign_ = 0;
  backgroundMode_ = 1;
  penWidth_ = 1;
  penRgb_ = 0;
  x_ = y_ = 0;
  pictures_.clear();
  SetFont(QStringLiteral("Arial"), 100, 0, 0);
}

void PrintPreview::PrintableArea(int& left, int& top, int& right, int& bottom) const {
  const QPageLayout layout = printer_->pageLayout();
  const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  left = static_cast<int>(std::lround(margins.left() * 10));
  top = static_cast<int>(std::lround(margins.top() * 10));
  right = static_cast<int>(std::lround((paper.width() - margins.right()) * 10));
  bottom = static_cast<int>(std::lround((paper.height() - margins.bottom()) * 10));
}

void PrintPreview::SetPen(int, int width, int rgb) {
  penWidth_ = std::max(1, width);
  penRgb_ = rgb;
}

void PrintPreview::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

void PrintPreview::LineTo(int x, int y) {
  Op op;
  op.kind = Op::Line;
  op.width = penWidth_;
  op.rgb = penRgb_;
  op.x1 = x_;
  op.y1 = y_;
  op.x2 = x;
  op.y2 = y;
  Record(std::move(op));
  x_ = x;
  y_ = y;
}

void PrintPreview::FillRect(int x1, int y1, int x2, int y2, int rgb) {
  Op op;
  op.kind = Op::Fill;
  op.rgb = rgb;
  SetBox(op.x1, op.y1, op.x2, op.y2, x1, y1, x2, y2);
  Record(std::move(op));
}

void PrintPreview::Rectangle(int x1, int y1, int x2, int y2) { FillRect(x1, y1, x2, y2, penRgb_); }

void PrintPreview::SetFont(const QString& name, int size, int style, int angle) {
  angle_ = ((angle % 3600) + 3600) % 3600;
  if (font_ >= 0 && size == lastFontSize_ && style == lastFontStyle_ && name == lastFontName_) return;
  lastFontName_ = name;
  lastFontSize_ = size;
  lastFontStyle_ = style;
  const QString family = ScreenFontFamily(name);
  const double points = std::max(1, size) / 10.0;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].family == family && fonts_[i].points == points && fonts_[i].style == style) {
      font_ = static_cast<int>(i);
      return;
    }
  }
  FontEntry f;
  f.family = family;
  f.points = points;
  f.style = style;
  f.font = MakeFont(family, points, style);
  const QFontMetricsF metrics(f.font);
  f.ascent = metrics.ascent() / kTextScale;
  f.height = metrics.height() / kTextScale;
  f.latin.fill(-1);
  fonts_.push_back(std::move(f));
  font_ = static_cast<int>(fonts_.size() - 1);
}

double PrintPreview::Advance(FontEntry& font, QChar c) {
  const char16_t code = c.unicode();
  if (code < font.latin.size()) {
    double& advance = font.latin[code];
    if (advance < 0) advance = QFontMetricsF(font.font).horizontalAdvance(c) / kTextScale;
    return advance;
  }
  auto it = font.advances.constFind(code);
  if (it != font.advances.constEnd()) return *it;
  const double advance = QFontMetricsF(font.font).horizontalAdvance(c) / kTextScale;
  font.advances.insert(code, advance);
  return advance;
}

void PrintPreview::MeasureText(const QString& text, int& width, int& height) {
  FontEntry& f = fonts_[font_];
  double w = 0;
  for (const QChar c : text) w += Advance(f, c);
  width = static_cast<int>(std::lround(w));
  height = static_cast<int>(std::lround(f.height));
}

void PrintPreview::TextOut(int x, int y, const QString& text) { RecordText(x, y, text, nullptr); }

void PrintPreview::DrawText(int x, int y, const QString& text, int left, int top, int right, int bottom) {
  const QRect clip(QPoint(std::min(left, right), std::min(top, bottom)),
                   QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  RecordText(x, y, text, &clip);
}

void PrintPreview::RecordText(int x, int y, const QString& text, const QRect* clip) {
  if (text.isEmpty()) return;
  FontEntry& f = fonts_[font_];
  // Where each character starts along the text: a list line's fit on the stack.
  QVarLengthArray<double, 256> pos(text.size() + 1);
  pos[0] = 0.0;
  for (qsizetype i = 0; i < text.size(); ++i) pos[i + 1] = pos[i] + Advance(f, text[i]);
  const double total = pos.back();
  // Where the text starts along the direction it reads, from its point.
  const double start = textAlign_ == kAlignRight ? -total : textAlign_ == kAlignCenter ? -total / 2 : 0;

  const int turns = QuarterTurns(angle_);
  const double rad = angle_ / 10.0 * M_PI / 180.0;
  // The direction the text reads and the direction of its top, on the page.
  const double ux = std::cos(rad), uy = -std::sin(rad);
  const double vx = -std::sin(rad), vy = -std::cos(rad);

  qsizetype first = 0, last = text.size();
  bool needsClip = clip != nullptr;
  if (clip && turns >= 0) {
    // A quarter turn keeps the text on the page's axes: the characters
    // that lie whole inside the clip along the reading direction stay.
    const bool alongX = turns % 2 == 0;
    const double origin = alongX ? x : y;
    const double sign = alongX ? ux : uy;
    const double low = alongX ? clip->left() : clip->top();
    const double high = alongX ? clip->right() + 1 : clip->bottom() + 1;
    auto inside = [&](qsizetype i) {
      const double a = origin + sign * (start + pos[i]);
      const double b = origin + sign * (start + pos[i + 1]);
      return std::min(a, b) >= low - 0.5 && std::max(a, b) <= high + 0.5;
    };
    while (first < last && !inside(first)) ++first;
    last = first;
    while (last < text.size() && inside(last)) ++last;
    if (first == last) return;
    // Across the reading direction: the text's box against the clip.
    const double top0 = turns == 0 ? 0 : f.height;  // unrotated text hangs from its top
    const double e1 = (alongX ? y : x) + (alongX ? vy : vx) * top0;
    const double e2 = e1 - (alongX ? vy : vx) * f.height;
    const double across0 = std::min(e1, e2), across1 = std::max(e1, e2);
    const double clip0 = alongX ? clip->top() : clip->left();
    const double clip1 = alongX ? clip->bottom() + 1 : clip->right() + 1;
    if (across1 <= clip0 || across0 >= clip1) return;
    needsClip = across0 < clip0 - 0.5 || across1 > clip1 + 0.5;
  }

  Op op;
  op.kind = Op::Text;
  op.font = static_cast<qint16>(font_);
  op.angle = static_cast<qint16>(angle_);
  op.rgb = textColor_;
  op.opaque = backgroundMode_ == kOpaque;
  op.clipped = needsClip;
  if (clip) op.clip = *clip;
  const double shift = start + pos[first];
  op.x1 = static_cast<int>(std::lround(x + ux * shift));
  op.y1 = static_cast<int>(std::lround(y + uy * shift));
  op.text = first == 0 && last == text.size() ? text : text.mid(first, last - first);
  op.width = static_cast<int>(std::lround(pos[last] - pos[first]));
  Record(std::move(op));
}

void PrintPreview::LoadPicture(const QString& path, int& handle) {
  handle = 0;
  for (size_t i = 0; i < pictures_.size(); ++i) {
    if (pictures_[i].path == path) {
      handle = static_cast<int>(i + 1);
      return;
    }
  }
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return;
  PictureEntry picture;
  picture.path = path;
  picture.bytes = file.readAll();
  picture.svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
  const bool readable = picture.svg ? QSvgRenderer(picture.bytes).isValid() : !QImage::fromData(picture.bytes).isNull();
  if (!readable) return;
  pictures_.push_back(std::move(picture));
  handle = static_cast<int>(pictures_.size());
}

void PrintPreview::DrawPicture(int handle, int x1, int y1, int x2, int y2, int mode) {
  if (handle < 1 || handle > static_cast<int>(pictures_.size())) return;
  Op op;
  op.kind = Op::Picture;
  op.width = handle;
  SetBox(op.x1, op.y1, op.x2, op.y2, x1, y1, x2, y2);
  op.align = static_cast<quint8>(mode == kKeepProportions ? 1 : 0);
  Record(std::move(op));
}

void PrintPreview::Record(Op&& op) { pages_[current_].push_back(std::move(op)); }

// ---------------------------------------------------------------------------
// Replaying.

void PrintPreview::Replay(QPainter& painter, QPrinter& target, int firstPage, int lastPage) {
  const double scale = target.resolution() / kUnitsPerInch;
  std::vector<std::unique_ptr<QSvgRenderer>> svgs(pictures_.size());
  std::vector<QImage> images(pictures_.size());

  // The output's progress, told to its end also when a page cannot be started.
  struct Progress {
    const std::function<void(int, int)>& tell;
    int pages;
    int done = 0;
    void page() {
      if (tell) tell(++done, pages);
    }
    ~Progress() {
      if (tell && done < pages) tell(pages, pages);
    }
  } progress{progress_, lastPage - firstPage + 1};
  if (progress_) progress_(0, progress.pages);
  for (int page = firstPage; page <= lastPage; ++page) {
    if (page > firstPage && !target.newPage()) return;
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Op& op : pages_[page]) {
      switch (op.kind) {
        case Op::Line:
          painter.setPen(QPen(ColorOf(op.rgb), op.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
          painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
          break;
        case Op::Fill:
          painter.fillRect(QRectF(op.x1, op.y1, op.x2 - op.x1, op.y2 - op.y1), ColorOf(op.rgb));
          break;
        case Op::Text: {
          const FontEntry& f = fonts_[op.font];
          painter.save();
          if (op.clipped) painter.setClipRect(QRectF(op.clip.left(), op.clip.top(), op.clip.width(), op.clip.height()));
          painter.translate(op.x1, op.y1);
          if (op.angle != 0) painter.rotate(-op.angle / 10.0);
          // Unrotated text hangs from its top, angled text from its bottom.
          const double top = op.angle == 0 ? 0 : -f.height;
          if (op.opaque) painter.fillRect(QRectF(0, top, op.width, f.height), Qt::white);
          painter.scale(1 / kTextScale, 1 / kTextScale);
          painter.setFont(f.font);
          painter.setPen(ColorOf(op.rgb));
          painter.drawText(QPointF(0, (top + f.ascent) * kTextScale), op.text);
          painter.restore();
          break;
        }
        case Op::Picture: {
          const size_t i = static_cast<size_t>(op.width - 1);
          const PictureEntry& p = pictures_[i];
          const QRectF box(op.x1, op.y1, op.x2 - op.x1, op.y2 - op.y1);
          if (p.svg) {
            if (!svgs[i]) svgs[i] = std::make_unique<QSvgRenderer>(p.bytes);
            svgs[i]->render(&painter, op.align ? KeepProportions(box, svgs[i]->defaultSize()) : box);
          } else {
            if (images[i].isNull()) images[i] = QImage::fromData(p.bytes);
            painter.drawImage(op.align ? KeepProportions(box, images[i].size()) : box, images[i]);
          }
          break;
        }
      }
    }
    painter.restore();
    progress.page();
  }
}

bool PrintPreview::PrintOn(QPrinter& target) {
  target.setFullPage(true);
  target.setDocName(title_);
  int firstPage = 0, lastPage = PageCount() - 1;
  if (target.printRange() == QPrinter::PageRange && target.fromPage() > 0) {
    firstPage = std::max(firstPage, target.fromPage() - 1);
    lastPage = std::min(lastPage, std::max(target.toPage(), target.fromPage()) - 1);
  }
  QPainter painter;
  if (firstPage > lastPage || !painter.begin(&target)) return false;
  Replay(painter, target, firstPage, lastPage);
  return painter.end();
}

// The PDF engine's painter ends well after failed writes: the file is
// written beside its target and put in place only once it is whole, so that
// an earlier file of that name keeps its bytes.
bool PrintPreview::PrintPdfFile(QPrinter& target) {
  const QString path = target.outputFileName();
  const QString temporary = CreateFileBeside(path);
  if (temporary.isEmpty()) return false;
  target.setOutputFileName(temporary);
  bool ok = PrintOn(target);
  target.setOutputFileName(path);
  ok = ok && IsWholePdf(temporary) && PutInPlace(temporary, path);
  if (!ok) QFile::remove(temporary);
  return ok;
}

QString PrintPreview::PrintInto(QPrinter& target) {
  if (target.outputFormat() == QPrinter::PdfFormat)
    return PrintPdfFile(target) ? QString() : CannotWrite(target.outputFileName());
  if (PrintOn(target)) return QString();
  return QStringLiteral("Der Drucker \"%1\" nimmt den Ausdruck nicht an.").arg(target.printerName());
}

bool PrintPreview::WritePdf(const QString& path) {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  pdf.setFullPage(true);
  pdf.setPageLayout(printer_->pageLayout());
  return PrintPdfFile(pdf);
}

void PrintPreview::Report(int state) {
  // The open preview stands for the whole output: a print from its own
  // button reports no states of its own.
  if (previewing_) return;
  QMetaObject::invokeMethod(this, [this, state] { emit StateChange(state); }, Qt::QueuedConnection);
}

void PrintPreview::ReportFailure(const QString& what) {
  MsgBox(QStringLiteral("Der Ausdruck ist fehlgeschlagen:\r\n") + what, mb::kOkOnly | mb::kExclamation,
         QStringLiteral("Drucken"));
}

void PrintPreview::Preview() {
  QPrintPreviewDialog dialog(printer_.get());
  StandInFrontOf(dialog, owner_);
  dialog.setWindowTitle(title_.isEmpty() ? QStringLiteral("Druckvorschau") : title_);
  // Most of the screen, so that a page can be read.
  if (const QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    dialog.resize(room.width() * 4 / 5, room.height() * 9 / 10);
    dialog.move(room.center() - dialog.rect().center());
  }
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    QPainter painter;
    target->setFullPage(true);
    target->setDocName(title_);
    if (!painter.begin(target)) return;
    // The preview shows its own pages as they come; the bar under it stays
    // at rest while the window is up.
    const auto progress = std::exchange(progress_, nullptr);
    Replay(painter, *target, 0, PageCount() - 1);
    progress_ = progress;
    painter.end();
  });
  // Its own print button takes the road of PrintDocument, over the preview.
  for (QAction* action : dialog.findChildren<QAction*>()) {
    if (!QObject::disconnect(action, SIGNAL(triggered(bool)), &dialog, SLOT(_q_print()))) continue;
    connect(action, &QAction::triggered, &dialog, [this, &dialog] {
      if (ChooseAndPrint(&dialog)) dialog.accept();
    });
  }
  Report(3);
  previewing_ = true;
  ShowModal(&dialog);
  previewing_ = false;
  Report(0);
}

bool PrintPreview::PrintDocument() { return ChooseAndPrint(owner_); }

bool PrintPreview::ChooseAndPrint(QWidget* over) {
  if (s_printHook) {
    if (s_printHook->queued_.empty()) {
      ++s_printHook->cancelled_;
      return false;
    }
    const QString path = s_printHook->queued_.front().path;
    s_printHook->queued_.erase(s_printHook->queued_.begin());
    Report(1);
    const bool ok = WritePdf(path);
    if (ok) s_printHook->printed_ << path;
    return EndPrint(ok ? QString() : CannotWrite(path));
  }
  if (setupOption_ == 1) {
    // The choice proposes a PDF file named after the document: this one's,
    // not the one printed or previewed before.
    printer_->setDocName(title_);
    QPrintDialog dialog(printer_.get());
    StandInFrontOf(dialog, over);
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    Report(2);
    const int answer = ShowModal(&dialog);
    if (answer != QDialog::Accepted) {
      Report(0);
      return false;
    }
    // The pages were laid out for this orientation.
    setOrientation(orientation_);
  }
  Report(1);
  return EndPrint(PrintInto(*printer_));
}

bool PrintPreview::EndPrint(const QString& failure) {
  Report(0);
  if (failure.isEmpty()) return true;
  // The owner is back before the message says why: a message box standing
  // over a disabled owner would be disabled with it.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  ReportFailure(failure);
  return false;
}

}  // namespace platform
