#pragma once

// The print-preview component: a document of pages drawn in 0.1 mm from the
// paper's top-left corner (y downwards), recorded as drawing operations and
// replayed on the preview window, on a printer or into a PDF file. The
// page set-up comes from the printer the document is laid out for: the
// system's default printer, or the PDF output where there is none.
//
// Colours are RGB values as the program writes them: red in the lowest
// byte (0 black, 65535 yellow, 16777215 white). Font styles: 4 bold, 16
// underlined (20 both), 0 plain. Angled text (in 1/10 degree, counter-
// clockwise) hangs from its bottom edge: 900 reads upwards and lies left of
// its point, 2700 reads downwards and lies right of it; unrotated text hangs
// from its top edge. Text alignment 0 left, 2 right, 6 centred on the point,
// along the direction the text reads.

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace platform {

class PrintPreview : public QObject {
  Q_OBJECT
 public:
  explicit PrintPreview(QObject* parent = nullptr);
  ~PrintPreview() override;

  // --- properties
  int MappingMode() const { return mappingMode_; }
  void setMappingMode(int mode) { mappingMode_ = mode; }  // only 2 (0.1 mm) is offered
  int Orientation() const;
  // 1 portrait, 2 landscape; false when the printer does not take it.
  bool setOrientation(int orientation);
  // 1: the printer choice is shown before a print; else the document goes
  // to its printer at once.
  int SetupOption() const { return setupOption_; }
  void setSetupOption(int option) { setupOption_ = option; }
  QWidget* OwnerWindow() const { return owner_; }
  void setOwnerWindow(QWidget* window) { owner_ = window; }
  QString Title() const { return title_; }
  void setTitle(const QString& title) { title_ = title; }
  int CurrentPage() const { return current_ + 1; }
  // The page drawn on: an existing one, or the one after the last, which
  // starts a new page. Other values change nothing.
  void setCurrentPage(int page);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The texts drawn on a page (from 1), in their order, as it holds them.
  QStringList PageTexts(int page) const;
  int PageWidth() const;
  int PageHeight() const;
  int TextColor() const { return textColor_; }
  void setTextColor(int rgb) { textColor_ = rgb; }
  int TextAlign() const { return textAlign_; }
  void setTextAlign(int align) { textAlign_ = align; }
  // 1: text leaves what lies under it visible; 2: text on a white box.
  int BackgroundMode() const { return backgroundMode_; }
  void setBackgroundMode(int mode) { backgroundMode_ = mode; }

  // Why the printer does not take the page set-up as it stands (in German);
  // empty when it does.
  QString PageSetupProblem() const;

  // --- operations
  // An empty document of one page; the printer and its page set-up stay.
  void Reset();
  void PrintableArea(int& left, int& top, int& right, int& bottom) const;
  void SetPen(int style, int width, int rgb);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void FillRect(int x1, int y1, int x2, int y2, int rgb);
  // A solid box in the pen's colour.
  void Rectangle(int x1, int y1, int x2, int y2);
  // size in 1/10 pt; angle in 1/10 degree.
  void SetFont(const QString& name, int size, int style, int angle);
  // The size of text in the current font (unrotated).
  void MeasureText(const QString& text, int& width, int& height);
  void TextOut(int x, int y, const QString& text);
  // Text cut to the characters that fit the rectangle whole, so that what
  // is cut off is not in the document at all.
  void DrawText(int x, int y, const QString& text, int left, int top, int right, int bottom);
  // handle 0 when the file cannot be read as a picture.
  void LoadPicture(const QString& path, int& handle);
  // mode 10: the picture keeps its proportions, centred in the rectangle.
  void DrawPicture(int handle, int x1, int y1, int x2, int y2, int mode);

  // Opens the preview window (modal, through ShowModal); its own print
  // button prints as PrintDocument does.
  void Preview();
  // Prints the document; false when nothing was printed (the choice was
  // cancelled or the printer failed, which a message box reports). A PDF
  // file is put in place only when it was written whole.
  bool PrintDocument();
  // Writes the document to a PDF file on the document's page set-up; false,
  // with an earlier file of that name as it was, when it cannot be written.
  bool WritePdf(const QString& path);

  // The printer the document is laid out for.
  QPrinter& printer() { return *printer_; }

  // Told as the pages go out to the preview, a printer or a PDF file: with
  // 0 before the first, then after each page with the pages done, of all
  // that go out; an output that stops early ends with all of them done. It
  // may paint; it must let no events run, since the output is under way.
  void setOutputProgress(std::function<void(int done, int pages)> progress) { progress_ = std::move(progress); }

 signals:
  // 0 idle again, 1 while pages go to the printer, 2 while the printer
  // choice is open, 3 while the preview window is open. Each report arrives
  // through the event loop, after the call that caused it; a failed print's
  // arrive before its message shows. A print from the open preview reports
  // nothing of its own.
  void StateChange(int state);

 private:
  struct FontEntry {
    QString family;
    double points = 0;
    int style = 0;
    QFont font;  // its pixels are 0.01 mm
    double ascent = 0;
    double height = 0;
    // Measured once per character: the first 256 in place (below 0 while
    // unmeasured), the rest by code.
    std::array<double, 256> latin;
    QHash<char16_t, double> advances;
  };
  struct Op {
    enum Kind : quint8 { Line, Fill, Text, Picture };
    Kind kind = Line;
    quint8 align = 0;  // text: always left once recorded
    bool opaque = false;
    bool clipped = false;  // text: a clip is needed when replayed
    qint16 font = 0;
    qint16 angle = 0;
    int width = 0;  // pen width, picture handle or text width
    int rgb = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QRect clip;
    QString text;
  };
  struct PictureEntry {
    QString path;
    QByteArray bytes;
    bool svg = false;
  };

  double Advance(FontEntry& font, QChar c);
  void RecordText(int x, int y, const QString& text, const QRect* clip);
  void Record(Op&& op);
  void Replay(QPainter& painter, QPrinter& target, int firstPage, int lastPage);
  bool PrintOn(QPrinter& target);
  bool PrintPdfFile(QPrinter& target);
  // Prints on the target; what failed, empty when it printed.
  QString PrintInto(QPrinter& target);
  // The printer choice in front of `over` (as the set-up asks), then the print.
  bool ChooseAndPrint(QWidget* over);
  // State 0, then the message of a failure; whether it printed.
  bool EndPrint(const QString& failure);
  void Report(int state);
  void ReportFailure(const QString& what);

  std::unique_ptr<QPrinter> printer_;
  int orientation_ = 1;
  bool orientationRefused_ = false;
  int mappingMode_ = 2;
  int setupOption_ = 0;
  QPointer<QWidget> owner_;
  bool previewing_ = false;
  QString title_;
  std::vector<std::vector<Op>> pages_;
  int current_ = 0;
  int textColor_ = 0;
  int textAlign_ = 0;
  int backgroundMode_ = 1;
  int penWidth_ = 1;
  int penRgb_ = 0;
  int x_ = 0, y_ = 0;
  int font_ = -1;
  int angle_ = 0;
  // The font asked for last, which pages ask for again and again.
  QString lastFontName_;
  int lastFontSize_ = 0;
  int lastFontStyle_ = 0;
  std::vector<FontEntry> fonts_;
  std::vector<PictureEntry> pictures_;
  std::function<void(int, int)> progress_;
};

// Test hook: while installed, PrintDocument shows no printer choice and
// writes each print into the next queued PDF file; with none queued the
// choice counts as cancelled. Files still queued when the hook goes away
// are reported as a test failure (platform/testhook.h).
class PrintTestHook {
 public:
  PrintTestHook();
  ~PrintTestHook();
  PrintTestHook(const PrintTestHook&) = delete;
  PrintTestHook& operator=(const PrintTestHook&) = delete;

  void queuePdf(const QString& path, std::source_location where = std::source_location::current()) {
    queued_.push_back({path, where});
  }
  // The files printed into, in order.
  const QStringList& printed() const { return printed_; }
  int cancelled() const { return cancelled_; }

 private:
  friend class PrintPreview;
  struct Queued {
    QString path;
    std::source_location where;
  };
  std::vector<Queued> queued_;
  QStringList printed_;
  int cancelled_ = 0;
};

}  // namespace platform
