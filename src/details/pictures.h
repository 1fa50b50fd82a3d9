#pragma once

// Picture files of entries: the one place for their folders and names, the
// page list of inner illustrations and the drop of a picture file.
//
// Folder of a kind: <g_PictureFolder>/<kind>s/<series> (<list kind>), file
// <nr><kind>[<page>]<ext>, e.g. tibis/Perry Rhodan (Heftromane)/1234tibi.jpg.
// Names are matched without regard to case, as on the system the picture
// folders come from; readers try ".jpg", ".bmp", ".gif" in this order.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QIODevice;
class QMimeData;
class QWidget;

inline const QString kPictureCover = QStringLiteral("tibi");
inline const QString kPictureIllustration = QStringLiteral("illu");
inline const QString kPictureCrossSection = QStringLiteral("rize");

// Readers' order of extensions.
inline const QStringList kPictureExtensions = {QStringLiteral(".jpg"), QStringLiteral(".bmp"),
                                               QStringLiteral(".gif")};

// Colours of the detail window's picture buttons.
inline const QColor kPictureButtonStart(255, 255, 192);
inline const QColor kPictureButtonShown(192, 255, 192);
inline const QColor kPictureButtonMissing(255, 192, 128);

// True for "tibi", "illu" and "rize".
bool IsPictureKind(const QString& kind);

// The folder of a kind's pictures for the open list; empty for an unknown
// kind or when the open list has no picture folder (see pictures.cpp).
QString PictureListFolder(const QString& kind);

// The folder of a kind's pictures for the open list as it exists, its
// name matched without regard to case; empty when there is none.
QString ExistingPictureListFolder(const QString& kind);

// The one writer of picture files, for downloads and dropped files alike:
// writes what source holds (read to its end) or bytes as the picture file
// fileName in folder through a temporary file, so a failed read or write
// leaves an older file as it was. A file whose name differs only in case
// goes, or readers would still find it first. True when the file is whole.
bool WritePictureFile(const QString& folder, const QString& fileName, QIODevice& source);
bool WritePictureFile(const QString& folder, const QString& fileName, const QByteArray& bytes);

// "1234" + "illu" + "017" + ".jpg"; the page only for inner illustrations.
QString PictureFileName(int nr, const QString& kind, const QString& page, const QString& ext);

// The entry's picture files, one per extension that exists, in readers'
// order; FindPictureFile gives the first, empty when there is none.
QStringList FindPictureFiles(int nr, const QString& kind, const QString& page = QString());
QString FindPictureFile(int nr, const QString& kind, const QString& page = QString());

// The pages (three characters each) of the entry's inner illustrations, in
// ascending order, of the first extension that has any: with pages as .jpg
// files, .bmp and .gif files are not listed.
QStringList FindIllustrationPages(int nr);

// Height of the page list: one item 225 twips, each further one 195 more,
// at most 1200 (from seven items on the list scrolls).
int IllustrationListHeightTwips(int count);

// Copies a picture file dropped on an artist box of entry nr into the
// picture folder of kind, as <nr><kind>[<page>].jpg or .bmp. description
// names the kind in the overwrite question ("ein Titelbild"). Only the
// first file of the data is taken, and only a .jpg or .bmp file; an inner
// illustration asks for its page first. owner: the window the page dialog
// is centred on. True when the file was copied.
bool DropPictureFile(int nr, const QString& kind, const QString& description, const QMimeData* data,
                     QWidget* owner = nullptr);

// The background colour of a picture button (its "graphical style").
void SetPictureButtonColour(QAbstractButton* button, const QColor& colour);
QColor PictureButtonColour(const QAbstractButton* button);
