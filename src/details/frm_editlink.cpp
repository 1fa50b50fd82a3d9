/*
 * Fills a small dialog from one row of the detail window's link list, or with a proposal for a new
 * link, and writes its three texts back into that list. The constructor only builds the boxes;
 * Form_Load must run after it to fill them, and btn_ok_Click stores them. Both read g_LinkEditMode
 * and the list's selected row afresh, so neither may change while the dialog is open.
 */
#include "details/frm_editlink.h"

#include "core/globals.h"
#include "core/numbertext.h"
#include "core/sysmenu.h"
#include "details/frm_detail.h"
#include "listgrids/gridlayout.h"
#include "platform/dialog.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/listview.h"
#include "platform/textbox.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

frm_editlink::frm_editlink(frm_detail* detail) : QDialog(detail), detail_(detail) {
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint &
                 ~Qt::WindowMinMaxButtonsHint);
  setWindowTitle(kCaption);
  const QFont fixed = platform::FixedsysFont();
  txt_nr = new platform::TextBox(this);
  txt_nr->setMaxLength(kNumberLength);
  // Enter and Esc are admitted beside the keys of a number field, because they are meant for the
  // dialog and add no text.
  txt_nr->setKeyFilter([](int key) {
    return platform::IsNumberFieldKey(key) || key == platform::key::kEnter || key == platform::key::kEscape;
  });
  txt_link = new platform::TextBox(this);
  txt_link->setMaxLength(128);
  txt_serie = new platform::TextBox(this);
  txt_serie->setMaxLength(48);
  auto* grid = new QGridLayout;
  const struct {
    const char* label;
    platform::TextBox* box;
  } rows[] = {{"Zu Nr", txt_nr}, {"Linktext", txt_link}, {"Zu Serie", txt_serie}};
  int r = 0;
  for (const auto& row : rows) {
    row.box->setFont(fixed);
    row.box->setSelectOnFocus(true);
    auto* label = new QLabel(QString::fromUtf8(row.label), this);
    label->setBuddy(row.box);
    grid->addWidget(label, r, 0);
    grid->addWidget(row.box, r, 1);
    ++r;
  }
  txt_link->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QLatin1Char('M')) * 40);
  btn_ok = new QPushButton(QStringLiteral("&Übernehmen"), this);
  btn_nok = new QPushButton(QStringLiteral("&Verwerfen"), this);
  platform::SetTabOrder({txt_nr, txt_link, txt_serie});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(platform::OkCancelLayout(txt_serie, btn_ok, {}, btn_nok));
  connect(btn_ok, &QPushButton::clicked, this, &frm_editlink::btn_ok_Click);
  connect(btn_nok, &QPushButton::clicked, this, &frm_editlink::btn_nok_Click);
  // Fixed at the size its layout asks for.
  adjustSize();
  RemoveSizeMenuItem(this);
}

void frm_editlink::SetNumberText(const QString& text) {
  // Five digits for typing; a longer stored target is not cut on the way in.
  txt_nr->setMaxLength(std::max(kNumberLength, int(text.size())));
  // The limit is raised before the text goes in: a target of seven characters sets it to 7, while
  // "12" leaves it at 5.
  txt_nr->setText(text);
}

void frm_editlink::Form_Load() {
  platform::ListView* links = detail_->liv_links;
  const int row = links->selectedRow();
  if (g_LinkEditMode) {
    // Without a selected row there is nothing to copy, and the boxes stay as the constructor left
    // them.
    if (row < 0) return;
    SetNumberText(links->text(row, 0));
    txt_link->setText(links->text(row, 1));
    txt_serie->setText(links->text(row, 2));
    return;
  }
  int nr = 0;
  // Without a current grid nr stays 0 and the proposal is 1; with entry 2100 as the current row it
  // is 2101.
  if (g_CurrentGrid) GridRowNumber(g_CurrentGrid, g_CurrentGrid->row(), &nr);
  SetNumberText(QString::number(nr + 1));
  txt_link->setText(kProposedText);
  txt_serie->setText(g_SeriesName + QLatin1Char(' ') + g_ListKind);
}

void frm_editlink::btn_ok_Click() {
  const int nr = LeadingDigits(txt_nr->text().trimmed());
  // The parsed number replaces the typed text before the check, so the list receives exactly the
  // value that was tested: 42 is stored as "42", without leading zeros. A value below 1 keeps the
  // dialog open with the number selected for retyping.
  txt_nr->setText(QString::number(nr));
  if (nr < 1) {
    txt_nr->setFocus();
    txt_nr->selectAll();
    return;
  }
  platform::ListView* links = detail_->liv_links;
  const QStringList texts = {txt_nr->text(), txt_link->text(), txt_serie->text()};
  const int row = links->selectedRow();
  if (g_LinkEditMode) {
    if (row < 0) return;
    for (int c = 0; c < 3; ++c) links->setText(row, c, texts[c]);
  } else {
    // Right after the selected link; the first of an empty list.
    links->insertRow(row < 0 ? links->count() : row + 1, texts);
  }
  // Reached only after the list has changed, so a refused number leaves the detail window's save
  // state alone.
  MarkDetailChanged();
  accept();
}

void frm_editlink::btn_nok_Click() { reject(); }

void frm_editlink::keyPressEvent(QKeyEvent* event) {
  // Esc takes the same path as the discard button, so the two cannot drift apart.
  if (event->key() == Qt::Key_Escape) {
    btn_nok_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
