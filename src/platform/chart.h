#pragma once

// The chart control: a data grid (rows by columns of values, a label per
// column) drawn as 2D bars, a 2D line or a 2D area over Qt Charts, with the
// control's look settings (legend, titles, category axis, backdrops, wall)
// and per-series styles (colour, value labels, pen). With data series in
// rows, each row is one series and each column one category. Every setting
// stays until it is changed; the chart redraws itself after changes.

#include "platform/chartcodes.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <vector>

class QAbstractAxis;
class QBarSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QValueAxis;

namespace platform {

class Chart : public QWidget, public ChartCodes {
  Q_OBJECT
 public:
  struct Backdrop {
    int fillStyle = kFillNone;
    QColor fillColor = Qt::white;
    int frameStyle = kFrameNone;
  };
  struct Wall {
    int brushStyle = kBrushNull;
    QColor fillColor = Qt::white;
  };
  struct CategoryAxis {
    bool labelsAuto = true;
    int horzAlignment = kAlignCenter;
    int orientation = kHorizontal;
    bool hidden = false;
    QColor gridColor = QColor(192, 192, 192);
  };
  // The settings of every point of one series (the control's DataPoints(-1)).
  struct SeriesStyle {
    QColor fillColor;  // the bars', area's or line's colour; invalid: the chart's own
    int brushStyle = kBrushSolid;
    int labelLocation = kLabelNone;
    int labelComponent = kComponentValue;
    QColor labelColor = Qt::black;
    int labelFontStyle = 0;
    int penStyle = kPenSolid;
    int penWidth = 2;  // pixels
  };

  explicit Chart(QWidget* parent = nullptr);
  ~Chart() override;

  // --- the data grid
  int chartType() const { return type_; }
  void setChartType(int type);
  int rowCount() const { return rows_; }
  // At least one row; no columns is a grid without cells. Cells and labels
  // beyond the new size go; new cells hold 0 and new labels are empty. The
  // current cell stays inside (column 1 of a grid without columns, which
  // takes no data).
  void setRowCount(int n);
  int columnCount() const { return cols_; }
  void setColumnCount(int n);
  // The current cell, 1-based; a value outside the grid is not taken.
  int row() const { return row_; }
  void setRow(int r);
  int column() const { return col_; }
  void setColumn(int c);
  // The current cell's value as text ("12.5"); a text that is no number
  // stores 0. A comma counts as decimal point as well.
  QString data() const;
  void setData(const QString& text);
  // The current column's label on the category axis.
  QString columnLabel() const;
  void setColumnLabel(const QString& text);
  // Direct reads of the grid, 1-based.
  double value(int row, int column) const;
  QString label(int column) const;
  bool dataSeriesInRow() const { return seriesInRow_; }
  void setDataSeriesInRow(bool on);

  // --- the look
  bool showLegend() const { return showLegend_; }
  void setShowLegend(bool on);
  bool titleVisible() const { return titleVisible_; }
  void setTitleVisible(bool on);
  bool axisTitleVisible(int axis) const;
  void setAxisTitleVisible(int axis, bool on);
  const CategoryAxis& categoryAxis() const { return categoryAxis_; }
  void setCategoryAxis(const CategoryAxis& axis);
  const Backdrop& plotBackdrop() const { return plotBackdrop_; }
  void setPlotBackdrop(const Backdrop& backdrop);
  const Wall& plotWall() const { return wall_; }
  void setPlotWall(const Wall& wall);
  const Backdrop& legendBackdrop() const { return legendBackdrop_; }
  void setLegendBackdrop(const Backdrop& backdrop);

  // --- series, 1-based; as many as data rows (columns when series are not in rows)
  int seriesCount() const { return seriesInRow_ ? rows_ : cols_; }
  // A series' style stays with its number when the grid changes size.
  SeriesStyle seriesStyle(int series) const;
  void setSeriesStyle(int series, const SeriesStyle& style);

  // The value labels of the bars as they stand: each over its bar, or
  // above a bar too short to hold it, and always within the plot area.
  struct ValueLabel {
    QString text;
    QRectF rect;  // in the Qt chart's coordinates
    QColor color;
    QFont font;
    bool upright = false;
  };
  std::vector<ValueLabel> valueLabels();

  // The Qt chart as built from the grid and the settings (pending changes
  // are built first).
  QChart* qtChart();
  // Builds pending changes now instead of at the next turn of the event loop.
  void refresh();

 private:
  double& cell(int r, int c) { return cells_[size_t(r - 1) * size_t(cols_) + size_t(c - 1)]; }
  double cellAt(int r, int c) const { return cells_[size_t(r - 1) * size_t(cols_) + size_t(c - 1)]; }
  void resizeGrid(int rows, int cols);
  void changed();
  // The Qt chart made anew from the grid and the settings: the old series,
  // axes and labels go, the axes and the series of the chart type come.
  void build();
  void clearBuilt();
  // The value axis' range and tick step, on whole steps around every value
  // and 0.
  struct ValueScale {
    double lo = 0;
    double hi = 0;
    double step = 1;
    bool whole = true;  // every value is a whole number
  };
  ValueScale builtScale() const;
  QAbstractAxis* newCategoryAxis();
  QValueAxis* newValueAxis(const ValueScale& scale) const;
  void addBars(QAbstractAxis* x, QAbstractAxis* y);
  void addLines(QAbstractAxis* x, QAbstractAxis* y);
  void applyLook();
  // Series count, categories, and the value of series s at category k (0-based).
  int builtSeries() const;
  int builtCategories() const;
  double builtValue(int s, int k) const;
  QString builtLabel(int k) const;
  QString valueText(double value) const;
  void addValueLabels();
  void placeValueLabels();

  int type_ = kBar2d;
  int rows_ = 1;
  int cols_ = 1;
  int row_ = 1;
  int col_ = 1;
  std::vector<double> cells_{0.0};
  QStringList labels_{QString()};
  bool seriesInRow_ = false;
  bool showLegend_ = true;
  bool titleVisible_ = true;
  bool axisTitleVisible_[2] = {true, true};
  CategoryAxis categoryAxis_;
  Backdrop plotBackdrop_;
  Wall wall_;
  Backdrop legendBackdrop_;
  std::map<int, SeriesStyle> styles_;

  // Our own value labels: Qt centres them on their bars whatever the bar's
  // height and cuts what falls below the plot area.
  struct PlacedLabel {
    QGraphicsSimpleTextItem* item;
    int set;
    int category;
    double value;
    QColor color;  // on the bar
    bool upright;
  };
  std::vector<PlacedLabel> placedLabels_;
  QBarSeries* bars_ = nullptr;

  QChartView* view_ = nullptr;
  QChart* chart_ = nullptr;
  bool dirty_ = true;
  bool scheduled_ = false;
};

}  // namespace platform
