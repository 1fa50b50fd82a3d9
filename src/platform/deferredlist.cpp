#include "platform/deferredlist.h"

#include <QComboBox>

namespace platform {

DeferredList* DeferredList::Install(QComboBox* combo) {
  auto* list = new DeferredList(combo);
  const QString shown = combo->currentText();
  combo->setModel(list);  // the old model was the combo's own: it goes with it
  combo->setEditText(shown);
  return list;
}

DeferredList* DeferredList::Of(const QComboBox* combo) { return qobject_cast<DeferredList*>(combo->model()); }

void DeferredList::setSource(Reader read) {
  // The combo counted an empty list when it took the model and keeps no
  // count of its own: the rows the first read brings are there from the
  // start for whoever asks next, with no item current.
  values_.clear();
  read_ = std::move(read);
}

void DeferredList::load() const {
  if (!read_) return;
  const Reader read = std::move(read_);
  read_ = nullptr;
  values_ = read();
}

int DeferredList::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  load();
  return int(values_.size());
}

QVariant DeferredList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  if (role == Qt::DisplayRole || role == Qt::EditRole) return values_[index.row()];
  return QVariant();
}

}  // namespace platform
