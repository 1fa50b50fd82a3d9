/*
 * Checks the splash window, which serves both as the start window and as the about box. The
 * fixture runs the program's startup without windows, and the tests then change g_SplashFile, the
 * picture files or the ini file before loading the form. Results are read from the form's labels,
 * the log, the recorded message boxes and hooks that stand in for modal dialogs and the system
 * shell. Settings must be changed before Form_Load or ShowAbout, which take them up.
 */
#include "core/config.h"
#include "core/frm_splash.h"
#include "core/globals.h"
#include "core/startup.h"
#include "coreenv.h"
#include "platform/modal.h"
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Startup has to come first, as the picture folder's path is built from g_DataFolder on the
    // next line.
    RunWindowlessStartup(QString());
    bm = g_DataFolder + QStringLiteral("/bm/");
  }
  CoreEnv env;
  QString bm;
};

TEST_F(SplashTest, LoadsItsPicturesAndShowsTheVersion) {
  frm_Splash splash;
  splash.Form_Load();
  EXPECT_FALSE(splash.imgLogo->pixmap().isNull());
  EXPECT_EQ(splash.lbl_version->text(), QStringLiteral("Version 0.1.0"));
  EXPECT_EQ(splash.lblProductName->text(), QStringLiteral("VELMORA"));
  EXPECT_EQ(splash.lblWarning->text(), QStringLiteral("Benutzung auf eigene Gefahr "));
  // At 15 twips to a pixel, 5025 / 15 = 335 and 4935 / 15 = 329.
  EXPECT_EQ(splash.size(), QSize(335, 329));  // 5025 x 4935 twips
  EXPECT_EQ(env.logLines().filter(QStringLiteral("[Fehler")).size(), 0);
}

TEST_F(SplashTest, MissingSplashFallsBackToTheDefault) {
  g_SplashFile = QStringLiteral("Fehlt.svg");
  frm_Splash splash;
  splash.Form_Load();
  EXPECT_FALSE(splash.imgLogo->pixmap().isNull());
  const QStringList log = env.logLines();
  // One picture that cannot be found makes exactly one error record; as the default can take its
  // place, no message box appears.
  EXPECT_EQ(log.filter(QStringLiteral("[Fehler")).size(), 1);
  EXPECT_TRUE(log.contains(QStringLiteral("Keine Splash Bild-Datei! --> Versuche Default")));
  EXPECT_TRUE(env.boxes.shown().empty());
}

// The log says why the configured picture gave way to the default.
TEST_F(SplashTest, SplashThatGivesWayIsLoggedWithItsReason) {
  struct Case {
    const char* what;
    const char* splashName;
    const char* error;
    const char* reason;
  } cases[] = {{"missing", "Fehlt.svg", "[Fehler 53]", "Datei nicht gefunden"},
               {"no picture", "Kaputt.svg", "[Fehler 481]", "Ungültiges Bild"}};
  // This file exists but holds plain text, so the second case gets past the search for the file
  // and fails only when it is read as a picture.
  QFile broken(bm + QStringLiteral("Kaputt.svg"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("kein Bild");
  broken.close();
  for (const Case& c : cases) {
    // Each case starts with an empty log, so the record found below can only be its own.
    QFile::remove(env.dataFolder() + QStringLiteral("/Velmora.log"));
    g_SplashFile = QLatin1String(c.splashName);
    frm_Splash splash;
    splash.Form_Load();
    EXPECT_FALSE(splash.imgLogo->pixmap().isNull()) << c.what;
    const QStringList log = env.logLines();
    const qsizetype at = log.indexOf(QLatin1String(c.error));
    ASSERT_GE(at, 0) << c.what;
    // The two lines after the heading are read by index below, so the log must reach that far.
    ASSERT_LT(at + 2, log.size()) << c.what;
    EXPECT_EQ(log[at + 1], QStringLiteral("Keine Splash Bild-Datei! --> Versuche Default")) << c.what;
    EXPECT_EQ(log[at + 2], QString::fromUtf8(c.reason)) << c.what;
  }
}

// The names come from the database: only their file names count, inside bm.
TEST_F(SplashTest, ConfiguredPicturesAreFileNamesInsideBm) {
  struct Case {
    const char* stored;
    const char* inBm;  // nullptr: no picture at all
  } cases[] = {{"Splash.svg", "Splash.svg"},     {"../Aussen.svg", "Aussen.svg"}, {"..\\Aussen.svg", "Aussen.svg"},
               {"/etc/Aussen.svg", "Aussen.svg"}, {"..", nullptr},                {"", nullptr}};
  // Everything up to the last slash or backslash is dropped, so "../Aussen.svg" becomes Aussen.svg
  // inside bm. A name with nothing usable left, such as "..", gives an empty path rather than the
  // folder itself.
  for (const Case& c : cases) {
    const QString expected = c.inBm ? bm + QLatin1String(c.inBm) : QString();
    EXPECT_EQ(ConfiguredPicturePath(QLatin1String(c.stored)), expected) << c.stored;
  }
  // A real picture is put exactly where "../Aussen.svg" would lead from bm. Were the folder part
  // followed, it would load and no error record would appear.
  ASSERT_TRUE(QFile::copy(bm + QStringLiteral("Splash.svg"), g_DataFolder + QStringLiteral("/Aussen.svg")));
  g_SplashFile = QStringLiteral("../Aussen.svg");
  frm_Splash splash;
  splash.Form_Load();
  // Not the picture outside bm: the default after the error record.
  EXPECT_TRUE(env.logLines().contains(QStringLiteral("Keine Splash Bild-Datei! --> Versuche Default")));
}

TEST_F(SplashTest, MissingLogoOrFallbackEndsTheProgram) {
  // In the first case only the logo is gone. In the second the configured name does not exist and
  // the default, Splash.svg, is removed too, so nothing is left to fall back on.
  struct Case {
    const char* what;
    const char* remove;
    const char* splashName;
  } cases[] = {{"logo", "Logo.svg", "Splash.svg"}, {"fallback", "Splash.svg", "Fehlt.svg"}};
  for (const Case& c : cases) {
    // The case before ended the program and left no collection open, so each case starts it anew.
    RunWindowlessStartup(QString());
    QFile::remove(bm + QLatin1String(c.remove));
    g_SplashFile = QLatin1String(c.splashName);
    // Boxes from the case before would otherwise count in the size check below.
    env.boxes.clear();
    frm_Splash splash;
    // Under test the end of the program arrives as an exception, so the box, the log and the
    // closed collection can be checked afterwards.
    EXPECT_THROW(splash.Form_Load(), platform::ProgramEnded) << c.what;
    ASSERT_EQ(env.boxes.shown().size(), 1u) << c.what;
    EXPECT_EQ(env.boxes.shown()[0].title, QStringLiteral("Kritischer Fehler"));
    EXPECT_EQ(env.boxes.shown()[0].text, QStringLiteral("Die Logo/Splash Grafiken\r\nkonnten nicht gefunden werden.\r\n\r\n"
                                                        "Der Velmora wird beendet."));
    EXPECT_TRUE(env.logLines().contains(QStringLiteral("Keine Splash/Logo Bild-Datei!"))) << c.what;
    EXPECT_FALSE(g_CollectionDb) << c.what;
    // Put the shipped pictures back for the next case.
    QFile::copy(ShippedFile(QStringLiteral("bm/") + QLatin1String(c.remove)), bm + QLatin1String(c.remove));
  }
}

TEST_F(SplashTest, AboutBoxClosesOnAKeyAndLinksOpen) {
  platform::ModalTestHook modal;
  platform::ShellTestHook shell;
  // The queued function runs while ShowAbout has its dialog open, so it must be queued before that
  // call. sendEvent delivers the key at once, which lets the next line check that the dialog has
  // closed.
  modal.queue([](QDialog* d) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(d, &key);
    EXPECT_FALSE(d->isVisible());
  });
  frm_Splash::ShowAbout(nullptr);
  EXPECT_EQ(modal.shownCount(), 1);

  // The addresses are written before the box is opened again, because they are read when it loads.
  env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/Velmora.ini"),
                 "[About]\nMail=sammler@example.org\nHomepage=https://example.org/velmora\n");
  modal.queue([](QDialog* d) {
    auto* splash = static_cast<frm_Splash*>(d);
    splash->lblCompany_MouseMove();
    EXPECT_EQ(splash->lblCompany->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The mouse is moved over one label, but it is another, lbl_personality3, that takes the link
    // colour.
    splash->lbl_hloff_MouseMove();
    EXPECT_EQ(splash->lbl_personality3->palette().color(QPalette::WindowText), frm_Splash::kHomepageColour);
    // The click does two things: it closes the box, checked here, and hands the homepage to the
    // shell, where the hook records the address for the check after ShowAbout.
    splash->lbl_personality3_Click();
    EXPECT_FALSE(d->isVisible());
  });
  frm_Splash::ShowAbout(nullptr);
  EXPECT_EQ(shell.opened(), QStringList({QStringLiteral("https://example.org/velmora")}));
}

// The configured address shows whole, clear of the warning beside it; an
// address not configured gives no link to click, only greyed text.
TEST_F(SplashTest, AboutBoxShowsItsAddressesWholeAndNoDeadLink) {
  const struct {
    const char* ini;
    bool mail, homepage;
  } cases[] = {
      {"[About]\nMail=sammler@example.org\nHomepage=https://example.org/velmora\n", true, true},
      {"[About]\nHomepage=https://example.org/velmora\n", false, true},
      {"[About]\nMail=sammler@example.org\n", true, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    // The file is rewritten for every case, the last time with nothing in it, so no address from
    // the case before remains.
    env.temp.write(QStringLiteral("home/.local/share/Orvanta/Velmora/Velmora.ini"), c.ini);
    frm_Splash splash;
    splash.Form_Load();
    const QLabel* mail = splash.lblCompany;
    if (c.mail) {
      EXPECT_EQ(mail->text(), QStringLiteral("EMail: sammler@example.org"));
      // A text wider than the label's inner area would be cut off.
      EXPECT_LE(QFontMetrics(mail->font()).horizontalAdvance(mail->text()), mail->contentsRect().width());
      const QLabel* warning = splash.lblWarning;
      // The warning stands at the right of its label, so its text begins at the right edge less
      // the text's width: with an edge at 300 and a width of 180, at 120. The mail label must end
      // before that point; the warning label's own left edge may lie further left.
      const int warningText =
          warning->geometry().right() - QFontMetrics(warning->font()).horizontalAdvance(warning->text());
      EXPECT_LT(mail->geometry().right(), warningText);
    }
    // Each label is paired with whether its address is configured, so one missing address must not
    // disable the other link.
    const std::pair<ClickLabel*, bool> links[] = {{splash.lblCompany, c.mail}, {splash.lbl_personality3, c.homepage}};
    for (const auto& [link, live] : links) {
      SCOPED_TRACE(link->text().toStdString());
      // A disabled label paints greyed and takes no click.
      EXPECT_EQ(link->isEnabled(), live);
      EXPECT_EQ(link->font().underline(), live);
    }
  }
}

TEST_F(SplashTest, StartWindowShowsAndIsUnloaded) {
  frm_Splash::ShowAtStart();
  // ASSERT, since the next line uses the pointer. After unloading it must be null again, so that
  // no caller reaches a window that is gone.
  ASSERT_TRUE(frm_Splash::StartWindow());
  EXPECT_TRUE(frm_Splash::StartWindow()->isVisible());
  frm_Splash::UnloadStartWindow();
  EXPECT_FALSE(frm_Splash::StartWindow());
}

}  // namespace
