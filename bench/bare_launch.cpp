// The bare side of bench/launch.sh: a plain Qt program that opens a
// collection file with bare sqlite3 (the statements the engine runs when it
// opens a file), reads its list and shows the seven list columns in a table
// view; it ends as soon as the event loop runs, when the shown window takes
// input. Usage: velmora-bare-launch <file>.

#include "bare.h"
#include "barelist.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <collection file>\n", argv[0]);
    return 2;
  }
  sqlite3* db = OpenBare(QString::fromLocal8Bit(argv[1]));
  BareListWindow window;
  window.view.setWindowTitle(QStringLiteral("Liste"));
  window.view.show();
  window.model.read(db);
  window.bringToMiddle(0);
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  const int rc = QApplication::exec();
  sqlite3_close(db);
  return rc;
}
