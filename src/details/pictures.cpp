#include "details/pictures.h"

#include "core/globals.h"
#include "core/textutil.h"
#include "details/frm_illuinput.h"
#include "platform/msgbox.h"
#include "platform/nocasepath.h"
#include "platform/wholefile.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

using platform::FindFileNoCase;
using platform::FindFolderNoCase;
using platform::JoinPath;
using platform::ResolveFolderNoCase;

const QString kDropTitle = QStringLiteral("Ziehen & Ablegen Info");
const char* const kColourProperty = "pictureButtonColour";

// Series and list kind come from the opened database, which anyone can hand
// us, and together name one folder below the kind folder. That name must not
// lead anywhere else: "/" and "\" in them become "_", and a series or list
// kind that is empty, "." or ".." after trimming leaves the list without a
// picture folder (nothing is found, nothing is dropped). An empty picture
// root counts as none too: it would put the folders at the file system's root.
bool SafeNamePart(const QString& raw, QString* safe) {
  const QString name = FileNamePart(raw);
  if (name.trimmed().isEmpty() || IsDotName(name)) return false;
  *safe = name;
  return true;
}

// "tibis/Perry Rhodan (Heftromane)"; empty when the list has no picture folder.
QString ListFolderRelative(const QString& kind) {
  if (!IsPictureKind(kind) || g_PictureFolder.isEmpty()) return {};
  QString series, listKind;
  if (!SafeNamePart(g_SeriesName, &series) || !SafeNamePart(g_ListKind, &listKind)) return {};
  return kind + QStringLiteral("s/") + series + QStringLiteral(" (") + listKind + QLatin1Char(')');
}

// The illustration files' pages: <nr>illu, three characters, ext.
QStringList PagesWithExtension(const QString& folder, const QString& prefix, const QString& ext) {
  QStringList pages;
  const qsizetype length = prefix.size() + 3 + ext.size();
  for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
    if (entry.size() != length) continue;
    if (!entry.startsWith(prefix, Qt::CaseInsensitive) || !entry.endsWith(ext, Qt::CaseInsensitive)) continue;
    pages << entry.mid(prefix.size(), 3);
  }
  return pages;
}

// The same picture under a name differing only in case would stay the one
// readers find first.
void RemoveOtherCase(const QString& existing, const QString& target) {
  if (!existing.isEmpty() && existing != target &&
      QFileInfo(existing).canonicalFilePath() != QFileInfo(target).canonicalFilePath())
    QFile::remove(existing);
}

}  // namespace

bool IsPictureKind(const QString& kind) {
  return kind == kPictureCover || kind == kPictureIllustration || kind == kPictureCrossSection;
}

QString PictureListFolder(const QString& kind) {
  const QString relative = ListFolderRelative(kind);
  if (relative.isEmpty()) return {};
  return JoinPath(g_PictureFolder, relative);
}

QString ExistingPictureListFolder(const QString& kind) {
  const QString relative = ListFolderRelative(kind);
  if (relative.isEmpty()) return {};
  return FindFolderNoCase(g_PictureFolder, relative);
}

bool WritePictureFile(const QString& folder, const QString& fileName, QIODevice& source) {
  const QString existing = FindFileNoCase(folder, fileName);
  const QString target = JoinPath(folder, fileName);
  platform::WholeFileWriter out(target);
  if (!out.open()) return false;
  // A dropped file may be large: it goes over in pieces.
  constexpr qint64 kChunk = 1 << 20;
  while (!source.atEnd()) {
    const QByteArray bytes = source.read(kChunk);
    if (bytes.isEmpty()) return false;  // a read that failed before the end
    out.write(bytes);
    if (out.failed()) return false;
  }
  if (!out.commit()) return false;
  RemoveOtherCase(existing, target);
  return true;
}

bool WritePictureFile(const QString& folder, const QString& fileName, const QByteArray& bytes) {
  QBuffer source;
  source.setData(bytes);
  source.open(QIODevice::ReadOnly);
  return WritePictureFile(folder, fileName, source);
}

QString PictureFileName(int nr, const QString& kind, const QString& page, const QString& ext) {
  return QString::number(nr) + kind + (kind == kPictureIllustration ? page : QString()) + ext;
}

QStringList FindPictureFiles(int nr, const QString& kind, const QString& page) {
  const QString relative = ListFolderRelative(kind);
  if (relative.isEmpty()) return {};
  QStringList files;
  for (const QString& ext : kPictureExtensions) {
    const QString found = FindFileNoCase(g_PictureFolder, relative + QLatin1Char('/') +
                                                              PictureFileName(nr, kind, page, ext));
    if (!found.isEmpty()) files << found;
  }
  return files;
}

QString FindPictureFile(int nr, const QString& kind, const QString& page) {
  const QStringList files = FindPictureFiles(nr, kind, page);
  return files.isEmpty() ? QString() : files.first();
}

QStringList FindIllustrationPages(int nr) {
  const QString relative = ListFolderRelative(kPictureIllustration);
  if (relative.isEmpty()) return {};
  const QString folder = FindFolderNoCase(g_PictureFolder, relative);
  if (folder.isEmpty()) return {};
  const QString prefix = QString::number(nr) + kPictureIllustration;
  for (const QString& ext : kPictureExtensions) {
    QStringList pages = PagesWithExtension(folder, prefix, ext);
    if (pages.isEmpty()) continue;
    std::sort(pages.begin(), pages.end(), [](const QString& a, const QString& b) {
      const int c = a.compare(b, Qt::CaseInsensitive);
      return c != 0 ? c < 0 : a < b;
    });
    return pages;
  }
  return {};
}

int IllustrationListHeightTwips(int count) { return static_cast<int>(MinOf((count - 1) * 195 + 225, 1200)); }

bool DropPictureFile(int nr, const QString& kind, const QString& description, const QMimeData* data,
                     QWidget* owner) {
  if (!data || !data->hasUrls() || !IsPictureKind(kind)) return false;
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return false;
  const QString source = urls.first().toLocalFile();
  if (source.isEmpty()) return false;

  const QString ext = source.right(4).toLower();
  if (ext != QLatin1String(".jpg") && ext != QLatin1String(".bmp")) return false;

  const QString relative = ListFolderRelative(kind);
  if (relative.isEmpty()) {
    platform::MsgBox(QStringLiteral("Für diese Liste gibt es keinen Bilderordner:\r"
                                    "der Name der Serie oder der Listenart\r"
                                    "taugt nicht als Ordnername."),
                     platform::mb::kOkOnly | platform::mb::kExclamation, kDropTitle);
    return false;
  }

  QString page;
  if (kind == kPictureIllustration) {
    page = frm_illuinput::AskPage(owner);
    if (page.isEmpty()) return false;
  }

  const QString fileName = PictureFileName(nr, kind, page, ext);
  // The kind folder may be missing too (a picture root set to a new place).
  const QString folder = ResolveFolderNoCase(g_PictureFolder, relative);
  QDir().mkpath(folder);

  const QString existing = FindFileNoCase(folder, fileName);
  if (!existing.isEmpty() && QFileInfo(existing).size() > 0) {
    const int answer = platform::MsgBox(QStringLiteral("Es ist bereits ") + description +
                                            QStringLiteral(" für\rdiesen Eintrag vorhanden.\r\r"
                                                           "Wirklich überschreiben?"),
                                        platform::mb::kOkCancel | platform::mb::kQuestion,
                                        QStringLiteral("Sicherheits Rückfrage"));
    if (answer == platform::mb::kCancel) return false;
  }

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly) || !WritePictureFile(folder, fileName, in)) {
    platform::MsgBox(QStringLiteral("Die Datei '") + source + QStringLiteral("' konnte nicht als '") + fileName +
                         QStringLiteral("' ins Verzeichnis\r'") + folder + QStringLiteral("'\rkopiert werden."),
                     platform::mb::kOkOnly | platform::mb::kExclamation, kDropTitle);
    return false;
  }

  platform::MsgBox(QStringLiteral("Die Datei '") + source + QStringLiteral("' wurde als '") + fileName +
                       QStringLiteral("' ins Verzeichnis\r'") + folder + QStringLiteral("'\rkopiert."),
                   platform::mb::kOkOnly | platform::mb::kInformation, kDropTitle);
  return true;
}

void SetPictureButtonColour(QAbstractButton* button, const QColor& colour) {
  if (!button) return;
  button->setProperty(kColourProperty, colour);
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, colour);
  button->setPalette(palette);
  button->setAutoFillBackground(true);
  // Not every style paints a button in its palette colour; a style sheet does.
  // Replacing the sheet of a shown button drops the font it inherits for the
  // application's, so the button keeps the one it has as its own.
  const QFont font = button->font();
  button->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
  button->setFont(font);
}

QColor PictureButtonColour(const QAbstractButton* button) {
  if (!button) return {};
  const QVariant colour = button->property(kColourProperty);
  return colour.isValid() ? colour.value<QColor>() : button->palette().color(QPalette::Button);
}
