/*
 * Checks how picture files are named, found and copied in by drag and drop, and how the page of an
 * illustration is asked for. The folder follows from g_PictureFolder, the kind, g_SeriesName and
 * g_ListKind, so tests change these globals to reach other folders. A drop test writes a source
 * file, wraps its path in mime data, calls DropPictureFile and then compares the target folder and
 * the message boxes. Answers to boxes and actions in dialogs must be queued before the call that
 * opens them.
 */
#include "coreenv.h"

#include "core/globals.h"
#include "details/frm_illuinput.h"
#include "details/pictures.h"
#include "platform/modal.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Series and list kind as they form the folder name. It fits only while g_SeriesName and
// g_ListKind are those of the shipped collection.
const QString kHeft = QStringLiteral("Perry Rhodan (Heftromane)");

// Qt reads GIF files but cannot write them: a 1 x 1 picture, byte by byte.
const char kTinyGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;";

// A tiny picture file; format from the suffix (GIF files are 1 x 1).
QString MakePicture(const QString& path, int w = 4, int h = 3) {
  // Saving creates no folders, so the parents are made first; this also lets tests lay out folders
  // in an unusual spelling.
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (QFileInfo(path).suffix().toLower() == QLatin1String("gif")) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Minus 1 drops the zero that ends the literal; the zeros inside belong to the picture.
    f.write(kTinyGif, sizeof kTinyGif - 1);
    f.close();
    return path;
  }
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // Everything but gif and bmp is written as JPEG, even a name without a suffix such as "Bild",
  // which gives QImage nothing to derive a format from.
  const char* format = QFileInfo(path).suffix().toLower() == QLatin1String("bmp") ? "BMP" : "JPEG";
  EXPECT_TRUE(image.save(path, format)) << path.toStdString();
  return path;
}

// Writes the bytes as they are, so the file need not be a picture. Leaving the function closes the
// file and flushes it; empty bytes leave a file of length 0.
QString WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  return path;
}

// Builds the list of file URLs that a drop carries. Only paths are stored, so a source may be a
// folder or be rewritten later. The caller keeps ownership and passes the bare pointer on.
std::unique_ptr<QMimeData> FilesData(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  data->setUrls(urls);
  return data;
}

// Hidden files are included so that a leftover temporary file would show up. Subfolders are not
// listed, and a folder that does not exist gives an empty list, just like an empty one.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// sendEvent delivers at once, so the effect is there when this returns, and the events can live on
// the stack.
void Type(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

// A typed character: its key code as the keyboard gives it.
void TypeChar(QWidget* w, QChar ch) { Type(w, ch.toUpper().unicode(), QString(ch)); }

// The shipped collection (series Perry Rhodan, list Heftromane) opened in a
// fresh data folder, which is the picture root.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.openCollection();
    // Read after the collection is open. It is a copy, so root and Folder() keep pointing to the
    // first picture folder when a test changes g_PictureFolder.
    root = g_PictureFolder;
    sources = env.temp.file(QStringLiteral("drop"));
  }
  QString Folder(const QString& kind) const { return root + QLatin1Char('/') + kind + QStringLiteral("s/") + kHeft; }

  CoreEnv env;
  platform::ModalTestHook modal;
  QString root;
  QString sources;
};

TEST_F(PicturesTest, FolderAndFileNames) {
  EXPECT_EQ(root, env.dataFolder());
  EXPECT_EQ(PictureListFolder(QStringLiteral("tibi")), root + QStringLiteral("/tibis/Perry Rhodan (Heftromane)"));
  EXPECT_EQ(PictureListFolder(QStringLiteral("illu")), root + QStringLiteral("/illus/Perry Rhodan (Heftromane)"));
  // The kind must be spelt exactly, in lower case; only names on disk are compared without regard
  // to case.
  EXPECT_TRUE(PictureListFolder(QStringLiteral("Tibi")).isEmpty());

  struct Case {
    int nr;
    const char* kind;
    const char* page;
    const char* ext;
    const char* name;
  };
  // The number is not padded, and the page goes in between kind and extension as it is given.
  // "000" is accepted here, although the page dialog does not return it.
  const Case cases[] = {
      {1234, "tibi", "", ".jpg", "1234tibi.jpg"},
      {1234, "rize", "", ".bmp", "1234rize.bmp"},
      {1234, "illu", "017", ".gif", "1234illu017.gif"},
      {1234, "tibi", "017", ".jpg", "1234tibi.jpg"},  // only illustrations have pages
      {7, "illu", "000", ".jpg", "7illu000.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureFileName(c.nr, QString::fromUtf8(c.kind), QString::fromUtf8(c.page), QString::fromUtf8(c.ext)),
              QString::fromUtf8(c.name));
}

// The files are added as gif, bmp, jpg, the reverse of the search order, so each new one has to
// replace the result before it. Case is ignored when searching but kept in the returned path.
TEST_F(PicturesTest, FindPictureFileTakesFirstExtensionAndIgnoresCase) {
  const QString tibis = Folder(QStringLiteral("tibi"));
  // The folder may not even exist yet; that is an empty result and no error.
  EXPECT_TRUE(FindPictureFile(1234, kPictureCover).isEmpty());

  MakePicture(tibis + QStringLiteral("/1234tibi.gif"));
  EXPECT_EQ(FindPictureFile(1234, kPictureCover), tibis + QStringLiteral("/1234tibi.gif"));
  MakePicture(tibis + QStringLiteral("/1234tibi.bmp"));
  EXPECT_EQ(FindPictureFile(1234, kPictureCover), tibis + QStringLiteral("/1234tibi.bmp"));
  MakePicture(tibis + QStringLiteral("/1234TIBI.JPG"));
  EXPECT_EQ(FindPictureFile(1234, kPictureCover), tibis + QStringLiteral("/1234TIBI.JPG"));
  // The plural function gives all matches, here one for each extension, while FindPictureFile
  // gives one.
  EXPECT_EQ(FindPictureFiles(1234, kPictureCover).size(), 3);

  // Other entries, kinds and pages are other files.
  EXPECT_TRUE(FindPictureFile(123, kPictureCover).isEmpty());
  EXPECT_TRUE(FindPictureFile(1234, kPictureCrossSection).isEmpty());
  MakePicture(Folder(QStringLiteral("illu")) + QStringLiteral("/1234illu017.bmp"));
  EXPECT_FALSE(FindPictureFile(1234, kPictureIllustration, QStringLiteral("017")).isEmpty());
  EXPECT_TRUE(FindPictureFile(1234, kPictureIllustration, QStringLiteral("018")).isEmpty());

  // Folders copied from elsewhere may be spelt differently.
  g_PictureFolder = env.temp.file(QStringLiteral("other"));
  // Kind folder, list folder and file name are all spelt differently here, so each step down the
  // path has to ignore case.
  MakePicture(g_PictureFolder + QStringLiteral("/TIBIS/perry rhodan (HEFTROMANE)/56Tibi.Jpg"));
  EXPECT_EQ(FindPictureFile(56, kPictureCover),
            g_PictureFolder + QStringLiteral("/TIBIS/perry rhodan (HEFTROMANE)/56Tibi.Jpg"));
}

// The first extension with a match decides for the whole list: page 005 exists only as BMP and
// disappears from the result as soon as there are JPG pages.
TEST_F(PicturesTest, IllustrationPagesOfTheFirstExtensionOnly) {
  const QString illus = Folder(QStringLiteral("illu"));
  EXPECT_TRUE(FindIllustrationPages(1234).isEmpty());

  MakePicture(illus + QStringLiteral("/1234illu005.bmp"));
  EXPECT_EQ(FindIllustrationPages(1234), QStringList{QStringLiteral("005")});

  // Written before page 003, while the result lists 003 first, so the pages come back sorted.
  MakePicture(illus + QStringLiteral("/1234illu017.jpg"));
  MakePicture(illus + QStringLiteral("/1234ILLU003.JPG"));
  MakePicture(illus + QStringLiteral("/1234illu17.jpg"));    // two characters
  MakePicture(illus + QStringLiteral("/12345illu001.jpg"));  // another entry
  MakePicture(illus + QStringLiteral("/234illu002.jpg"));
  // Named like an illustration but in the folder for covers, so it must not be counted.
  MakePicture(Folder(QStringLiteral("tibi")) + QStringLiteral("/1234illu009.jpg"));
  EXPECT_EQ(FindIllustrationPages(1234), (QStringList{QStringLiteral("003"), QStringLiteral("017")}));

  QDir(Folder(QStringLiteral("illu"))).removeRecursively();
  EXPECT_TRUE(FindIllustrationPages(1234).isEmpty());

  // The heights follow 30 + 195 for each page: 225 for one, 420 for two, 1200 for six. From there
  // on the height stays at 1200.
  const std::pair<int, int> heights[] = {{1, 225}, {2, 420}, {6, 1200}, {7, 1200}, {8, 1200}};
  for (const auto& [count, twips] : heights) EXPECT_EQ(IllustrationListHeightTwips(count), twips) << count;
}

// --- Drops -------------------------------------------------------------

TEST_F(PicturesTest, DropCopiesTheFirstFileAndReports) {
  const QString first = MakePicture(sources + QStringLiteral("/Bild.JPG"));
  const QString second = MakePicture(sources + QStringLiteral("/Zweites.bmp"));
  const auto data = FilesData({first, second});

  EXPECT_TRUE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));

  const QString tibis = Folder(QStringLiteral("tibi"));
  // Two files were dropped and one arrived. The extension is lowered from "JPG" to "jpg".
  EXPECT_EQ(FilesIn(tibis), QStringList{QStringLiteral("1234tibi.jpg")});
  // Equal bytes mean that the file was copied and not decoded and saved again.
  EXPECT_EQ(ReadBytes(tibis + QStringLiteral("/1234tibi.jpg")), ReadBytes(first));
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  const platform::ShownMsgBox& box = env.boxes.shown()[0];
  EXPECT_EQ(box.title, QStringLiteral("Ziehen & Ablegen Info"));
  EXPECT_EQ(box.style, platform::mb::kOkOnly | platform::mb::kInformation);
  // The source is named with its full path, the copy by its name and its folder. The line breaks
  // are single "\r" characters.
  EXPECT_EQ(box.text, QStringLiteral("Die Datei '") + first + QStringLiteral("' wurde als '1234tibi.jpg' ins Verzeichnis\r'") +
                          tibis + QStringLiteral("'\rkopiert."));
}

TEST_F(PicturesTest, DropTakesJpgAndBmpOnlyAndLowerCase) {
  struct Case {
    const char* dropped;
    const char* kind;
    const char* copiedAs;  // nullptr: nothing happens
  };
  const Case cases[] = {
      {"Bild.JPG", "tibi", "1234tibi.jpg"},
      {"Riss.Bmp", "rize", "1234rize.bmp"},
      {"Bild.jpeg", "tibi", nullptr},
      {"Bild.gif", "tibi", nullptr},
      {"Bild", "tibi", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    const QString kind = QString::fromUtf8(c.kind);
    // Starts each case without the folder, so what is listed afterwards comes from this drop and
    // no question about replacing can come up.
    QDir(Folder(kind)).removeRecursively();
    env.boxes.clear();
    // The refused files are real pictures too, so it is the suffix and not the content that keeps
    // them out: "Bild.jpeg" holds a proper JPEG.
    const QString source = MakePicture(sources + QLatin1Char('/') + QString::fromUtf8(c.dropped));
    const auto data = FilesData({source});
    const bool copied = DropPictureFile(1234, kind, QStringLiteral("x"), data.get());
    if (c.copiedAs) {
      EXPECT_TRUE(copied);
      EXPECT_EQ(FilesIn(Folder(kind)), QStringList{QString::fromUtf8(c.copiedAs)});
      EXPECT_EQ(env.boxes.shown().size(), 1u);
    } else {
      EXPECT_FALSE(copied);
      EXPECT_TRUE(FilesIn(Folder(kind)).isEmpty());
      EXPECT_TRUE(env.boxes.shown().empty());
    }
  }

  // Data without files.
  QMimeData text;
  // A path given as text is no file URL, so nothing is copied although the text names a source
  // file of the cases above.
  text.setText(sources + QStringLiteral("/Bild.JPG"));
  EXPECT_FALSE(DropPictureFile(1234, kPictureCover, QStringLiteral("x"), &text));
  // Missing data is allowed and counts as nothing dropped.
  EXPECT_FALSE(DropPictureFile(1234, kPictureCover, QStringLiteral("x"), nullptr));
  EXPECT_TRUE(env.boxes.shown().empty());
}

// A file of the same name is replaced only after OK. The words "ein Titelbild" in the question
// come from the third argument.
TEST_F(PicturesTest, DropAsksBeforeReplacingAFile) {
  const QString tibis = Folder(QStringLiteral("tibi"));
  const QString target = tibis + QStringLiteral("/1234tibi.jpg");
  const QString source = MakePicture(sources + QStringLiteral("/Neu.jpg"), 8, 8);
  const auto data = FilesData({source});
  const QString question = QStringLiteral("Es ist bereits ein Titelbild für\rdiesen Eintrag vorhanden.\r\rWirklich überschreiben?");

  // Three bytes that are no picture: the question depends on the file being there, not on whether
  // it can be loaded.
  WriteFile(target, "alt");
  env.boxes.queue(platform::mb::kCancel);
  EXPECT_FALSE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  EXPECT_EQ(ReadBytes(target), QByteArray("alt"));
  // One box only, so a cancelled drop is not followed by a report.
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].text, question);
  EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Sicherheits Rückfrage"));
  EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkCancel | platform::mb::kQuestion);

  // Forgets the boxes so far, so the indexes below start at this drop.
  env.boxes.clear();
  env.boxes.queue(platform::mb::kOk);
  EXPECT_TRUE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  EXPECT_EQ(ReadBytes(target), ReadBytes(source));
  // The question comes first, then the report of the copy.
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  EXPECT_EQ(env.boxes.shown()[0].text, question);
  EXPECT_EQ(env.boxes.shown()[1].style, platform::mb::kOkOnly | platform::mb::kInformation);

  // The same file spelt otherwise is the same picture: asked for, then
  // replaced by the lower-case name.
  QFile::remove(target);
  WriteFile(tibis + QStringLiteral("/1234TIBI.JPG"), "alt");
  env.boxes.clear();
  env.boxes.queue(platform::mb::kOk);
  EXPECT_TRUE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  EXPECT_EQ(env.boxes.shown()[0].text, question);
  // Exactly one file is left, so the old spelling must be gone and not lie beside the new file.
  EXPECT_EQ(FilesIn(tibis), QStringList{QStringLiteral("1234tibi.jpg")});

  // An empty file is replaced without a question.
  WriteFile(target, "");
  env.boxes.clear();
  EXPECT_TRUE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  // The single box is the report. A file of length 0 holds nothing that could be lost.
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kInformation);
  EXPECT_EQ(ReadBytes(target), ReadBytes(source));
}

// A drop makes whatever is missing on the way to the target: the list folder, the kind folder or
// the picture root with its parents.
TEST_F(PicturesTest, DropCreatesMissingFolders) {
  const QString source = MakePicture(sources + QStringLiteral("/Bild.jpg"));
  const auto data = FilesData({source});

  // A list without folders yet below an existing kind folder.
  g_SeriesName = QStringLiteral("Atlan");
  const QString atlan = root + QStringLiteral("/rizes/Atlan (Heftromane)");
  EXPECT_TRUE(DropPictureFile(7, kPictureCrossSection, QStringLiteral("eine Rißzeichnung"), data.get()));
  EXPECT_TRUE(QFileInfo::exists(atlan + QStringLiteral("/7rize.jpg")));

  // A new picture root without kind folders.
  g_PictureFolder = env.temp.file(QStringLiteral("neu/bilder"));
  EXPECT_TRUE(DropPictureFile(7, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  EXPECT_TRUE(QFileInfo::exists(g_PictureFolder + QStringLiteral("/tibis/Atlan (Heftromane)/7tibi.jpg")));

  // A kind folder spelt otherwise is used, not doubled.
  QDir().mkpath(g_PictureFolder + QStringLiteral("/RIZES/atlan (heftromane)"));
  // Both folders exist in another spelling, so the target has to be looked up on disk before
  // anything is created.
  EXPECT_TRUE(DropPictureFile(7, kPictureCrossSection, QStringLiteral("eine Rißzeichnung"), data.get()));
  EXPECT_TRUE(QFileInfo::exists(g_PictureFolder + QStringLiteral("/RIZES/atlan (heftromane)/7rize.jpg")));
  EXPECT_FALSE(QFileInfo::exists(g_PictureFolder + QStringLiteral("/rizes")));
}

// Covers two failures: a source that cannot be read, where the old picture must survive, and a
// target folder that cannot be made.
TEST_F(PicturesTest, FailedCopyIsReportedAndKeepsTheOldFile) {
  const QString tibis = Folder(QStringLiteral("tibi"));
  const QString target = WriteFile(tibis + QStringLiteral("/1234tibi.jpg"), "alt");
  // A folder cannot be read as a file.
  const QString unreadable = sources + QStringLiteral("/Ordner.jpg");
  // The suffix .jpg gets this folder past the check of the extension, so the drop fails only when
  // the copy is made.
  QDir().mkpath(unreadable);
  const auto data = FilesData({unreadable});

  env.boxes.queue(platform::mb::kOk);  // replace it
  EXPECT_FALSE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  // The old file may therefore be given up only after the new one has been read and written in
  // full.
  EXPECT_EQ(ReadBytes(target), QByteArray("alt"));
  EXPECT_EQ(FilesIn(tibis), QStringList{QStringLiteral("1234tibi.jpg")});  // no temporary file left
  // The question about replacing, then the failure.
  ASSERT_EQ(env.boxes.shown().size(), 2u);
  const platform::ShownMsgBox& box = env.boxes.shown()[1];
  EXPECT_EQ(box.title, QStringLiteral("Ziehen & Ablegen Info"));
  EXPECT_EQ(box.style, platform::mb::kOkOnly | platform::mb::kExclamation);
  // The wording is left open; the message has to name the source and the folder and contain
  // "nicht".
  EXPECT_TRUE(box.text.contains(unreadable));
  EXPECT_TRUE(box.text.contains(tibis));
  EXPECT_TRUE(box.text.contains(QStringLiteral("nicht")));

  // The folder cannot be made: a file stands in the way.
  g_PictureFolder = env.temp.file(QStringLiteral("blocked"));
  // A plain file takes the name of the kind folder, so no folder can be created there.
  WriteFile(g_PictureFolder + QStringLiteral("/tibis"), "kein Ordner");
  const QString source = MakePicture(sources + QStringLiteral("/Bild.jpg"));
  const auto good = FilesData({source});
  env.boxes.clear();
  EXPECT_FALSE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), good.get()));
  // No question this time, as there is no old picture to replace.
  ASSERT_EQ(env.boxes.shown().size(), 1u);
  EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kExclamation);
}

// Series and list kind are the user's text and become one folder name. "/" and "\\" each turn into
// "_", so "a/../../b" gives "a_.._.._b" and remains a single folder below "tibis".
TEST_F(PicturesTest, ListNamesStayInsideThePictureRoot) {
  struct Renamed {
    const char* series;
    const char* folder;
  };
  const Renamed renamed[] = {
      {"a/../../b", "a_.._.._b (Heftromane)"},
      {"..\\..\\b", ".._.._b (Heftromane)"},
      {"/", "_ (Heftromane)"},
  };
  const QString source = MakePicture(sources + QStringLiteral("/Bild.jpg"));
  const auto data = FilesData({source});
  for (const Renamed& r : renamed) {
    SCOPED_TRACE(r.series);
    g_SeriesName = QString::fromUtf8(r.series);
    const QString folder = root + QStringLiteral("/tibis/") + QString::fromUtf8(r.folder);
    EXPECT_EQ(PictureListFolder(kPictureCover), folder);
    // The drop and the search after it must reach the folder that PictureListFolder gives, or a
    // copied picture would not be found again.
    EXPECT_TRUE(DropPictureFile(7, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("7tibi.jpg")});
    EXPECT_EQ(FindPictureFile(7, kPictureCover), folder + QStringLiteral("/7tibi.jpg"));
  }
  // This is where "tibis/a/../../b (Heftromane)" would lead if the separators were kept: "a/.."
  // goes back to "tibis" and the next ".." to the root.
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/b (Heftromane)")));

  // Names that cannot be a folder: no picture folder at all.
  MakePicture(root + QStringLiteral("/tibis/7tibi.jpg"));
  struct Refused {
    const char* series;
    const char* listKind;
  };
  // Blanks around a name do not count, so " . " is refused like "." and "  " like an empty name.
  // Series and list kind are judged separately; one bad part is enough.
  const Refused refused[] = {{"..", "Heftromane"}, {" . ", "Heftromane"}, {"", "Heftromane"},
                             {"Perry Rhodan", ".."}, {"Perry Rhodan", "  "}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(std::string(r.series) + "|" + r.listKind);
    g_SeriesName = QString::fromUtf8(r.series);
    g_ListKind = QString::fromUtf8(r.listKind);
    EXPECT_TRUE(PictureListFolder(kPictureCover).isEmpty());
    // A file "7tibi.jpg" lies directly in "tibis", so a refused name that fell back to the kind
    // folder would find it.
    EXPECT_TRUE(FindPictureFile(7, kPictureCover).isEmpty());
    EXPECT_TRUE(FindIllustrationPages(7).isEmpty());
    env.boxes.clear();
    // Files and folders are listed before and after, so a folder made for a refused name would be
    // noticed too.
    const QStringList before = QDir(root + QStringLiteral("/tibis")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_FALSE(DropPictureFile(7, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
    EXPECT_EQ(QDir(root + QStringLiteral("/tibis")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The user is told about the failure, in a single box and without a question before it.
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].style, platform::mb::kOkOnly | platform::mb::kExclamation);
  }
}

// --- Page dialog -------------------------------------------------------

TEST_F(PicturesTest, PageDialogGivesThreeDigitsOrNothing) {
  struct Case {
    const char* typed;
    const char* page;
  };
  // The number is padded to three digits, and any form of zero means no page. In "0a5" the letter
  // is not accepted, which leaves "05" and so page 005.
  const Case cases[] = {{"7", "007"}, {"17", "017"}, {"999", "999"}, {"0", ""},
                        {"00", ""},   {"000", ""},   {"", ""},       {"0a5", "005"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Runs inside AskPage. c is captured by reference, which holds because AskPage returns before
    // the loop moves on.
    modal.queue([&c](QDialog* d) {
      auto* dialog = static_cast<frm_illuinput*>(d);
      // Typed as key events and not set as text, so the field can turn characters away.
      for (const QChar ch : QString::fromUtf8(c.typed)) TypeChar(dialog->txt_sz, ch);
      dialog->btn_ok->click();
    });
    EXPECT_EQ(frm_illuinput::AskPage(nullptr), QString::fromUtf8(c.page));
  }
}

// From "1a2-34" the letter and the dash are refused and the 4 finds no room after three digits,
// which leaves "123". Backspace makes it "12", and Return accepts it as "012".
TEST_F(PicturesTest, PageDialogKeys) {
  QString typed;
  QString caption;
  QSize size;
  modal.queue([&](QDialog* d) {
    auto* dialog = static_cast<frm_illuinput*>(d);
    caption = dialog->windowTitle();
    size = dialog->size();
    for (const QChar ch : QStringLiteral("1a2-34")) TypeChar(dialog->txt_sz, ch);
    // Copied before Backspace changes the field, and because the dialog is not available once
    // AskPage has returned.
    typed = dialog->txt_sz->text();
    Type(dialog->txt_sz, Qt::Key_Backspace);
    Type(dialog->txt_sz, Qt::Key_Return);
  });
  EXPECT_EQ(frm_illuinput::AskPage(nullptr), QStringLiteral("012"));
  EXPECT_EQ(typed, QStringLiteral("123"));
  EXPECT_EQ(caption, QStringLiteral("Seitenzahl Illustration?"));
  EXPECT_EQ(size, QSize(135, 52));

  // Esc, "&Abbrechen" and any other way of closing leave no page.
  const std::function<void(frm_illuinput*)> closers[] = {
      [](frm_illuinput* d) { Type(d->txt_sz, Qt::Key_Escape); },
      [](frm_illuinput* d) { d->btn_nok->click(); },
      [](frm_illuinput* d) { d->close(); },
  };
  for (const auto& closer : closers) {
    modal.queue([&closer](QDialog* d) {
      auto* dialog = static_cast<frm_illuinput*>(d);
      // A valid page is entered first, so the empty result comes from the way of closing and not
      // from an empty field.
      TypeChar(dialog->txt_sz, u'5');
      closer(dialog);
    });
    EXPECT_TRUE(frm_illuinput::AskPage(nullptr).isEmpty());
  }
}

TEST_F(PicturesTest, DropOfAnIllustrationAsksForItsPage) {
  const QString illus = Folder(QStringLiteral("illu"));
  const QString source = MakePicture(sources + QStringLiteral("/Innen.bmp"));
  const auto data = FilesData({source});

  // The page dialog is opened from within DropPictureFile, so its input is queued before the drop.
  modal.queue([](QDialog* d) {
    auto* dialog = static_cast<frm_illuinput*>(d);
    // Sets the text directly; how the field treats keys is tested above.
    dialog->txt_sz->setText(QStringLiteral("17"));
    dialog->btn_ok->click();
  });
  EXPECT_TRUE(DropPictureFile(1234, kPictureIllustration, QStringLiteral("eine Innenillustration"), data.get()));
  // Page 17 is padded in the file name, and the extension stays that of the source.
  EXPECT_EQ(FilesIn(illus), QStringList{QStringLiteral("1234illu017.bmp")});
  EXPECT_EQ(modal.shownCount(), 1);

  // No page: nothing copied, nothing shown.
  env.boxes.clear();
  modal.queue([](QDialog* d) { static_cast<frm_illuinput*>(d)->btn_nok->click(); });
  // Rewrites the source under the same path, so the mime data made above still fits.
  MakePicture(sources + QStringLiteral("/Innen.bmp"), 9, 9);
  EXPECT_FALSE(DropPictureFile(1234, kPictureIllustration, QStringLiteral("eine Innenillustration"), data.get()));
  EXPECT_EQ(FilesIn(illus), QStringList{QStringLiteral("1234illu017.bmp")});
  // Not even the question about replacing appears: without a page there is no file name to look
  // for.
  EXPECT_TRUE(env.boxes.shown().empty());

  // Covers ask for no page.
  EXPECT_TRUE(DropPictureFile(1234, kPictureCover, QStringLiteral("ein Titelbild"), data.get()));
  // The count runs over the whole test: one dialog accepted and one cancelled, and none added by
  // the cover.
  EXPECT_EQ(modal.shownCount(), 2);
}

}  // namespace
