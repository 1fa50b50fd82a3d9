#pragma once

// The list of a combo box, read only when something first asks for it: the
// user drops it or steps through it, or the program counts or reads its
// items. Until then the box shows its own text alone, so a window whose
// boxes offer long lists opens without reading them. From the first read
// on the list stays as it was read.

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

class QComboBox;

namespace platform {

class DeferredList : public QAbstractListModel {
  Q_OBJECT
 public:
  using Reader = std::function<QStringList()>;

  // Becomes the combo's model, with an empty list (the combo's own items
  // go); its text stays.
  static DeferredList* Install(QComboBox* combo);
  // The combo's list when it is one; nullptr otherwise.
  static DeferredList* Of(const QComboBox* combo);

  // Once, before anything read the list: from now on it is what read gives,
  // read when first needed. No item becomes the current one.
  void setSource(Reader read);
  bool pending() const { return static_cast<bool>(read_); }
  // Reads it now when it is still pending (before a change the reader would see).
  void load() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  explicit DeferredList(QObject* parent) : QAbstractListModel(parent) {}

  mutable Reader read_;
  mutable QStringList values_;
};

}  // namespace platform
