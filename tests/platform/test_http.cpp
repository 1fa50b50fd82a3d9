// HTTP fetches against a server on 127.0.0.1: the body whatever the status,
// redirects not followed, the time-out, the size limit and refused
// addresses.

#include "httpserver.h"
#include "platform/http.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using platform::HttpGet;
using platform::HttpLimits;

// The path is appended as it stands, so it brings its own leading slash.
QUrl At(const TestHttpServer& server, const QString& path) { return QUrl(server.address() + path); }

TEST(HttpGetTest, TheBodyCountsWhateverTheStatus) {
  TestHttpServer server;
  server.serve(QStringLiteral("/seite"), "Inhalt der Seite");
  server.serve(QStringLiteral("/fehlt"), "Diese Seite gibt es nicht", 404);
  server.serve(QStringLiteral("/kaputt"), "Serverfehler", 500);
  const struct {
    const char* path;
    int status;
    QByteArray body;
  } cases[] = {{"/seite", 200, "Inhalt der Seite"},
               {"/fehlt", 404, "Diese Seite gibt es nicht"},
               {"/kaputt", 500, "Serverfehler"},
               {"/unbekannt", 404, "<html>Nicht gefunden</html>"}};
  // r.ok says that an answer arrived, not that the status was a good one: 404 and 500 are ok too
  // and keep their bodies. The last case was never registered, so the test server's own 404 page
  // comes back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto r = HttpGet(At(server, QLatin1String(c.path)));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
  }
}

TEST(HttpGetTest, ARedirectIsTheAnswerItself) {
  TestHttpServer server;
  server.redirect(QStringLiteral("/alt"), server.address() + QStringLiteral("/neu"));
  server.serve(QStringLiteral("/neu"), "neu");
  const auto r = HttpGet(At(server, QStringLiteral("/alt")));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(r.body, "<html><body>Moved</body></html>");
  // The target is served as well, so only this list of requests proves that it was never fetched.
  EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/alt")});
}

TEST(HttpGetTest, AServerThatDoesNotAnswerTimesOutWhileEventsRun) {
  TestHttpServer server;
  server.silent(QStringLiteral("/still"));
  bool timerRan = false;
  // Fires only if HttpGet lets events run while it waits. 10 ms is far below the limit of 300
  // given to the request.
  QTimer::singleShot(10, [&] { timerRan = true; });
  const auto r = HttpGet(At(server, QStringLiteral("/still")), HttpLimits{300, 1000});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.isEmpty());
  EXPECT_TRUE(r.error.startsWith(QStringLiteral("Zeitüberschreitung"))) << r.error.toStdString();
  EXPECT_TRUE(timerRan);
}

TEST(HttpGetTest, ABodyAboveTheLimitIsRefused) {
  TestHttpServer server;
  server.serve(QStringLiteral("/genau"), QByteArray(1000, 'x'));
  server.serve(QStringLiteral("/zuviel"), QByteArray(1001, 'x'));
  // The limit itself still fits: 1000 bytes pass under a limit of 1000, while 1001 fail and leave
  // an empty body, not one cut to 1000.
  EXPECT_EQ(HttpGet(At(server, QStringLiteral("/genau")), HttpLimits{5000, 1000}).body.size(), 1000);
  const auto r = HttpGet(At(server, QStringLiteral("/zuviel")), HttpLimits{5000, 1000});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.body.isEmpty());
}

TEST(HttpGetTest, NoConnectionAndForeignSchemesFail) {
  quint16 port = 0;
  {
    // Lives only for this block, to obtain a port that was just in use. After its destruction
    // nothing should listen there, so the connection below is refused.
    TestHttpServer gone;
    port = gone.serverPort();
  }
  const auto refused = HttpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), HttpLimits{5000, 1000});
  EXPECT_FALSE(refused.ok);
  EXPECT_FALSE(refused.error.isEmpty());
  // The file address names a file that exists on usual Unix systems, so a fetch that accepted the
  // scheme would succeed and be noticed.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http:///ohne-host", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(HttpGet(QUrl(QLatin1String(url))).ok);
  }
}

}  // namespace
