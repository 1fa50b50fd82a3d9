// The grid's painting of cells, and its font with the sizes that follow from it.

#include "platform/flexgrid.h"
#include "platform/flexgrid_internal.h"
#include "platform/flexgrid_view.h"
#include "platform/fonts.h"
#include "platform/units.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace platform {

using flexgrid_detail::parseNumber;

namespace {

constexpr char16_t kWingdingsCheck = 0x00FC;  // "ü" is the check mark in Wingdings
constexpr char16_t kHeavyCheckMark = 0x2714;
constexpr int kTextMargin = 2;  // pixels between a cell's border and its text

Qt::Alignment alignmentFlags(int code, const QString& text) {
  if (code < 0 || code > 8) {
    double v = 0;
    return (parseNumber(text, &v) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
  const int h = code / 3;
  const int v = code % 3;
  const Qt::Alignment horizontal = h == 0 ? Qt::AlignLeft : h == 1 ? Qt::AlignHCenter : Qt::AlignRight;
  const Qt::Alignment vertical = v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
  return horizontal | vertical;
}

}  // namespace

void FlexGrid::setFont(const QFont& font) {
  font_ = font;
  font_.setFamily(ScreenFontFamily(font.family()));
  updateDefaultRowHeight();
  if (view_) {
    view_->setFont(font_);
    applyAllSizes();
  }
  markAllDirty();
}

int FlexGrid::fittingColWidth(const QString& text) const {
  // A cell paints its text inside its one-pixel border and the text margins.
  return kTwipsPerPixel * (QFontMetrics(font_).horizontalAdvance(text) + 2 + 2 * kTextMargin);
}

void FlexGrid::updateDefaultRowHeight() {
  // One line of the grid font with a little air, as the classic grid sizes
  // its rows (240 twips for 8.25 pt).
  const QFontMetrics fm(font_);
  defaultRowHeight_ = kTwipsPerPixel * std::max(1, fm.height() + 3);
}

void FlexGrid::paintCell(QPainter* painter, const QRect& rect, int r, int c, const QPalette& palette,
                         bool hasFocus) const {
  const Cell& cell = cellAt(r, c);
  const CellStyle* st = styleOf(cell);
  const bool fixed = isFixed(r, c);
  const bool selected = isHighlighted(r, c, hasFocus);

  // Selection colours win over a cell's own, as in the classic grid.
  QColor back = fixed ? palette.color(QPalette::Button) : palette.color(QPalette::Base);
  if (st && st->back.isValid()) back = st->back;
  if (selected) back = palette.color(QPalette::Highlight);
  painter->fillRect(rect, back);

  if (fixed) {
    // Raised, like a button.
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
  } else {
    painter->setPen(QColor(192, 192, 192));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
  }

  const QRect inner = rect.adjusted(1, 1, -1, -1);
  painter->setClipRect(inner);

  if (st && !st->picture.isNull()) {
    const QSize size = st->picture.deviceIndependentSize().toSize();
    const int code = st->pictureAlignment >= 0 ? st->pictureAlignment : kAlignLeftCenter;
    if (code == kPictureStretch) {
      painter->drawPixmap(inner, st->picture);
    } else if (code == kPictureTile) {
      painter->drawTiledPixmap(inner, st->picture);
    } else {
      const Qt::Alignment flags = alignmentFlags(std::clamp(code, 0, 8), QString());
      const QRect target = QStyle::alignedRect(Qt::LeftToRight, flags, size, inner);
      painter->drawPixmap(target, st->picture);
    }
  }

  if (cell.text.isEmpty()) return;
  QFont font = font_;
  QString text = cell.text;
  if (st) {
    if (!st->fontName.isEmpty()) font.setFamily(ScreenFontFamily(st->fontName));
    if (st->fontSize > 0) font.setPointSizeF(st->fontSize);
    if (st->bold >= 0) font.setBold(st->bold != 0);
    if (st->fontName.compare(u"Wingdings", Qt::CaseInsensitive) == 0) {
      text.replace(QChar(kWingdingsCheck), QChar(kHeavyCheckMark));
      // The symbol font's glyphs are smaller than DejaVu's at the same size;
      // keep the mark inside its row.
      if (QFontMetrics(font).height() > inner.height())
        font.setPixelSize(std::max(1, inner.height() * 4 / 5));
    }
  }
  QColor fore = fixed ? palette.color(QPalette::ButtonText) : palette.color(QPalette::Text);
  if (st && st->fore.isValid()) fore = st->fore;
  if (selected) fore = palette.color(QPalette::HighlightedText);

  int code = st && st->alignment >= 0 ? st->alignment : fixed ? fixedAlign_[size_t(c)] : colAlign_[size_t(c)];
  painter->setFont(font);
  painter->setPen(fore);
  painter->drawText(inner.adjusted(kTextMargin, 0, -kTextMargin, 0),
                    int(alignmentFlags(code, text)) | Qt::TextSingleLine, text);
}

}  // namespace platform
