/*
 * Finds ink by comparing grey values with a paper pixel; the text overload draws black on white
 * and hands its picture to the image overload.
 */
#include "ink.h"

#include <QPainter>

QRect InkRect(const QImage& image, const QRect& band) {
  const int paper = qGray(image.pixel(band.right(), band.top()));
  QRect ink;
  // White paper is 255, so ink starts below 191.
  for (int x = band.left(); x <= band.right(); ++x)
    for (int y = band.top(); y <= band.bottom(); ++y)
      if (qGray(image.pixel(x, y)) < paper - 64) ink |= QRect(x, y, 1, 1);
  return ink;
}

QRect InkRect(const QString& text, const QFont& font) {
  QImage image(400, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(20, 0, 360, 60), Qt::AlignVCenter | Qt::AlignLeft, text);
  }
  return InkRect(image, image.rect());
}
