// The filter's field table and the query builder: each criteria row becomes
// a condition and a line of the description; the rows are joined by their
// links into one statement.

#include "filter/filterquery.h"

#include "core/numbertext.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "core/statusprops.h"
#include "filter/cyclerange.h"

#include <algorithm>

using K = FilterKind;
using G = FilterGroup;

// Chosen in a value list it means "no value"; Build also shows it in the description wherever a
// row compares with an empty text.
const QString kEmptyListItem = QStringLiteral("<LEER>");
// The code of an entry without a cycle number. CycleRow accepts it when typed, but refuses a row
// whose input merely ends up as it.
const QString kNoCycleCode = QStringLiteral("- - -");

// The statements take their columns from here, never from the combo's text.
const FilterField kFilterFields[kFilterFieldCount] = {
    {"Nr", K::Number, false, G::Number, "h.Nr", 0, "Nummer"},
    {"Autor", K::ValueList, false, G::ValueList, "h.Autor", 0, nullptr},
    {"Titel", K::Text, false, G::Text, "h.Titel", 0, nullptr},
    {"Auflage", K::Edition, false, G::Edition, "h.Auflage", 0, nullptr},
    {"Zyklus", K::Cycle, false, G::Cycle, "h.Zyklus", 0, nullptr},
    {"Gelesen", K::YesNo, false, G::YesNo, "h.GL", 0, nullptr},
    {"Bemerkung", K::Text, true, G::Text, "h.Bemerkung", 0, nullptr},
    {"Untertitel", K::Text, true, G::Text, "d.Untertitel", 0, nullptr},
    {"Person", K::Text, true, G::Persons, "d.Person", 0, nullptr},
    {"Inhalt", K::Text, true, G::Text, "d.Inhalt", 0, nullptr},
    {"Datum", K::Date, false, G::FirstAppearance, "d.Ersterscheinung", 0, "Ersterscheinung"},
    {"TiBiZeichner", K::ValueList, true, G::ValueList, "g.TiBiZeichner", 0, nullptr},
    {"IlluZeichner", K::ValueList, true, G::ValueList, "g.IlluZeichner", 0, nullptr},
    {"Rißzeichnung", K::YesNo, false, G::YesNo, "g.RZ", 0, nullptr},
    {"RiZeObjekt", K::Text, false, G::Text, "g.RiZeObjekt", 0, nullptr},
    {"RiZeZeichner", K::ValueList, true, G::ValueList, "g.RiZeZeichner", 0, nullptr},
    {"Änderung am", K::Date, false, G::ChangeDate, "s.StatusWert", 1, "Letzte Änderung"},
    {"Exemplare", K::Number, true, G::StatusNumber, "s.StatusWert", 2, nullptr},
    {"Zustand", K::ValueList, true, G::StatusList, "s.StatusWert", 3, nullptr},
    {"Verkäufer", K::ValueList, true, G::StatusList, "s.StatusWert", 4, nullptr},
    {"Kaufpreis", K::Number, true, G::StatusNumber, "s.StatusWert", 5, nullptr},
    {"Wert", K::Number, true, G::StatusNumber, "s.StatusWert", 6, nullptr},
    {"Lagerort", K::ValueList, true, G::StatusList, "s.StatusWert", 7, nullptr},
    {"ISBN", K::Number, true, G::StatusNumber, "s.StatusWert", 8, nullptr},
    {"Verlag", K::ValueList, true, G::StatusList, "s.StatusWert", 9, nullptr},
    {"Seitenzahl", K::Number, true, G::StatusNumber, "s.StatusWert", 10, nullptr},
    {"Format", K::ValueList, true, G::StatusList, "s.StatusWert", 11, nullptr},
    {"Coverart", K::ValueList, true, G::StatusList, "s.StatusWert", 12, nullptr},
    {"Genre", K::ValueList, true, G::StatusList, "s.StatusWert", 13, nullptr},
    {"Sprache", K::ValueList, true, G::StatusList, "s.StatusWert", 14, nullptr},
    {"Übersetzer", K::ValueList, true, G::StatusList, "s.StatusWert", 15, nullptr},
    {"Originaltitel", K::Text, true, G::StatusText, "s.StatusWert", 16, nullptr},
    {"Verliehen an", K::ValueList, true, G::StatusList, "s.StatusWert", 17, nullptr},
    {"Verleihdatum", K::Date, false, G::LendingDate, "s.StatusWert", 18, nullptr},
    {"Kritik", K::Text, true, G::StatusText, "s.StatusWert", 19, nullptr},
    {"Link zu", K::Number, false, G::Number, "l.LinkNum", 0, nullptr},
    {"Linktext", K::Text, true, G::Text, "l.LinkText", 0, nullptr},
    {"Serienlink", K::ValueList, true, G::ValueList, "l.LinkSerie", 0, nullptr},
};

// An index outside the table is held at its ends: a negative one gives the first field, one too
// large the last.
const FilterField& FilterFieldAt(int field) { return kFilterFields[std::clamp(field, 0, kFilterFieldCount - 1)]; }

QString FilterCaption(int field) { return QString::fromUtf8(FilterFieldAt(field).caption); }

// A status field reads its own property's rows from Status. For the others the alias before the
// dot picks the table and is then cut off: g.RiZeZeichner becomes SELECT DISTINCT RiZeZeichner
// FROM Gestaltung. Aliases other than h and g go to Links, so a value list field on a further
// table needs a branch here.
QString ValueListQuery(int field) {
  const FilterField& f = FilterFieldAt(field);
  if (f.status > 0)
    return QStringLiteral("SELECT DISTINCT StatusWert FROM Status WHERE ENum=%1 ORDER BY StatusWert;").arg(f.status);
  const QString column = QString::fromLatin1(f.column).mid(2);
  const char* table = f.column[0] == 'h' ? "HEFTLIST" : f.column[0] == 'g' ? "Gestaltung" : "Links";
  return QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1;").arg(column, QLatin1String(table));
}

namespace {

// Both arrays are indexed by a row's link; index 0 is the empty text after the last row. The words
// end in a blank because the next condition follows directly.
const QString kClauseLinks[] = {QString(), QStringLiteral("AND "), QStringLiteral("OR "), QStringLiteral("XOR ")};
const QString kDescriptionLinks[] = {QString(), QStringLiteral("UND "), QStringLiteral("ODER "),
                                     QStringLiteral("ENTWEDER ODER ")};

// NumberRow lowers larger input to this number, while CycleRow refuses input above kHighestCycle.
constexpr int kHighestNr = 99999;
constexpr int kHighestCycle = 999;
// A status number as its stored text reads, decimal comma or point.
const QString kStatusNumberValue = QStringLiteral("CAST(REPLACE(s.StatusWert, ',', '.') AS REAL)");

// Conditions are joined by plain appending, so each one has to end in a blank; this one comes with
// the value.
QString Quoted(const QString& text) { return SqlText(text) + QLatin1Char(' '); }

// One star typed at either end is taken as a deliberate pattern and nothing is added: "abc"
// becomes "*abc*", but "abc*" stays as it is. An empty text becomes "**".
QString WithStars(const QString& text) {
  if (text.startsWith(QLatin1Char('*')) || text.endsWith(QLatin1Char('*'))) return text;
  return QLatin1Char('*') + text + QLatin1Char('*');
}

// The number the digits at the start of a text form, held below 10^18.
qint64 LeadingWholeNumber(const QString& text) {
  // Reading stops at the first character that is not 0 to 9: "12a3" gives 12, and an empty text or
  // one that starts with a letter gives 0. Once n has reached 10^17, further digits are passed
  // over, so a longer number keeps its first 18 digits and cannot overflow.
  qint64 n = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') break;
    if (n < 100000000000000000LL) n = n * 10 + (c.unicode() - u'0');
  }
  return n;
}

// The number a status number row compares with: an amount keeps its
// decimals, typed with a comma or a point; the others are whole numbers.
QString NumberOfRow(int k, const QString& typed) {
  // An amount without a readable number at its start compares as 0, so the condition never lacks
  // its right-hand side.
  if (IsStatusAmount(k)) return LeadingStatusNumber(WithDecimalPoint(typed)).value_or(QStringLiteral("0"));
  return QString::number(LeadingWholeNumber(typed));
}

// Each status row tests a row of Status of its own, so two status rows
// joined by AND can hold for two properties of one entry. A property
// without a row has no value, as one with an empty value. The subquery
// reads the property's rows once, not once per entry.
QString StatusCondition(int k, const QString& inner, bool noValue) {
  // Asking for "no value" excludes the entries that have one, which catches both a missing row and
  // an empty text. A single NULL in the list would make NOT IN true for no entry at all, hence the
  // IS NOT NULL.
  if (noValue)
    return QStringLiteral("h.Nr NOT IN (SELECT s.Nr FROM Status s WHERE s.ENum=%1 AND s.Nr IS NOT NULL AND "
                          "s.StatusWert<>'') ")
        .arg(k);
  // The inner condition loses its trailing blank, and the closing bracket brings the one that the
  // next link needs.
  return QStringLiteral("h.Nr IN (SELECT s.Nr FROM Status s WHERE s.ENum=%1 AND ").arg(k) + inner.trimmed() +
         QStringLiteral(") ");
}

// Year, month and day in this order with fixed widths sort as text just as they do as dates, so <
// and > work on the stored text.
QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString ShownDate(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' '); }

// A segment's truth as 0 or 1; an unknown value (the missing row of a left
// join) counts as false.
QString Truth(const QString& segment) {
  // The segment's own trailing blank separates it from THEN; a condition built without one would
  // break the CASE expression.
  return QStringLiteral("(CASE WHEN ") + segment + QStringLiteral("THEN 1 ELSE 0 END)");
}

}  // namespace

// Positions 0 to 3 mean equal, unequal, less and greater. Each row function fills both arrays
// before it uses them, and Build reads the word afterwards for the description, so a row function
// that skipped this would show the words of the row before.
void FilterQueryBuilder::SetNumericOperators() {
  const char* sql[] = {"=", "<>", "<", ">"};
  const char* words[] = {" = ", " ungleich ", " kleiner als ", " größer als "};
  for (int i = 0; i < 4; ++i) {
    SqlOperators[i] = QString::fromUtf8(sql[i]);
    OperatorWords[i] = QString::fromUtf8(words[i]);
  }
}

// The same position means something else here: 2 is LIKE instead of less, and 3 has no operator,
// so a text row's operator has to stay within 0 to 2.
void FilterQueryBuilder::SetTextOperators() {
  const char* sql[] = {"=", "<>", " LIKE ", ""};
  const char* words[] = {" = ", " ungleich ", " ähnlich wie ", ""};
  for (int i = 0; i < 4; ++i) {
    SqlOperators[i] = QString::fromUtf8(sql[i]);
    OperatorWords[i] = QString::fromUtf8(words[i]);
  }
}

// Equal and unequal become pattern comparisons for a value that begins with the day and goes on
// after it; the shown words stay those of the numeric operators.
void FilterQueryBuilder::SetDatePrefixOperators() {
  const char* sql[] = {" LIKE ", " NOT LIKE ", "<", ">"};
  const char* words[] = {" = ", " ungleich ", " kleiner als ", " größer als "};
  for (int i = 0; i < 4; ++i) {
    SqlOperators[i] = QString::fromUtf8(sql[i]);
    OperatorWords[i] = QString::fromUtf8(words[i]);
  }
}

// Fills out with the condition and the description of one row and may correct the typed text in c.
// False means that the row cannot be used; only a cycle row can give that.
bool FilterQueryBuilder::BuildRow(FilterCriterion& c, Built& out) {
  const FilterField& f = FilterFieldAt(c.field);
  const QString column = QString::fromLatin1(f.column);
  // The operator indexes arrays of four, so it is held within them.
  const int op = std::clamp(c.op, 0, 3);
  switch (f.group) {
    case G::Number:
      NumberRow(c, column, op, out);
      break;
    case G::Text:
    case G::StatusText:
    case G::Persons:
      TextRow(f, c, column, op, out);
      break;
    case G::ValueList:
    case G::StatusList:
      ListRow(f, c, column, op, out);
      break;
    case G::StatusNumber:
      StatusNumberRow(f.status, c, column, op, out);
      break;
    case G::Edition:
      EditionRow(c, column, op, out);
      break;
    case G::YesNo:
      YesNoRow(c, column, out);
      break;
    case G::FirstAppearance:
    case G::ChangeDate:
    case G::LendingDate:
      DateRow(f, c, column, op, out);
      break;
    case G::Cycle:
      if (!CycleRow(c, column, op, out)) return false;
      break;
  }
  // The alias of the row's column tells Build which tables to join. Status needs no flag, since
  // its conditions are subqueries of their own.
  if (column.startsWith(QLatin1String("d."))) usesDetails_ = true;
  if (column.startsWith(QLatin1String("g."))) usesGestaltung_ = true;
  if (column.startsWith(QLatin1String("l."))) usesLinks_ = true;
  return true;
}

// The typed text is read up to its first non-digit. Too large a number is also written back to the
// criterion: "123456" becomes 99999 in the condition and in c.text, so both stay in step.
void FilterQueryBuilder::NumberRow(FilterCriterion& c, const QString& column, int op, Built& out) {
  SetNumericOperators();
  qint64 n = LeadingWholeNumber(c.text);
  if (n > kHighestNr) {
    n = kHighestNr;
    c.text = QString::number(kHighestNr);
  }
  const QString value = QString::number(n) + QLatin1Char(' ');
  out.condition = column + SqlOperators[op] + value;
  out.description = value;
}

void FilterQueryBuilder::TextRow(const FilterField& f, FilterCriterion& c, const QString& column, int op,
                                 Built& out) {
  SetTextOperators();
  // The stars go into the criterion itself, so the caller's row holds the pattern that was
  // searched for.
  if (op == filterop::kLike) c.text = WithStars(c.text);
  const QString value = Quoted(c.text);
  if (f.group == G::Text) {
    out.condition = column + SqlOperators[op] + value;
    out.description = value;
  } else if (f.group == G::StatusText) {
    // "Is" with an empty text asks for entries without the property. These may have no Status row
    // to compare with, so StatusCondition turns the question round.
    const bool noValue = op == filterop::kIs && c.text.isEmpty();
    out.condition = StatusCondition(f.status, column + SqlOperators[op] + value, noValue);
    out.description = value;
  } else {
    // The nine person columns are tested together. "Unequal" has to hold for all of them and is
    // joined with AND; for the other operators one hit is enough, hence OR. The brackets keep
    // these ORs apart from the links between rows.
    out.condition = QStringLiteral("(d.Person1") + SqlOperators[op] + value;
    for (int n = 2; n <= 9; ++n)
      out.condition += (op == filterop::kNot ? QStringLiteral("AND ") : QStringLiteral("OR ")) +
                       QStringLiteral("d.Person%1").arg(n) + SqlOperators[op] + value;
    out.condition += QStringLiteral(") ");
    out.description = value + QLatin1Char(' ');
  }
}

void FilterQueryBuilder::ListRow(const FilterField& f, FilterCriterion& c, const QString& column, int op,
                                 Built& out) {
  SetTextOperators();
  QString value;
  bool noValue = false;
  // LIKE works with the typed text, the other operators with the entry chosen in the list.
  if (op == filterop::kLike) {
    // An empty text gets no stars, since "**" would match any value instead of an empty one.
    if (!c.text.isEmpty()) c.text = WithStars(c.text);
    value = Quoted(c.text);
  } else if (c.listText == kEmptyListItem) {
    value = QStringLiteral("'' ");
    noValue = op == filterop::kIs;
  } else {
    value = Quoted(c.listText);
  }
  // Taken before the extra test is appended, so the description shows only the chosen value.
  out.description = value;
  // Keeps entries with an empty value out: "unequal X" becomes column<>'X' AND column<>'', where
  // the first half alone would also accept an empty text. No brackets are needed, because AND
  // binds more tightly than the OR that may follow.
  if (!c.listLastItem && c.field != kFilterFieldAutor)
    value += QStringLiteral("AND ") + column + QStringLiteral("<>'' ");
  if (f.group == G::StatusList)
    out.condition = StatusCondition(f.status, column + SqlOperators[op] + value, noValue);
  else
    out.condition = column + SqlOperators[op] + value;
}

void FilterQueryBuilder::StatusNumberRow(int k, const FilterCriterion& c, const QString& column, int op, Built& out) {
  SetNumericOperators();
  const QString v = c.text.trimmed();
  QString inner;
  // With nothing typed the row asks about the empty text itself. Otherwise empty values are
  // excluded before the comparison, since read as numbers they would count as 0 and pass a test
  // such as "less than 5".
  if (v.isEmpty())
    inner = column + SqlOperators[op] + QStringLiteral("''");
  else if (k == 8)  // the ISBN is a text and compares as one
    inner = column + SqlOperators[op] + Quoted(v) + QStringLiteral("AND s.StatusWert<>''");
  else
    inner = QStringLiteral("s.StatusWert<>'' AND ") + kStatusNumberValue + SqlOperators[op] + NumberOfRow(k, v);
  // Only "is" with nothing typed means "no value"; "unequal" with nothing typed finds the entries
  // that have one.
  out.condition = StatusCondition(k, inner, v.isEmpty() && op == filterop::kIs);
  out.description = c.text + (IsStatusAmount(k) ? QStringLiteral(" € ") : QStringLiteral(" "));
}

void FilterQueryBuilder::EditionRow(const FilterCriterion& c, const QString& column, int op, Built& out) {
  SetNumericOperators();
  const QString value = QString::number(c.edition) + QLatin1Char(' ');
  out.condition = column + SqlOperators[op] + value;
  // Edition 0 is compared as the number 0 but described as "none".
  out.description = c.edition == 0 ? QStringLiteral("Keine ") : value;
}

// c.yesNo is the position in the choice, where 0 is yes. The condition brings its own comparison;
// the operators are set for the word that Build puts into the description.
void FilterQueryBuilder::YesNoRow(const FilterCriterion& c, const QString& column, Built& out) {
  SetTextOperators();
  // Any value but 0 means yes: files from elsewhere hold 255 or 1 where
  // ours hold -1, and the list shows them all as yes.
  const bool yes = c.yesNo == 0;
  out.condition = column + (yes ? QStringLiteral("<>0 ") : QStringLiteral("=0 "));
  out.description = yes ? QStringLiteral("Ja ") : QStringLiteral("Nein ");
}

void FilterQueryBuilder::DateRow(const FilterField& f, const FilterCriterion& c, const QString& column, int op,
                                 Built& out) {
  // The three date groups are stored differently: the first appearance is a column of DETAILS
  // compared as a date, the other two are texts in Status that begin with or consist of the day as
  // yyyy-MM-dd.
  const int k = f.status;
  if (f.group == G::FirstAppearance) {
    SetNumericOperators();
    // DateValue reads the short date as the system writes it.
    out.condition = column + SqlOperators[op] + QStringLiteral("DateValue('") +
                    c.date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("') ");
  } else if (f.group == G::ChangeDate) {
    // The stamp begins with its day: IST and UNGLEICH compare that prefix.
    QString value;
    if (op <= filterop::kNot) {
      SetDatePrefixOperators();
      value = QLatin1Char('\'') + DateText(c.date) + QStringLiteral("*'");
    } else {
      // Less and greater compare the text with the bare day. A stamp of that same day is longer
      // and sorts after it, so "less" leaves it out.
      SetNumericOperators();
      value = QLatin1Char('\'') + DateText(c.date) + QLatin1Char('\'');
    }
    out.condition = StatusCondition(k, column + SqlOperators[op] + value, false);
  } else {
    SetNumericOperators();
    // An empty text is smaller than any day and unequal to it, so without the second test entries
    // with an empty lending date would pass both comparisons.
    const QString value = QLatin1Char('\'') + DateText(c.date) + QStringLiteral("' AND s.StatusWert<>''");
    out.condition = StatusCondition(k, column + SqlOperators[op] + value, false);
  }
  out.description = ShownDate(c.date);
}

// Takes a Roman numeral, the code for no cycle, or a number, which is converted: "5" becomes V.
// The accepted code is written back to the criterion in capitals.
bool FilterQueryBuilder::CycleRow(FilterCriterion& c, const QString& column, int op, Built& out) {
  SetNumericOperators();
  QString code = c.text.toUpper();
  if (!IsRomanNumber(code) && code != kNoCycleCode) {
    const int n = LeadingDigits(code);
    // A number above 999, or one without a Roman form, ends as the no-cycle code. That code is put
    // into the criterion and the row refused, so the search does not run with a value the user
    // never typed.
    code = n > kHighestCycle ? kNoCycleCode : NumberToRoman(n);
    if (code.isEmpty()) code = kNoCycleCode;
    c.text = code;
    if (code == kNoCycleCode) return false;
  }
  c.text = code;
  QString field = column;
  QString value = Quoted(code);
  out.description = value;
  // Roman numerals do not sort by value as text, so less and greater are replaced by a list of
  // codes. With I, II and III in the table, "less than III" gives (h.Zyklus='I' OR h.Zyklus='II').
  // The no-cycle code has no number to expand from and keeps the plain comparison.
  if ((op == filterop::kLess || op == filterop::kGreater) && code != kNoCycleCode) {
    const CycleTable::Expansion e = cycles_.Expand(code, op);
    // Only the SQL operator is replaced; the word stays, so the description still reads "less
    // than" and the typed code. The next row sets the operators afresh.
    SqlOperators[op] = e.sqlOperator;
    field = QLatin1Char('(') + column;
    value = e.valueText + QStringLiteral(") ");
  }
  out.condition = field + SqlOperators[op] + value;
  return true;
}

// Builds the rows in order and stops at the first refused one, returning its row number and no
// statement. The criteria are changed on the way where a row function corrects them. At least one
// row is required, since WHERE would otherwise have no condition.
FilterQuery FilterQueryBuilder::Build(std::vector<FilterCriterion>& rows) {
  FilterQuery q;
  // The flags belong to one statement; left over from an earlier call they would add joins that no
  // row asks for.
  usesDetails_ = usesGestaltung_ = usesLinks_ = false;
  // XOR ranks below OR: the rows are cut at their XOR links and the parts
  // compared by their truth.
  QStringList segments;
  QString segment;
  for (size_t i = 0; i < rows.size(); ++i) {
    FilterCriterion& c = rows[i];
    Built built;
    if (!BuildRow(c, built)) {
      q.refusedRow = c.row;
      return q;
    }
    // The last row's link is ignored, because no condition follows it.
    const int link = i + 1 < rows.size() ? std::clamp(c.link, 0, 3) : filterlink::kNone;
    segment += built.condition;
    // An XOR closes the current segment and adds no word to the clause; AND and OR stay inside the
    // segment under SQL's own precedence.
    if (link == filterlink::kXor) {
      segments << segment;
      segment.clear();
    } else {
      segment += kClauseLinks[link];
    }
    QString shown = built.description;
    // A row that compares with nothing would leave a gap or bare quotes in the description, so the
    // list's word for empty is shown instead.
    const QString bare = shown.trimmed();
    if (bare.isEmpty() || bare == QLatin1String("''")) shown = kEmptyListItem + QLatin1Char(' ');
    const FilterField& f = FilterFieldAt(c.field);
    // The operator word has to be read in the same pass as BuildRow, before the next row
    // overwrites the arrays.
    q.description += QString::fromUtf8(f.name ? f.name : f.caption) + OperatorWords[std::clamp(c.op, 0, 3)] + shown +
                     kDescriptionLinks[link];
  }
  segments << segment;
  QString where = segments.first();
  // Folds the segments from the left. Three of them give ((A <> B) <> C), each reduced to 0 or 1.
  // If all three hold, 1 <> 1 is 0 and 0 <> 1 is 1, so the chain is true when an odd number of
  // segments holds. A single segment goes in unchanged.
  for (int i = 1; i < segments.size(); ++i)
    where = (i == 1 ? QStringLiteral("(") + Truth(where) : QStringLiteral("(") + where.trimmed()) +
            QStringLiteral(" <> ") + Truth(segments[i]) + QStringLiteral(") ");

  QString from = QStringLiteral("HEFTLIST h ");
  // Each join wraps the source so far in brackets, so they nest in any combination. LEFT JOIN
  // keeps entries that have no row in the joined table.
  if (usesDetails_) from = QLatin1Char('(') + from + QStringLiteral("LEFT JOIN DETAILS d ON h.nr=d.nr) ");
  if (usesGestaltung_) from = QLatin1Char('(') + from + QStringLiteral("LEFT JOIN Gestaltung g ON h.nr=g.nr) ");
  if (usesLinks_) from = QLatin1Char('(') + from + QStringLiteral("LEFT JOIN Links l ON h.nr=l.nr) ");
  // DISTINCT is needed because a join repeats an entry once for each of its matching rows, such as
  // several links; the result lists it once.
  q.sql = QStringLiteral("SELECT DISTINCT h.nr, h.autor, h.titel, h.auflage, h.zyklus, h.gl, h.bemerkung FROM ") +
          from + QStringLiteral("WHERE ") + where + QStringLiteral("ORDER BY h.Nr;");
  return q;
}
