/*
 * Checks that a combo box whose list comes from a callback ends up in the same state as a box
 * filled beforehand. One test puts a filled and a deferred box through the same action, counts the
 * callback's runs and then compares text, index, items and popup rows. The other loads the list
 * early and changes the source afterwards, to see that the items stay as read.
 */
#include "keyinput.h"
#include "platform/deferredlist.h"
#include "platform/textbox.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <functional>

namespace {

const QStringList kValues = {QStringLiteral("Alfred Kelsner"), QStringLiteral("Johnny Bruck"),
                             QStringLiteral("Ärger"), QStringLiteral("Zeta")};

struct Shown {
  QString text;
  int index;
  QStringList items;
  int popupRows;
};

// Asking for count() needs the list, so taking this state makes a still pending box read its
// source. The popup rows come from the view's model, which shows whether the list reached the
// popup too.
Shown StateOf(QComboBox* c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
  return {c->currentText(), c->currentIndex(), items, c->view()->model()->rowCount()};
}

// A box whose list is read when first needed behaves as one filled at the
// start, whatever is done with it; only what needs the list reads it, once.
TEST(DeferredListTest, ReadWhenFirstNeededAndThenAsAFilledList) {
  const struct {
    const char* action;
    std::function<void(QComboBox*)> act;
    // Whether the action by itself must trigger the read, before StateOf() asks for the items.
    bool reads;
  } cases[] = {
      {"shown, focused and typed into",
       [](QComboBox* c) {
         c->setFocus();
         TypeInto(c->lineEdit(), QStringLiteral("x"));
         c->grab();
       },
       false},
      {"counted", [](QComboBox* c) { (void)c->count(); }, true},
      {"dropped",
       [](QComboBox* c) {
         c->showPopup();
         QCoreApplication::processEvents();
         c->hidePopup();
       },
       true},
      {"stepped through with a key", [](QComboBox* c) { KeyTo(c, Qt::Key_Down); }, true},
      {"searched", [](QComboBox* c) { (void)c->findText(QStringLiteral("Zeta")); }, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.action);
    QWidget window;
    auto* filled = new QComboBox(&window);
    auto* deferred = new QComboBox(&window);
    int reads = 0;
    for (QComboBox* c : {filled, deferred}) {
      platform::MakeEditable(c);
      c->setGeometry(0, c == filled ? 0 : 40, 200, 25);
      c->setEditText(QStringLiteral("Bruck"));
    }
    // Filling an empty combo box selects its first item and replaces the typed text, so index and
    // text are put back to what the deferred box still has.
    filled->addItems(kValues);
    filled->setCurrentIndex(-1);
    filled->setEditText(QStringLiteral("Bruck"));
    platform::DeferredList* list = platform::DeferredList::Install(deferred);
    EXPECT_EQ(deferred->currentText(), QStringLiteral("Bruck"));
    list->setSource([&reads] {
      ++reads;
      return kValues;
    });
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads, 0) << "shown";

    k.act(filled);
    k.act(deferred);
    EXPECT_EQ(reads, k.reads ? 1 : 0);
    EXPECT_EQ(list->pending(), !k.reads);
    const Shown a = StateOf(filled);
    const Shown b = StateOf(deferred);
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(b.index, a.index);
    EXPECT_EQ(b.items, a.items);
    EXPECT_EQ(b.popupRows, a.popupRows);
    // Even the case that needed no list has read it by now, through count() in StateOf().
    EXPECT_EQ(reads, 1) << "read once, also when asked again";
  }
}

// Read ahead of a change its reader would see, the list keeps what it read.
TEST(DeferredListTest, LoadedAheadTheListStaysAsRead) {
  QComboBox combo;
  platform::MakeEditable(&combo);
  platform::DeferredList* list = platform::DeferredList::Install(&combo);
  QStringList source = {QStringLiteral("alt")};
  // The lambda refers to source itself, so a read after the append would give two items and not
  // one.
  list->setSource([&source] { return source; });
  list->load();
  source << QStringLiteral("neu");
  EXPECT_FALSE(list->pending());
  ASSERT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("alt"));
  EXPECT_EQ(platform::DeferredList::Of(&combo), list);
  QComboBox plain;
  EXPECT_EQ(platform::DeferredList::Of(&plain), nullptr);
}

}  // namespace
