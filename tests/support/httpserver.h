#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for one test: it answers GET requests
// with the pages the test gave it, in the event loop of the test's thread
// (the program's waiting fetch runs that loop). A path it was not given
// gets a short 404 page.
class TestHttpServer : public QTcpServer {
  Q_OBJECT
 public:
  TestHttpServer();

  // "http://127.0.0.1:<port>", without a trailing "/".
  QString address() const;

  // path as requested, query included ("/wiki/Zyklen").
  void serve(const QString& path, const QByteArray& body, int status = 200,
             const QByteArray& contentType = "text/html; charset=UTF-8");
  // Answers with a redirect to location and a short body.
  void redirect(const QString& path, const QString& location);
  // Takes the request and never answers.
  void silent(const QString& path);

  // The paths requested, in order.
  const QStringList& requests() const { return requests_; }
  int requestCount(const QString& path) const { return int(requests_.count(path)); }

 private:
  struct Page {
    QByteArray head;  // status line and headers, without the body's length
    QByteArray body;
    bool silent = false;
  };
  void answer(class QTcpSocket* socket);

  QHash<QString, Page> pages_;
  QHash<QTcpSocket*, QByteArray> pending_;
  QStringList requests_;
};
