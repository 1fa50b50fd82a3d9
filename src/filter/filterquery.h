#pragma once

// The filter's searchable fields and the query builder: up to three
// criteria rows become one SELECT over HEFTLIST and the tables joined to it,
// and in parallel the readable description of the filter.

#include <QDate>
#include <QString>

#include <vector>

class CycleTable;

// The value control and operator list a field offers in the dialog.
enum class FilterKind { Number, Cycle, Text, ValueList, Edition, YesNo, Date };

// The rule that turns a row of the field into its condition.
enum class FilterGroup {
  Number, Text, StatusText, Persons, ValueList, StatusList, StatusNumber, Edition, YesNo,
  FirstAppearance, ChangeDate, LendingDate, Cycle
};

struct FilterField {
  const char* caption;  // the field combo's item, UTF-8
  FilterKind kind;
  bool mayStayBlank;    // the text box may stay empty
  FilterGroup group;
  const char* column;   // the field in the clause; "d.Person" stands for the nine
  int status;           // the status property (ENum), 0 for none
  const char* name;     // the field's name in the description; nullptr: the caption
};

constexpr int kFilterFieldCount = 38;
constexpr int kFilterFieldAutor = 1;  // its value list has no "<LEER>"
// The field number is the index into this table and into the field combo.
extern const FilterField kFilterFields[kFilterFieldCount];
const FilterField& FilterFieldAt(int field);
QString FilterCaption(int field);

// The value list of a field of kind ValueList: its query.
QString ValueListQuery(int field);

// Operator indexes and link indexes as the dialog's combos hold them.
namespace filterop {
constexpr int kIs = 0;
constexpr int kNot = 1;
constexpr int kLess = 2;  // "KLEINER"
constexpr int kLike = 2;  // "ÄHNLICH"
constexpr int kGreater = 3;
}  // namespace filterop
namespace filterlink {
constexpr int kNone = 0;
constexpr int kAnd = 1;
constexpr int kOr = 2;
constexpr int kXor = 3;
}  // namespace filterlink

extern const QString kEmptyListItem;  // "<LEER>", the value lists' last item
extern const QString kNoCycleCode;    // "- - -"

// One criteria row as the dialog hands it over.
struct FilterCriterion {
  int row = 0;       // 0 to 2
  int field = 0;
  int op = 0;
  QString text;      // the text box; the builder may rewrite it
  int edition = 0;   // index in the edition list (0 "Keine")
  int yesNo = 0;     // 0 "Ja", 1 "Nein"
  QString listText;  // the value list's selected item
  bool listLastItem = false;  // that item is the list's last one
  QDate date;
  int link = 0;      // to the next row
};

struct FilterQuery {
  QString sql;          // the statement; empty when a row was refused
  QString description;  // as far as it was built
  int refusedRow = -1;  // the row whose cycle value was refused
};

class FilterQueryBuilder {
 public:
  explicit FilterQueryBuilder(CycleTable& cycles) : cycles_(cycles) {}

  // Builds the statement and the description from the rows in order; the
  // rows' texts are rewritten where the rules say so. A refused cycle value
  // ends the build there. Throws DbError when the cycle table cannot be read.
  FilterQuery Build(std::vector<FilterCriterion>& rows);

  // The operator tables, indexed by the operator combo's index.
  void SetNumericOperators();
  void SetTextOperators();
  void SetDatePrefixOperators();
  QString SqlOperators[4];
  QString OperatorWords[4];

 private:
  struct Built {
    QString condition;    // SQL, ends in a blank
    QString description;  // the description value
  };
  bool BuildRow(FilterCriterion& c, Built& out);
  // The rules by the field's group: each sets the operator tables it
  // compares with, and may rewrite the row's text.
  void NumberRow(FilterCriterion& c, const QString& column, int op, Built& out);
  void TextRow(const FilterField& f, FilterCriterion& c, const QString& column, int op, Built& out);
  void ListRow(const FilterField& f, FilterCriterion& c, const QString& column, int op, Built& out);
  void StatusNumberRow(int k, const FilterCriterion& c, const QString& column, int op, Built& out);
  void EditionRow(const FilterCriterion& c, const QString& column, int op, Built& out);
  void YesNoRow(const FilterCriterion& c, const QString& column, Built& out);
  void DateRow(const FilterField& f, const FilterCriterion& c, const QString& column, int op, Built& out);
  // False when the cycle value is refused.
  bool CycleRow(FilterCriterion& c, const QString& column, int op, Built& out);

  CycleTable& cycles_;
  bool usesDetails_ = false;
  bool usesGestaltung_ = false;
  bool usesLinks_ = false;
};
