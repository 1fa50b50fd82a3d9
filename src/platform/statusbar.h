#pragma once

// A status bar of numbered panels (1 = leftmost), each with a key, a kind,
// an alignment, a sizing rule, a minimum width, a text and a tooltip. Lock
// panels show their key's name, greyed while the lock is off or unknown.

#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace platform {

class StatusBar : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Text, CapsLock, NumLock };
  enum class Sizing { Fixed, Contents, Spring };

  explicit StatusBar(QWidget* parent = nullptr);

  // Adds a panel at the right end; returns its number.
  int addPanel(const QString& key);
  int panelCount() const { return static_cast<int>(panels_.size()); }
  // The number of the panel with that key; 0 when there is none.
  int panelByKey(const QString& key) const;

  QString key(int panel) const;
  Kind kind(int panel) const;
  void setKind(int panel, Kind kind);
  void setAlignment(int panel, Qt::Alignment alignment);
  Qt::Alignment alignment(int panel) const;
  void setSizing(int panel, Sizing sizing);
  void setMinWidth(int panel, int pixels);
  QString text(int panel) const;
  void setText(int panel, const QString& text);
  QString toolTip(int panel) const;
  void setToolTip(int panel, const QString& text);

  // Place of a panel in the bar, in pixels.
  int panelLeft(int panel) const;
  int panelWidth(int panel) const;
  // The panel under a point of the bar; 0 when none.
  int panelAt(const QPoint& pos) const;

  // The width a fixed panel has when its minimum is smaller.
  static constexpr int kDefaultPanelWidth = 96;

  // Whether a lock panel shows its lock on (false when unknown).
  bool lockShownOn(int panel) const;

 signals:
  void panelClick(int panel);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Panel {
    QString key;
    Kind kind = Kind::Text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Sizing sizing = Sizing::Fixed;
    int minWidth = 10;
    QString text;
    QString toolTip;
    bool lockOn = false;
    int left = 0;
    int width = 0;
  };
  const Panel* at(int panel) const;
  Panel* at(int panel);
  QString shownText(const Panel& p) const;
  void relayout();
  void pollLocks();

  std::vector<Panel> panels_;
  QTimer lockTimer_;
};

}  // namespace platform
