// The cells' own styles: their shared records and the current cell's style properties.

#include "platform/flexgrid.h"

namespace platform {

// A record counts as empty when each field holds its unset value: no font name, size 0 or less, -1
// for bold and both alignments, invalid colours, null picture. A field added to CellStyle must be
// tested here too, or tidyStyle would release records that still carry it.
bool FlexGrid::CellStyle::isEmpty() const {
  return fontName.isEmpty() && fontSize <= 0 && bold < 0 && alignment < 0 && pictureAlignment < 0 &&
         !fore.isValid() && !back.isValid() && picture.isNull();
}

const FlexGrid::CellStyle* FlexGrid::styleOf(const Cell& cell) const {
  // Cell::style is the record's index plus one, so that 0 can mean no record: style 3 is
  // styles_[2].
  return cell.style ? &styles_[cell.style - 1] : nullptr;
}

// Gives the cell a record if it has none, taking a freed number before styles_ grows. The cell is
// marked dirty before the caller writes to the record; that works because markDirty only queues
// the flush.
FlexGrid::CellStyle& FlexGrid::editStyle(int r, int c) {
  checkCell(r, c);
  Cell& cell = cellAt(r, c);
  if (!cell.style) {
    if (!freeStyles_.empty()) {
      cell.style = freeStyles_.back();
      freeStyles_.pop_back();
    } else {
      styles_.emplace_back();
      cell.style = uint32_t(styles_.size());
    }
  }
  markDirty(r, c);
  return styles_[cell.style - 1];
}

void FlexGrid::releaseStyle(Cell& cell) {
  if (!cell.style) return;
  // Resetting the record here lets editStyle hand its number out again without clearing it first.
  styles_[cell.style - 1] = CellStyle{};
  freeStyles_.push_back(cell.style);
  cell.style = 0;
}

// A cell whose style is back to all defaults gives its record back.
void FlexGrid::tidyStyle(int r, int c) {
  Cell& cell = cellAt(r, c);
  if (cell.style && styles_[cell.style - 1].isEmpty()) releaseStyle(cell);
}

bool FlexGrid::cellFontBold() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  // -1 falls back on the grid font, while 0 is a plain "not bold" that holds even under a bold
  // grid font.
  return st && st->bold >= 0 ? st->bold != 0 : font_.bold();
}

void FlexGrid::setCellFontBold(bool bold) {
  checkCell(row_, col_);
  if (!cellAt(row_, col_).style && bold == font_.bold()) return;
  // The grid font's own weight needs no record.
  editStyle(row_, col_).bold = bold == font_.bold() ? int8_t(-1) : int8_t(bold ? 1 : 0);
  tidyStyle(row_, col_);
}

QString FlexGrid::cellFontName() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  return st && !st->fontName.isEmpty() ? st->fontName : font_.family();
}

void FlexGrid::setCellFontName(const QString& name) {
  editStyle(row_, col_).fontName = name;
  tidyStyle(row_, col_);
}

double FlexGrid::cellFontSize() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  return st && st->fontSize > 0 ? st->fontSize : font_.pointSizeF();
}

void FlexGrid::setCellFontSize(double points) {
  // A size of 0 or less clears the cell's own size, so the getter returns the grid font's again.
  editStyle(row_, col_).fontSize = points > 0 ? points : 0;
  tidyStyle(row_, col_);
}

QColor FlexGrid::cellForeColor() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  // No grid colour is put in here: an invalid colour tells the caller that the cell has none of
  // its own.
  return st ? st->fore : QColor();
}

void FlexGrid::setCellForeColor(const QColor& color) {
  editStyle(row_, col_).fore = color;
  tidyStyle(row_, col_);
}

QColor FlexGrid::cellBackColor() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  return st ? st->back : QColor();
}

void FlexGrid::setCellBackColor(const QColor& color) {
  editStyle(row_, col_).back = color;
  tidyStyle(row_, col_);
}

QPixmap FlexGrid::cellPicture() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  return st ? st->picture : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& picture) {
  editStyle(row_, col_).picture = picture;
  tidyStyle(row_, col_);
}

int FlexGrid::cellPictureAlignment() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  return st && st->pictureAlignment >= 0 ? st->pictureAlignment : kAlignLeftCenter;
}

void FlexGrid::setCellPictureAlignment(int code) {
  // The getter returns left-centre for an unset value, so that code is stored as -1 and needs no
  // record.
  editStyle(row_, col_).pictureAlignment = code == kAlignLeftCenter ? -1 : code;
  tidyStyle(row_, col_);
}

int FlexGrid::cellAlignment() const {
  checkCell(row_, col_);
  const CellStyle* st = styleOf(cellAt(row_, col_));
  if (st && st->alignment >= 0) return st->alignment;
  return isFixed(row_, col_) ? fixedAlign_[size_t(col_)] : colAlign_[size_t(col_)];
}

void FlexGrid::setCellAlignment(int code) {
  // A negative code brings back the column's alignment. A code equal to the column's is still
  // stored, so the cell keeps it when the column's changes.
  editStyle(row_, col_).alignment = code;
  tidyStyle(row_, col_);
}

}  // namespace platform
