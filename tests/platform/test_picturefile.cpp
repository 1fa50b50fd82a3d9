// Pictures read from files: the picture, or the error that says why not.

#include "platform/picturefile.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

// Encodes a blue image in memory, so the test has real PNG data of a known size without a picture
// file beside it.
QByteArray PngBytes(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(PictureFileTest, GivesThePictureOrTheErrorWhyThereIsNone) {
  TempFolder temp;
  struct Case {
    const char* name;
    QString path;
    int error;
    const char* description;
    QSize size;
  } cases[] = {
      {"no path", QString(), 53, "Datei nicht gefunden", {}},
      {"missing", temp.file(QStringLiteral("fehlt.jpg")), 53, "Datei nicht gefunden", {}},
      {"a folder", temp.path(), 53, "Datei nicht gefunden", {}},
      {"no picture", temp.write(QStringLiteral("kaputt.jpg"), "kein Bild"), 481, "Ungültiges Bild", {}},
      {"empty file", temp.write(QStringLiteral("leer.bmp"), QByteArray()), 481, "Ungültiges Bild", {}},
      {"a picture", temp.write(QStringLiteral("bild.png"), PngBytes(12, 7)), 0, "", {12, 7}},
      // The extension does not decide: the splash and logo are SVG files.
      {"svg", temp.write(QStringLiteral("Logo.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\">"
                                                     "<rect width=\"10\" height=\"20\" fill=\"#ff0000\"/></svg>"),
       0, "", {10, 20}},
  };
  // The row's name goes into each message, since one failing row does not stop the others.
  for (const Case& c : cases) {
    const platform::PictureFile picture = platform::LoadPictureFile(c.path);
    EXPECT_EQ(picture.error, c.error) << c.name;
    EXPECT_EQ(picture.description, QString::fromUtf8(c.description)) << c.name;
    // One comparison checks both directions: errors 53 and 481 require a null image, and error 0
    // forbids one.
    EXPECT_EQ(picture.image.isNull(), c.error != 0) << c.name;
    // Failing rows leave size at QSize's default of -1 x -1, while a null QImage reports 0 x 0, so
    // comparing sizes there would fail for no reason.
    if (c.error == 0) {
      EXPECT_EQ(picture.image.size(), c.size) << c.name;
    }
  }
}

}  // namespace
