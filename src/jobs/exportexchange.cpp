// The exchange records of the export: the list record of a shown row from
// its grid cells and the details record of an entry from its rows in Details,
// Gestaltung, Status and Links, as the exchange pair holds them.

#include "core/exchangefile.h"
#include "core/globals.h"
#include "jobs/exportwriters.h"
#include "platform/database.h"

#include <QDateTime>

#include <array>
#include <charconv>
#include <iterator>

namespace {

// yyyy-MM-dd of a date the engine holds (years 100 to 9999), without
// the cost of a date format.
QString IsoDate(const QDate& date) {
  QString text(10, QLatin1Char('-'));
  auto digits = [&text](int value, int at, int count) {
    for (int i = at + count - 1; i >= at; --i, value /= 10) text[i] = QLatin1Char(char('0' + value % 10));
  };
  digits(date.year(), 0, 4);
  digits(date.month(), 5, 2);
  digits(date.day(), 8, 2);
  return text;
}

// A stored value as the file writes it: nothing for null, a date as
// yyyy-mm-dd.
QString StoredText(const QVariant& value) {
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::QDate:
      return IsoDate(value.toDate());
    case QMetaType::QDateTime:
      return IsoDate(value.toDateTime().date());
    default:
      return value.toString();
  }
}

// A whole number's digits, as its text has them.
void AppendDecimal(Utf8Record& into, qint64 number) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  into.append(QByteArrayView(digits, end - digits));
}

// The statements of an entry's details in the order they run, each
// prepared once per export and run for one entry after the other.
const char* const kDetailQueries[] = {
    "SELECT * FROM Details WHERE Nr=?;",
    "SELECT * FROM Gestaltung WHERE Nr=?;",
    "SELECT ENum, StatusWert FROM Status WHERE Nr=? ORDER BY ENum;",
    "SELECT * FROM Links WHERE Nr=? ORDER BY ENum;",
};
static_assert(std::size(kDetailQueries) == kExportDetailQueries);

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

QString ExportJob::DetailQueryText(int query, int nr) {
  return QString::fromLatin1(kDetailQueries[query]).replace(QLatin1Char('?'), QString::number(nr));
}

std::unique_ptr<platform::Recordset> ExportJob::DetailRows(int query, int nr) {
  lastQuery_ = query;
  lastQueryNr_ = nr;
  std::unique_ptr<platform::QueryDef>& prepared = detailQueries_[size_t(query)];
  if (!prepared) prepared = db_.createQueryDef(QString::fromLatin1(kDetailQueries[query]));
  prepared->setParameter(0, nr);
  // Forward-only: only the values used are read from a row.
  return prepared->openRecordset(platform::Recordset::Type::ForwardOnly);
}

bool ExportJob::ExchangeDetailValues(int nr) {
  Utf8Record& values = detailValues_;
  values.clear();
  // A text as the engine holds it; any other value by its text.
  auto take = [](Utf8Record& into, const platform::Recordset& rs, int c) {
    if (const std::optional<QByteArrayView> bytes = rs.statementTextBytes(c))
      into.append(*bytes);
    else if (const std::optional<qint64> number = rs.statementWholeNumber(c))
      AppendDecimal(into, *number);
    else
      into.append(rs.text(c));
  };
  {
    const auto rs = DetailRows(0, nr);
    if (rs->eof()) return false;
    // The first appearance is a date; the others are read as their texts.
    for (int c = 0; c < 13; ++c) c == 1 ? values.append(StoredText(rs->value(c))) : take(values, *rs, c);
  }
  {
    const auto rs = DetailRows(1, nr);
    if (rs->eof()) {
      for (int c = 0; c < 5; ++c) values.append(QByteArrayView());
    } else {
      take(values, *rs, 1);
      take(values, *rs, 2);
      values.append(QByteArrayView(rs->value(3).toBool() ? "Ja" : ""));
      take(values, *rs, 4);
      take(values, *rs, 5);
    }
  }
  {
    // Property k's value at k - 1, the last read of a property standing.
    std::array<int, kStatusValues> at;
    at.fill(-1);
    statusRead_.clear();
    for (const auto rs = DetailRows(2, nr); !rs->eof(); rs->moveNext()) {
      const std::optional<qint64> number = rs->statementWholeNumber(0);
      const qint64 k = number ? *number : rs->value(0).toInt();
      if (k < 1 || k > kStatusValues) continue;
      take(statusRead_, *rs, 1);
      at[size_t(k - 1)] = statusRead_.size() - 1;
    }
    for (const int i : at) values.append(i < 0 ? QByteArrayView() : statusRead_[i]);
  }
  for (const auto rs = DetailRows(3, nr); !rs->eof(); rs->moveNext()) {
    take(values, *rs, 2);
    take(values, *rs, 3);
    take(values, *rs, 4);
  }
  return true;
}
