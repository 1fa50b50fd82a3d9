// The preview and the printer choice as the user works them: the real
// windows, no print test hook unless a case asks for one.

#include "print_fixture.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

class PrintWindowsTest : public PrintDialogTest {
 protected:
  // Three matrix pages (0 .. 299) or a list of 299 lines.
  frm_print* OpenOnThreeBlocks(int mode) {
    StartWith(NumberedEntries(1, 299));
    frm_print* d = Open();
    d->cmb_liste->setCurrentIndex(mode);
    d->cmb_to->setCurrentIndex(d->cmb_to->count() - 1);
    return d;
  }
  // A folder of its own for the printed files, to see what is left in it.
  QString OutputFolder() {
    const QString folder = env.temp.file(QStringLiteral("ausdruck"));
    QDir().mkpath(folder);
    return folder;
  }
  // The preview's tool button for an action of its tool bar.
  static QToolButton* ToolButton(QDialog* preview, const QString& action) {
    for (QToolButton* b : preview->findChildren<QToolButton*>())
      if (b->defaultAction() && b->defaultAction()->text() == action) return b;
    ADD_FAILURE() << "no tool button " << action.toStdString();
    return nullptr;
  }
  static QPushButton* ChoiceButton(QDialog* choice, QDialogButtonBox::StandardButton which) {
    auto* box = choice->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
  }
  // What the user sees of the print dialog while a window of the output is
  // up: none of its controls takes input.
  static void ExpectTheDialogTakesNoInput(frm_print* d) {
    for (QWidget* w : std::initializer_list<QWidget*>{d->btn_print, d->btn_preview, d->cmb_liste, d->chk_landscape})
      EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
  }
  // Back to the user once the output is over: shown and taking input.
  static void ExpectTheDialogIsBack(frm_print* d) {
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->isEnabled());
    EXPECT_TRUE(d->btn_preview->isEnabled());
    EXPECT_TRUE(d->btn_print->isEnabled());
  }
};

TEST_F(PrintWindowsTest, ThePreviewPagesAndZoomsWhileTheDialogTakesNoInput) {
  frm_print* d = OpenOnThreeBlocks(frm_print::kMatrix);
  QList<int> pagesSeen;
  bool zoomed = false;
  modal.queue([&](QDialog* dialog) {
    QCoreApplication::processEvents();  // the report of state 3
    auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
    ASSERT_NE(preview, nullptr);
    auto* widget = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    widget->updatePreview();
    EXPECT_TRUE(preview->isEnabled());
    // Every button is as usable as its command.
    for (QToolButton* b : preview->findChildren<QToolButton*>())
      if (b->defaultAction()) {
        EXPECT_EQ(b->isEnabled(), b->defaultAction()->isEnabled()) << b->text().toStdString();
      }
    EXPECT_FALSE(d->isVisible());
    ExpectTheDialogTakesNoInput(d);

    pagesSeen << widget->currentPage();
    for (int i = 0; i < 5 && widget->currentPage() < widget->pageCount(); ++i) {
      ToolButton(preview, QStringLiteral("Next page"))->click();
      pagesSeen << widget->currentPage();
    }
    ToolButton(preview, QStringLiteral("First page"))->click();
    pagesSeen << widget->currentPage();
    const qreal before = widget->zoomFactor();
    ToolButton(preview, QStringLiteral("Zoom in"))->click();
    zoomed = widget->zoomFactor() > before;
    preview->reject();
  });
  d->btn_preview->click();
  Settle();
  EXPECT_EQ(pagesSeen, QList<int>({1, 2, 3, 1}));
  EXPECT_TRUE(zoomed);
  ExpectTheDialogIsBack(d);
}

TEST_F(PrintWindowsTest, ThePrinterChoiceTakesInputAndPrintsIntoTheChosenFile) {
  struct Case {
    const char* what;
    int mode;
    QDialogButtonBox::StandardButton answer;
    int pages;  // 0: not counted
  } cases[] = {
      {"matrix", frm_print::kMatrix, QDialogButtonBox::Ok, 3},
      {"list", frm_print::kList, QDialogButtonBox::Ok, 0},
      {"cancelled", frm_print::kMatrix, QDialogButtonBox::Cancel, 0},
  };
  StartWith(NumberedEntries(1, 299));
  frm_print* d = Open();
  d->cmb_to->setCurrentIndex(d->cmb_to->count() - 1);
  const QString folder = OutputFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d->cmb_liste->setCurrentIndex(c.mode);
    const QString pdf = folder + QStringLiteral("/%1.pdf").arg(QString::fromLatin1(c.what));
    // The choice opens on the PDF file as the user named it.
    d->ppDoc->printer().setOutputFileName(pdf);
    bool closedByItsButton = false;
    modal.queue([&](QDialog* dialog) {
      QCoreApplication::processEvents();  // the report of state 2
      auto* choice = qobject_cast<QPrintDialog*>(dialog);
      ASSERT_NE(choice, nullptr);
      EXPECT_TRUE(choice->isEnabled());
      auto* printers = choice->findChild<QComboBox*>(QStringLiteral("printers"));
      ASSERT_NE(printers, nullptr);
      EXPECT_TRUE(printers->isEnabled());
      QPushButton* ok = ChoiceButton(choice, QDialogButtonBox::Ok);
      QPushButton* cancel = ChoiceButton(choice, QDialogButtonBox::Cancel);
      ASSERT_TRUE(ok && cancel);
      EXPECT_TRUE(ok->isEnabled());
      EXPECT_TRUE(cancel->isEnabled());
      EXPECT_TRUE(d->isVisible());
      ExpectTheDialogTakesNoInput(d);
      (c.answer == QDialogButtonBox::Ok ? ok : cancel)->click();
      closedByItsButton = !choice->isVisible();
    });
    d->btn_print->click();
    Settle();
    EXPECT_TRUE(closedByItsButton);
    ExpectTheDialogIsBack(d);
    if (c.answer == QDialogButtonBox::Cancel) {
      EXPECT_FALSE(QFileInfo::exists(pdf));
      continue;
    }
    ASSERT_TRUE(QFileInfo::exists(pdf));
    if (c.pages > 0) {
      EXPECT_EQ(PdfPageCount(pdf), c.pages);
    }
    EXPECT_EQ(PdfTitle(pdf), d->ppDoc->Title());
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"list.pdf", "matrix.pdf"}));
}

// The PDF file the choice proposes is named after the printer's document
// (under X11): that is the job it prints, not the one previewed before it.
TEST_F(PrintWindowsTest, TheChoiceProposesAFileNamedAfterItsJob) {
  frm_print* d = OpenOnThreeBlocks(frm_print::kMatrix);
  modal.queue([](QDialog* dialog) { dialog->reject(); });
  d->btn_preview->click();
  Settle();
  d->cmb_liste->setCurrentIndex(frm_print::kList);
  QString named;
  modal.queue([&](QDialog* dialog) {
    named = d->ppDoc->printer().docName();
    dialog->reject();
  });
  d->btn_print->click();
  Settle();
  EXPECT_EQ(named, QStringLiteral("Perry Rhodan Heftromane -Gesamtliste-"));
}

TEST_F(PrintWindowsTest, ThePreviewsOwnPrintButtonPrintsTheWholeDocument) {
  frm_print* d = OpenOnThreeBlocks(frm_print::kMatrix);
  const QString pdf = OutputFolder() + QStringLiteral("/vorschau.pdf");
  d->ppDoc->printer().setOutputFileName(pdf);
  bool choiceShown = false;
  bool previewClosed = false;
  modal.queue([&](QDialog* preview) {
    QCoreApplication::processEvents();
    // The printer choice comes up in front of the preview and prints.
    modal.queue([&](QDialog* choice) {
      choiceShown = qobject_cast<QPrintDialog*>(choice) != nullptr;
      if (QPushButton* ok = ChoiceButton(choice, QDialogButtonBox::Ok)) ok->click();
    });
    ToolButton(preview, QStringLiteral("Print"))->click();
    previewClosed = !preview->isVisible();
  });
  d->btn_preview->click();
  Settle();
  EXPECT_TRUE(choiceShown);
  EXPECT_TRUE(previewClosed);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_TRUE(env.boxes.shown().empty());
  ExpectTheDialogIsBack(d);
}

// A disk that fills up while a PDF is written: every road that writes one
// reports it and leaves an earlier file of the name as it was.
TEST_F(PrintWindowsTest, APdfThatCannotBeWrittenWholeLeavesTheEarlierFile) {
  frm_print* d = OpenOnThreeBlocks(frm_print::kList);
  const QString folder = OutputFolder();
  const QString pdf = folder + QStringLiteral("/druck.pdf");
  const QByteArray earlier = "%PDF-1.4 der Ausdruck von gestern\n";
  auto acceptChoice = [this] {
    modal.queue([](QDialog* choice) {
      // Past Qt's own question whether to replace the file, as a yes does.
      choice->accept();
    });
  };
  struct Road {
    const char* what;
    std::function<void()> print;
  } roads[] = {
      {"test hook", [&] {
         platform::PrintTestHook hook;
         hook.queuePdf(pdf);
         d->btn_print->click();
       }},
      {"printer choice", [&] {
         acceptChoice();
         d->btn_print->click();
       }},
      {"preview's print button", [&] {
         modal.queue([&](QDialog* preview) {
           acceptChoice();
           ToolButton(preview, QStringLiteral("Print"))->click();
         });
         d->btn_preview->click();
       }},
  };
  d->ppDoc->printer().setOutputFileName(pdf);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    env.boxes.clear();
    QFile::remove(pdf);
    env.temp.write(QStringLiteral("ausdruck/druck.pdf"), earlier);
    // The window the message stands over takes input: the print dialog is
    // back first, or the preview is still up.
    bool usableUnderTheMessage = false;
    env.boxes.queue(platform::mb::kOk, [&] {
      QWidget* under = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : d;
      usableUnderTheMessage = under->isVisible() && under->isEnabled();
    });
    {
      FileSizeLimit full(4096);
      ASSERT_TRUE(full.active());
      road.print();
      Settle();
    }
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Drucken"));
    EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Der Ausdruck ist fehlgeschlagen:\r\n"
                                                        "Die Datei \"%1\" kann nicht geschrieben werden.")
                                             .arg(pdf));
    EXPECT_TRUE(usableUnderTheMessage);
    EXPECT_EQ(ReadBytes(pdf), earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"druck.pdf"}));
    ExpectTheDialogIsBack(d);
  }

  // With room on the disk the new file takes the earlier one's place.
  env.boxes.clear();
  platform::PrintTestHook hook;
  hook.queuePdf(pdf);
  d->btn_print->click();
  Settle();
  EXPECT_TRUE(env.boxes.shown().empty());
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Perry Rhodan Heftromane -Gesamtliste-"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"druck.pdf"}));
}

}  // namespace
