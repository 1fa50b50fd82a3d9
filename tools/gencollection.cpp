// Makes a large collection for measurements.
// Usage: velmora-gencollection <shipped Velmora.mdb> <target> [entries]

#include "gencollection_lib.h"

#include <QCoreApplication>

#include <cstdio>

// Returns 2 for missing arguments, 1 for a failed generation, 0 otherwise.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <shipped Velmora.mdb> <target> [entries]\n", argv[0]);
    return 2;
  }
  // Without the argument 10,000 entries are made; text that is not a number counts as 0 and adds
  // none.
  const int entries = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 10000;
  QString error;
  if (!GenerateCollection(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), entries, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
