/*
 * Gets text, word boxes, document facts and page pictures out of a PDF by running command-line
 * tools and parsing what they leave. Every public function goes through Run, which reports a
 * failure to the test but still returns, so callers carry on with empty or partial output. Each
 * call starts its tool anew and waits for it; no result is kept between calls.
 */
#include "pdftext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs a poppler tool; its standard output, or a test failure.
QByteArray Run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << tool.toStdString() << " does not start: is poppler-utils installed?";
    return {};
  }
  p.waitForFinished(60000);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    ADD_FAILURE() << tool.toStdString() << " failed: " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput();
}

QString Info(const QString& pdf, const QString& key) {
  const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}));
  // With MultilineOption the ^ matches at the start of each line, so a line "Pages:   12" gives
  // "12" for the key "Pages". A key that is not found gives an empty string, which PdfPageCount
  // turns into 0.
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption).match(info);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

QStringList PdfLayoutPages(const QString& pdf) {
  // The final "-" makes pdftotext write to standard output, where Run collects it.
  const QString text = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
  QStringList pages = text.split(QLatin1Char('\f'));
  // pdftotext ends the last page with a form feed too.
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

std::vector<PdfWord> PdfWords(const QString& pdf) {
  const QString html = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  // One pattern matches both page starts and words, so the matches come in document order and the
  // page counter is right for each word that follows.
  static const QRegularExpression tag(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  // pdftotext gives points: 72 to the inch.
  constexpr double kUnitsPerPoint = 254.0 / 72.0;
  std::vector<PdfWord> words;
  int page = 0;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    PdfWord w;
    w.page = page;
    w.text = m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    // A coordinate of 36 points, half an inch, becomes 127 units of 0.1 mm.
    w.box = QRectF(QPointF(m.captured(1).toDouble() * kUnitsPerPoint, m.captured(2).toDouble() * kUnitsPerPoint),
                   QPointF(m.captured(3).toDouble() * kUnitsPerPoint, m.captured(4).toDouble() * kUnitsPerPoint));
    words.push_back(w);
  }
  return words;
}

int PdfPageCount(const QString& pdf) { return Info(pdf, QStringLiteral("Pages")).toInt(); }

QString PdfTitle(const QString& pdf) { return Info(pdf, QStringLiteral("Title")); }

QImage PdfPageImage(const QString& pdf, int page, int dpi) {
  // The folder goes when the function returns; by then the picture has been read into memory.
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("page"));
  // Giving the same number to -f and -l limits the run to one page. -singlefile keeps the page
  // number out of the file name, so the result is exactly base plus ".png".
  Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                   QString::number(page), QStringLiteral("-l"), QString::number(page),
                                   QStringLiteral("-singlefile"), pdf, base});
  QImage image(base + QStringLiteral(".png"));
  if (image.isNull()) ADD_FAILURE() << "pdftoppm gave no picture of page " << page;
  return image;
}
