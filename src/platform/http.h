#pragma once

// Fetching a page or a picture over HTTP, the way the web import has always
// waited for it: one request at a time, the caller waiting for the whole
// body while the windows keep painting.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform {

struct HttpLimits {
  int timeoutMs = 30000;                  // for the whole transfer
  qint64 maxBodyBytes = 20 * 1024 * 1024;  // a longer body is refused
};

struct HttpResult {
  bool ok = false;     // the server answered with a whole body
  int status = 0;      // the HTTP status; the body counts whatever it is
  QByteArray body;
  QString error;       // why it failed, for the log
};

// GETs url and waits for the answer, processing window events meanwhile.
// Redirects are not followed: their body is the answer. Fails without an
// answer (no connection, unknown host, time-out), for a body above the
// limit, and for a URL other than http or https.
HttpResult HttpGet(const QUrl& url, const HttpLimits& limits = HttpLimits());

}  // namespace platform
