/*
 * Serves prepared pages over a loopback socket. The page methods store a head and a body under the
 * request path; readyRead then leads to answer(), which gathers bytes per socket until the headers
 * are complete, notes the path and writes the page or a 404. A page must be stored before it is
 * requested, and nothing moves unless the thread's event loop runs.
 */
#include "httpserver.h"

#include <QTcpSocket>

namespace {
QByteArray StatusLine(int status) {
  const char* reason = status == 200   ? "OK"
                       : status == 302 ? "Found"
                       : status == 404 ? "Not Found"
                       : status == 500 ? "Internal Server Error"
                                       : "Status";
  return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
}
}  // namespace

TestHttpServer::TestHttpServer() {
  // Port 0 lets the system pick a free port, so servers running side by side do not collide;
  // address() reads the chosen port back.
  listen(QHostAddress::LocalHost, 0);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
      connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // Removed before the socket is deleted, so that a later socket at the same address does
        // not start with old bytes.
        pending_.remove(socket);
        socket->deleteLater();
      });
    }
  });
}

QString TestHttpServer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

void TestHttpServer::serve(const QString& path, const QByteArray& body, int status, const QByteArray& contentType) {
  pages_[path] = {StatusLine(status) + "Content-Type: " + contentType + "\r\n", body, false};
}

void TestHttpServer::redirect(const QString& path, const QString& location) {
  pages_[path] = {StatusLine(302) + "Location: " + location.toUtf8() + "\r\nContent-Type: text/html\r\n",
                  "<html><body>Moved</body></html>", false};
}

void TestHttpServer::silent(const QString& path) { pages_[path] = {{}, {}, true}; }

void TestHttpServer::answer(QTcpSocket* socket) {
  QByteArray& request = pending_[socket];
  request += socket->readAll();
  // The blank line ends the headers. A request split over several reads stays in pending_ until it
  // has come.
  const qsizetype end = request.indexOf("\r\n\r\n");
  if (end < 0) return;
  const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
  request.clear();
  const QString path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
  requests_ << path;
  const auto found = pages_.constFind(path);
  const Page page = found != pages_.constEnd()
                        ? *found
                        : Page{StatusLine(404) + "Content-Type: text/html\r\n", "<html>Nicht gefunden</html>", false};
  if (page.silent) return;
  socket->write(page.head + "Content-Length: " + QByteArray::number(page.body.size()) +
                "\r\nConnection: close\r\n\r\n" + page.body);
  // Closes only after the bytes written above have gone out.
  socket->disconnectFromHost();
}
