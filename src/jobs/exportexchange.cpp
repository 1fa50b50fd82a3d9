// The exchange records of the export: the list record of a shown row from
// its grid cells and the details record of an entry from its rows in Details,
// Gestaltung, Status and Links, as the exchange pair holds them.

#include "core/exchangefile.h"
#include "core/sqlexec.h"
#include "jobs/exportwriters.h"
#include "platform/database.h"

#include <QDateTime>

namespace {

// A stored value as the file writes it: nothing for null, a date as
// yyyy-mm-dd.
QString StoredText(const QVariant& value) {
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
      return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    default:
      return value.toString();
  }
}

std::unique_ptr<platform::Recordset> Query(platform::Database& db, const QString& sql) {
  return OpenRecordset(db, sql, platform::Recordset::Type::ForwardOnly);
}

}  // namespace

QStringList ExportJob::ExchangeListValues(const QStringList& cells) {
  auto cell = [&cells](int c) { return ExchangeValue(cells.value(c)); };
  const QString edition = cell(3);
  return {cell(0).trimmed(),
          cell(1).trimmed(),
          cell(2).trimmed(),
          // The grid leaves the edition of an entry not owned empty.
          edition.isEmpty() ? QStringLiteral("-") : edition,
          cell(4).trimmed(),
          // The grid shows the read mark there.
          cell(5).isEmpty() ? QStringLiteral("Nein") : QStringLiteral("Ja"),
          cell(6).trimmed()};
}

std::optional<QStringList> ExportJob::ExchangeDetailValues(int nr) {
  const QString n = QString::number(nr);
  QStringList values;
  values.reserve(kDetailValues + kStatusValues + 6);
  {
    auto rs = Query(db_, QStringLiteral("SELECT * FROM Details WHERE Nr=") + n + QLatin1Char(';'));
    if (rs->eof()) return std::nullopt;
    for (int c = 0; c < 13; ++c) values << StoredText(rs->value(c));
  }
  {
    auto rs = Query(db_, QStringLiteral("SELECT * FROM Gestaltung WHERE Nr=") + n + QLatin1Char(';'));
    if (rs->eof()) {
      for (int c = 0; c < 5; ++c) values << QString();
    } else {
      values << StoredText(rs->value(1)) << StoredText(rs->value(2))
             << (rs->value(3).toBool() ? QStringLiteral("Ja") : QString()) << StoredText(rs->value(4))
             << StoredText(rs->value(5));
    }
  }
  {
    QStringList status(kStatusValues);
    auto rs = Query(db_, QStringLiteral("SELECT ENum, StatusWert FROM Status WHERE Nr=") + n +
                    QStringLiteral(" ORDER BY ENum;"));
    for (; !rs->eof(); rs->moveNext()) {
      const int k = rs->value(0).toInt();
      if (k >= 1 && k <= kStatusValues) status[k - 1] = StoredText(rs->value(1));
    }
    values << status;
  }
  {
    auto rs = Query(db_, QStringLiteral("SELECT * FROM Links WHERE Nr=") + n + QStringLiteral(" ORDER BY ENum;"));
    for (; !rs->eof(); rs->moveNext())
      values << StoredText(rs->value(2)) << StoredText(rs->value(3)) << StoredText(rs->value(4));
  }
  for (QString& value : values) value = ExchangeValue(value);
  return values;
}
