/*
 * Fills the list and its side tables with a small collection and works the filter dialog through
 * its widgets. Run opens the dialog with WithDialog, enters the criteria with SetRow and presses
 * the run button. Once the dialog has closed it gathers the grid, the statement and the global
 * texts into a FilterOutcome. The work for the dialog is queued before the menu command, since the
 * command itself opens the dialog.
 */
#include "filter_fixture.h"

#include "filter/filterquery.h"
#include "keyinput.h"
#include "listgrids/listgrids.h"
#include "platform/textbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

void FilterTest::SetUp() {
  StartWith({
      {1, "Clark Darlton", "Unternehmen Stardust", 1, "I", true, nullptr},
      {2, "K. H. Scheer", "Die dritte Macht", 0, "I", false, "O'Neil"},
      {5, "Ärger", "Kirk's Sonne", 2, "II", true, ""},
      {12, "Kurt Mahr", "Sonnenwind", 3, "XII", false, "Rand"},
      {100, "William Voltz", "Die Hundert", 5, "- - -", true, nullptr},
      {150, "William Voltz", "Ohne Zyklus", 0, nullptr, false, nullptr},
      {99999, "Zebra", "Ende", 1, "IX", false, "Rand"},
  });
  // The statement names no columns, so a row must give its 13 values in table order. Issues 5,
  // 100, 150 and 99999 get no row here.
  for (const char* row : {
           "(1, '1961-09-08', 'Start', 'Perry Rhodan', 'Bull', '', '', '', '', '', '', '', 'Der Mond')",
           "(2, '1961-09-15', 'Zweiter', 'Bull', '', 'Gucky', '', '', '', '', '', '', 'Arkon')",
           "(12, '2023-12-17', 'Spät', 'Gucky', 'Atlan', 'Tolot', 'Icho', 'Fellmer', 'Ras', 'Betty', 'Tama', "
           "'Wuriu', 'Weit')",
       })
    RunSql(QStringLiteral("INSERT INTO Details VALUES %1;").arg(QString::fromUtf8(row)));
  for (const char* row : {
           "(1, 'Johnny Bruck', 'Bruck', -1, 'Raumschiff', 'Ingolf')",
           "(2, '', 'Ingolf', 0, 'Station', '')",
           "(12, 'Alfred Kelsner', 'Kelsner', 0, 'Sonde', 'Ingolf')",
       })
    RunSql(QStringLiteral("INSERT INTO Gestaltung VALUES %1;").arg(QString::fromUtf8(row)));
  // One row holds one property of an issue. The values are text in mixed forms, such as '0000002',
  // '0005.50' and '12,5', and some are empty. The doubled apostrophe in 'Stardust''s' is SQL
  // quoting and is stored as a single one.
  for (const char* row : {
           "(1, 1, '2023-12-17 um 10:00:00')", "(1, 2, '0000002')", "(1, 3, 'gut')", "(1, 4, 'Meier')",
           "(1, 5, '0005.50')", "(1, 6, '00012.5')", "(1, 8, '3811')", "(1, 10, '0000064')",
           "(1, 16, 'Stardust''s')", "(1, 17, 'Hans')", "(1, 18, '2024-01-05')", "(1, 19, '')",
           "(2, 1, '2023-12-18 um 09:00:00')", "(2, 3, 'gut')", "(2, 4, 'Schulz')", "(2, 5, '0000012')",
           "(2, 6, '12,5')", "(2, 8, '03900')", "(2, 17, '')",
           "(5, 1, '2023-12-16 um 08:00:00')", "(5, 2, '0000010')", "(5, 3, 'schlecht')", "(5, 4, 'Meier')",
           "(5, 5, '0000020')",
           "(12, 3, '')", "(12, 17, 'Hans')", "(12, 18, '2023-11-30')",
           "(NULL, 3, 'gut')",  // a row of no entry
       })
    RunSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES %1;").arg(QString::fromUtf8(row)));
  for (const char* row : {
           "(1, 1, 2, 'Folge', 'Perry Rhodan Heftromane')",
           "(1, 2, 5, 'Rückblick', 'Perry Rhodan Taschenbücher')",
           "(2, 1, 1, 'Vorgänger', 'Perry Rhodan Heftromane')",
           "(12, 1, 5, 'Siehe', 'Atlan Heftromane')",
       })
    RunSql(QStringLiteral("INSERT INTO Links VALUES %1;").arg(QString::fromUtf8(row)));
}

void FilterTest::SetRow(frm_filter* d, int row, const Criterion& c) {
  d->cmb_choose[row]->setCurrentIndex(c.field);
  d->cmb_ver[row]->setCurrentIndex(c.op);
  const QString value = QString::fromUtf8(c.value);
  // The kind of the field decides which control of the row takes the value.
  switch (FilterFieldAt(c.field).kind) {
    case FilterKind::ValueList:
      // AEHNLICH and KLEINER are both index 2. For a value list the index means a typed pattern,
      // for other kinds the value is entered the same way whatever the operator.
      if (c.op == AEHNLICH) {
        TypeInto(d->txt_1[row], value);
      } else {
        const int item = d->cmb_univ[row]->findText(value);
        // The assertion leaves SetRow alone, not the test. The failure is recorded and the row
        // stays without its value and link.
        ASSERT_GE(item, 0) << value.toStdString();
        d->cmb_univ[row]->setCurrentIndex(item);
      }
      break;
    case FilterKind::Edition:
      d->cmb_aufl[row]->setCurrentIndex(value.toInt());
      break;
    case FilterKind::YesNo:
      d->cmb_gel[row]->setCurrentIndex(value == QLatin1String("Ja") ? 0 : 1);
      break;
    case FilterKind::Date:
      d->dtp_datum[row]->setDate(QDate::fromString(value, Qt::ISODate));
      break;
    default:
      d->txt_1[row]->clear();
      TypeInto(d->txt_1[row], value);
      break;
  }
  // The last row has no following row to be linked with, so there is no link to set for it.
  if (row < frm_filter::kRows - 1) d->cmb_logic[row]->setCurrentIndex(c.link);
}

void FilterTest::WithDialog(const std::function<void(frm_filter*)>& work) {
  const int before = modal.shownCount();
  // The cast holds as long as the next dialog to open is the filter dialog. The callback gets its
  // own copy of work.
  modal.queue([work](QDialog* d) { work(static_cast<frm_filter*>(d)); });
  win()->mnu_filter_Click();
  ASSERT_EQ(modal.shownCount(), before + 1);
}

bool FilterTest::FilterShown() const {
  return g_CurrentGrid == filter() && filter()->visible() && !list()->visible();
}

FilterOutcome FilterTest::Run(const std::vector<Criterion>& rows, bool switchOff) {
  FilterOutcome out;
  env.boxes.clear();
  WithDialog([&](frm_filter* d) {
    for (size_t r = 0; r < rows.size(); ++r) SetRow(d, int(r), rows[r]);
    d->btn_ausf->click();
    // The text boxes are read after the click, so they show what the run made of the input, and
    // inside the callback, while the dialog is at hand.
    for (size_t r = 0; r < rows.size(); ++r) out.texts << d->txt_1[r]->text();
  });
  out.shown = FilterShown();
  if (out.shown) out.numbers = Cells(filter(), 0);
  out.where = WhereOf(g_SqlText);
  out.description = g_FilterText;
  for (const platform::ShownMsgBox& box : env.boxes.shown()) out.boxTitles << box.title;
  // The command that opens the dialog also switches a shown filter off, so it is clicked just when
  // one is shown. The results above are read before that.
  if (out.shown && switchOff) win()->mnu_filter_Click();
  return out;
}

QStringList FilterTest::Cells(const platform::FlexGrid* grid, int c) {
  QStringList texts;
  for (int r = 1; r < grid->rows(); ++r) texts << grid->textMatrix(r, c);
  return texts;
}

QString FilterTest::WhereOf(const QString& sql) {
  // The first WHERE and the last ORDER BY bound the condition, and 7 is the length of " WHERE ".
  // In "SELECT * FROM T WHERE Nr>5 ORDER BY Nr" from is 15 and to is 26, so 4 characters from
  // position 22 give "Nr>5".
  const qsizetype from = sql.indexOf(QLatin1String(" WHERE "));
  const qsizetype to = sql.lastIndexOf(QLatin1String(" ORDER BY "));
  // A statement lacking either part gives an empty string, because a missing ORDER BY leaves to at
  // -1, below from.
  if (from < 0 || to < from) return QString();
  return sql.mid(from + 7, to - from - 7).trimmed();
}
