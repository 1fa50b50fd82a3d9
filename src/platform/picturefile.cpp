/*
 * Loads a picture in two checks, first that the path names a file, then that Qt can decode it;
 * each failure has its own error number and German text and leaves the image null.
 */
#include "platform/picturefile.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform {

namespace {

constexpr int kErrFileNotFound = 53;
constexpr int kErrInvalidPicture = 481;

}  // namespace

PictureFile LoadPictureFile(const QString& path) {
  PictureFile picture;
  if (!QFileInfo(path).isFile()) {
    picture.error = kErrFileNotFound;
    picture.description = QStringLiteral("Datei nicht gefunden");
    return picture;
  }
  QImageReader reader(path);
  picture.image = reader.read();
  if (picture.image.isNull()) {
    picture.error = kErrInvalidPicture;
    picture.description = QStringLiteral("Ungültiges Bild");
  }
  return picture;
}

}  // namespace platform
