// The value lists the statistics count by: the distinct authors, cycles and
// editions of the list, the cycles in the order of their numbers, the
// authors' short forms and the edition of one entry.

#include "core/globals.h"
#include "core/log.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "platform/database.h"
#include "platform/flexgrid.h"
#include "statistics/frm_stat.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

const QString kNoCycle = QStringLiteral("? ? ?");

// The statement of a value list. Authors are listed by their trimmed names,
// the same way the counts compare them, so that "Mahr" and "Mahr " are one
// author; a missing author is the empty name.
QString ListStatement(const QString& field) {
  if (field == QLatin1String("AUTOR"))
    return QStringLiteral("SELECT DISTINCT COALESCE(TRIM(AUTOR), '') COLLATE NOCASE FROM HEFTLIST ORDER BY 1;");
  return QStringLiteral("SELECT DISTINCT ") + field + QStringLiteral(" FROM HEFTLIST ORDER BY ") + field +
         QLatin1Char(';');
}

}  // namespace

int32_t frm_stat::FetchDBList(const QString& field) {
  const bool authors = field == QLatin1String("AUTOR");
  const bool cycles = field == QLatin1String("ZYKLUS");
  const bool editions = field == QLatin1String("AUFLAGE");
  std::unique_ptr<platform::Recordset> rs;
  try {
    rs = OpenRecordset(*g_CollectionDb, ListStatement(field));
  } catch (const platform::DbError& e) {
    // The window then works with empty lists.
    WriteLog(e.number(), e.description());
    return 0;
  }
  const int n = rs->recordCount();
  if (authors) {
    m_AuthorList = QStringList(n + 1);
    m_AuthorInitials = QStringList(n + 1);
  } else if (cycles) {
    fg_zyklus->setRows(n);
  } else if (editions) {
    m_EditionList.assign(size_t(n) + 1, 0);
    m_EmptyEditions = 0;
  }
  const QSignalBlocker block(cmb_autoren);
  for (int i = 0; i < n && !rs->eof(); ++i, rs->moveNext()) {
    const QVariant value = rs->value(0);
    if (authors) {
      m_AuthorList[i] = value.isNull() ? QString() : value.toString().trimmed();
      m_AuthorInitials[i] = AuthorInitials(m_AuthorList[i]);
      cmb_autoren->addItem(m_AuthorList[i]);
    } else if (cycles) {
      const QString code = value.isNull() ? kNoCycle : value.toString();
      const int32_t number = RomanToNumber(code);
      fg_zyklus->setTextMatrix(i, 0, code);
      fg_zyklus->setTextMatrix(i, 1, number != 0 ? QString::number(number) : code);
    } else if (editions) {
      if (value.isNull() || value.toInt() == 0) ++m_EmptyEditions;
      m_EditionList[size_t(i)] = value.isNull() ? 0 : value.toInt();
    }
  }
  rs->close();
  return n;
}

void frm_stat::FillCycleCombo() {
  if (fg_zyklus->rows() > 1) {
    fg_zyklus->setCol(1);
    fg_zyklus->setColSel(1);
    fg_zyklus->sort(platform::FlexGrid::kSortGenericAscending);
  }
  const QSignalBlocker block(cmb_zyklen);
  for (int r = 0; r < m_CycleCount && r < fg_zyklus->rows(); ++r) cmb_zyklen->addItem(fg_zyklus->textMatrix(r, 0));
}

QString frm_stat::AuthorInitials(const QString& name) {
  qsizetype p = name.lastIndexOf(QLatin1Char(' ')) + 1;  // 1-based, 0 when none
  if (p == 0) p = name.lastIndexOf(QLatin1Char('/')) + 1;
  if (p == 0 && name.size() > 1) p = 1;
  if (name.isEmpty()) return {};
  return name.left(1) + name.mid(p, 1);
}

int32_t frm_stat::GetAuflage(int32_t nr) {
  auto rs = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT Auflage FROM HEFTLIST WHERE Nr=%1;").arg(nr));
  const int32_t edition = !rs->eof() && !rs->isNull(0) ? rs->value(0).toInt() : 0;
  rs->close();
  return edition;
}
