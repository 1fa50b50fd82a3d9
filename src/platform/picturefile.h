#pragma once

// Pictures read from files as the runtime's LoadPicture reads them: the
// picture, or the error that says why there is none.

#include <QImage>
#include <QString>

namespace platform {

struct PictureFile {
  QImage image;         // null when there is an error
  int error = 0;        // 53: no such file; 481: the file holds no picture
  QString description;  // the error's words
};

// The picture in the file at path. A path that names no file (empty,
// missing or a folder) is error 53, a file Qt cannot read as a picture 481.
PictureFile LoadPictureFile(const QString& path);

}  // namespace platform
