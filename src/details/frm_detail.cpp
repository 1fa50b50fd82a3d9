/*
 * Builds and runs the modal window that shows or edits the details of one numbered entry: texts
 * and persons, pictures, status values and links, with the frames switched by the tab strip.
 * ShowDetailWindow sets the edit mode, constructs the window, has Form_Load fill it and then waits
 * until it closes. The constructor only creates and connects controls; the data arrives in
 * Form_Load, which takes the entry number from the current grid's row. Changes meet in
 * MarkDetailChanged, which sets the global g_DetailChanged and enables the save button, and
 * closeEvent reads that flag to decide whether to ask first. Keys, focus changes and dropped files
 * go through one event filter that the constructor installs on the child widgets.
 */
#include "details/frm_detail.h"

#include "core/globals.h"
#include "core/sqlexec.h"
#include "core/status.h"
#include "core/statusprops.h"
#include "core/sysmenu.h"
#include "details/pictures.h"
#include "listgrids/gridlayout.h"
#include "platform/database.h"
#include "platform/deferredlist.h"
#include "platform/flexgrid.h"
#include "platform/fonts.h"
#include "platform/listview.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/textbox.h"
#include "platform/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTimer>

using platform::PlaceTwips;

// Stays outside any namespace, because Q_INIT_RESOURCE declares a global function at the place of
// use and would not link from inside one. The call registers the icons even when the resources sit
// in a static library, where the linker could otherwise drop them.
static void InitDetailResources() { Q_INIT_RESOURCE(details); }

namespace {

// Set by the constructor and reset by the destructor, so it is null while no detail window exists.
// It does not own the window; it lets the free function MarkDetailChanged reach it.
frm_detail* s_detailWindow = nullptr;


QPushButton* MakeButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // Enter belongs to the fields' own handlers, never to a default button.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignRight | Qt::AlignTop) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(align);
  return l;
}

// Editable through a text box, so pasted text is cleaned as typed text is.
QComboBox* MakeCombo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  platform::MakeEditable(c);
  c->setMaxVisibleItems(12);
  return c;
}

// A check box in the caption line of its frame, where the caption's leading
// blanks leave room for it.
void PlaceCaptionCheckBox(QGroupBox* frame, QCheckBox* box) {
  // The style computes the caption rectangle from the frame's size, font and title, so the frame
  // must be placed and titled before this is called. The box starts at the caption's left edge and
  // is centred on its height: with a caption centre at y = 8 and a box 16 high, the top is 8 - 8 =
  // 0.
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  option.lineWidth = 1;
  const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
  const QSize size = box->sizeHint();
  box->setGeometry(label.left(), label.center().y() - size.height() / 2, size.width(), size.height());
}

// The pane under the tab strip's tabs.
QFrame* MakeTabPane(QWidget* parent) {
  auto* pane = new QFrame(parent);
  pane->setFrameShape(QFrame::StyledPanel);
  pane->setFrameShadow(QFrame::Raised);
  return pane;
}

}  // namespace

frm_detail* frm_detail::instance() { return s_detailWindow; }

frm_detail::frm_detail(QWidget* owner) : QDialog(owner) {
  // Must come before the tabs are built, since their icons are read from these resources.
  InitDetailResources();
  s_detailWindow = this;
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint) &
                 ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
  setWindowTitle(kCaption);
  setFont(platform::ScreenFont(QStringLiteral("Arial"), 8.25));
  resize(platform::TwipsToPixels(5955), platform::TwipsToPixels(kHeightTwips));

  tab_detail = new QTabBar(this);
  tab_detail->setDrawBase(false);
  tab_detail->setExpanding(false);
  // The order of this table matters: tab_detail_Click picks the frames by tab index 0 to 3, not by
  // the key stored with the tab.
  const struct {
    const char* caption;
    const char* key;
    const char* icon;
  } tabs[] = {{"Texte", "text", ":/icons/tab-text.svg"},
              {"Bilder", "bild", ":/icons/tab-picture.svg"},
              {"Status", "status", ":/icons/tab-status.svg"},
              {"Links", "links", ":/icons/tab-links.svg"}};
  for (const auto& t : tabs) {
    const int i = tab_detail->addTab(QIcon(QString::fromLatin1(t.icon)), QString::fromUtf8(t.caption));
    tab_detail->setTabData(i, QString::fromLatin1(t.key));
  }
  tab_detail->setIconSize(QSize(16, 16));
  const int tabHeight = tab_detail->sizeHint().height();
  tab_detail->setGeometry(platform::TwipsToPixels(60), platform::TwipsToPixels(60), platform::TwipsToPixels(5835),
                          tabHeight);
  QFrame* pane = MakeTabPane(this);
  // The pane starts one pixel above the lower edge of the tabs, so the chosen tab seems to grow
  // out of it. The height gives that pixel back, which keeps the lower edge at the sum of the
  // converted 60 and 4635 twips whatever the tab height is.
  pane->setGeometry(platform::TwipsToPixels(60), platform::TwipsToPixels(60) + tabHeight - 1,
                    platform::TwipsToPixels(5835), platform::TwipsToPixels(4635) - tabHeight + 1);
  // The pane was created after the tab bar and would cover the shared pixel row without this.
  tab_detail->raise();

  BuildTextsFrame();
  BuildPicturesFrames();
  BuildStatusFrame();
  BuildLinksFrame();

  btn_ok = MakeButton(QStringLiteral("Details &Speichern"), this);
  PlaceTwips(btn_ok, 60, 4800, 1695, 495);
  btn_ok->setEnabled(false);
  btn_nok = MakeButton(QStringLiteral("&Fenster Schließen"), this);
  PlaceTwips(btn_nok, 4200, 4800, 1695, 495);
  btn_nok->setEnabled(false);

  // A child of the window and not of frm_kg, which would clip it: that frame ends at 480 + 1095 =
  // 1575 twips, while the list starts at 1440 and is already 225 high before it grows with its
  // entries.
  lst_illu = new QListWidget(this);
  PlaceTwips(lst_illu, 4920, 1440, 795, 225);
  lst_illu->hide();

  // A tab chosen by mouse or keyboard; a click on the chosen tab counts too.
  connect(tab_detail, &QTabBar::currentChanged, this, &frm_detail::tab_detail_Click);
  connect(tab_detail, &QTabBar::tabBarClicked, this, [this](int index) {
    // The index is -1 for a click beside the tabs. The signal comes before the bar switches, so a
    // click on another tab fails this test and its handler runs once, through currentChanged.
    if (index >= 0 && index == tab_detail->currentIndex()) tab_detail_Click();
  });
  connect(btn_ok, &QPushButton::clicked, this, &frm_detail::btn_ok_Click);
  connect(btn_nok, &QPushButton::clicked, this, &frm_detail::btn_nok_Click);
  connect(lst_illu, &QListWidget::itemDoubleClicked, this, &frm_detail::lst_illu_DblClick);

  // Key preview: the window sees the keys of every control first.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frm_detail::~frm_detail() {
  // Clears the pointer only if it still means this window, so a window constructed later would
  // stay registered.
  if (s_detailWindow == this) s_detailWindow = nullptr;
}

void frm_detail::BuildTextsFrame() {
  frm_det = new QGroupBox(this);
  PlaceTwips(frm_det, 120, 420, 5715, 4215);

  frm_valid = new QGroupBox(QStringLiteral("     Gültig/Verwendet"), frm_det);
  PlaceTwips(frm_valid, 1380, 270, 4215, 525);
  chk_valid = new QCheckBox(frm_valid);
  PlaceCaptionCheckBox(frm_valid, chk_valid);
  chk_valid->setChecked(true);

  // cal_erst and txt_erst take the same place: the date field serves editing, the text box the
  // read-only mode, and SetModeReadOnly swaps them. Both lie over frm_valid as its siblings, not
  // its children, so disabling or hiding that frame would not affect them.
  cal_erst = new QDateEdit(frm_det);
  PlaceTwips(cal_erst, 1380, 480, 4215, 315);
  // The range has to begin at kNoDate, because the field holds that value until a date is known
  // and Form_Load compares with it.
  cal_erst->setDateRange(kNoDate, QDate(2199, 12, 31));
  cal_erst->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  cal_erst->setCalendarPopup(true);
  cal_erst->setDate(kNoDate);
  txt_erst = new platform::TextBox(frm_det);
  PlaceTwips(txt_erst, 1380, 480, 4215, 315);
  txt_erst->setReadOnly(true);
  txt_erst->hide();

  lbl_datum = MakeLabel(QStringLiteral("Ersterscheinung:"), frm_det);
  PlaceTwips(lbl_datum, 45, 525, 1290, 195);
  txt_utitel = new platform::MultiLineTextBox(frm_det);
  PlaceTwips(txt_utitel, 1380, 840, 4215, 680);
  txt_utitel->setMaxLength(kSubtitleLength);
  lbl_utitel = MakeLabel(QStringLiteral("Untertitel:"), frm_det);
  PlaceTwips(lbl_utitel, 45, 1020, 1290, 435);
  lbl_utitel->setWordWrap(false);

  lbl_inhalt = MakeLabel(QStringLiteral("Inhalt:"), frm_det, Qt::AlignLeft | Qt::AlignTop);
  PlaceTwips(lbl_inhalt, 2160, 1635, 3195, 195);
  txt_inhalt = new platform::MultiLineTextBox(frm_det);
  PlaceTwips(txt_inhalt, 2160, 1860, 3435, 2235);
  txt_inhalt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A QLabel has no click signal; eventFilter turns the mouse release on it into pic_max_Click.
  pic_max = new QLabel(frm_det);
  PlaceTwips(pic_max, 5330, 1720, 220, 135);
  pic_max->setAlignment(Qt::AlignCenter);
  pic_max->setCursor(Qt::PointingHandCursor);

  lbl_personen = MakeLabel(QStringLiteral("Personen:"), frm_det, Qt::AlignLeft | Qt::AlignTop);
  PlaceTwips(lbl_personen, 100, 1635, 1900, 195);
  liv_personen = new platform::ListView(frm_det);
  PlaceTwips(liv_personen, 100, 1850, 2020, 2260);
  liv_personen->setColumns({QStringLiteral("Name / Bezeichnung")}, {kPersonColumnTwips});
  liv_personen->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  cmb_floatP = MakeCombo(frm_det);
  PlaceTwips(cmb_floatP, 150, 1860, 1950, 315);
  platform::MakeCellEditor(cmb_floatP);
  cmb_floatP->hide();

  // The connections come last so that the start values set above run no handler. toggled also
  // fires when code changes the box, clicked only when the user does, so loading a record updates
  // the dependent controls without counting as a change.
  connect(chk_valid, &QCheckBox::toggled, this, &frm_detail::chk_valid_Click);
  connect(chk_valid, &QCheckBox::clicked, this, [] { MarkDetailChanged(); });
  connect(cal_erst, &QDateEdit::dateChanged, this, [] { MarkDetailChanged(); });
  connect(txt_utitel, &QPlainTextEdit::textChanged, this, &frm_detail::UpdateSubtitleCounter);
  connect(txt_inhalt, &QPlainTextEdit::textChanged, this, &frm_detail::UpdateContentCounter);
  connect(liv_personen, &platform::ListView::listDoubleClick, this, &frm_detail::liv_personen_DblClick);
  connect(liv_personen, &platform::ListView::listClick, this, &frm_detail::liv_personen_Click);
  connect(liv_personen, &platform::ListView::keyDown, this, &frm_detail::liv_personen_KeyDown);
  liv_personen->setAfterLabelEdit(
      [this](int, bool& cancel, QString& text) { liv_personen_AfterLabelEdit(cancel, text); });
}

void frm_detail::BuildPicturesFrames() {
  frm_kg = new QGroupBox(QStringLiteral("Künstlerische Gestaltung"), this);
  PlaceTwips(frm_kg, 120, 480, 5715, 1095);
  frm_rize = new QGroupBox(QStringLiteral("     Rißzeichnung"), this);
  PlaceTwips(frm_rize, 120, 1680, 5715, 1095);

  // Builds one row: a label, an editable combo and a read-only text box in the same place as the
  // combo, of which the mode decides which is seen. The references let the lambda fill the member
  // pointers. The label width is worked out so that the text ends at 1320 twips, 60 before the
  // combo: with labelLeft 240 it is 1320 - 240 = 1080.
  auto artistRow = [this](QGroupBox* frame, const QString& label, int labelLeft, int top, QComboBox*& combo,
                          platform::TextBox*& text) {
    QLabel* l = MakeLabel(label, frame);
    PlaceTwips(l, labelLeft, top + 50, 1320 - labelLeft, 195);
    combo = MakeCombo(frame);
    platform::DeferredList::Install(combo);
    PlaceTwips(combo, 1380, top, 3435, 315);
    combo->lineEdit()->setMaxLength(kArtistLength);
    // The line edit covers most of the combo and gets the drag events itself, so both must accept
    // drops; eventFilter then treats the two as one control.
    combo->setAcceptDrops(true);
    combo->lineEdit()->setAcceptDrops(true);
    text = new platform::TextBox(frame);
    PlaceTwips(text, 1380, top, 3435, 315);
    text->setReadOnly(true);
    text->hide();
  };
  artistRow(frm_kg, QStringLiteral("Titelbild:"), 240, 300, cmb_tibi, txt_tibi);
  artistRow(frm_kg, QStringLiteral("Innenillustration:"), 60, 660, cmb_illu, txt_illu);

  chk_rize = new QCheckBox(frm_rize);
  PlaceCaptionCheckBox(frm_rize, chk_rize);
  QLabel* objekt = MakeLabel(QStringLiteral("Objekt:"), frm_rize);
  PlaceTwips(objekt, 60, 350, 1260, 195);
  txt_objekt = new platform::TextBox(frm_rize);
  PlaceTwips(txt_objekt, 1380, 300, 4215, 315);
  txt_objekt->setMaxLength(kObjectLength);
  // Starts disabled together with cmb_rize, which fits the box chk_rize being unticked at first.
  txt_objekt->setEnabled(false);
  artistRow(frm_rize, QStringLiteral("Zeichner:"), 120, 660, cmb_rize, txt_rize);
  cmb_rize->setEnabled(false);

  auto pictureButton = [](QGroupBox* frame, int top) {
    QPushButton* b = MakeButton(QStringLiteral("Anzeigen"), frame);
    PlaceTwips(b, 4800, top, 795, 300);
    SetPictureButtonColour(b, kPictureButtonStart);
    return b;
  };
  btn_tibi = pictureButton(frm_kg, 300);
  btn_illu = pictureButton(frm_kg, 660);
  btn_rize = pictureButton(frm_rize, 660);
  frm_kg->hide();
  frm_rize->hide();

  connect(chk_rize, &QCheckBox::toggled, this, &frm_detail::chk_rize_Click);
  connect(chk_rize, &QCheckBox::clicked, this, [] { MarkDetailChanged(); });
  // activated reports only a choice made by the user, so filling the combos from code marks
  // nothing. Typed text is marked in TextFieldKey instead.
  for (QComboBox* c : {cmb_tibi, cmb_illu, cmb_rize})
    connect(c, &QComboBox::activated, this, [] { MarkDetailChanged(); });
  connect(btn_tibi, &QPushButton::clicked, this, &frm_detail::btn_tibi_Click);
  connect(btn_illu, &QPushButton::clicked, this, &frm_detail::btn_illu_Click);
  connect(btn_rize, &QPushButton::clicked, this, &frm_detail::btn_rize_Click);
}

void frm_detail::BuildStatusFrame() {
  frm_status = new QGroupBox(QStringLiteral("Bewertung / Ort"), this);
  PlaceTwips(frm_status, 120, 420, 5715, 4215);
  liv_status = new platform::ListView(frm_status);
  PlaceTwips(liv_status, 120, 300, 5475, 3795);
  liv_status->setColumns({QStringLiteral("Wert"), QStringLiteral("Beschreibung")}, {3150, 2000});
  liv_status->setLabelEditAutomatic(false);
  liv_status->header()->setSectionsClickable(false);
  cmb_float = MakeCombo(frm_status);
  cmb_float->hide();
  txt_float = new platform::TextBox(frm_status);
  txt_float->hide();
  platform::MakeCellEditor(cmb_float);
  platform::MakeCellEditor(txt_float);
  // Enter and Esc never get here: the window's key handling ends the edit.
  txt_float->setKeyFilter([this](int key) { return StatusKeyAllowed(editedStatusRow_, key); });

  connect(liv_status, &platform::ListView::listDoubleClick, this, &frm_detail::liv_status_DblClick);
  connect(liv_status, &platform::ListView::listClick, this, &frm_detail::liv_status_Click);
  connect(liv_status, &platform::ListView::keyDown, this, [this](int key, Qt::KeyboardModifiers) { liv_status_KeyDown(key); });
}

void frm_detail::BuildLinksFrame() {
  frm_links = new QGroupBox(QStringLiteral("Verknüpfung zu"), this);
  PlaceTwips(frm_links, 120, 420, 5715, 4215);
  btn_neu = MakeButton(QStringLiteral("&Einfügen"), frm_links);
  btn_edit = MakeButton(QStringLiteral("&Bearbeiten"), frm_links);
  btn_del = MakeButton(QStringLiteral("&Löschen"), frm_links);
  btn_goto = MakeButton(QStringLiteral("&Zum Eintrag"), frm_links);
  // The four buttons share the width of the list below: they start at 120, 1505, 2890 and 4275
  // twips, and the last one ends at 4275 + 1320 = 5595, the same right edge as the list with 120 +
  // 5475.
  int left = 120;
  for (QPushButton* b : {btn_neu, btn_edit, btn_del, btn_goto}) {
    PlaceTwips(b, left, 300, 1320, 375);
    left += 1320 + 65;
  }
  liv_links = new platform::ListView(frm_links);
  PlaceTwips(liv_links, 120, 780, 5475, 3315);
  liv_links->setColumns({QStringLiteral("Zu Nr"), QStringLiteral("Link Beschreibung"), QStringLiteral("Zu Serie")},
                        {750, 2900, 1700});
  liv_links->setLabelEditAutomatic(false);

  connect(btn_neu, &QPushButton::clicked, this, &frm_detail::btn_neu_Click);
  connect(btn_edit, &QPushButton::clicked, this, &frm_detail::btn_edit_Click);
  connect(btn_del, &QPushButton::clicked, this, &frm_detail::btn_del_Click);
  connect(btn_goto, &QPushButton::clicked, this, &frm_detail::btn_goto_Click);
  connect(liv_links, &platform::ListView::listClick, this, &frm_detail::UpdateGotoButton);
  connect(liv_links, &platform::ListView::listDoubleClick, this, &frm_detail::liv_links_DblClick);
  // Uses the key release because the list moves its current row on the press, so the button is
  // updated for the new row and not for the one just left.
  connect(liv_links, &platform::ListView::keyUp, this, [this](int key) {
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down)
      UpdateGotoButton();
  });
  connect(liv_links, &platform::ListView::columnClick, this, &frm_detail::liv_links_ColumnClick);
}

// Paints the field like an input (Base) or like the dialog's surface (Button). The colour is
// written to the Base role of the active, inactive and disabled groups, so it stays the same when
// the window loses the focus or the field is disabled.
void frm_detail::SetFieldBackground(QWidget* w, bool typeable) {
  const QColor colour = QApplication::palette().color(QPalette::Active, typeable ? QPalette::Base : QPalette::Button);
  QPalette p = w->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    p.setColor(g, QPalette::Base, colour);
  w->setPalette(p);
}

// Runs once on a new window before it is shown, with g_DetailEditable already set. The mode is
// applied first and the data read afterwards, because the fields differ between the modes. Details
// and artwork are read in separate try blocks, so a failure in one does not keep the other from
// loading.
void frm_detail::Form_Load() {
  RemoveSizeMenuItem(this);
  g_DetailChanged = false;
  // Stays 0 when there is no current grid.
  int nr = 0;
  if (g_CurrentGrid) GridRowNumber(g_CurrentGrid, g_CurrentGrid->row(), &nr);
  nr_ = nr;
  setWindowTitle(kCaption + QStringLiteral(" [#") + QString::number(nr_) + QStringLiteral("]"));
  frm_det->setTitle(QStringLiteral("Zu ") + g_SeriesName + QStringLiteral(" Nummer ") + QString::number(nr_));
  txt_inhalt->setMaxLength(std::max(0, g_MaxInhaltLength));
  pic_max->setPixmap(ArrowPicture(true));

  if (g_DetailEditable)
    SetModeEditable();
  else
    SetModeReadOnly();

  // Reads of the details and the artwork: a failure leaves the design state.
  try {
    auto details = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT * FROM Details WHERE Nr=%1;").arg(nr_));
    if (!details->eof()) {
      LoadDetailsRecord(*details);
    } else {
      // No record exists for this number yet, so the window opens with a proposed date and empty
      // person rows instead of stored ones.
      SuggestReleaseDate();
      InitPersonRows();
    }
    details->close();
  } catch (const platform::DbError&) {
  }
  // The list always has its nine rows, also after a failed read.
  while (liv_personen->count() < kPersonRows) AddPersonRow(QString());
  // Covers a failed read and a stored record that left the date empty. A date that was loaded or
  // already proposed differs from kNoDate and is kept.
  if (cal_erst->date() == kNoDate) SuggestReleaseDate();

  try {
    auto artwork = OpenRecordset(*g_CollectionDb, QStringLiteral("SELECT * FROM Gestaltung WHERE Nr=%1;").arg(nr_));
    if (!artwork->eof()) {
      storedArtists_ = {artwork->value(1).toString(), artwork->value(2).toString(), artwork->value(5).toString()};
      LoadGestaltungRecord(*artwork);
    } else {
      // An entry without an artwork record gets a default value here, while a failed open leaves
      // storedArtists_ as it was, so the two cases can be told apart later.
      storedArtists_.emplace();
    }
    artwork->close();
  } catch (const platform::DbError&) {
  }
  FillArtistCombos();

  LoadStatus();
  LoadLinks();
  tab_detail->setCurrentIndex(0);
  // Called directly because the tab bar of a new window already stands at index 0, so
  // setCurrentIndex above emits no signal and tab_detail_Click does not run.
  ShowTabFrames(true, false, false, false);
  // What the start put into the fields is no change.
  g_DetailChanged = false;
  // Loading the date fires dateChanged and with it MarkDetailChanged, which enables this button.
  // Flag and button have to be reset together, or the window would open with an active save button
  // and no change.
  btn_ok->setEnabled(false);
}

// Form_Load calls either this or SetModeReadOnly, once per window. Neither undoes the other: this
// one does not bring back hidden combos, clear read-only flags or enable disabled buttons, so the
// mode cannot be switched on an open window.
void frm_detail::SetModeEditable() {
  btn_ok->show();
  btn_nok->show();
  btn_nok->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{txt_objekt, cmb_rize, txt_erst}) SetFieldBackground(w, false);
  liv_personen->setLabelEditAutomatic(true);
  for (platform::ListView* l : {liv_status, liv_links}) {
    l->setToolTip(kEditTip);
    l->setGridLines(true);
  }
  setFixedSize(platform::TwipsToPixels(5955), platform::TwipsToPixels(kHeightTwips));
}

void frm_detail::SetModeReadOnly() {
  setFixedSize(platform::TwipsToPixels(5955), platform::TwipsToPixels(kReadOnlyClientTwips));
  btn_ok->hide();
  btn_nok->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{txt_utitel, liv_personen, txt_inhalt, txt_erst, txt_tibi, txt_illu,
                                                    txt_objekt, txt_rize, liv_status, liv_links})
    SetFieldBackground(w, false);
  txt_erst->show();
  cal_erst->hide();
  // The picture frames are still hidden here, so the text boxes appear only when their tab is
  // opened, in the places the combos leave free.
  for (platform::TextBox* t : {txt_tibi, txt_illu, txt_rize}) t->show();
  for (QComboBox* c : {cmb_tibi, cmb_illu, cmb_rize}) c->hide();
  liv_personen->setLabelEditAutomatic(false);
  for (QWidget* w : std::initializer_list<QWidget*>{chk_rize, chk_valid, btn_del, btn_neu, btn_edit}) w->setEnabled(false);
  for (platform::ListView* l : {liv_status, liv_links}) {
    l->setToolTip(QString());
    l->setGridLines(false);
  }
  // Nothing may change the texts, also no paste or drop.
  txt_utitel->setReadOnly(true);
  txt_inhalt->setReadOnly(true);
  txt_objekt->setReadOnly(true);
}

void frm_detail::ShowTabFrames(bool texts, bool pictures, bool status, bool links) {
  frm_det->setVisible(texts);
  frm_rize->setVisible(pictures);
  frm_kg->setVisible(pictures);
  frm_status->setVisible(status);
  frm_links->setVisible(links);
}

void frm_detail::tab_detail_Click() {
  // The list belongs to the window and not to a frame, so hiding the picture frames would leave it
  // standing over the next tab.
  lst_illu->hide();
  switch (tab_detail->currentIndex()) {
    case 0:
      HidePersonCombo();
      ShowTabFrames(true, false, false, false);
      break;
    case 1:
      ShowTabFrames(false, true, false, false);
      break;
    case 2:
      // This also runs for a click on the status tab while it is already open, so such a click
      // ends an edit in progress.
      EndStatusEdit();
      ShowTabFrames(false, false, true, false);
      break;
    case 3:
      ShowTabFrames(false, false, false, true);
      liv_links->setFocus();
      break;
    default:
      break;
  }
}

void frm_detail::Select_Text() {
  // Looks up the focused field when it runs, not the one that started the timer in eventFilter. If
  // the focus has moved on in between, the selection follows it. Empty fields are left alone.
  QWidget* w = focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (!edit->text().isEmpty()) edit->selectAll();
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
    if (!box->toPlainText().isEmpty()) box->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (combo->lineEdit() && !combo->currentText().isEmpty()) combo->lineEdit()->selectAll();
  }
}

void frm_detail::FocusSaveButton() {
  // Does nothing in read-only mode, where the button is hidden, or while nothing has changed and
  // it is disabled. The text field handlers that first call MarkDetailChanged therefore find it
  // ready to take the focus when editing.
  if (btn_ok->isVisible() && btn_ok->isEnabled()) btn_ok->setFocus();
}

// Tells whether Esc should end something smaller than the window. It walks up the parents, so the
// line edit inside cmb_float or the viewport of lst_illu counts as its control, and stops at the
// window itself.
bool frm_detail::IsEscapeOwner(QWidget* w) const {
  for (; w && w != this; w = w->parentWidget())
    if (w == lst_illu || w == cmb_float || w == txt_float || w == cmb_floatP) return true;
  return false;
}

// Returning true swallows the event before the control sees it; falling through leaves it to the
// control. Only widgets that existed at the end of the constructor are watched, so a control
// created later needs its own installEventFilter call.
bool frm_detail::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // The drop-down of a combo and the calendar are windows of their own. Their events pass
  // untouched, so Esc there closes the popup and not the dialog.
  if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);
  // Keys and focus of a control's inner parts count as the control's.
  QWidget* control = widget;
  // A key typed in the line edit of cmb_tibi, for instance, is handled as a key of cmb_tibi. A
  // widget that lies in none of these stands for itself, as txt_utitel does.
  for (QWidget* c : std::initializer_list<QWidget*>{cmb_tibi, cmb_illu, cmb_rize, cmb_float, cmb_floatP, cal_erst,
                                                    liv_personen, liv_status, liv_links, lst_illu})
    if (c->isAncestorOf(widget)) control = c;

  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Has to be tested before the general Esc rule below, or Esc in the open page list or a cell
      // editor would close the whole window.
      if (IsEscapeOwner(control)) {
        if (control == lst_illu) {
          if (key->key() == Qt::Key_Escape) {
            lst_illu->hide();
            return true;
          }
          if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            lst_illu_DblClick();
            return true;
          }
          return false;
        }
        return FloatingEditorKey(control, key);
      }
      if (key->key() == Qt::Key_Escape) {
        close();
        return true;
      }
      return TextFieldKey(control, key);
    }
    case QEvent::FocusIn:
      if (control == txt_utitel || control == txt_inhalt || control == txt_erst || control == cal_erst)
        HidePersonCombo();
      // An editable combo takes the focus itself, not its line edit.
      if (control != cal_erst &&
          (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || control == cmb_tibi ||
           control == cmb_illu || control == cmb_rize) &&
          !IsEscapeOwner(control))
        QTimer::singleShot(0, this, &frm_detail::Select_Text);
      break;
    case QEvent::FocusOut: {
      // A press on the illustration button leaves the list to the button's
      // click, which hides it: hidden here, the click would open it again.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // When FocusOut arrives, QApplication::focusWidget() already names the widget receiving the
      // focus, which is how the press on btn_illu is recognised. A popup takes the focus only for
      // a while and does not close the list.
      if (control == lst_illu && reason != Qt::PopupFocusReason &&
          !(reason == Qt::MouseFocusReason && QApplication::focusWidget() == btn_illu))
        lst_illu->hide();
      break;
    }
    case QEvent::MouseButtonRelease:
      if (control == pic_max) {
        pic_max_Click();
        return true;
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (control == cmb_tibi || control == cmb_illu || control == cmb_rize) {
        // Any data is accepted here and tested on the drop.
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
      }
      break;
    case QEvent::Drop:
      // Handled here so that the line edit does not insert the dropped text or path as an artist's
      // name. The combo decides the picture kind, and the file goes to the entry in nr_.
      if (control == cmb_tibi || control == cmb_illu || control == cmb_rize) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        if (control == cmb_tibi)
          DropPictureFile(nr_, kPictureCover, QStringLiteral("ein Titelbild"), drop->mimeData(), this);
        else if (control == cmb_illu)
          DropPictureFile(nr_, kPictureIllustration, QStringLiteral("eine Innenillustration"), drop->mimeData(), this);
        else
          DropPictureFile(nr_, kPictureCrossSection, QStringLiteral("eine Rißzeichnung"), drop->mimeData(), this);
        return true;
      }
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Decides about a key in an ordinary field; true means the field never sees it. Tab and Backtab
// leave first, so moving through the fields neither marks a change nor gets blocked in read-only
// mode.
bool frm_detail::TextFieldKey(QWidget* field, QKeyEvent* event) {
  const int key = event->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool focusKey = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  if (focusKey) return false;
  if (field == txt_utitel || field == txt_inhalt) {
    MarkDetailChanged();
    // Enter is swallowed in these multi-line fields, so it inserts no line break but moves on to
    // the save button. Any other key is let through only when editing.
    if (enter) {
      if (g_DetailEditable) FocusSaveButton();
      return true;
    }
    return !g_DetailEditable;
  }
  if (field == txt_objekt) {
    MarkDetailChanged();
    if (enter && g_DetailEditable) FocusSaveButton();
    return !g_DetailEditable && !enter;
  }
  if (field == cmb_tibi || field == cmb_illu || field == cmb_rize) {
    MarkDetailChanged();
    if (enter) FocusSaveButton();
    // The combo still needs the key for typing and for its list, even after Enter has moved the
    // focus.
    return false;
  }
  if (field == txt_erst) {
    if (enter) FocusSaveButton();
    return true;
  }
  if (field == txt_tibi || field == txt_illu || field == txt_rize) return true;
  return false;
}

void frm_detail::closeEvent(QCloseEvent* event) {
  // Both flags count: TextFieldKey also marks a change for keys pressed in read-only fields, and
  // there the question would make no sense.
  if (g_DetailChanged && g_DetailEditable) {
    // The second button is the default, so pressing Enter at once cancels the closing and keeps
    // the changes.
    const int answer = platform::MsgBox(QStringLiteral("Es wurden Änderungen an den\nDetaildaten vorgenommen.\n\n"
                                                       "Schließen ohne zu speichern?"),
                                        platform::mb::kOkCancel | platform::mb::kQuestion | platform::mb::kDefaultButton2,
                                        QStringLiteral("Sicherheits Rückfrage"));
    if (answer != platform::mb::kOk) {
      event->ignore();
      return;
    }
  }
  event->accept();
  // Ends the modal loop through the base class. Calling reject() here would lead back to close()
  // and into this handler again.
  QDialog::done(QDialog::Rejected);
}

// Esc and the window's other ways of closing all ask the closing question.
void frm_detail::reject() { close(); }

void frm_detail::btn_nok_Click() { close(); }

// --- pictures

QAbstractButton* frm_detail::PictureButton(const QString& kind) {
  if (kind == kPictureCover) return btn_tibi;
  if (kind == kPictureIllustration) return btn_illu;
  if (kind == kPictureCrossSection) return btn_rize;
  return nullptr;
}

void frm_detail::OpenPicture(const QString& kind) {
  // OpenPicturePopup is given no kind, so the global has to be set before the call.
  g_PictureKind = kind;
  OpenPicturePopup(nr_, this, this);
}

void frm_detail::btn_tibi_Click() { OpenPicture(kPictureCover); }

void frm_detail::btn_rize_Click() { OpenPicture(kPictureCrossSection); }

// Refills the list with the pages found for this entry, fits its height to the count and returns
// the count. Selecting the first row matters: lst_illu_DblClick works on the current item, also
// when a single page is opened without the list being shown.
int frm_detail::FindIllustrations() {
  lst_illu->clear();
  const QStringList pages = FindIllustrationPages(nr_);
  for (const QString& page : pages) lst_illu->addItem(QStringLiteral("Seite ") + page);
  const int count = int(pages.size());
  PlaceTwips(lst_illu, 4920, 1440, 795, IllustrationListHeightTwips(count));
  if (count > 0) lst_illu->setCurrentRow(0);
  return count;
}

void frm_detail::btn_illu_Click() {
  // The button works as a switch: a second click closes the open list. This relies on eventFilter
  // not hiding the list when the focus goes to this button.
  if (lst_illu->isVisible()) {
    lst_illu->hide();
    return;
  }
  const int count = FindIllustrations();
  if (count == 0) {
    SetPictureButtonColour(btn_illu, kPictureButtonMissing);
    SetStatus(kPanelStatus, QStringLiteral("Fertig [keine Innenillustration gefunden]."));
  } else if (count == 1) {
    // A single page needs no choice and opens at once, using the row FindIllustrations has
    // selected.
    lst_illu_DblClick();
  } else {
    lst_illu->show();
    lst_illu->raise();
    lst_illu->setFocus();
  }
}

void frm_detail::lst_illu_DblClick() {
  lst_illu->hide();
  const QListWidgetItem* item = lst_illu->currentItem();
  if (!item) return;
  // Cuts the page back out of the list text and adds it to the kind: "Seite 012" gives "012". Page
  // strings must be three characters long, as a shorter one would bring part of the prefix along.
  OpenPicture(kPictureIllustration + item->text().right(3));
}

// --- shared procedures

void MarkDetailChanged() {
  // The window may be absent, since this is a free function; the flag is set in either case.
  // Form_Load clears it for each new window.
  if (frm_detail* w = frm_detail::instance()) w->btn_ok->setEnabled(true);
  g_DetailChanged = true;
}

void ShowDetailWindow(bool editable, QWidget* owner) {
  // A blank row (a filter result that lost its last entry) has no entry.
  if (!g_CurrentGrid || !GridRowNumber(g_CurrentGrid, g_CurrentGrid->row(), nullptr)) {
    QApplication::beep();
    return;
  }
  // Must be set before Form_Load, which chooses the mode from it.
  g_DetailEditable = editable;
  {
    // The inner block destroys the window before the flag is reset below, so the mode does not
    // change while the window still exists.
    frm_detail window(owner);
    window.Form_Load();
    platform::ShowModal(&window);
  }
  g_DetailEditable = false;
}
