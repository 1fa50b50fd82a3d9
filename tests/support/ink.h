#pragma once

// Where text was drawn in a picture of a widget: the ink, pixels clearly
// darker than the paper. A text cut by its box leaves less ink than the
// same text drawn on its own.

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

// The bounds of the ink in a band of an image (paper: the band's top right
// pixel); empty for none.
QRect InkRect(const QImage& image, const QRect& band);
// The bounds of the ink of a text drawn on its own in a font.
QRect InkRect(const QString& text, const QFont& font);
