// What the export job must not do: touch files the user did not ask for,
// call a failed write a success, leave a half-written file under the
// user's name, link a page that is not there.

#include "export_jobfixture.h"
#include "platform/ansitextfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <utility>

#include <unistd.h>

namespace {

class ExportJobIntegrityTest : public ExportJobTest {
 protected:
  static ExportChoices TextAndHtml() {
    ExportChoices o = All();
    o.csv = false;
    return o;
  }
};

TEST_F(ExportJobIntegrityTest, TextAndHtmlAloneTouchNoExchangeFile) {
  env.temp.write(QStringLiteral("out/Liste.dat"), "eigene Liste\r\n");
  env.temp.write(QStringLiteral("out/Liste_Details.dat"), "eigene Details\r\n");
  const ExportResult result = Export(QStringLiteral("Liste.txt"), TextAndHtml());
  EXPECT_EQ(OutBytes("Liste.dat"), QByteArray("eigene Liste\r\n"));
  EXPECT_EQ(OutBytes("Liste_Details.dat"), QByteArray("eigene Details\r\n"));
  EXPECT_EQ(OutFiles(), (QStringList{"Liste.dat", "Liste.html", "Liste.txt", "Liste_Details", "Liste_Details.dat",
                                     "Liste_Details.txt", "Liste_Details/105.html", "Liste_Details/12.html",
                                     "Liste_Details/3.html"}));
  // The readable files are those of an export with the pair.
  for (const char* name : {"Liste.txt", "Liste_Details.txt", "Liste.html", "Liste_Details/3.html"})
    EXPECT_EQ(OutBytes(QString::fromLatin1(name)), Golden(QString::fromLatin1(name))) << name;
  EXPECT_EQ(result.report, QStringLiteral("Es wurden 5/3 Einträge exportiert.\r\nVerwendete Dateinamen:\r\n ") +
                               Out("Liste.txt") + "\r\n " + Out("Liste_Details.txt") + "\r\n " + Out("Liste.html") +
                               "\r\nErzeugte Dateigrößen:\r\n 1004 Bytes (Text)\r\n 3232 Bytes (Html)\r\n 2044 Bytes "
                               "(Text Details)");
}

TEST_F(ExportJobIntegrityTest, LinksAreMarkupSafeAndLeadToThePages) {
  ExportChoices o;
  o.csv = false;
  o.html = o.details = true;
  Export(QStringLiteral("Liste #1&2.html"), o);
  const QStringList lines = OutLines("Liste #1&2.html");
  EXPECT_TRUE(lines.contains(
      QStringLiteral("<TD><FONT face=Verdana size=2><a href=\"Liste %231&amp;2_Details/3.html\">Anzeigen</a></FONT></TD>")));
  EXPECT_TRUE(QFile::exists(Out("Liste #1&2_Details/3.html")));
  // Rows without a page get no link.
  EXPECT_EQ(lines.filter(QStringLiteral("<a href")).size(), 3);
  EXPECT_EQ(lines.filter(QStringLiteral("<TD><FONT face=Verdana size=2> </FONT></TD>")).size(), 2 + 2);
}

// Files that cannot be written are named as such, in the report and in the
// failures the message shows; under the user's names there is a whole file
// or the old one.
TEST_F(ExportJobIntegrityTest, WriteFailuresAreReportedAndLeaveNothingHalfWritten) {
  const QString longName = QString(300, 'x') + QStringLiteral(".dat");
  for (const QString& chosen : {QStringLiteral("fehlt/Liste.dat"), longName}) {
    SCOPED_TRACE(chosen.left(20).toStdString());
    const ExportResult result = Export(chosen, All());
    const QString base = Out(chosen).chopped(4);
    const QStringList failed = {base + ".dat", base + "_Details.dat", base + ".txt", base + ".html",
                                base + "_Details.txt"};
    QString report = QStringLiteral("Der Export ist unvollständig: nicht alle Dateien konnten geschrieben werden.\r\n"
                                    "Nicht geschrieben:\r\n");
    QStringList message;
    for (const QString& f : failed) {
      report += ' ' + f + "\r\n";
      message << '\'' + f + '\'';
    }
    report += ' ' + base + "_Details/ (3 von 3 Detailseiten)\r\n";
    message << '\'' + base + "_Details/' (3 von 3 Detailseiten)";
    EXPECT_EQ(result.report, report);
    EXPECT_EQ(result.failed, message);
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_TRUE(OutFiles().isEmpty()) << OutFiles().join(", ").toStdString();
  }
  EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(ExportJobIntegrityTest, FullDiskKeepsTheOldFilesAndTheWholeNewOnes) {
  env.temp.write(QStringLiteral("out/Liste.txt"), "alte Liste\r\n");
  env.temp.write(QStringLiteral("out/Liste_Details/3.html"), "alte Seite");
  ExportResult result;
  {
    // No file may grow beyond 900 bytes: the pair fits, the text and HTML
    // files do not.
    const FileSizeLimit full(900);
    ASSERT_TRUE(full.active());
    result = Export(QStringLiteral("Liste.dat"), All());
  }

  EXPECT_EQ(result.report,
            QStringLiteral("Der Export ist unvollständig: nicht alle Dateien konnten geschrieben werden.\r\n"
                           "Nicht geschrieben:\r\n ") +
                Out("Liste.txt") + "\r\n " + Out("Liste.html") + "\r\n " + Out("Liste_Details.txt") + "\r\n " +
                Out("Liste_Details/") + " (3 von 3 Detailseiten)\r\nGeschrieben:\r\n " + Out("Liste.dat") + "\r\n " +
                Out("Liste_Details.dat") + "\r\nErzeugte Dateigrößen:\r\n 281 Bytes (CSV)\r\n 716 Bytes (CSV Details)");
  EXPECT_EQ(result.failed.size(), 4);
  EXPECT_EQ(result.written, (QStringList{Out("Liste.dat"), Out("Liste_Details.dat")}));
  EXPECT_EQ(OutBytes("Liste.dat"), Golden("Liste.dat"));
  EXPECT_EQ(OutBytes("Liste_Details.dat"), Golden("Liste_Details.dat"));
  EXPECT_EQ(OutBytes("Liste.txt"), QByteArray("alte Liste\r\n"));
  EXPECT_EQ(OutBytes("Liste_Details/3.html"), QByteArray("alte Seite"));
  EXPECT_EQ(OutFiles(), (QStringList{"Liste.dat", "Liste.txt", "Liste_Details", "Liste_Details.dat",
                                     "Liste_Details/3.html"}));
}

// What a run's progress saw of the detail folder, and a hand in it.
class FolderWatch : public JobProgress {
 public:
  FolderWatch(const QString& folder, std::function<void()> meanwhile = {})
      : folder_(folder), meanwhile_(std::move(meanwhile)) {}
  void advance(qint64) override {
    if (QFileInfo::exists(folder_)) ++seen;
    if (meanwhile_) std::exchange(meanwhile_, {})();
  }
  int seen = 0;  // steps at which a folder of that name was there

 private:
  QString folder_;
  std::function<void()> meanwhile_;
};

ExportChoices HtmlWithPages() {
  ExportChoices o;
  o.csv = false;
  o.html = o.details = true;
  return o;
}

// A detail folder that was not there takes its name once, with its pages
// whole in it, and nothing of its making stays beside it.
TEST_F(ExportJobIntegrityTest, NewDetailFolderAppearsOnceWithEveryPage) {
  FolderWatch watch(Out("Liste_Details"));
  const ExportResult result = Export(QStringLiteral("Liste.html"), HtmlWithPages(), rows, {}, watch);
  EXPECT_EQ(watch.seen, 0);
  EXPECT_TRUE(result.failed.isEmpty());
  EXPECT_EQ(OutFiles(), (QStringList{"Liste.html", "Liste_Details", "Liste_Details/105.html", "Liste_Details/12.html",
                                     "Liste_Details/3.html"}));
  for (const char* name : {"Liste_Details/3.html", "Liste_Details/12.html", "Liste_Details/105.html"})
    EXPECT_EQ(OutBytes(QString::fromLatin1(name)), Golden(QString::fromLatin1(name))) << name;
}

// Pages that do not fit are not there, not even in part; the others are.
TEST_F(ExportJobIntegrityTest, NewDetailFolderHoldsOnlyWholePages) {
  ExportResult result;
  {
    // 105.html fits, 12.html and 3.html do not.
    const FileSizeLimit full(4700);
    ASSERT_TRUE(full.active());
    result = Export(QStringLiteral("Liste.html"), HtmlWithPages());
  }
  EXPECT_EQ(result.failed, QStringList{QLatin1Char('\'') + Out("Liste_Details/") + "' (2 von 3 Detailseiten)"});
  EXPECT_EQ(OutFiles(), (QStringList{"Liste.html", "Liste_Details", "Liste_Details/105.html"}));
  EXPECT_EQ(OutBytes("Liste_Details/105.html"), Golden("Liste_Details/105.html"));
  EXPECT_EQ(OutLines("Liste.html").filter(QStringLiteral("<a href")).size(), 1);
}

// Something of the folder's name comes while the export runs: a folder
// gets the pages one by one and keeps what it held; nothing else is
// replaced, and its pages are reported as not written.
TEST_F(ExportJobIntegrityTest, WhatComesMeanwhileUnderTheFolderNameStays) {
  const QStringList pages = {"Liste_Details/105.html", "Liste_Details/12.html", "Liste_Details/3.html"};
  auto folderWith = [](const QString& path) {
    QDir().mkpath(path);
    QFile(path + "/eigen.txt").open(QIODevice::WriteOnly);
  };
  auto file = [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); };
  const struct {
    const char* what;
    std::function<void(const QString& path)> make;
    QStringList there;  // what the folder list shows of it, besides the pages
    bool pagesWritten;
  } cases[] = {
      {"a folder with a file", folderWith, {"Liste_Details", "Liste_Details/eigen.txt"}, true},
      {"an empty folder", [](const QString& path) { QDir().mkpath(path); }, {"Liste_Details"}, true},
      {"a file", file, {"Liste_Details"}, false},
      // A link that leads nowhere is no file the list shows.
      {"a link that leads nowhere", [](const QString& path) { QFile::link(path + "-fehlt", path); }, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(Out(QString())).removeRecursively();
    QDir().mkpath(Out(QString()));
    const QString folder = Out("Liste_Details");
    FolderWatch watch(folder, [&] { c.make(folder); });
    const ExportResult result = Export(QStringLiteral("Liste.html"), HtmlWithPages(), rows, {}, watch);
    QStringList expected = QStringList{"Liste.html"} + c.there;
    if (c.pagesWritten) expected += pages;
    expected.sort();
    EXPECT_EQ(OutFiles(), expected);
    if (c.pagesWritten) {
      EXPECT_TRUE(result.failed.isEmpty()) << result.failed.join(", ").toStdString();
      EXPECT_EQ(OutBytes("Liste_Details/3.html"), Golden("Liste_Details/3.html"));
    } else {
      EXPECT_EQ(result.failed, QStringList{QLatin1Char('\'') + Out("Liste_Details/") + "' (3 von 3 Detailseiten)"});
      EXPECT_FALSE(QFileInfo(folder).isDir());
      EXPECT_TRUE(QFileInfo(folder).isFile() || QFileInfo(folder).isSymLink());
    }
  }
}

TEST_F(ExportJobIntegrityTest, ReadOnlyFolderIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  QDir(Out(QString())).mkdir(QStringLiteral("ro"));
  QFile::setPermissions(Out("ro"), QFile::ReadOwner | QFile::ExeOwner);
  const ExportResult result = Export(QStringLiteral("ro/Liste.dat"), All());
  QFile::setPermissions(Out("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(result.report.startsWith(QStringLiteral("Der Export ist unvollständig")));
  EXPECT_FALSE(result.failed.isEmpty());
  EXPECT_TRUE(QDir(Out("ro")).isEmpty());
}

// A collection without the table Details: the entries go without details,
// and the log holds one record of why.
TEST_F(ExportJobIntegrityTest, MissingDetailsTableLeavesTheDetailsOutAndLogsItOnce) {
  RunSql(QStringLiteral("DROP TABLE Details;"));
  const int before = int(env.logLines().size());
  const ExportResult result = Export(QStringLiteral("Ohne.dat"), All());
  EXPECT_TRUE(result.failed.isEmpty());
  EXPECT_TRUE(result.report.startsWith(QStringLiteral("Es wurden 5/0 Einträge exportiert.\r\n")));
  EXPECT_EQ(OutBytes("Ohne.dat"), Golden("Liste.dat"));
  EXPECT_EQ(OutBytes("Ohne_Details.dat"), QByteArray("[Perry Rhodan Details]\r\n"));
  EXPECT_EQ(env.logLines().mid(before).filter(QStringLiteral("[Fehler 3078]")).size(), 1)
      << env.logLines().mid(before).join('\n').toStdString();
}

}  // namespace
