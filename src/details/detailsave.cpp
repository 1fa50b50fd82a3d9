// The detail save: writes the window's details, artwork, status properties
// and links of its entry as one unit and stamps the last change.

#include "core/globals.h"
#include "core/knownvalues.h"
#include "core/numbertext.h"
#include "core/sqlexec.h"
#include "core/statusprops.h"
#include "core/store.h"
#include "core/textutil.h"
#include "details/frm_detail.h"
#include "platform/database.h"
#include "platform/listview.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"
#include "platform/windowscope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Runs the insert; on a taken number runs the update instead.
int InsertOrUpdate(const QString& insert, const QString& update) {
  // Zero means success. Trying the insert first saves a query for whether the entry has a row; any
  // code other than the duplicate key goes back to the caller without an update.
  int rc = ExecSql(insert);
  if (rc == platform::dberr::kDuplicateKey) rc = ExecSql(update);
  return rc;
}

}  // namespace

// Returns 0 or the code of the first statement that fails. It must run inside the caller's
// transaction: an early return leaves earlier statements done, and only the rollback in
// btn_ok_Click takes them back.
int frm_detail::SaveDetailRows(const QString& date, const QString& subtitle, const QString& content) {
  const QString nr = QString::number(nr_);
  QStringList persons;
  for (int r = 0; r < kPersonRows; ++r) persons << liv_personen->text(r).trimmed();

  // Insert and update are built side by side from the same values. The insert's column list is
  // fixed at nine persons, so kPersonRows has to be 9 or the number of values no longer fits.
  QString insert = QStringLiteral("INSERT INTO Details (Nr, Ersterscheinung, Untertitel, Person1, Person2, Person3, "
                                  "Person4, Person5, Person6, Person7, Person8, Person9, Inhalt) VALUES (") +
                   nr + QStringLiteral(", ") + SqlText(date) + QStringLiteral(", ") + SqlText(subtitle);
  QString update = QStringLiteral("UPDATE Details SET Ersterscheinung=") + SqlText(date) +
                   QStringLiteral(", Untertitel=") + SqlText(subtitle);
  for (int r = 0; r < kPersonRows; ++r) {
    insert += QStringLiteral(", ") + SqlText(persons[r]);
    update += QStringLiteral(", Person%1=").arg(r + 1) + SqlText(persons[r]);
  }
  insert += QStringLiteral(", ") + SqlText(content) + QStringLiteral(");");
  update += QStringLiteral(", Inhalt=") + SqlText(content) + QStringLiteral(" WHERE Nr=") + nr + QLatin1Char(';');
  if (const int rc = InsertOrUpdate(insert, update)) return rc;

  const QString tibi = cmb_tibi->currentText().trimmed();
  const QString illu = cmb_illu->currentText().trimmed();
  const QString objekt = txt_objekt->text().trimmed();
  const QString rize = cmb_rize->currentText().trimmed();
  // Loading takes any non-zero RZ as checked.
  const QString rz = chk_rize->isChecked() ? QStringLiteral("255") : QStringLiteral("0");
  insert = QStringLiteral("INSERT INTO Gestaltung (Nr, TiBiZeichner, IlluZeichner, RZ, RiZeObjekt, RizeZeichner) "
                          "VALUES (") +
           nr + QStringLiteral(", ") + SqlText(tibi) + QStringLiteral(", ") + SqlText(illu) + QStringLiteral(", ") +
           rz + QStringLiteral(", ") + SqlText(objekt) + QStringLiteral(", ") + SqlText(rize) + QStringLiteral(");");
  update = QStringLiteral("UPDATE Gestaltung SET TiBiZeichner=") + SqlText(tibi) + QStringLiteral(", IlluZeichner=") +
           SqlText(illu) + QStringLiteral(", RZ=") + rz + QStringLiteral(", RiZeObjekt=") + SqlText(objekt) +
           QStringLiteral(", RiZeZeichner=") + SqlText(rize) + QStringLiteral(" WHERE Nr=") + nr + QLatin1Char(';');
  if (const int rc = InsertOrUpdate(insert, update)) return rc;

  // Status rows are replaced as a whole. Each property gets a row, an empty one too, with its
  // number k as ENum, which is how LoadStatus finds the row it belongs to.
  if (const int rc = ExecSql(QStringLiteral("DELETE FROM Status WHERE Nr=") + nr)) return rc;
  for (int k = 1; k <= kStatusCount; ++k) {
    if (const int rc = ExecSql(QStringLiteral("INSERT INTO Status (Nr, ENum, StatusWert) VALUES (%1, %2, ")
                                   .arg(nr)
                                   .arg(k) +
                               SqlText(StoredStatusValue(k)) + QStringLiteral(");")))
      return rc;
  }

  // Deleting first also drops the links removed in the window. The rest are numbered by their
  // place in the list, so row 0 becomes ENum 1, and no gaps are left after a removal.
  if (const int rc = ExecSql(QStringLiteral("DELETE FROM Links WHERE Nr=") + nr)) return rc;
  for (int r = 0; r < liv_links->count(); ++r) {
    const QString sql = QStringLiteral("INSERT INTO Links (Nr, ENum, LinkNum, LinkText, LinkSerie) VALUES (%1, %2, %3, ")
                            .arg(nr)
                            .arg(r + 1)
                            .arg(LeadingDigits(liv_links->text(r, 0).trimmed())) +
                        SqlText(liv_links->text(r, 1)) + QStringLiteral(", ") + SqlText(liv_links->text(r, 2)) +
                        QStringLiteral(");");
    if (const int rc = ExecSql(sql)) return rc;
  }
  // Has to follow the rewrite of Status: RefreshLastChange reads the stamp from ENum 1 of that
  // table, and the delete and inserts above would replace an earlier one.
  StampLastChange(nr_);
  return 0;
}

void frm_detail::btn_ok_Click() {
  // Silent SQL however the save was started.
  const platform::RunningWindowScope running(this);
  // Takes the edit mark out of an empty cell that is still being edited; otherwise
  // StoredStatusValue would hand the mark to the save as the property's value.
  EndStatusEdit();
  // Open also while another tab is shown: only the "Texte" tab drops it.
  if (!cmb_floatP->isHidden()) StorePersonCombo();
  // An unchecked box is stored as kNoDate, and LoadDetailsRecord clears the box again when it
  // reads that date. The blocker keeps the date change from raising the picker's signals.
  if (!chk_valid->isChecked()) {
    const QSignalBlocker blocker(cal_erst);
    cal_erst->setDate(kNoDate);
  }
  const QString date = cal_erst->date().toString(QStringLiteral("dd.MM.yyyy"));
  // The cleaned text goes back into the boxes first, so the window shows exactly what
  // SaveDetailRows is given.
  txt_utitel->setText(FlattenLineBreaks(txt_utitel->text()).trimmed());
  txt_inhalt->setText(FlattenLineBreaks(txt_inhalt->text()).trimmed());

  // The lists offer what stood when the window opened, not what the save stores.
  KeepArtistLists();

  int rc = 0;
  QString description;
  try {
    platform::Transaction transaction(*g_CollectionDb);
    rc = SaveDetailRows(date, txt_utitel->text(), txt_inhalt->text());
    if (rc == 0) {
      // A commit can fail as well, with a code and text of its own. The new names are noted only
      // after it succeeds, so that the lists do not offer values that were never stored.
      rc = transaction.commit();
      if (rc != 0)
        description = transaction.error().description();
      else
        NoteSavedValues();
    } else {
      // Read before the rollback, while the last error is still that of the failed statement.
      if (!g_CollectionDb->errors().empty()) description = g_CollectionDb->errors().back().description();
      transaction.rollback();
    }
  } catch (const platform::DbError& e) {
    // An exception without a number still needs a non-zero code, or the check below would take the
    // save as done.
    rc = e.number() != 0 ? e.number() : platform::dberr::kEngine;
    description = e.description();
  }
  if (rc != 0) {
    // Nothing of the save is stored; the window keeps the changes.
    platform::MsgBox(QStringLiteral("Die Detaildaten konnten nicht gespeichert werden.\n\nFehler %1: %2\n\n"
                                    "Die Änderungen sind noch nicht gespeichert.")
                         .arg(rc)
                         .arg(description),
                     platform::mb::kOkOnly | platform::mb::kCritical, QStringLiteral("Details Speichern"));
    // Flag and button stay set so that the user can try again with the same input.
    g_DetailChanged = true;
    btn_ok->setEnabled(true);
    return;
  }
  // Only after the commit, as the stamp was written by the save itself and the list still shows
  // the old one.
  RefreshLastChange();
  if (tab_detail->currentIndex() == 3) liv_links->setFocus();
  // Cleared last, after the fields were rewritten, so that a change signal raised on the way
  // cannot leave the flag set.
  g_DetailChanged = false;
  btn_ok->setEnabled(false);
}

// Status values are noted in the form the save writes, through StoredStatusValue, not as the list
// shows them.
void frm_detail::NoteSavedValues() const {
  NoteKnownValue(KnownList::TiBiArtists, cmb_tibi->currentText());
  NoteKnownValue(KnownList::IlluArtists, cmb_illu->currentText());
  NoteKnownValue(KnownList::RizeArtists, cmb_rize->currentText());
  for (int r = 0; r < kPersonRows; ++r) NoteKnownValue(KnownList::Persons, liv_personen->text(r));
  for (int k = 1; k <= kStatusCount; ++k) NoteKnownStatusValue(k, StoredStatusValue(k));
}

// The way back from StatusNumberShown in LoadStatus: a number property is turned into its stored
// form, while an empty value stays empty and is not converted. k counts from 1, the list's rows
// from 0.
QString frm_detail::StoredStatusValue(int k) const {
  const QString value = liv_status->text(k - 1, 0).trimmed();
  return IsStatusNumber(k) && !value.isEmpty() ? StatusNumberStored(value) : value;
}

// A failed read leaves the old stamp on show; the save is committed by then and is not affected.
void frm_detail::RefreshLastChange() {
  try {
    auto rs = OpenRecordset(*g_CollectionDb,
                            QStringLiteral("SELECT StatusWert FROM Status WHERE Nr=%1 AND ENum=1;").arg(nr_));
    if (rs->recordCount() == 1) liv_status->setText(0, 0, rs->value(0).toString());
    rs->close();
  } catch (const platform::DbError&) {
  }
}
