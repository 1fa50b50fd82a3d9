/*
 * Copies a finished chart into plain values and builds it again from them. PictureOf reads series,
 * axes and value labels off the control's QChart into a ChartPicture, which holds no pointer to
 * the series or axes it came from. BareStatWindow sets up its window, text box and chart view once
 * and is shown from then on. Each call of its show discards the previous series, axes and labels,
 * builds new ones from the picture and paints before returning.
 */
#pragma once

// The statistics window's showing done bare: the report in a plain text box
// and the chart made with Qt Charts directly, in a window of the same size.
// The chart repeats what the program's chart control last handed to Qt
// Charts (series, axes, value labels, read off it once, not timed); what
// the control does on its way there (its data grid, the texts it parses,
// the fitting of label fonts) is the program's alone.

#include "platform/chart.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QValueAxis>
#include <QWidget>

#include <memory>
#include <vector>

// What a chart control gave Qt Charts to draw.
struct ChartPicture {
  enum Form { kBars, kLines, kArea };
  // Bars use brush and border, lines use pen, and areas use brush and pen; the rest keeps its
  // default.
  struct Series {
    QList<qreal> values;
    QBrush brush;
    QPen pen;
    QColor border;
  };
  Form form = kBars;
  std::vector<Series> series;
  bool categoriesHidden = false;
  QStringList categories;
  QFont categoryFont;
  qreal categoryAngle = 0;
  QColor gridColor;
  qreal xMin = 0, xMax = 0;  // the hidden category axis
  qreal yMin = 0, yMax = 1, yStep = 1;
  QString yFormat;
  std::vector<platform::Chart::ValueLabel> valueLabels;
  // Taken from the first series alone; 0 when there is none.
  int columns() const { return series.empty() ? 0 : int(series.front().values.size()); }
};

inline ChartPicture PictureOf(platform::Chart& control) {
  ChartPicture p;
  QChart* chart = control.qtChart();
  // Each bar set, area or line becomes one entry in p.series. Other kinds are passed over, and
  // form follows the last kind recognised.
  for (QAbstractSeries* s : chart->series()) {
    if (auto* bars = qobject_cast<QBarSeries*>(s)) {
      p.form = ChartPicture::kBars;
      for (QBarSet* set : bars->barSets()) {
        ChartPicture::Series series;
        for (int i = 0; i < set->count(); ++i) series.values << set->at(i);
        series.brush = set->brush();
        series.border = set->borderColor();
        p.series.push_back(series);
      }
    } else if (auto* area = qobject_cast<QAreaSeries*>(s)) {
      p.form = ChartPicture::kArea;
      ChartPicture::Series series;
      // Only the heights are kept, here and for lines; addLines puts point k back at x = k.
      for (const QPointF& point : area->upperSeries()->points()) series.values << point.y();
      series.brush = area->brush();
      series.pen = area->pen();
      p.series.push_back(series);
    } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
      p.form = ChartPicture::kLines;
      ChartPicture::Series series;
      for (const QPointF& point : line->points()) series.values << point.y();
      series.pen = line->pen();
      p.series.push_back(series);
    }
  }
  // value(0) gives a null pointer when there is no such axis; the casts then fail and the picture
  // keeps its defaults.
  QAbstractAxis* x = chart->axes(Qt::Horizontal).value(0);
  if (auto* categories = qobject_cast<QBarCategoryAxis*>(x)) {
    p.categories = categories->categories();
    p.categoryFont = categories->labelsFont();
    p.categoryAngle = categories->labelsAngle();
    p.gridColor = categories->gridLineColor();
  } else if (auto* hidden = qobject_cast<QValueAxis*>(x)) {
    p.categoriesHidden = true;
    p.xMin = hidden->min();
    p.xMax = hidden->max();
  }
  if (auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0))) {
    p.yMin = y->min();
    p.yMax = y->max();
    p.yStep = y->tickInterval();
    p.yFormat = y->labelFormat();
  }
  p.valueLabels = control.valueLabels();
  return p;
}

// A window of the statistics window's size with a text box and a chart
// where the statistics window has its report and its chart.
class BareStatWindow {
 public:
  BareStatWindow(const QSize& size, const QRect& textRect, const QFont& textFont, const QRect& chartRect) {
    window_.resize(size);
    text_ = new QPlainTextEdit(&window_);
    text_->setGeometry(textRect);
    text_->setFont(textFont);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    chart_ = new QChart;
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    // Without animation a single paint already shows the final chart.
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setLocalizeNumbers(true);
    chart_->legend()->setVisible(false);
    chart_->setBackgroundBrush(QColor(240, 240, 0));
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setPlotAreaBackgroundBrush(QColor(208, 208, 208));
    // The view takes over the chart and is itself a child of window_, so the raw pointers here
    // need no delete.
    view_ = new QChartView(chart_, &window_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view_->setGeometry(chartRect);
    window_.show();
  }

  // The report and the picture shown, and the window painted.
  void show(const QString& report, const ChartPicture& p) {
    text_->setPlainText(report);
    // The labels are children of the chart, not of a series, so removing the series would leave
    // them standing.
    for (QGraphicsSimpleTextItem* item : labels_) delete item;
    labels_.clear();
    // This also deletes the series, and it comes before the axes they are attached to are taken
    // away.
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
      chart_->removeAxis(axis);
      // removeAxis hands the axis back to the caller, who has to delete it.
      delete axis;
    }
    QAbstractAxis* x = nullptr;
    if (p.categoriesHidden) {
      auto* hidden = new QValueAxis;
      hidden->setRange(p.xMin, p.xMax);
      hidden->setVisible(false);
      x = hidden;
    } else {
      auto* categories = new QBarCategoryAxis;
      categories->append(p.categories);
      categories->setLabelsFont(p.categoryFont);
      categories->setTruncateLabels(false);
      categories->setLabelsAngle(int(p.categoryAngle));
      categories->setGridLineColor(p.gridColor);
      x = categories;
    }
    auto* y = new QValueAxis;
    y->setRange(p.yMin, p.yMax);
    y->setTickType(QValueAxis::TicksDynamic);
    // Ticks are counted from 0 and not from the lower end: a range of -3 to 12 with a step of 5
    // gets ticks at 0, 5 and 10.
    y->setTickAnchor(0);
    y->setTickInterval(p.yStep);
    y->setLabelFormat(p.yFormat);
    // Both axes must be in the chart before addBars or addLines attaches a series to them.
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    if (p.form == ChartPicture::kBars)
      addBars(p, x, y);
    else
      addLines(p, x, y);
    for (const platform::Chart::ValueLabel& l : p.valueLabels) {
      // A child of the chart, so the position below is in the chart's own coordinates.
      auto* item = new QGraphicsSimpleTextItem(l.text, chart_);
      item->setFont(l.font);
      item->setBrush(l.color);
      item->setPen(Qt::NoPen);
      item->setRotation(l.upright ? -90 : 0);
      // Keeps the labels above the bars and lines.
      item->setZValue(1000);
      item->setPos(l.rect.topLeft());
      labels_.push_back(item);
    }
    // repaint works at once where update would only queue the painting, so a caller timing show
    // has the painting included.
    window_.repaint();
  }

 private:
  void addBars(const ChartPicture& p, QAbstractAxis* x, QAbstractAxis* y) {
    auto* bars = new QBarSeries;
    for (const ChartPicture::Series& s : p.series) {
      auto* set = new QBarSet(QString());
      set->append(s.values);
      bars->append(set);
    }
    // The share of a category that its bars fill together: two series get 0.4 each.
    bars->setBarWidth(0.8);
    chart_->addSeries(bars);
    const QList<QBarSet*> sets = bars->barSets();
    for (qsizetype i = 0; i < sets.size(); ++i) {
      // Set after addSeries, because adding a series lets the chart's theme colour it. Set i
      // belongs to p.series[i], as one set was appended per series in that order.
      sets[i]->setBrush(p.series[size_t(i)].brush);
      sets[i]->setBorderColor(p.series[size_t(i)].border);
    }
    bars->attachAxis(x);
    bars->attachAxis(y);
  }

  void addLines(const ChartPicture& p, QAbstractAxis* x, QAbstractAxis* y) {
    for (const ChartPicture::Series& s : p.series) {
      auto* line = new QLineSeries;
      QList<QPointF> points;
      points.reserve(s.values.size());
      // Heights 3, 5 and 4 become the points (0, 3), (1, 5) and (2, 4).
      for (qsizetype k = 0; k < s.values.size(); ++k) points << QPointF(qreal(k), s.values[k]);
      line->replace(points);
      QAbstractSeries* shown = line;
      if (p.form == ChartPicture::kArea) {
        auto* area = new QAreaSeries(line);
        // The area does not own its upper line; as its child, the line is deleted along with it
        // when the series are removed.
        line->setParent(area);
        chart_->addSeries(area);
        area->setBrush(s.brush);
        area->setPen(s.pen);
        shown = area;
      } else {
        chart_->addSeries(line);
        line->setPen(s.pen);
      }
      // For an area, the area itself is attached, since its line was not added to the chart.
      shown->attachAxis(x);
      shown->attachAxis(y);
    }
  }

  QWidget window_;
  QPlainTextEdit* text_ = nullptr;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  // Holds the labels of the last show, so that the next one can delete them.
  std::vector<QGraphicsSimpleTextItem*> labels_;
};
