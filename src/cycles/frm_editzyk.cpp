/*
 * Runs the dialog that adds a cycle or changes the selected one. Form_Load copies g_EditMode into
 * editing_ and fills the fields from the grid: from the current row when editing, otherwise with a
 * proposal based on the last row. On confirming, CheckFields, Store and UpdateGrid follow each
 * other, each only if the one before succeeded, so the grid changes only after the database has.
 * Grid columns 1 to 7 and the boxes arrays share one order; a new field must be fitted into both.
 */
#include "cycles/frm_editzyk.h"

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/roman.h"
#include "core/sqlexec.h"
#include "platform/dialog.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

constexpr int kProposedSpan = 50;  // issues of a proposed new cycle

// The minus is let through at any position, so "12-" can be typed; CheckFields sorts such texts
// out later.
bool IsYearKey(int key) { return platform::IsNumberFieldKey(key) || key == '-'; }

// A cell read as a number the way the grid's texts were always read: the
// number it begins with, 0 for none.
int NumberIn(const QString& text) {
  // Decimals are cut off, and the value is held to half the int range so that adding 1 or
  // kProposedSpan cannot overflow. 3000000000 becomes 1073741823.
  const double v = std::trunc(LeadingNumber(text));
  return static_cast<int>(std::clamp(v, double(INT_MIN / 2), double(INT_MAX / 2)));
}

}  // namespace

frm_editzyk::frm_editzyk(QWidget* cycleWindow, platform::FlexGrid* grid)
    : QDialog(cycleWindow), cycleWindow_(cycleWindow), grid_(grid) {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(QStringLiteral("Zykluseintrag bearbeiten ..."));
  platform::SetDialogFont(this);
  const QFont fixed = platform::FixedsysFont();
  const int charWidth = QFontMetrics(fixed).horizontalAdvance(QLatin1Char('0'));

  // box is the address of the dialog's member pointer, so the loop below both creates each text
  // box and stores it in its member.
  struct Field {
    platform::TextBox** box;
    const char* label;
    int maxLength;
    int shownChars;
  };
  const Field fields[] = {
      {&txt_zyklus, "Zyklus", 8, 8},        {&txt_vonnr, "Von Nummer", 5, 8},  {&txt_bisnr, "Bis Nummer", 5, 8},
      {&txt_vonjahr, "Von Jahr", 8, 8},     {&txt_bisjahr, "Bis Jahr", 8, 8},  {&txt_bez, "Bezeichnung", 50, 26},
      {&txt_gz, "Großzyklus", 50, 26},
  };
  auto* fieldsLayout = new QGridLayout;
  int i = 0;
  for (const Field& f : fields) {
    auto* box = new platform::TextBox(this);
    *f.box = box;
    box->setFont(fixed);
    box->setMaxLength(f.maxLength);
    box->setSelectOnFocus(true);
    box->setMinimumWidth(charWidth * (f.shownChars + 2));
    // Sends the box's key presses through eventFilter, where Enter and Esc are handled.
    box->installEventFilter(this);
    auto* label = new QLabel(QString::fromUtf8(f.label), this);
    label->setBuddy(box);
    // Five in the first row; title and larger cycle share the second.
    const int row = i < 5 ? 0 : 2;
    // Labels sit in layout rows 0 and 2 with their boxes one row below. In the second pair the
    // title spans columns 0 to 2 and the larger cycle 3 and 4, together as wide as the five fields
    // above.
    const int col = i < 5 ? i : (i == 5 ? 0 : 3);
    const int span = i < 5 ? 1 : (i == 5 ? 3 : 2);
    fieldsLayout->addWidget(label, row, col, 1, span);
    fieldsLayout->addWidget(box, row + 1, col, 1, span);
    ++i;
  }
  for (platform::TextBox* box : {txt_vonnr, txt_bisnr}) box->setKeyFilter(platform::IsNumberFieldKey);
  for (platform::TextBox* box : {txt_vonjahr, txt_bisjahr}) box->setKeyFilter(IsYearKey);
  // The code names the row; the arrow keys still move the caret through it.
  txt_zyklus->setReadOnly(true);

  btn_ok = new QPushButton(QStringLiteral("&Übernehmen"), this);
  btn_nok = new QPushButton(QStringLiteral("&Verwerfen"), this);
  platform::SetTabOrder({txt_vonnr, txt_bisnr, txt_vonjahr, txt_bisjahr, txt_bez, txt_gz});
  QHBoxLayout* buttons = platform::OkCancelLayout(txt_gz, btn_ok, {}, btn_nok);
  // The read-only code comes last in the tab order, after the buttons.
  QWidget::setTabOrder(btn_nok, txt_zyklus);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fieldsLayout);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btn_ok, &QPushButton::clicked, this, &frm_editzyk::btn_ok_Click);
  connect(btn_nok, &QPushButton::clicked, this, &frm_editzyk::btn_nok_Click);
}

void frm_editzyk::Form_Load() {
  QPalette palette = txt_zyklus->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Button));
  txt_zyklus->setPalette(palette);

  // Kept for the dialog's lifetime, so that Store and UpdateGrid act in the mode the fields were
  // filled for.
  editing_ = g_EditMode;
  if (editing_) {
    const int r = grid_->row();
    platform::TextBox* boxes[] = {txt_zyklus, txt_vonnr, txt_bisnr, txt_vonjahr, txt_bisjahr, txt_bez, txt_gz};
    // Grid column 0, the running number, has no field; hence the shift by one.
    for (int c = 1; c <= 7; ++c) boxes[c - 1]->setText(grid_->textMatrix(r, c));
  } else {
    setWindowTitle(QStringLiteral("Neuen Zyklus erstellen ..."));
    // The proposal continues the last cycle; the first cycle starts at 1.
    const int last = grid_->rows() - 1;
    // Row 0 is the header, so a last row of 0 means there is no cycle yet.
    const bool any = last >= 1;
    const int running = any ? NumberIn(grid_->textMatrix(last, 0)) : 0;
    const int lastNr = any ? NumberIn(grid_->textMatrix(last, 3)) : 0;
    // If the last cycle has running number 3 and ends at issue 149, the proposal is the Roman form
    // of 4 with issues 150 to 199. max() keeps a negative running number out of the conversion.
    txt_zyklus->setText(NumberToRoman(std::max(0, running + 1)));
    txt_vonnr->setText(QString::number(lastNr + 1));
    txt_bisnr->setText(QString::number(lastNr + kProposedSpan));
    // Both years start as the last cycle's end year, column 5.
    const QString year = any ? grid_->textMatrix(last, 5) : QString();
    txt_vonjahr->setText(year);
    txt_bisjahr->setText(year);
    txt_bez->setText(any ? grid_->textMatrix(last, 6) : QString());
    txt_gz->setText(any ? grid_->textMatrix(last, 7) : QString());
  }
  txt_vonnr->setFocus();
}

void frm_editzyk::Select_Text() {
  if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) edit->selectAll();
}

bool frm_editzyk::eventFilter(QObject* watched, QEvent* event) {
  // The dialog sees a field's keys first: Esc discards, Enter confirms,
  // each exactly once.
  if (event->type() == QEvent::KeyPress && qobject_cast<platform::TextBox*>(watched)) {
    const int keyAscii = platform::KeyAsciiOf(*static_cast<QKeyEvent*>(event));
    if (keyAscii == platform::key::kEscape) {
      reject();
      return true;
    }
    if (keyAscii == platform::key::kEnter) {
      btn_ok_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frm_editzyk::Refuse(platform::TextBox* box) {
  // The focus has to move first, because Select_Text works on whichever control holds it.
  box->setFocus();
  Select_Text();
  QApplication::beep();
}

bool frm_editzyk::CheckFields() {
  // An empty title is filled in without a refusal, unlike the empty numbers below.
  if (txt_bez->text().trimmed().isEmpty()) txt_bez->setText(kNoTitle);
  for (platform::TextBox* box : {txt_vonnr, txt_bisnr}) {
    // The field gets a 0 but is still refused, so the user sees the value and has to confirm
    // again.
    if (box->text().isEmpty()) {
      box->setText(QStringLiteral("0"));
      Refuse(box);
      return false;
    }
  }
  int first = 0, last = 0;
  // Compared only when both texts are whole numbers; otherwise the last loop refuses them. With
  // 200 to 150 the first field becomes 150 and is refused, and a second confirmation passes this
  // check.
  if (ParseWholeNumber(txt_vonnr->text(), &first) && ParseWholeNumber(txt_bisnr->text(), &last) && first > last) {
    txt_vonnr->setText(txt_bisnr->text());
    Refuse(txt_vonnr);
    return false;
  }
  for (platform::TextBox* box : {txt_vonjahr, txt_bisjahr}) {
    if (box->text().isEmpty()) {
      box->setText(QStringLiteral("0"));
      Refuse(box);
      return false;
    }
  }
  // What is not a whole number never reaches a statement ("12-" as a year).
  for (platform::TextBox* box : {txt_vonnr, txt_bisnr, txt_vonjahr, txt_bisjahr}) {
    // Only the verdict counts here; Store parses the values again.
    if (!ParseWholeNumber(box->text(), nullptr)) {
      Refuse(box);
      return false;
    }
  }
  return true;
}

bool frm_editzyk::Store() {
  // The parse results are not tested below, so CheckFields must have passed before Store is
  // called.
  int vonNr = 0, bisNr = 0, vonJahr = 0, bisJahr = 0;
  ParseWholeNumber(txt_vonnr->text(), &vonNr);
  ParseWholeNumber(txt_bisnr->text(), &bisNr);
  ParseWholeNumber(txt_vonjahr->text(), &vonJahr);
  ParseWholeNumber(txt_bisjahr->text(), &bisJahr);
  // SqlText has to give the complete literal, because the statements put no quotes around these
  // three values.
  const QString code = SqlText(txt_zyklus->text());
  const QString title = SqlText(txt_bez->text());
  const QString group = SqlText(txt_gz->text());
  QString sql;
  if (editing_) {
    // The code is the key; compared binary it selects exactly this row.
    sql = QStringLiteral("UPDATE ZyklusListe SET NrVon=%1, NrBis=%2, ZeitVon=%3, ZeitBis=%4, Bezeichnung=")
              .arg(vonNr)
              .arg(bisNr)
              .arg(vonJahr)
              .arg(bisJahr) +
          title + QStringLiteral(", Zyklusbereich=") + group + QStringLiteral(" WHERE Zyklus=") + code +
          QStringLiteral(" COLLATE BINARY;");
  } else {
    // arg() fills in the numbers before the texts are joined on, so a percent sign in a title is
    // not taken for a placeholder. The update above keeps the same order.
    sql = QStringLiteral("INSERT INTO ZyklusListe (Zyklus, NrVon, NrBis, ZeitVon, ZeitBis, Bezeichnung, "
                         "Zyklusbereich) VALUES (") +
          code + QStringLiteral(", %1, %2, %3, %4, ").arg(vonNr).arg(bisNr).arg(vonJahr).arg(bisJahr) + title +
          QStringLiteral(", ") + group + QStringLiteral(");");
  }
  const int rc = ExecCycleSql(sql);
  // An UPDATE that finds no row still ends with code 0; only the count of changed rows shows that
  // the cycle is no longer in the table.
  if (rc == 0 && LastChangedRows() > 0) return true;
  const QString reason = rc != 0 ? LastErrorDescription()
                                 : QStringLiteral("Der Zyklus '") + txt_zyklus->text() +
                                       QStringLiteral("' ist in der Zyklus Datenbank nicht vorhanden.");
  platform::MsgBox(QStringLiteral("Der Zykluseintrag konnte nicht gespeichert werden:\r\r") + reason,
                   platform::mb::kOkOnly | platform::mb::kExclamation,
                   QStringLiteral("Probleme beim Speichern in der Zyklus-DB"));
  return false;
}

void frm_editzyk::UpdateGrid() {
  platform::TextBox* boxes[] = {txt_zyklus, txt_vonnr, txt_bisnr, txt_vonjahr, txt_bisjahr, txt_bez, txt_gz};
  if (editing_) {
    const int r = grid_->row();
    // Starts at column 2, since the code is read-only and the running number stays the same.
    for (int c = 2; c <= 7; ++c) grid_->setTextMatrix(r, c, boxes[c - 1]->text());
    grid_->setTopRow(r);
  } else {
    const int previous = grid_->rows() - 1;
    // Worked out before the row is appended, while the last row is still the previous cycle.
    const int running = previous >= 1 ? NumberIn(grid_->textMatrix(previous, 0)) + 1 : 1;
    const int current = grid_->row();
    grid_->setRows(grid_->rows() + 1);
    const int added = grid_->rows() - 1;
    grid_->setTextMatrix(added, 0, QString::number(running));
    for (int c = 1; c <= 7; ++c) grid_->setTextMatrix(added, c, boxes[c - 1]->text());
    grid_->setTopRow(added);
    // The highlight stays where it was; the first cycle becomes current.
    grid_->setRow(current >= 1 ? current : added);
  }
  // Column 1 to 7 marks the whole row except the running number, as the cycle window does itself.
  grid_->setCol(1);
  grid_->setColSel(7);
}

void frm_editzyk::BringCycleWindowToFront() {
  if (!cycleWindow_) return;
  cycleWindow_->raise();
  cycleWindow_->activateWindow();
}

void frm_editzyk::btn_ok_Click() {
  if (!CheckFields()) return;
  if (!Store()) return;
  UpdateGrid();
  // Closes the dialog first, then brings the cycle window forward.
  accept();
  BringCycleWindowToFront();
}

void frm_editzyk::btn_nok_Click() {
  reject();
  BringCycleWindowToFront();
}
