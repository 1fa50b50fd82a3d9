#include "platform/http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace platform {

namespace {


// An answer whose status is an error is still an answer: the page the
// server sent counts. Only the transport failing leaves none.
bool ServerAnswered(QNetworkReply::NetworkError error) {
  if (error == QNetworkReply::NoError) return true;
  const int code = int(error);
  return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

}  // namespace

HttpResult HttpGet(const QUrl& url, const HttpLimits& limits) {
  HttpResult result;
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    result.error = QStringLiteral("keine HTTP-Adresse: ") + url.toString();
    return result;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // A manager of the fetch's own: it ends its connections and the thread
  // behind them when the fetch is done, not at some point after the
  // application has gone.
  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> reply(manager.get(request));

  bool tooBig = false;
  bool timedOut = false;
  QByteArray body;
  QEventLoop loop;
  const auto refuseWhenTooBig = [&](qint64 size) {
    if (size <= limits.maxBodyBytes || tooBig) return;
    tooBig = true;
    reply->abort();
  };
  // Ours only: the manager keeps its own connections to the reply.
  QMetaObject::Connection watched[3];
  watched[0] = QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) refuseWhenTooBig(length.toLongLong());
  });
  watched[1] = QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
    body += reply->readAll();
    refuseWhenTooBig(body.size());
  });
  watched[2] = QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    timedOut = true;
    reply->abort();
  });
  deadline.start(std::max(1, limits.timeoutMs));
  // Windows paint meanwhile; what the user types waits for the caller's
  // next round of events, so no command starts in the middle of a fetch.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  deadline.stop();
  for (const QMetaObject::Connection& c : watched) QObject::disconnect(c);
  if (!tooBig && !timedOut && reply->isOpen()) body += reply->readAll();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  result.status = status.isValid() ? status.toInt() : 0;
  if (timedOut) {
    result.error = QStringLiteral("Zeitüberschreitung nach %1 ms: ").arg(limits.timeoutMs) + url.toString();
  } else if (tooBig) {
    result.error = QStringLiteral("Antwort größer als %1 Bytes: ").arg(limits.maxBodyBytes) + url.toString();
  } else if (result.status <= 0 || !ServerAnswered(reply->error())) {
    result.error = reply->errorString();
  } else {
    result.ok = true;
    result.body = body;
  }
  return result;
}

}  // namespace platform
