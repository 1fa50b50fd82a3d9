#pragma once

// The list as a plain Qt program would show it, for the bare side of the
// list benchmarks and bench/launch.sh: the seven list columns of HEFTLIST
// read with bare sqlite3 into texts (the same texts the list shows), a
// table model over them and a table view; sorting, finding and refreshing
// a row done on them the plain way.

#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <QTableView>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

class BareListModel : public QAbstractTableModel {
 public:
  using Row = std::array<QString, 7>;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 7; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
    return rows_[size_t(index.row())][size_t(index.column())];
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const headers[] = {"Nr", "Autor", "Titel", "AL", "Zyklus", "GE", "Bemerkung"};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section > 6) return QVariant();
    return QString::fromLatin1(headers[section]);
  }

  // A row of HEFTLIST's first seven columns as the list shows it.
  static Row RowOf(sqlite3_stmt* st) {
    auto text = [st](int i) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    Row row;
    row[0] = QString::number(sqlite3_column_int(st, 0));
    row[1] = text(1);
    row[2] = text(2);
    if (const int edition = sqlite3_column_int(st, 3)) row[3] = QString::number(edition);
    row[4] = sqlite3_column_type(st, 4) == SQLITE_NULL ? QStringLiteral("? ? ?") : text(4);
    if (sqlite3_column_int(st, 5) != 0) row[5] = QStringLiteral("ü");
    row[6] = text(6);
    return row;
  }

  // Rows made elsewhere, in place of what the model held.
  void assign(std::vector<Row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }

  // The whole list, in number order, in place of what the model held.
  void read(sqlite3* db) {
    beginResetModel();
    rows_.clear();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM HEFTLIST ORDER BY Nr;", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) rows_.push_back(RowOf(st));
    sqlite3_finalize(st);
    endResetModel();
  }

  // The rows by a column, stable: numbers by value for "Nr" and "AL", the
  // other columns as German text without case.
  void sortBy(int col, bool descending) {
    const size_t n = rows_.size();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (col == 0 || col == 3) {
      std::vector<double> keys(n);
      for (size_t i = 0; i < n; ++i) keys[i] = rows_[i][size_t(col)].toDouble();
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? keys[size_t(a)] > keys[size_t(b)] : keys[size_t(a)] < keys[size_t(b)];
      });
    } else {
      QCollator collator(QLocale(QLocale::German, QLocale::Germany));
      collator.setCaseSensitivity(Qt::CaseInsensitive);
      std::vector<QCollatorSortKey> keys;
      keys.reserve(n);
      for (size_t i = 0; i < n; ++i) keys.push_back(collator.sortKey(rows_[i][size_t(col)]));
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)]);
        return descending ? c > 0 : c < 0;
      });
    }
    emit layoutAboutToBeChanged();
    std::vector<Row> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = std::move(rows_[size_t(order[i])]);
    rows_ = std::move(sorted);
    emit layoutChanged();
  }

  // The row of a number in a list in number order, by halves; -1 when none.
  int rowOfNumber(int nr) const {
    auto at = std::lower_bound(rows_.begin(), rows_.end(), nr,
                               [](const Row& row, int n) { return row[0].toInt() < n; });
    return at != rows_.end() && at->at(0).toInt() == nr ? int(at - rows_.begin()) : -1;
  }
  // The same, row by row, as the number's text.
  int scanForNumber(int nr) const {
    const QString text = QString::number(nr);
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i][0] == text) return int(i);
    return -1;
  }

  // Row r written anew from the HEFTLIST row of its number.
  void refresh(sqlite3* db, int r) {
    const std::string sql = "SELECT * FROM HEFTLIST WHERE Nr=" + rows_[size_t(r)][0].toStdString() + ";";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) rows_[size_t(r)] = RowOf(st);
    sqlite3_finalize(st);
    emit dataChanged(index(r, 0), index(r, 6));
  }

 private:
  std::vector<Row> rows_;
};

// A table view over the bare list, as a plain program shows it.
struct BareListWindow {
  BareListWindow() {
    view.setModel(&model);
    view.resize(1000, 700);
  }
  // Makes row r current and selected, in the middle of the view.
  void bringToMiddle(int r) {
    view.selectRow(r);
    view.scrollTo(model.index(r, 0), QAbstractItemView::PositionAtCenter);
  }
  BareListModel model;
  QTableView view;
};
