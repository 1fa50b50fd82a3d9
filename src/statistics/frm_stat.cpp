// The statistics window's frame and wiring: its controls, the table of the
// kinds, the start-up with its value lists, stepping through the kinds, the
// selectors and Esc.

#include "statistics/frm_stat.h"

#include "core/globals.h"
#include "core/status.h"
#include "core/sysmenu.h"
#include "listgrids/listgrids.h"
#include "platform/chart.h"
#include "platform/dialog.h"
#include "platform/database.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/system.h"
#include "platform/units.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

using platform::PlaceTwips;

// Builds the modal statistics window and turns every choice in it into a run of the chosen
// statistic. ShowDialog creates the window, has Form_Load fetch the authors, cycles and editions
// into m_Lists, and then shows it. The buttons go through SelectItem, while a user's pick in a
// list calls its handler directly; the author and cycle handlers lead on to cmb_stat_Click, the
// price/value one only redraws its plot. Form_Load has to run before the window is shown, since
// the constructor fills no list.
static void InitStatisticsResources() { Q_INIT_RESOURCE(statistics); }

// The row order is the order of the entries in cmb_stat, so kTotals and kPriceValue, which are
// compared with or used as its index, must follow when rows move. Exactly one of the last three
// flags is true in each row.
const frm_stat::KindDesign frm_stat::kKinds[kKindCount] = {
    {"Gesamt", "Erzeuge Gesamt Statistik ...", false, true, false, false, &frm_stat::TotalsStatistic},
    {"Zyklen", "Erzeuge Zyklus Statistik ...", false, true, false, false, &frm_stat::CycleStatistic},
    {"Autoren", "Erzeuge Autoren Statistik ...", false, true, false, false, &frm_stat::AuthorStatistic},
    {"Autor/Zyklen", "Erzeuge Autor vs Zyklen Statistik ...", true, true, false, false,
     &frm_stat::AuthorByCycleStatistic},
    {"Zyklus/Autoren", "Erzeuge Zyklus vs Autoren Statistik ...", true, false, true, false,
     &frm_stat::CycleByAuthorStatistic},
    {"Report", "Erzeuge Report (Fehlende)...", false, true, false, false, &frm_stat::MissingReport},
    {"Preis/Wert", "Erzeuge Preis/Wert Statistik ...", true, false, false, true, &frm_stat::PriceValueStatistic},
    {"Verleihwesen", "Erzeuge Verleihwesen Statistik ...", false, true, false, false, &frm_stat::LendingStatistic},
};

namespace {

// Entry order matters here as well: kPricesView is used as an index into this list.
const char* const kViews[] = {"Preise Verlauf", "Werte Verlauf", "Wert vs Preis"};

QComboBox* MakeList(QWidget* parent, const QFont& font) {
  auto* c = new QComboBox(parent);
  c->setEditable(false);
  c->setFont(font);
  c->setMaxVisibleItems(16);
  return c;
}

QPushButton* MakeButton(const QString& caption, const QString& icon, QWidget* parent) {
  // Qt makes push buttons in a dialog auto-default; with that off, Enter elsewhere in the window
  // doesn't press one of them.
  auto* b = new QPushButton(QIcon(icon), caption, parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

}  // namespace

frm_stat::frm_stat(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  // Registers the icons before MakeButton asks for them. Q_INIT_RESOURCE can't be used inside a
  // namespace, so its wrapper stands outside the unnamed one.
  InitStatisticsResources();
  setWindowTitle(kCaption);
  platform::SetDialogFont(this);
  resize(platform::TwipsToPixels(9615), platform::TwipsToPixels(6495));

  txt_box1 = new QPlainTextEdit(this);
  txt_box1->setFont(platform::FixedsysFont());
  txt_box1->setLineWrapMode(QPlainTextEdit::NoWrap);
  txt_box1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txt_box1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = txt_box1->palette();
  palette.setColor(QPalette::Base, QColor(255, 224, 192));
  txt_box1->setPalette(palette);
  PlaceTwips(txt_box1, 30, 30, 7315, 2600);

  frm_control = new QGroupBox(QStringLiteral("Statistik Auswahl"), this);
  PlaceTwips(frm_control, 7365, 0, 2235, 1935);
  btn_prev = MakeButton(QStringLiteral("&Vorherige"), QStringLiteral(":/statistics/prev.svg"), frm_control);
  PlaceTwips(btn_prev, 120, 300, 1995, 450);
  cmb_stat = MakeList(frm_control, platform::FixedsysFont());
  PlaceTwips(cmb_stat, 120, 855, 1995, 330);
  btn_next = MakeButton(QStringLiteral("&Nächste"), QStringLiteral(":/statistics/next.svg"), frm_control);
  PlaceTwips(btn_next, 120, 1335, 1995, 450);

  frm_4what = new QGroupBox(QStringLiteral("Statistik für"), this);
  PlaceTwips(frm_4what, 7365, 1980, 2235, 620);
  QFont authorFont = platform::ScreenFont(QStringLiteral("Arial"), 8.25);
  authorFont.setBold(true);
  cmb_autoren = MakeList(frm_4what, authorFont);
  cmb_zyklen = MakeList(frm_4what, platform::FixedsysFont());
  cmb_preiswert = MakeList(frm_4what, platform::FixedsysFont());
  // The three selectors lie on the same spot; at most one is shown.
  for (QComboBox* c : {cmb_autoren, cmb_zyklen, cmb_preiswert}) PlaceTwips(c, 120, 240, 1995, 330);

  chart_stat = new platform::Chart(this);
  PlaceTwips(chart_stat, 0, 2670, 9615, 6495 - 2670);

  platform::SetTabOrder({cmb_stat, btn_prev, btn_next, cmb_autoren, cmb_zyklen, cmb_preiswert, txt_box1});

  // The user's choice; a choice made in code calls the handler itself (SelectItem).
  connect(cmb_stat, &QComboBox::activated, this, [this] { cmb_stat_Click(); });
  // The activated signal also comes when the user picks the entry already shown, so that runs the
  // statistic again.
  connect(cmb_autoren, &QComboBox::activated, this, [this] { cmb_autoren_Click(); });
  connect(cmb_zyklen, &QComboBox::activated, this, [this] { cmb_zyklen_Click(); });
  connect(cmb_preiswert, &QComboBox::activated, this, [this] { cmb_preiswert_Click(); });
  connect(btn_next, &QPushButton::clicked, this, &frm_stat::btn_next_Click);
  connect(btn_prev, &QPushButton::clicked, this, &frm_stat::btn_prev_Click);

  // Key preview: the window sees every key first.
  installEventFilter(this);
  // Has to follow the creation of all controls: a widget added later would not be covered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frm_stat::~frm_stat() = default;

// Blocks until the window is closed; the dialog lives on the stack, so its lists and controls go
// when this returns.
void frm_stat::ShowDialog(QWidget* owner) {
  frm_stat dialog(owner);
  dialog.Form_Load();
  platform::CenterOver(&dialog, MainWindow() ? MainWindow() : owner);
  dialog.cmb_stat->setFocus();
  platform::ShowModal(&dialog);
  // It counts the whole list; the main window goes on with the list it shows.
  ShowListReadyStatus();
}

// Fills the selectors while cmb_stat still has no choice, and picks the first kind only when all
// lists are there. SelectItem runs the handlers during this, so moving the kTotals choice up would
// start a statistic on incomplete lists.
void frm_stat::Form_Load() {
  RemoveSizeMenuItem(this);
  SetStatus(kPanelStatus, QStringLiteral("Initialisiere statistische Daten ..."));
  {
    const QSignalBlocker block(cmb_stat);
    cmb_stat->clear();
    for (const KindDesign& k : kKinds) cmb_stat->addItem(QString::fromUtf8(k.item));
    // Qt selects the first item it is given; no kind is chosen yet.
    cmb_stat->setCurrentIndex(-1);
  }
  platform::Database& db = *g_CollectionDb;
  m_Lists.authorCount = statjob::FetchDBList(db, QStringLiteral("AUTOR"), m_Lists);
  {
    const QSignalBlocker block(cmb_autoren);
    // Stops at the smaller of the reported count and the list's length, so a difference between
    // them can't lead past the end.
    for (int i = 0; i < m_Lists.authorCount && i < m_Lists.authors.size(); ++i)
      cmb_autoren->addItem(m_Lists.authors[i]);
  }
  if (cmb_autoren->count() > 0) SelectItem(cmb_autoren, cmb_autoren->count() - 1);
  m_Lists.cycleCount = statjob::FetchDBList(db, QStringLiteral("ZYKLUS"), m_Lists);
  // Needs cycleCount from the line before, as it bounds the loop that fills the combo.
  FillCycleCombo();
  if (cmb_zyklen->count() > 0) SelectItem(cmb_zyklen, 0);
  m_Lists.editionCount = statjob::FetchDBList(db, QStringLiteral("AUFLAGE"), m_Lists);
  {
    const QSignalBlocker block(cmb_preiswert);
    cmb_preiswert->clear();
    for (const char* view : kViews) cmb_preiswert->addItem(QString::fromUtf8(view));
  }
  // Only sets the entry: the handler returns early because the chosen kind isn't kPriceValue.
  SelectItem(cmb_preiswert, kPricesView);
  SelectItem(cmb_stat, kTotals);
  UpdateNavCaptions();
  InitChart();
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
}

// Setting an index in code doesn't emit activated, so the matching handler is called here, once,
// even if the index stays the same.
void frm_stat::SelectItem(QComboBox* combo, int index) {
  {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
  if (combo == cmb_stat)
    cmb_stat_Click();
  else if (combo == cmb_autoren)
    cmb_autoren_Click();
  else if (combo == cmb_zyklen)
    cmb_zyklen_Click();
  else if (combo == cmb_preiswert)
    cmb_preiswert_Click();
}

// Sorting comes first so that entry r of the combo is m_Lists.cycles[r]. Entries are appended, so
// the combo is expected to be empty.
void frm_stat::FillCycleCombo() {
  statjob::SortCycles(m_Lists);
  const QSignalBlocker block(cmb_zyklen);
  for (int r = 0; r < m_Lists.cycleCount && r < int(m_Lists.cycles.size()); ++r)
    cmb_zyklen->addItem(m_Lists.cycles[size_t(r)].code);
}

// The buttons carry the names of the neighbouring kinds, wrapping at the ends: at "Gesamt" they
// read "Zyklen" and "Verleihwesen".
void frm_stat::UpdateNavCaptions() {
  const int n = cmb_stat->count();
  if (n == 0) return;
  const int i = cmb_stat->currentIndex();
  btn_next->setText(cmb_stat->itemText(i < n - 1 ? i + 1 : 0));
  btn_prev->setText(cmb_stat->itemText(i > 0 ? i - 1 : n - 1));
}

// After the last kind comes the first; with no choice, index -1, it also goes to 0.
void frm_stat::btn_next_Click() {
  const int n = cmb_stat->count();
  const int i = cmb_stat->currentIndex();
  SelectItem(cmb_stat, i < n - 1 ? i + 1 : 0);
  UpdateNavCaptions();
}

// Both index 0 and no choice lead to the last kind, index 7 of the eight.
void frm_stat::btn_prev_Click() {
  const int n = cmb_stat->count();
  const int i = cmb_stat->currentIndex();
  SelectItem(cmb_stat, i > 0 ? i - 1 : n - 1);
  UpdateNavCaptions();
}

// Visible and enabled are separate, so a selector can be shown greyed out. The three share one
// spot, so the caller should pass true for one of them at most.
void frm_stat::ShowSelectors(bool enabled, bool author, bool cycle, bool priceValue) {
  cmb_autoren->setVisible(author);
  cmb_zyklen->setVisible(cycle);
  cmb_preiswert->setVisible(priceValue);
  for (QWidget* w : std::initializer_list<QWidget*>{frm_4what, cmb_autoren, cmb_zyklen, cmb_preiswert})
    w->setEnabled(enabled);
}

// Pending events, such as repaints, are handled before the statistic starts. The kind stays as
// chosen in cmb_stat and is run again for the new author.
void frm_stat::cmb_autoren_Click() {
  platform::DoEvents();
  cmb_stat_Click();
}

void frm_stat::cmb_zyklen_Click() {
  platform::DoEvents();
  cmb_stat_Click();
}

void frm_stat::cmb_preiswert_Click() {
  platform::DoEvents();
  // Tested after DoEvents, so it sees any change those events made.
  if (m_SettingView || cmb_stat->currentIndex() != kPriceValue) return;
  PreisWertPlot();
  SetStatus(kPanelStatus, QStringLiteral("Fertig und Bereit."));
  EndProgress(50);
}

void frm_stat::Form_KeyPress(int& keyAscii) {
  if (keyAscii != platform::key::kEscape) return;
  // Zero tells eventFilter that the key is used up.
  keyAscii = 0;
  close();
}

bool frm_stat::eventFilter(QObject* watched, QEvent* event) {
  // Keys in an open drop-down list pass through, so Esc there doesn't close the window.
  if (platform::IsInPopup(watched)) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    int keyAscii = platform::KeyAsciiOf(*key);
    // A key without a character already gives 0; without this test it would be taken for a used
    // one and swallowed.
    if (keyAscii != 0) {
      Form_KeyPress(keyAscii);
      if (keyAscii == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
