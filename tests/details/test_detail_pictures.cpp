#include "detail_fixture.h"

#include "core/status.h"
#include "details/frm_illuinput.h"
#include "details/frm_tibi.h"
#include "details/pictures.h"
#include "platform/statusbar.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

QString MakePicture(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  EXPECT_TRUE(image.save(path, QFileInfo(path).suffix().toLower() == QLatin1String("bmp") ? "BMP" : "JPEG"))
      << path.toStdString();
  return path;
}

std::unique_ptr<QMimeData> FileData(const QString& path) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls({QUrl::fromLocalFile(path)});
  return data;
}

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// A drag over a widget ending in a drop, as the window system delivers it;
// true when the widget accepted the drag.
bool DragAndDrop(QWidget* target, const QMimeData* data) {
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  const bool accepted = enter.isAccepted() && move.isAccepted();
  QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return accepted;
}

class DetailPicturesTest : public DetailWindowTest {
 protected:
  QString Folder(const QString& kind) const { return PictureListFolder(kind); }
  QString Status() const { return win()->sbar_stat->text(kPanelStatus); }
  QString Drops() const { return env.temp.file(QStringLiteral("drops")); }

  // Queues a look at the picture popup: the file it shows, then closes it.
  void ExpectPopup(QString* shown) {
    modal.queue([shown](QDialog* d) {
      auto* popup = qobject_cast<frm_tibi*>(d);
      ASSERT_TRUE(popup) << d->windowTitle().toStdString();
      *shown = QFileInfo(popup->result().path).fileName();
      popup->img_tibi_Click();
    });
  }

  // Shows the window on its "Bilder" tab.
  void ShowPictures() {
    Show();
    ClickTab(1);
    ASSERT_TRUE(detail->frm_kg->isVisible());
    Activate();
  }
  // The window system hands the activation back after a popup closed.
  void Activate() {
    detail->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), detail.get());
  }
};

// --- Drops on the artist boxes -------------------------------------------

TEST_F(DetailPicturesTest, DropOnAnArtistBoxCopiesThePictureForTheWindowsEntry) {
  Open(7, true);
  ShowPictures();
  detail->chk_rize->click();  // the draughtsman's box takes drops once enabled
  ASSERT_TRUE(detail->cmb_rize->isEnabled());
  detail->btn_ok->setEnabled(false);
  g_DetailChanged = false;
  const QString artist = detail->cmb_tibi->currentText();

  struct Case {
    QComboBox* box;
    const char* kind;
    const char* dropped;
    const char* page;  // typed into the page dialog; nullptr: no dialog
    const char* copiedAs;
  };
  const Case cases[] = {
      {detail->cmb_tibi, "tibi", "Bild.JPG", nullptr, "7tibi.jpg"},
      {detail->cmb_rize, "rize", "Riss.bmp", nullptr, "7rize.bmp"},
      {detail->cmb_illu, "illu", "Innen.jpg", "17", "7illu017.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    env.boxes.clear();
    const int dialogs = modal.shownCount();
    if (c.page) {
      modal.queue([page = QString::fromUtf8(c.page)](QDialog* d) {
        auto* dialog = qobject_cast<frm_illuinput*>(d);
        ASSERT_TRUE(dialog);
        dialog->txt_sz->setText(page);
        dialog->btn_ok->click();
      });
    }
    const QString source = MakePicture(Drops() + QLatin1Char('/') + QString::fromUtf8(c.dropped));
    const auto data = FileData(source);
    // The file arrives where the user lets it go: in the box's edit field.
    EXPECT_TRUE(DragAndDrop(c.box->lineEdit(), data.get()));

    const QString folder = Folder(QString::fromUtf8(c.kind));
    EXPECT_EQ(FilesIn(folder), QStringList{QString::fromUtf8(c.copiedAs)});
    EXPECT_EQ(ReadBytes(folder + QLatin1Char('/') + QString::fromUtf8(c.copiedAs)), ReadBytes(source));
    EXPECT_EQ(modal.shownCount() - dialogs, c.page ? 1 : 0);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Ziehen & Ablegen Info"));
  }

  // A drop is no change of the details, and the buttons keep their colour.
  EXPECT_FALSE(g_DetailChanged);
  EXPECT_FALSE(detail->btn_ok->isEnabled());
  EXPECT_EQ(detail->cmb_tibi->currentText(), artist);
  for (QPushButton* b : {detail->btn_tibi, detail->btn_illu, detail->btn_rize})
    EXPECT_EQ(PictureButtonColour(b), kPictureButtonStart);
  EXPECT_TRUE(detail->isVisible());
}

// A dropped picture that does not fit on the disk any more: the picture
// there keeps its bytes, no temporary file stays, and the drop says it could
// not copy. A small picture waits whole in the write buffer until the file
// is closed.
TEST_F(DetailPicturesTest, DropOnAFullDiskKeepsTheOldPictureAndSaysSo) {
  Open(7, true);
  ShowPictures();
  detail->chk_rize->click();
  ASSERT_TRUE(detail->cmb_rize->isEnabled());

  const struct {
    QComboBox* box;
    const char* kind;
    const char* file;
    int side;  // of the dropped BMP picture, three bytes a pixel
  } cases[] = {
      {detail->cmb_tibi, "tibi", "7tibi.bmp", 40},
      {detail->cmb_rize, "rize", "7rize.bmp", 120},
  };
  const QByteArray old("alt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString folder = Folder(QString::fromUtf8(c.kind));
    const QString target = folder + QLatin1Char('/') + c.file;
    QFile picture(target);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.write(old) == old.size());
    picture.close();
    const QString source = Drops() + QLatin1Char('/') + QString::number(c.side) + QStringLiteral(".bmp");
    QDir().mkpath(Drops());
    QImage image(c.side, c.side, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(source, "BMP"));
    const auto data = FileData(source);
    env.boxes.clear();
    env.boxes.queue(platform::mb::kOk);  // replace it
    {
      const FileSizeLimit full(4096);
      ASSERT_TRUE(full.active());
      ASSERT_GT(QFileInfo(source).size(), 4096);
      DragAndDrop(c.box->lineEdit(), data.get());
    }
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(c.file)});
    ASSERT_EQ(env.boxes.shown().size(), 2u);
    const platform::ShownMsgBox& box = env.boxes.shown()[1];
    EXPECT_EQ(box.title, QStringLiteral("Ziehen & Ablegen Info"));
    EXPECT_EQ(box.style, platform::mb::kOkOnly | platform::mb::kExclamation);
    EXPECT_EQ(box.text, QStringLiteral("Die Datei '") + source + QStringLiteral("' konnte nicht als '") + c.file +
                            QStringLiteral("' ins Verzeichnis\r'") + folder + QStringLiteral("'\rkopiert werden."));
  }
}

TEST_F(DetailPicturesTest, DropsThatAreNoPictureFileDoNothing) {
  Open(7, true);
  ShowPictures();
  const QString artist = detail->cmb_tibi->currentText();

  const auto gif = FileData(env.temp.write(QStringLiteral("drops/Bild.gif"), "GIF89a"));
  const auto jpeg = FileData(MakePicture(Drops() + QStringLiteral("/Bild.jpeg")));
  QMimeData text;
  text.setText(MakePicture(Drops() + QStringLiteral("/Bild.jpg")));

  for (const QMimeData* data : {static_cast<const QMimeData*>(gif.get()), static_cast<const QMimeData*>(jpeg.get()),
                                static_cast<const QMimeData*>(&text)}) {
    SCOPED_TRACE(data->formats().join(QLatin1Char(',')).toStdString());
    DragAndDrop(detail->cmb_tibi->lineEdit(), data);
    DragAndDrop(detail->cmb_illu->lineEdit(), data);
  }
  EXPECT_TRUE(FilesIn(Folder(kPictureCover)).isEmpty());
  EXPECT_TRUE(FilesIn(Folder(kPictureIllustration)).isEmpty());
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(modal.shownCount(), 0);  // no page asked for
  // Dropped text is no artist either.
  EXPECT_EQ(detail->cmb_tibi->currentText(), artist);
  EXPECT_FALSE(g_DetailChanged);
}

TEST_F(DetailPicturesTest, ReadOnlyWindowHasNoBoxesToDropOn) {
  InsertGestaltung(7, QStringLiteral("Hanna Pinsel"), QStringLiteral("Otto Feder"), false, QString(), QString());
  Open(7, false);
  ShowPictures();
  for (QComboBox* c : {detail->cmb_tibi, detail->cmb_illu, detail->cmb_rize}) EXPECT_FALSE(c->isVisible());
  ASSERT_TRUE(detail->txt_tibi->isVisible());

  const auto data = FileData(MakePicture(Drops() + QStringLiteral("/Bild.jpg")));
  QMimeData text;
  text.setText(QStringLiteral("Hans"));
  for (platform::TextBox* t : {detail->txt_tibi, detail->txt_illu}) {
    const QString before = t->text();
    DragAndDrop(t, data.get());
    DragAndDrop(t, &text);
    EXPECT_EQ(t->text(), before);
  }
  EXPECT_TRUE(FilesIn(Folder(kPictureCover)).isEmpty());
  EXPECT_TRUE(FilesIn(Folder(kPictureIllustration)).isEmpty());
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(modal.shownCount(), 0);
}

// --- The picture buttons ---------------------------------------------------

TEST_F(DetailPicturesTest, CoverAndCrossSectionButtonsShowOrReportThePicture) {
  struct Case {
    const char* kind;
    const char* missing;
  };
  const Case cases[] = {{"tibi", "Fertig [kein Titelbild gefunden]."},
                        {"rize", "Fertig [keine Rißzeichnung gefunden]."}};
  Open(7, true);
  ShowPictures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString kind = QString::fromUtf8(c.kind);
    QAbstractButton* button = detail->PictureButton(kind);
    ASSERT_TRUE(button);
    const int before = modal.shownCount();
    EXPECT_EQ(PictureButtonColour(button), kPictureButtonStart);
    // Only the colour changes: the font stays the window's.
    const QFont font = detail->font();
    EXPECT_EQ(button->font(), font);

    // Missing: no window, the button light orange.
    UserClick(button);
    EXPECT_EQ(modal.shownCount(), before);
    EXPECT_EQ(Status(), QString::fromUtf8(c.missing));
    EXPECT_EQ(PictureButtonColour(button), kPictureButtonMissing);
    EXPECT_EQ(button->font(), font);

    // There: shown, the button light green. Another entry's file is not it.
    MakePicture(Folder(kind) + QStringLiteral("/12") + kind + QStringLiteral(".jpg"));
    UserClick(button);
    EXPECT_EQ(modal.shownCount(), before);
    MakePicture(Folder(kind) + QStringLiteral("/7") + kind + QStringLiteral(".bmp"));
    QString shown;
    ExpectPopup(&shown);
    UserClick(button);
    EXPECT_EQ(modal.shownCount(), before + 1);
    EXPECT_EQ(shown, QStringLiteral("7") + kind + QStringLiteral(".bmp"));
    EXPECT_EQ(PictureButtonColour(button), kPictureButtonShown);
    EXPECT_EQ(button->font(), font);
    EXPECT_EQ(Status(), QStringLiteral("Fertig und Bereit."));
    EXPECT_TRUE(detail->isVisible());
  }
  EXPECT_EQ(PictureButtonColour(detail->btn_illu), kPictureButtonStart);
}

// The window's entry, not the main list's current one, after "&Zum Eintrag".
TEST_F(DetailPicturesTest, PicturesAreTheWindowsEntryAfterFollowingALink) {
  InsertLink(7, 1, 12, QStringLiteral("Teil 2"), OpenList());
  MakePicture(Folder(kPictureCover) + QStringLiteral("/7tibi.jpg"));
  MakePicture(Folder(kPictureCover) + QStringLiteral("/12tibi.jpg"));
  MakePicture(Folder(kPictureIllustration) + QStringLiteral("/12illu001.jpg"));
  Open(7, true);
  Show();
  detail->btn_goto_Click();
  ASSERT_EQ(list()->textMatrix(list()->row(), 0), QStringLiteral("12"));

  QString shown;
  ExpectPopup(&shown);
  detail->btn_tibi_Click();
  EXPECT_EQ(shown, QStringLiteral("7tibi.jpg"));
  detail->btn_illu_Click();
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_EQ(PictureButtonColour(detail->btn_illu), kPictureButtonMissing);
}

// --- The illustration button and its page list -------------------------------

TEST_F(DetailPicturesTest, IllustrationButtonByNumberOfPages) {
  Open(7, true);
  ShowPictures();
  const QString illus = Folder(kPictureIllustration);

  // None: light orange and the status says so.
  UserClick(detail->btn_illu);
  EXPECT_EQ(PictureButtonColour(detail->btn_illu), kPictureButtonMissing);
  EXPECT_EQ(Status(), QStringLiteral("Fertig [keine Innenillustration gefunden]."));
  EXPECT_FALSE(detail->lst_illu->isVisible());
  EXPECT_EQ(modal.shownCount(), 0);

  // One: its popup at once, no list.
  MakePicture(illus + QStringLiteral("/7illu004.jpg"));
  MakePicture(illus + QStringLiteral("/70illu005.jpg"));
  QString shown;
  ExpectPopup(&shown);
  UserClick(detail->btn_illu);
  EXPECT_EQ(modal.shownCount(), 1);
  EXPECT_EQ(shown, QStringLiteral("7illu004.jpg"));
  EXPECT_FALSE(detail->lst_illu->isVisible());
  EXPECT_EQ(PictureButtonColour(detail->btn_illu), kPictureButtonShown);
  Activate();

  // Several: the list below the button, first page selected, its height by
  // the number of pages. Pages of a later extension do not count once .jpg
  // pages exist.
  MakePicture(illus + QStringLiteral("/7illu015.bmp"));
  struct Case {
    int pages;
    int heightTwips;
  };
  for (const Case& c : {Case{2, 420}, Case{8, 1200}}) {
    SCOPED_TRACE(c.pages);
    for (int p = 1; p <= c.pages; ++p)
      MakePicture(illus + QStringLiteral("/7illu%1.jpg").arg(p * 10, 3, 10, QLatin1Char('0')));
    QFile::remove(illus + QStringLiteral("/7illu004.jpg"));
    UserClick(detail->btn_illu);
    EXPECT_EQ(modal.shownCount(), 1);
    ASSERT_TRUE(detail->lst_illu->isVisible());
    EXPECT_EQ(detail->lst_illu->count(), c.pages);
    EXPECT_EQ(detail->lst_illu->item(0)->text(), QStringLiteral("Seite 010"));
    EXPECT_EQ(detail->lst_illu->item(1)->text(), QStringLiteral("Seite 020"));
    EXPECT_EQ(detail->lst_illu->currentRow(), 0);
    EXPECT_EQ(detail->lst_illu->geometry(),
              QRect(platform::TwipsToPixels(4920), platform::TwipsToPixels(1440), platform::TwipsToPixels(795),
                    platform::TwipsToPixels(c.heightTwips)));
    EXPECT_EQ(QApplication::focusWidget(), detail->lst_illu);
    // The second click on the button hides it again.
    UserClick(detail->btn_illu);
    EXPECT_FALSE(detail->lst_illu->isVisible());
    EXPECT_TRUE(detail->isVisible());
  }
}

TEST_F(DetailPicturesTest, PageListOpensTheChosenPageOrCloses) {
  const QString illus = Folder(kPictureIllustration);
  for (const char* page : {"003", "017", "120"})
    MakePicture(illus + QStringLiteral("/7illu") + QLatin1String(page) + QStringLiteral(".jpg"));
  Open(7, true);
  ShowPictures();
  QListWidget* pages = detail->lst_illu;

  // Enter on the selected page.
  detail->btn_illu_Click();
  ASSERT_EQ(QApplication::focusWidget(), pages);
  SendKey(Qt::Key_Down);
  QString shown;
  ExpectPopup(&shown);
  SendKey(Qt::Key_Return);
  EXPECT_EQ(shown, QStringLiteral("7illu017.jpg"));
  EXPECT_FALSE(pages->isVisible());
  Activate();

  // A double-click on a page.
  detail->btn_illu_Click();
  ExpectPopup(&shown);
  UserClick(pages->viewport(), pages->visualItemRect(pages->item(2)).center(), true);
  EXPECT_EQ(shown, QStringLiteral("7illu120.jpg"));
  EXPECT_FALSE(pages->isVisible());
  EXPECT_EQ(modal.shownCount(), 2);
  Activate();

  // Esc closes the list, not the window; nor does it ask anything.
  g_DetailChanged = true;
  detail->btn_illu_Click();
  ASSERT_EQ(QApplication::focusWidget(), pages);
  SendKey(Qt::Key_Escape);
  EXPECT_FALSE(pages->isVisible());
  EXPECT_TRUE(detail->isVisible());
  EXPECT_TRUE(env.boxes.shown().empty());

  // Leaving the list for another control closes it too.
  detail->btn_illu_Click();
  ASSERT_TRUE(pages->isVisible());
  UserClick(detail->cmb_tibi->lineEdit());
  EXPECT_FALSE(pages->isVisible());
  EXPECT_EQ(modal.shownCount(), 2);
  EXPECT_TRUE(detail->isVisible());
}

}  // namespace
