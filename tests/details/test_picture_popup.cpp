/*
 * Checks the window that shows one picture of an entry: the size it is scaled to, which file is
 * taken, what the status bar and the opener's buttons report, how it is closed, and where a
 * missing cover is looked for. The tests write real picture files, set g_PictureKind and then call
 * OpenPicturePopup with the entry's number. Whatever has to happen while the window is open is
 * queued on the modal hook before that call. Picture folder, series, list kind and drives are
 * global state, so the fixtures and some tests set them before opening a window.
 */
#include "coreenv.h"
#include "mainwindow_fixture.h"

#include "core/globals.h"
#include "core/status.h"
#include "details/frm_tibi.h"
#include "details/pictures.h"
#include "platform/drives.h"
#include "platform/modal.h"
#include "platform/statusbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Qt reads GIF files but cannot write them: a 1 x 1 picture, byte by byte.
const char kTinyGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02" "D\x01\x00;";

// A tiny picture file; format from the suffix (GIF files are 1 x 1).
QString MakePicture(const QString& path, int w = 4, int h = 3) {
  // Neither QFile nor QImage::save creates folders, so the parents are made here and callers may
  // name a folder that does not exist yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("gif")) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The array holds zero bytes, so its length comes from sizeof and not from strlen; minus 1
    // leaves out the terminating zero of the literal.
    f.write(kTinyGif, sizeof kTinyGif - 1);
    f.close();
    EXPECT_FALSE(QImage(path).isNull());
    return path;
  }
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  // The format is passed explicitly. The suffix was lowered before, so "1234TIBI.JPG" is written
  // as JPEG like "1234tibi.jpg".
  const char* format = suffix == QLatin1String("bmp") ? "BMP" : "JPEG";
  EXPECT_TRUE(image.save(path, format)) << path.toStdString();
  return path;
}

// The detail window's side of the popup: its three picture buttons.
class Buttons : public PicturePopupOpener {
 public:
  // All three buttons begin in the start colour, so a test can tell a button that was coloured
  // from one that was left alone.
  Buttons() {
    for (QPushButton* b : {&tibi, &illu, &rize}) SetPictureButtonColour(b, kPictureButtonStart);
  }
  // A kind other than the three constants gives nullptr. The buttons stay owned by this object.
  QAbstractButton* PictureButton(const QString& kind) override {
    if (kind == kPictureCover) return &tibi;
    if (kind == kPictureIllustration) return &illu;
    if (kind == kPictureCrossSection) return &rize;
    return nullptr;
  }
  QPushButton tibi{QStringLiteral("Anzeigen")};
  QPushButton illu{QStringLiteral("Anzeigen")};
  QPushButton rize{QStringLiteral("Anzeigen")};
};

// What the shown window looked like while it was open.
struct Seen {
  // The fields are copies, because the tests compare them after the window has closed.
  QSize window;
  QSize label;
  QSize pixmap;
  QPoint labelPos;
  bool frameless = false;
  QString status;
};

// The shipped collection (Perry Rhodan, Heftromane) in a fresh data folder,
// a status bar and no drives.
class PicturePopupTest : public ::testing::Test {
 protected:
  // The empty drive list keeps the drives of the machine out of the search. It is not the same as
  // std::nullopt, which TearDown passes when the test list is no longer wanted.
  void SetUp() override {
    env.openCollection();
    for (int i = 0; i < 6; ++i) bar.addPanel(QString::number(i + 1));
    SetStatusTargets(&bar, nullptr);
    platform::SetTestDrives(std::vector<platform::DriveInfo>{});
  }
  // TearDown runs before the fixture's members are destroyed, so the status target is cleared
  // while bar still exists.
  void TearDown() override {
    SetStatusTargets(nullptr, nullptr);
    platform::SetTestDrives(std::nullopt);
  }
  // The kind gets a plural "s": "tibi" gives "<picture folder>/tibis/Perry Rhodan (Heftromane)".
  // The list name is fixed here and does not follow g_SeriesName or g_ListKind.
  QString Folder(const QString& kind) const {
    return g_PictureFolder + QLatin1Char('/') + kind + QStringLiteral("s/Perry Rhodan (Heftromane)");
  }
  QString Status() const { return bar.text(kPanelStatus); }

  // Opens the popup for kind. An expected window is looked at and closed
  // with a key; where none is expected nothing is queued, and a window that
  // opens all the same is counted (and closed at once by the hook).
  enum Expect { kWindow, kNoWindow };
  PicturePopupResult Open(int nr, const QString& kind, PicturePopupOpener* opener = nullptr, Expect expect = kWindow) {
    // Cleared for each call, so sizes left by an earlier window cannot satisfy the checks of a
    // later one.
    seen = Seen{};
    if (expect == kWindow) {
      // Runs inside OpenPicturePopup while the window is open. The cast is unchecked, so this may
      // only be queued when the next dialog is the picture window.
      modal.queue([this](QDialog* d) {
        auto* popup = static_cast<frm_tibi*>(d);
        seen.window = popup->size();
        seen.label = popup->img_tibi->size();
        seen.labelPos = popup->img_tibi->pos();
        seen.pixmap = popup->img_tibi->pixmap().size();
        seen.frameless = popup->windowFlags().testFlag(Qt::FramelessWindowHint);
        seen.status = Status();
        // The key carries the text " ". The text matters: an arrow key, which has none, leaves the
        // window open.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(popup, &key);
      });
    }
    // OpenPicturePopup has no parameter for the kind and takes it from this global. It has to be
    // set again for each call, since a kind with a page, such as "illu017", is cut to "illu" by
    // the call.
    g_PictureKind = kind;
    // The hook counts over the whole test, so only the difference tells whether this call opened a
    // window.
    const int before = modal.shownCount();
    PicturePopupResult result = OpenPicturePopup(nr, opener, nullptr);
    EXPECT_EQ(modal.shownCount() - before, result.shown ? 1 : 0);
    return result;
  }

  // Members are built in this order and destroyed in reverse, so env outlives the status bar and
  // the hook.
  CoreEnv env;
  platform::StatusBar bar;
  platform::ModalTestHook modal;
  Seen seen;
};

// The smaller of 720/width and 540/height is the factor, and nothing is enlarged. 1000 x 1500
// gives 540/1500 = 0.36, hence 360 x 540; 2000 x 100 gives 720/2000 = 0.36, hence 720 x 36. Just
// over the limit the other side is rounded: 721 x 100 would be 99.86 high and becomes 100.
TEST(PictureScaling, FitsInto720By540) {
  struct Case {
    QSize natural;
    QSize shown;
  };
  const Case cases[] = {
      {{1440, 1080}, {720, 540}}, {{1000, 1500}, {360, 540}}, {{600, 400}, {600, 400}},
      {{720, 540}, {720, 540}},   {{720, 100}, {720, 100}},   {{721, 100}, {720, 100}},
      {{100, 541}, {100, 540}},   {{2000, 100}, {720, 36}},   {{1, 1}, {1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaledPictureSize(c.natural), c.shown) << c.natural.width() << "x" << c.natural.height();
}

// At 15 twips to the pixel, 80 twips are 5.33 and count as 5 pixels, so a 720 x 540 picture gets a
// 725 x 545 window. The label stays at the upper left corner, which leaves the extra pixels at the
// right and the bottom.
TEST_F(PicturePopupTest, ShowsThePictureScaledInAWindow80TwipsLarger) {
  struct Case {
    QSize natural;
    QSize shown;
    QSize window;
  };
  const Case cases[] = {
      {{1440, 1080}, {720, 540}, {725, 545}},
      {{1000, 1500}, {360, 540}, {365, 545}},
      {{600, 400}, {600, 400}, {605, 405}},
      {{720, 300}, {720, 300}, {725, 305}},
  };
  // The cases overwrite one and the same file, so each call has to read the picture again to show
  // the new size.
  const QString file = Folder(QStringLiteral("tibi")) + QStringLiteral("/1234tibi.jpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.natural.width());
    MakePicture(file, c.natural.width(), c.natural.height());
    const PicturePopupResult result = Open(1234, QStringLiteral("tibi"));
    // Without a window the fields of seen are empty, so the test stops here instead of reporting
    // each of them.
    ASSERT_TRUE(result.shown);
    EXPECT_EQ(result.path, file);
    EXPECT_EQ(seen.label, c.shown);
    EXPECT_EQ(seen.pixmap, c.shown);
    EXPECT_EQ(seen.window, c.window);
    EXPECT_EQ(seen.labelPos, QPoint(0, 0));
    EXPECT_TRUE(seen.frameless);
    // This text was read while the window was still open, so the status bar must be ready before
    // the window closes.
    EXPECT_EQ(seen.status, QStringLiteral("Fertig und Bereit."));
  }
}

// The order is jpg, bmp, gif. The files are added from the last to the first, so a better one
// appears each time and must win over those already there.
TEST_F(PicturePopupTest, TakesTheFirstExtensionThatLoads) {
  const QString tibis = Folder(QStringLiteral("tibi"));
  MakePicture(tibis + QStringLiteral("/1234tibi.gif"));
  MakePicture(tibis + QStringLiteral("/1234tibi.bmp"), 20, 20);
  EXPECT_EQ(Open(1234, QStringLiteral("tibi")).path, tibis + QStringLiteral("/1234tibi.bmp"));
  // The name is found regardless of case, and the path comes back as the file is spelt on disk.
  MakePicture(tibis + QStringLiteral("/1234TIBI.JPG"), 10, 10);
  EXPECT_EQ(Open(1234, QStringLiteral("tibi")).path, tibis + QStringLiteral("/1234TIBI.JPG"));
  // The sizes differ on purpose: 10 x 10 can only be the JPG, as the BMP is 20 x 20 and the GIF 1
  // x 1.
  EXPECT_EQ(seen.label, QSize(10, 10));

  // A file that is no picture counts as not there.
  QFile broken(tibis + QStringLiteral("/1234TIBI.JPG"));
  // The file keeps its name and only loses its picture, so the search has to try loading it before
  // it moves on to the BMP.
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("kein Bild");
  broken.close();
  EXPECT_EQ(Open(1234, QStringLiteral("tibi")).path, tibis + QStringLiteral("/1234tibi.bmp"));
}

// "illu017" is read as the kind "illu" and the page "017", which together with the number give
// "1234illu017". Afterwards g_PictureKind holds the kind alone.
TEST_F(PicturePopupTest, IllustrationPageComesFromThePictureKind) {
  const QString illus = Folder(QStringLiteral("illu"));
  MakePicture(illus + QStringLiteral("/1234illu017.gif"));
  MakePicture(illus + QStringLiteral("/1234illu018.jpg"));

  const PicturePopupResult result = Open(1234, QStringLiteral("illu017"));
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(result.path, illus + QStringLiteral("/1234illu017.gif"));
  EXPECT_EQ(g_PictureKind, QStringLiteral("illu"));

  QFile::remove(illus + QStringLiteral("/1234illu017.gif"));
  // Page 018 still exists, so this also shows that a neighbouring page is not taken instead.
  EXPECT_FALSE(Open(1234, QStringLiteral("illu017"), nullptr, kNoWindow).shown);
  EXPECT_EQ(Status(), QStringLiteral("Fertig [keine Innenillustration gefunden]."));
}

TEST_F(PicturePopupTest, MissingPictureIsReportedAndColoursTheButton) {
  struct Case {
    const char* pictureKind;
    const char* status;
  };
  const Case cases[] = {
      {"tibi", "Fertig [kein Titelbild gefunden]."},
      {"rize", "Fertig [keine Rißzeichnung gefunden]."},
      {"illu005", "Fertig [keine Innenillustration gefunden]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictureKind);
    // New buttons for each case, so a colour set by the case before cannot show up here.
    Buttons buttons;
    // Emptied first, so the text checked below must come from this call.
    bar.setText(kPanelStatus, QString());
    EXPECT_FALSE(Open(1234, QString::fromUtf8(c.pictureKind), &buttons, kNoWindow).shown);
    EXPECT_EQ(Status(), QString::fromUtf8(c.status));
    // Cuts "illu005" to "illu", the form the button lookup knows. The loop below then expects one
    // button to change and the other two to keep the start colour.
    const QString kind = QString::fromUtf8(c.pictureKind).left(4);
    for (const QString& k : {kPictureCover, kPictureIllustration, kPictureCrossSection})
      EXPECT_EQ(PictureButtonColour(buttons.PictureButton(k)),
                k == kind ? kPictureButtonMissing : kPictureButtonStart);
  }

  // Without an opener only the status bar tells; an unknown kind tells nothing.
  EXPECT_FALSE(Open(1234, QStringLiteral("rize"), nullptr, kNoWindow).shown);
  // The last case above left the text for illustrations, so this one must have been written by the
  // call without an opener.
  EXPECT_EQ(Status(), QStringLiteral("Fertig [keine Rißzeichnung gefunden]."));
  bar.setText(kPanelStatus, QStringLiteral("vorher"));
  Buttons buttons;
  // Called directly, because the point is the unknown kind and no search is needed. "vorher" and
  // the start colour must both survive.
  MarkPictureMissing(QStringLiteral("xxxx"), &buttons);
  EXPECT_EQ(Status(), QStringLiteral("vorher"));
  EXPECT_EQ(PictureButtonColour(&buttons.tibi), kPictureButtonStart);
}

TEST_F(PicturePopupTest, ShownPictureColoursTheOpenersButtonGreen) {
  MakePicture(Folder(QStringLiteral("rize")) + QStringLiteral("/56rize.bmp"));
  Buttons buttons;
  EXPECT_TRUE(Open(56, QStringLiteral("rize"), &buttons).shown);
  EXPECT_EQ(PictureButtonColour(&buttons.rize), kPictureButtonShown);
  EXPECT_EQ(PictureButtonColour(&buttons.tibi), kPictureButtonStart);
  EXPECT_EQ(PictureButtonColour(&buttons.illu), kPictureButtonStart);
  // Compares with plain numbers as well, since the checks against the constants would still pass
  // if a constant were changed.
  EXPECT_EQ(PictureButtonColour(&buttons.rize), QColor(192, 255, 192));
  EXPECT_EQ(kPictureButtonMissing, QColor(255, 192, 128));
  EXPECT_EQ(kPictureButtonStart, QColor(255, 255, 192));
}

// Keys count by their text: Return and Escape carry a control character and close the window,
// while the left arrow has no text and does not.
TEST_F(PicturePopupTest, ClosesOnAClickOrACharacterKey) {
  MakePicture(Folder(QStringLiteral("tibi")) + QStringLiteral("/7tibi.jpg"));
  struct Key {
    int key;
    const char* text;
  };
  const Key keys[] = {{Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}, {Qt::Key_Escape, "\x1b"}, {Qt::Key_5, "5"}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    // Both flags start with the opposite of what is expected, so the test fails if the queued
    // function never runs.
    bool openAfterArrow = false;
    bool openAfterKey = true;
    modal.queue([&](QDialog* d) {
      QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
      QApplication::sendEvent(d, &arrow);
      // Has to be read before the next key is sent, as that one closes the window.
      openAfterArrow = d->isVisible();
      QKeyEvent key(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromUtf8(k.text));
      QApplication::sendEvent(d, &key);
      openAfterKey = d->isVisible();
    });
    // These calls bypass Open, so the kind is set here by hand.
    g_PictureKind = kPictureCover;
    EXPECT_TRUE(OpenPicturePopup(7, nullptr, nullptr).shown);
    EXPECT_TRUE(openAfterArrow);
    EXPECT_FALSE(openAfterKey);
  }

  bool openAfterClick = true;
  modal.queue([&](QDialog* d) {
    // The click goes to the label and not to the dialog, because the picture covers nearly the
    // whole window and is what a user hits.
    QLabel* picture = static_cast<frm_tibi*>(d)->img_tibi;
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    // The buttons argument is the state after the event, hence LeftButton for the press and
    // NoButton for the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(picture, &release);
    openAfterClick = d->isVisible();
  });
  g_PictureKind = kPictureCover;
  EXPECT_TRUE(OpenPicturePopup(7, nullptr, nullptr).shown);
  EXPECT_FALSE(openAfterClick);
}

// --- Archive places for a missing cover --------------------------------

enum class Where { Copy, Cd };

// A file to be laid out before the popup opens, relative to the root of the CD or to
// g_ArchiveFolder.
struct ArchiveFile {
  Where where;
  const char* relative;
};

// One arrangement of files, CD and list. The order of files is not the search order; several cases
// list the loser first, and found names the winner.
struct ArchiveCase {
  const char* name;
  const char* label;  // nullptr: no CD in any drive
  const char* series;
  const char* listKind;
  int nr;
  std::vector<ArchiveFile> files;
  int found;  // index into files; -1: missing
};

// The local folder has no cover, so the search goes on to the archive. The CD label decides which
// places count, and a copy in g_ArchiveFolder comes before the CD. Page folders go by hundreds: 56
// is in H0, 156 in H100, 1234 in H1200. Elsewhere the number is padded: tibi0056, TABU007,
// SILBER07. Upper and lower case do not matter.
TEST_F(PicturePopupTest, MissingCoverIsTakenFromTheArchive) {
  const ArchiveCase cases[] = {
      {"CD I: the CD", "RHODAN_1", "Perry Rhodan", "Heftromane", 56,
       {{Where::Cd, "HTML/SEITEN/PICS/H0/56tibi.jpg"}}, 0},
      {"CD I: its copy first", "RHODAN_1", "Perry Rhodan", "Heftromane", 56,
       {{Where::Cd, "HTML/SEITEN/PICS/H0/56tibi.jpg"}, {Where::Copy, "Archiv/SEITEN/PICS/H0/56tibi.jpg"}}, 1},
      {"CD I: hundreds", "RHODAN_1", "Perry Rhodan", "Heftromane", 1234,
       {{Where::Cd, "HTML/SEITEN/PICS/H1200/1234tibi.jpg"}, {Where::Cd, "HTML/SEITEN/PICS/H1000/1234tibi.jpg"}}, 0},
      {"CD I: no other list", "RHODAN_1", "Perry Rhodan", "Taschenbücher", 7,
       {{Where::Copy, "Archiv/PICS/TABUS/TABU007.JPG"}, {Where::Cd, "PICS/TABUS/TABU007.JPG"}}, -1},
      {"CD II: covers", "PR_ARCHIV_2", "Perry Rhodan", "Heftromane", 56,
       {{Where::Copy, "Archiv/SEITEN/PICS/H0/56tibi.jpg"}, {Where::Cd, "pics/Tibis/TIBI0056.jpg"}}, 1},
      {"CD II: its copy first", "PR_ARCHIV_2", "Perry Rhodan", "Heftromane", 56,
       {{Where::Cd, "PICS/TIBIS/tibi0056.JPG"}, {Where::Copy, "Archiv/PICS/TIBIS/tibi0056.JPG"}}, 1},
      {"CD II: paperbacks", "PR_ARCHIV_2", "Perry Rhodan", "Taschenbücher", 7,
       {{Where::Cd, "PICS/TABUS/TABU007.JPG"}}, 0},
      {"CD II: silver volumes", "PR_ARCHIV_2", "Perry Rhodan", "Silberbände", 7,
       {{Where::Cd, "PICS/SILBER/SILBER07.JPG"}, {Where::Copy, "Archiv/PICS/SILBER/SILBER07.JPG"}}, 1},
      {"none: covers first", nullptr, "Perry Rhodan", "Heftromane", 56,
       {{Where::Copy, "Archiv/SEITEN/PICS/H0/56tibi.jpg"}, {Where::Copy, "Archiv/PICS/TIBIS/tibi0056.JPG"}}, 1},
      {"none: pages", nullptr, "Perry Rhodan", "Heftromane", 156,
       {{Where::Copy, "archiv/seiten/pics/h100/156TIBI.JPG"}}, 0},
      {"none: silver volumes", nullptr, "Perry Rhodan", "Silberbände", 7,
       {{Where::Copy, "Archiv/PICS/TABUS/TABU007.JPG"}, {Where::Copy, "Archiv/PICS/SILBER/SILBER07.JPG"}}, 1},
      {"none: paperbacks", nullptr, "Perry Rhodan", "Taschenbücher", 7,
       {{Where::Copy, "Archiv/PICS/TABUS/TABU007.JPG"}}, 0},
      {"none: the CD is not looked at", nullptr, "Perry Rhodan", "Heftromane", 56,
       {{Where::Cd, "PICS/TIBIS/tibi0056.JPG"}}, -1},
      {"another series", "PR_ARCHIV_2", "Atlan", "Heftromane", 56,
       {{Where::Copy, "Archiv/PICS/TIBIS/tibi0056.JPG"}, {Where::Cd, "PICS/TIBIS/tibi0056.JPG"}}, -1},
      {"another list kind", nullptr, "Perry Rhodan", "Hörbücher", 56,
       {{Where::Copy, "Archiv/PICS/TIBIS/tibi0056.JPG"}}, -1},
  };
  for (const ArchiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so files of the case before cannot be found.
    TempFolder places;
    g_ArchiveFolder = places.file(QStringLiteral("kopie"));
    const QString cd = places.file(QStringLiteral("cd"));
    // Made even if the case puts no file on the CD, so the drive's root exists.
    QDir().mkpath(cd);
    std::vector<platform::DriveInfo> drives = {{QStringLiteral("/"), false, QString()}};
    // A CD of another kind counts as none.
    drives.push_back({cd + QLatin1Char('/'), true, c.label ? QString::fromUtf8(c.label) : QStringLiteral("MUSIK")});
    platform::SetTestDrives(drives);
    g_SeriesName = QString::fromUtf8(c.series);
    g_ListKind = QString::fromUtf8(c.listKind);

    QStringList paths;
    // paths gets the same order as c.files, so found is an index into both.
    for (const ArchiveFile& f : c.files)
      paths << MakePicture((f.where == Where::Cd ? cd : g_ArchiveFolder) + QLatin1Char('/') +
                           QString::fromUtf8(f.relative));

    const PicturePopupResult result = Open(c.nr, QStringLiteral("tibi"), nullptr, c.found < 0 ? kNoWindow : kWindow);
    if (c.found < 0) {
      EXPECT_FALSE(result.shown);
      EXPECT_EQ(Status(), QStringLiteral("Fertig [kein Titelbild gefunden]."));
    } else {
      EXPECT_TRUE(result.shown);
      EXPECT_EQ(result.path, paths[c.found]);
    }
  }
}

TEST_F(PicturePopupTest, ArchiveServesCoversOnly) {
  MakePicture(g_ArchiveFolder + QStringLiteral("/Archiv/PICS/TIBIS/tibi0056.JPG"));
  EXPECT_FALSE(Open(56, QStringLiteral("rize"), nullptr, kNoWindow).shown);
  // The same file is now found, so the refusal above was due to the kind and not to the file.
  EXPECT_TRUE(Open(56, QStringLiteral("tibi")).shown);
  // A local cover wins over the archive.
  MakePicture(Folder(QStringLiteral("tibi")) + QStringLiteral("/56tibi.gif"));
  // Even a GIF, the last extension tried, comes before the archive.
  EXPECT_EQ(Open(56, QStringLiteral("tibi")).path, Folder(QStringLiteral("tibi")) + QStringLiteral("/56tibi.gif"));
}

// --- From the main window ----------------------------------------------

class CoverFromMainWindowTest : public MainWindowTest {
 protected:
  // The drives are replaced before the main window starts, so it does not get to see those of the
  // machine.
  void SetUp() override {
    platform::SetTestDrives(std::vector<platform::DriveInfo>{});
    StartWith(DefaultEntries());
  }
  // The window is taken down first, while the test drives still apply.
  void TearDown() override {
    MainWindowTest::TearDown();
    platform::SetTestDrives(std::nullopt);
  }
  // Rows count from 1 below the heading, so index 0 becomes row 1. A number that is not in the
  // list gives -1 + 1 = 0.
  int RowOf(const QString& nr) const { return static_cast<int>(Column(0).indexOf(nr)) + 1; }
  QString Status() const { return StatusTarget()->text(kPanelStatus); }
};

TEST_F(CoverFromMainWindowTest, ShowsTheSelectedEntrysCover) {
  const QString cover =
      MakePicture(g_PictureFolder + QStringLiteral("/tibis/Perry Rhodan (Heftromane)/7tibi.jpg"), 50, 40);
  list()->setRow(RowOf(QStringLiteral("7")));
  // A kind left over from an illustration, to show that the main window sets "tibi" itself.
  g_PictureKind = QStringLiteral("illu017");
  QSize shown;
  QWidget* parent = nullptr;
  modal.queue([&](QDialog* d) {
    shown = static_cast<frm_tibi*>(d)->img_tibi->size();
    parent = d->parentWidget();
  });
  const PicturePopupResult result = OpenCoverFromMainWindow();
  EXPECT_TRUE(result.shown);
  EXPECT_EQ(result.path, cover);
  EXPECT_EQ(shown, QSize(50, 40));
  EXPECT_EQ(parent, win());
  EXPECT_EQ(g_PictureKind, QStringLiteral("tibi"));
  EXPECT_EQ(Status(), QStringLiteral("Fertig und Bereit."));

  list()->setRow(RowOf(QStringLiteral("12")));
  EXPECT_FALSE(OpenCoverFromMainWindow().shown);
  EXPECT_EQ(Status(), QStringLiteral("Fertig [kein Titelbild gefunden]."));

  // A row without a number finds nothing, even with a file "tibi.jpg".
  MakePicture(g_PictureFolder + QStringLiteral("/tibis/Perry Rhodan (Heftromane)/tibi.jpg"));
  list()->setRow(RowOf(QStringLiteral("7")));
  // Only the number cell is emptied; the row stays selected, and the cover of entry 7 is still on
  // disk.
  list()->setTextMatrix(list()->row(), 0, QString());
  EXPECT_FALSE(OpenCoverFromMainWindow().shown);
  EXPECT_EQ(Status(), QStringLiteral("Fertig [kein Titelbild gefunden]."));
  // Three calls but one window: the two without a picture opened none.
  EXPECT_EQ(modal.shownCount(), 1);
}

}  // namespace
