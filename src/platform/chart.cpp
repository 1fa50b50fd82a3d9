// The chart control over Qt Charts: the data grid, the settings and how they
// become Qt series and axes.

#include "platform/chart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QSet>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Qt's category axis drops repeated and null labels; the program's labels
// repeat (two authors with the same initials), so a repeat gets invisible
// zero-width spaces that keep it apart.
QStringList DistinctLabels(const QStringList& labels) {
  QStringList out;
  out.reserve(labels.size());
  QSet<QString> seen;
  for (const QString& label : labels) {
    QString l = label.isNull() ? QStringLiteral("") : label;
    while (seen.contains(l)) l += QChar(0x200B);
    seen.insert(l);
    out << l;
  }
  return out;
}

// A step of 1, 2 or 5 times a power of ten that cuts span into about five.
double NiceStep(double span, bool whole) {
  const double raw = span / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  double step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
  if (whole && step < 1) step = 1;
  return step;
}

// The category labels as they fit their categories, neither cut nor
// overlapping: the largest font from 8 down to 6 points in which the widest
// label fits, then each word on a line of its own, then upright. Upright
// labels need a quarter of their height to spare, or the axis drops the
// outermost ones; where even 6 points are too tall, every k-th label is
// shown. Labels are rich text for the axis.
struct FittedLabels {
  QFont font;
  QStringList labels;
  bool upright = false;
};

FittedLabels FitLabels(const QStringList& labels, const QFont& base, double slot, bool upright) {
  auto widest = [&](const QFontMetricsF& fm, bool words) {
    double w = 0;
    for (const QString& label : labels)
      for (const QString& part : words ? label.split(QLatin1Char(' ')) : QStringList{label})
        w = std::max(w, fm.horizontalAdvance(part));
    return w;
  };
  auto escaped = [&](bool words, int every) {
    QStringList out;
    const qsizetype n = labels.size();
    for (qsizetype i = 0; i < n; ++i) {
      const bool shown = every == 1 || (i % every == every / 2 && i != 0 && i != n - 1);
      QString html = shown ? labels[i].toHtmlEscaped() : QString();
      if (words) html.replace(QLatin1Char(' '), QStringLiteral("<br>"));
      out << html;
    }
    return out;
  };
  QFont font = base;
  if (!upright) {
    for (bool words : {false, true}) {
      for (double points = 8; points >= 6; points -= 0.5) {
        font.setPointSizeF(points);
        if (widest(QFontMetricsF(font), words) <= slot - 4) return {font, escaped(words, 1), false};
      }
    }
  }
  const double room = slot * 0.75;
  for (double points = 8; points >= 6; points -= 0.5) {
    font.setPointSizeF(points);
    if (QFontMetricsF(font).height() <= room) return {font, escaped(false, 1), true};
  }
  const int every = std::max(2, int(std::ceil(QFontMetricsF(font).height() / std::max(room, 1.0))));
  return {font, escaped(false, every), true};
}

QPen SeriesPen(const QColor& color, const Chart::SeriesStyle& style) {
  QPen pen(color);
  pen.setWidth(std::max(1, style.penWidth));
  pen.setStyle(style.penStyle == Chart::kPenDashed ? Qt::DashLine : Qt::SolidLine);
  return pen;
}

QFont LabelFont(const Chart::SeriesStyle& style, const QFont& base) {
  QFont font = base;
  font.setBold(style.labelFontStyle == Chart::kFontBold);
  return font;
}

// The value labels of the bars as they fit beside each other: the largest
// font from 9 down to 6 points in which the widest value fits its category,
// upright where none does.
struct FittedValues {
  QFont font;
  bool upright = false;
};

// A label over a bar of this colour stands out; one beside its bar stands
// on the wall, whatever colour it was given for the bar.
const QColor kLabelBesideBar = Qt::black;
constexpr double kLabelMargin = 2;  // pixels between a label and its bar's edge

// v, or the nearer bound; lo when the bounds cross.
double Within(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

FittedValues FitValues(const std::vector<QString>& texts, QFont font, double slot) {
  const double room = slot - 2;
  for (double points = 9; points >= 6; points -= 0.5) {
    font.setPointSizeF(points);
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& t : texts) widest = std::max(widest, fm.horizontalAdvance(t));
    if (widest <= room) return {font, false};
  }
  for (double points = 9; points >= 6; points -= 0.5) {
    font.setPointSizeF(points);
    if (QFontMetricsF(font).height() <= room) break;
  }
  return {font, true};
}

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent) {
  chart_ = new QChart;
  chart_->setBackgroundRoundness(0);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  chart_->setAnimationOptions(QChart::NoAnimation);
  // The value axis writes numbers as the program's German users read them.
  chart_->setLocalizeNumbers(true);
  QLocale german(QLocale::German, QLocale::Germany);
  german.setNumberOptions(QLocale::OmitGroupSeparator);
  chart_->setLocale(german);
  view_ = new QChartView(chart_, this);
  view_->setRenderHint(QPainter::Antialiasing);
  // Axes and labels are built anew with every change; the view repaints
  // whole, so that nothing of the chart before stays on the screen.
  view_->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // The labels follow their bars when the plot area moves or resizes.
  connect(chart_, &QChart::plotAreaChanged, this, [this] { placeValueLabels(); });
  applyLook();
  changed();
}

Chart::~Chart() = default;

void Chart::setChartType(int type) {
  if (type != kBar2d && type != kLine2d && type != kArea2d) return;
  type_ = type;
  changed();
}

void Chart::resizeGrid(int rows, int cols) {
  rows = std::max(1, rows);
  cols = std::max(0, cols);
  if (rows == rows_ && cols == cols_) return;
  std::vector<double> cells(size_t(rows) * size_t(cols), 0.0);
  for (int r = 1; r <= std::min(rows, rows_); ++r)
    for (int c = 1; c <= std::min(cols, cols_); ++c) cells[size_t(r - 1) * size_t(cols) + size_t(c - 1)] = cellAt(r, c);
  cells_.swap(cells);
  rows_ = rows;
  cols_ = cols;
  labels_.resize(cols);
  row_ = std::min(row_, rows_);
  col_ = std::max(1, std::min(col_, cols_));
  changed();
}

void Chart::setRowCount(int n) { resizeGrid(n, cols_); }
void Chart::setColumnCount(int n) { resizeGrid(rows_, n); }

void Chart::setRow(int r) {
  if (r >= 1 && r <= rows_) row_ = r;
}

void Chart::setColumn(int c) {
  if (c >= 1 && c <= cols_) col_ = c;
}

QString Chart::data() const { return QString::number(value(row_, col_), 'g', 15); }

void Chart::setData(const QString& text) {
  if (col_ > cols_) return;
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  cell(row_, col_) = ok && std::isfinite(v) ? v : 0.0;
  changed();
}

QString Chart::columnLabel() const { return label(col_); }

void Chart::setColumnLabel(const QString& text) {
  if (col_ > cols_) return;
  labels_[col_ - 1] = text;
  changed();
}

double Chart::value(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > cols_) return 0;
  return cellAt(row, column);
}

QString Chart::label(int column) const {
  if (column < 1 || column > cols_) return {};
  return labels_.at(column - 1);
}

void Chart::setDataSeriesInRow(bool on) {
  seriesInRow_ = on;
  changed();
}

void Chart::setShowLegend(bool on) {
  showLegend_ = on;
  applyLook();
}

void Chart::setTitleVisible(bool on) {
  titleVisible_ = on;
  applyLook();
}

bool Chart::axisTitleVisible(int axis) const { return axis == kAxisY ? axisTitleVisible_[1] : axisTitleVisible_[0]; }

void Chart::setAxisTitleVisible(int axis, bool on) {
  axisTitleVisible_[axis == kAxisY ? 1 : 0] = on;
  changed();
}

void Chart::setCategoryAxis(const CategoryAxis& axis) {
  categoryAxis_ = axis;
  changed();
}

void Chart::setPlotBackdrop(const Backdrop& backdrop) {
  plotBackdrop_ = backdrop;
  applyLook();
}

void Chart::setPlotWall(const Wall& wall) {
  wall_ = wall;
  applyLook();
}

void Chart::setLegendBackdrop(const Backdrop& backdrop) {
  legendBackdrop_ = backdrop;
  applyLook();
}

Chart::SeriesStyle Chart::seriesStyle(int series) const {
  const auto it = styles_.find(series);
  return it == styles_.end() ? SeriesStyle() : it->second;
}

void Chart::setSeriesStyle(int series, const SeriesStyle& style) {
  if (series < 1 || series > seriesCount()) return;
  styles_[series] = style;
  changed();
}

std::vector<Chart::ValueLabel> Chart::valueLabels() {
  refresh();
  std::vector<ValueLabel> out;
  for (const PlacedLabel& l : placedLabels_)
    out.push_back({l.item->text(), l.item->mapRectToParent(l.item->boundingRect()), l.item->brush().color(),
                   l.item->font(), l.upright});
  return out;
}

QChart* Chart::qtChart() {
  refresh();
  return chart_;
}

void Chart::refresh() {
  if (dirty_) build();
}

void Chart::changed() {
  dirty_ = true;
  if (scheduled_) return;
  scheduled_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        scheduled_ = false;
        refresh();
      },
      Qt::QueuedConnection);
}

int Chart::builtSeries() const { return seriesInRow_ ? rows_ : cols_; }
int Chart::builtCategories() const { return seriesInRow_ ? cols_ : rows_; }

double Chart::builtValue(int s, int k) const { return seriesInRow_ ? cellAt(s + 1, k + 1) : cellAt(k + 1, s + 1); }

QString Chart::builtLabel(int k) const { return seriesInRow_ ? labels_.at(k) : QString(); }

QString Chart::valueText(double value) const {
  return chart_->localizeNumbers() ? chart_->locale().toString(value, 'g', 6) : QString::number(value, 'g', 6);
}

void Chart::addValueLabels() {
  const int nSeries = builtSeries();
  const int nCategories = builtCategories();
  std::vector<QString> texts;
  for (int s = 0; s < nSeries; ++s)
    for (int k = 0; k < nCategories; ++k) texts.push_back(valueText(builtValue(s, k)));
  const double plotWidth = chart_->plotArea().width() > 0 ? chart_->plotArea().width() : width() - 80.0;
  const double slot = plotWidth / std::max(1, nCategories) / std::max(1, nSeries);
  const FittedValues fitted = FitValues(texts, LabelFont(seriesStyle(1), font()), slot);
  for (int s = 0; s < nSeries; ++s) {
    const SeriesStyle st = seriesStyle(s + 1);
    if (st.labelLocation == kLabelNone) continue;
    QFont labelFont = fitted.font;
    labelFont.setBold(st.labelFontStyle == kFontBold);
    for (int k = 0; k < nCategories; ++k) {
      // A bar of 0 has no height to label, and never had a label.
      if (builtValue(s, k) == 0) continue;
      auto* item = new QGraphicsSimpleTextItem(texts[size_t(s) * size_t(nCategories) + size_t(k)], chart_);
      item->setFont(labelFont);
      item->setPen(Qt::NoPen);
      item->setRotation(fitted.upright ? -90 : 0);
      item->setZValue(1000);  // over the bars
      placedLabels_.push_back({item, s, k, builtValue(s, k), st.labelColor, fitted.upright});
    }
  }
  placeValueLabels();
}

void Chart::placeValueLabels() {
  if (!bars_) return;
  const QRectF plot = chart_->plotArea();
  const int sets = std::max(1, int(bars_->count()));
  const double barWidth = bars_->barWidth();
  for (const PlacedLabel& l : placedLabels_) {
    // The bar as the series draws it: the category's share of the bar width,
    // from 0 (which the value axis always holds) to the value.
    const double left = l.category - barWidth / 2 + barWidth * l.set / sets;
    const QRectF bar = QRectF(chart_->mapToPosition(QPointF(left, l.value), bars_),
                              chart_->mapToPosition(QPointF(left + barWidth / sets, 0), bars_))
                           .normalized();
    const QSizeF text = l.item->boundingRect().size();
    const QSizeF size = l.upright ? text.transposed() : text;
    // The width was fitted with the font; only the height decides.
    const bool fits = bar.height() >= size.height() + 2 * kLabelMargin;
    QPointF centre = bar.center();
    if (!fits)
      centre.ry() = l.value >= 0 ? bar.top() - kLabelMargin - size.height() / 2
                                 : bar.bottom() + kLabelMargin + size.height() / 2;
    // Whole, and off the axes.
    centre.rx() = Within(centre.x(), plot.left() + size.width() / 2, plot.right() - size.width() / 2);
    centre.ry() = Within(centre.y(), plot.top() + size.height() / 2, plot.bottom() - size.height() / 2);
    l.item->setBrush(fits ? l.color : kLabelBesideBar);
    // Turned upright, the text runs up from its origin.
    l.item->setPos(l.upright ? QPointF(centre.x() - size.width() / 2, centre.y() + size.height() / 2)
                             : centre - QPointF(size.width() / 2, size.height() / 2));
  }
}

void Chart::applyLook() {
  chart_->legend()->setVisible(showLegend_);
  const bool legendFilled = legendBackdrop_.fillStyle == kFillBrush;
  chart_->legend()->setBackgroundVisible(legendFilled || legendBackdrop_.frameStyle != kFrameNone);
  chart_->legend()->setBrush(legendFilled ? QBrush(legendBackdrop_.fillColor) : QBrush(Qt::NoBrush));
  chart_->legend()->setPen(QPen(Qt::black, legendBackdrop_.frameStyle == kFrameThickInner ? 2 : 1));
  chart_->setTitle(QString());
  chart_->setBackgroundBrush(plotBackdrop_.fillStyle == kFillBrush ? QBrush(plotBackdrop_.fillColor)
                                                                   : QBrush(Qt::white));
  chart_->setBackgroundPen(Qt::NoPen);
  switch (plotBackdrop_.frameStyle) {
    case kFrameNone:
      view_->setFrameStyle(QFrame::NoFrame);
      break;
    case kFrameSingleLine:
      view_->setFrameStyle(QFrame::Box | QFrame::Plain);
      view_->setLineWidth(1);
      break;
    case kFrameThickInner:
      view_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      view_->setLineWidth(2);
      break;
    default:  // a double line: the etched box draws two
      view_->setFrameStyle(QFrame::Box | QFrame::Sunken);
      view_->setLineWidth(1);
      view_->setMidLineWidth(0);
      break;
  }
  chart_->setPlotAreaBackgroundVisible(wall_.brushStyle == kBrushSolid);
  chart_->setPlotAreaBackgroundBrush(QBrush(wall_.fillColor));
  chart_->setPlotAreaBackgroundPen(Qt::NoPen);
}

void Chart::build() {
  dirty_ = false;
  view_->viewport()->update();
  clearBuilt();
  const ValueScale scale = builtScale();
  QAbstractAxis* x = newCategoryAxis();
  x->setTitleVisible(axisTitleVisible_[0]);
  QValueAxis* y = newValueAxis(scale);
  y->setTitleVisible(axisTitleVisible_[1]);
  chart_->addAxis(x, Qt::AlignBottom);
  chart_->addAxis(y, Qt::AlignLeft);
  if (type_ == kBar2d)
    addBars(x, y);
  else
    addLines(x, y);
}

void Chart::clearBuilt() {
  for (const PlacedLabel& l : placedLabels_) delete l.item;
  placedLabels_.clear();
  bars_ = nullptr;
  chart_->removeAllSeries();
  for (QAbstractAxis* axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
}

Chart::ValueScale Chart::builtScale() const {
  const int nSeries = builtSeries();
  const int nCategories = builtCategories();
  ValueScale scale;
  double& lo = scale.lo;
  double& hi = scale.hi;
  for (int s = 0; s < nSeries; ++s)
    for (int k = 0; k < nCategories; ++k) {
      const double v = builtValue(s, k);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      scale.whole = scale.whole && v == std::floor(v);
    }
  if (hi <= lo) hi = lo + 1;
  scale.step = NiceStep(hi - lo, scale.whole);
  lo = std::floor(lo / scale.step) * scale.step;
  hi = std::ceil(hi / scale.step) * scale.step;
  return scale;
}

QAbstractAxis* Chart::newCategoryAxis() {
  const int nCategories = builtCategories();
  // A hidden category axis needs no labels; building thousands of them
  // costs more than the chart.
  const double plotWidth = chart_->plotArea().width() > 0 ? chart_->plotArea().width() : width() - 80.0;
  const double slot = plotWidth / std::max(1, nCategories);
  if (categoryAxis_.hidden) {
    auto* vx = new QValueAxis;
    vx->setRange(-0.5, nCategories - 0.5);
    vx->setVisible(false);
    return vx;
  }
  auto* cx = new QBarCategoryAxis;
  QStringList labels;
  labels.reserve(nCategories);
  for (int k = 0; k < nCategories; ++k) labels << builtLabel(k);
  const FittedLabels fitted = FitLabels(labels, font(), slot, categoryAxis_.orientation == kVertical);
  cx->append(DistinctLabels(fitted.labels));
  cx->setLabelsFont(fitted.font);
  cx->setTruncateLabels(false);
  cx->setLabelsAngle(fitted.upright ? -90 : 0);
  cx->setGridLineColor(categoryAxis_.gridColor);
  cx->setGridLineVisible(true);
  return cx;
}

QValueAxis* Chart::newValueAxis(const ValueScale& scale) const {
  auto* y = new QValueAxis;
  y->setRange(scale.lo, scale.hi);
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(scale.step);
  const int decimals = scale.whole || scale.step >= 1 ? 0 : scale.step >= 0.1 ? 1 : 2;
  // "%d" writes nothing where numbers are localised.
  y->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
  return y;
}

void Chart::addBars(QAbstractAxis* x, QAbstractAxis* y) {
  const int nSeries = builtSeries();
  const int nCategories = builtCategories();
  auto* bars = new QBarSeries;
  for (int s = 0; s < nSeries; ++s) {
    auto* set = new QBarSet(QStringLiteral("%1").arg(s + 1));
    QList<qreal> values;
    values.reserve(nCategories);
    for (int k = 0; k < nCategories; ++k) values << builtValue(s, k);
    set->append(values);
    bars->append(set);
  }
  bars->setBarWidth(0.8);
  chart_->addSeries(bars);
  // Colours after adding: the chart's theme colours the sets as they come.
  const QList<QBarSet*> sets = bars->barSets();
  for (int s = 0; s < sets.size(); ++s) {
    const SeriesStyle st = seriesStyle(s + 1);
    if (st.fillColor.isValid()) {
      sets[s]->setBrush(st.brushStyle == kBrushNull ? QBrush(Qt::NoBrush) : QBrush(st.fillColor));
      sets[s]->setBorderColor(st.fillColor);
    }
  }
  bars->attachAxis(x);
  bars->attachAxis(y);
  bars_ = bars;
  addValueLabels();
}

void Chart::addLines(QAbstractAxis* x, QAbstractAxis* y) {
  const int nSeries = builtSeries();
  const int nCategories = builtCategories();
  for (int s = 0; s < nSeries; ++s) {
    auto* line = new QLineSeries;
    QList<QPointF> points;
    points.reserve(nCategories);
    for (int k = 0; k < nCategories; ++k) points << QPointF(k, builtValue(s, k));
    line->replace(points);
    const SeriesStyle st = seriesStyle(s + 1);
    QXYSeries* shown = line;
    QAreaSeries* area = nullptr;
    if (type_ == kArea2d) {
      area = new QAreaSeries(line);
      line->setParent(area);  // the area series does not own its line
      shown = nullptr;
      chart_->addSeries(area);
    } else {
      chart_->addSeries(line);
    }
    const QColor color = st.fillColor;
    if (area) {
      if (color.isValid()) {
        area->setBrush(st.brushStyle == kBrushNull ? QBrush(Qt::NoBrush) : QBrush(color));
        area->setPen(QPen(color.darker(130), 1));
      }
      area->setPointLabelsVisible(st.labelLocation != kLabelNone);
      area->setPointLabelsFormat(QStringLiteral("@yPoint"));
      area->setPointLabelsColor(st.labelColor);
      area->setPointLabelsFont(LabelFont(st, font()));
      area->attachAxis(x);
      area->attachAxis(y);
    } else {
      shown->setPen(SeriesPen(color.isValid() ? color : shown->pen().color(), st));
      shown->setPointLabelsVisible(st.labelLocation != kLabelNone);
      shown->setPointLabelsFormat(QStringLiteral("@yPoint"));
      shown->setPointLabelsColor(st.labelColor);
      shown->setPointLabelsFont(LabelFont(st, font()));
      shown->attachAxis(x);
      shown->attachAxis(y);
    }
  }
}

}  // namespace platform
