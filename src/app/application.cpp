#include "app/application.h"

#include "core/frm_splash.h"
#include "core/startup.h"
#include "list/frm_velmora.h"
#include "version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

namespace MainMod {

int Main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setOrganizationName(QStringLiteral("Orvanta"));
  QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                          .arg(velmora::kVersionMajor)
                                          .arg(velmora::kVersionMinor)
                                          .arg(velmora::kVersionRevision));
  // The program speaks German whatever the system's language.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtTranslator;
  if (qtTranslator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  // The database name: everything after the program name (a name may hold blanks).
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  return RunWithLastCatch([&words] {
    RunStartupUntilSplash(words.join(QLatin1Char(' ')));
    frm_Splash::ShowAtStart();
    RunStartupAfterSplash();

    frm_velmora mainWindow;
    mainWindow.Form_Load();
    // For timing the start from outside (bench/launch.sh): ends as soon as the
    // event loop runs, that is when the shown main window takes input.
    if (qEnvironmentVariableIsSet("VELMORA_QUIT_WHEN_READY")) QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    const int rc = QApplication::exec();
    mainWindow.Form_QueryUnload();
    return rc;
  });
}

}  // namespace MainMod
