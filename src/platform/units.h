#pragma once

// Screen units as the program's windows were laid out: 15 twips to a pixel.

#include <QWidget>

#include <cmath>

namespace platform {

constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// Places a control by its twips in its window; a height of 0 keeps the
// control's own height.
inline void PlaceTwips(QWidget* w, int left, int top, int width, int height = 0) {
  w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 height > 0 ? TwipsToPixels(height) : w->sizeHint().height());
}

}  // namespace platform
