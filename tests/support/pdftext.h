#pragma once

// Reading a PDF the program printed, with the poppler tools: its text as
// pdftotext lays it out, its words with their places, its page count and
// title, and a page as a picture. A missing tool fails the test.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

// The text of each page, as "pdftotext -layout" lays it out.
QStringList PdfLayoutPages(const QString& pdf);

// One word and its box on its page, in 0.1 mm from the paper's corner.
struct PdfWord {
  int page = 0;  // from 1
  QString text;
  QRectF box;
};
std::vector<PdfWord> PdfWords(const QString& pdf);

int PdfPageCount(const QString& pdf);
QString PdfTitle(const QString& pdf);

// A page rendered at dpi dots per inch.
QImage PdfPageImage(const QString& pdf, int page, int dpi);
