#pragma once

// The detail window: everything known about one entry beyond its list row
// (first appearance, subtitle, characters, content, artwork, the nineteen
// status properties, links and pictures), read-only or editable as
// g_DetailEditable says when it starts. Its entry is the one of the current
// row of g_CurrentGrid when it starts, for the window's whole life.

#include "details/frm_tibi.h"

#include <QDate>
#include <QDialog>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

namespace platform {
class ListView;
class Recordset;
class MultiLineTextBox;
class TextBox;
}  // namespace platform

class frm_detail : public QDialog, public PicturePopupOpener {
  Q_OBJECT
 public:
  explicit frm_detail(QWidget* owner = nullptr);
  ~frm_detail() override;

  // The open detail window, if any.
  static frm_detail* instance();

  static inline const QString kCaption = QStringLiteral("Detailinfo");
  static constexpr int kHeightTwips = 5355;
  // Read-only, the window's client area ends where the buttons' row begins.
  static constexpr int kReadOnlyClientTwips = 4800;
  static constexpr int kPersonRows = 9;
  static constexpr int kPersonLength = 32;
  static constexpr int kPersonColumnTwips = 1975;
  static constexpr int kSubtitleLength = 128;
  static constexpr int kObjectLength = 96;
  static constexpr int kArtistLength = 64;
  static constexpr int kMaxLinks = 15;
  static inline const QDate kNoDate = QDate(1900, 12, 31);
  static inline const QString kEditTip = QStringLiteral("Doppelklick zum Bearbeiten");
  static inline const QString kEditMark = QStringLiteral("? ? ?");

  // --- the frame
  void Form_Load();
  void ShowTabFrames(bool texts, bool pictures, bool status, bool links);
  void tab_detail_Click();
  void Select_Text();
  int Nr() const { return nr_; }

  // --- the save and the closing question
  void btn_ok_Click();
  void btn_nok_Click();
  void RefreshLastChange();
  // The saved values are offered by the lists from now on.
  void NoteSavedValues() const;
  // Status property k as the save stores it.
  QString StoredStatusValue(int k) const;

  // --- texts and artwork, from the current record of the entry's row
  void LoadDetailsRecord(const platform::Recordset& details);
  void LoadGestaltungRecord(const platform::Recordset& artwork);
  void SuggestReleaseDate();
  // The artist lists are read when first used, as they stood at the start.
  void FillArtistCombos();
  // Reads the artist lists not used yet, before a save changes what they read.
  void KeepArtistLists();
  void chk_valid_Click();
  void chk_rize_Click();
  void pic_max_Click();

  // --- characters
  void InitPersonRows();
  void AddPersonRow(const QString& name);
  void ShowPersonCombo();
  void liv_personen_AfterLabelEdit(bool& cancel, QString& newName);
  void liv_personen_DblClick();
  void liv_personen_KeyDown(int key, Qt::KeyboardModifiers modifiers);
  void liv_personen_Click();

  // --- status properties
  void LoadStatus();
  void FillStatusValueCombo(int property);
  void ValidateStatusValue(bool& rejected, QString& value);
  void CommitStatusValue(const QString& value);
  void EndStatusEdit();
  void liv_status_DblClick();
  void liv_status_KeyDown(int key);
  void liv_status_Click();
  int EditedStatusRow() const { return editedStatusRow_; }

  // --- links
  void LoadLinks();
  void EnableLinkButtons(bool on);
  void UpdateGotoButton();
  void btn_neu_Click();
  void btn_edit_Click();
  void btn_del_Click();
  void btn_goto_Click();
  void liv_links_DblClick();
  void liv_links_ColumnClick(int column);
  // True when the link in row (0-based) points into the open list.
  bool IsLinkIntoOpenList(int row) const;

  // --- pictures
  void btn_tibi_Click();
  void btn_rize_Click();
  void btn_illu_Click();
  int FindIllustrations();
  void lst_illu_DblClick();
  QAbstractButton* PictureButton(const QString& kind) override;

  // Controls, by the window's layout.
  QTabBar* tab_detail = nullptr;
  QGroupBox* frm_det = nullptr;
  QGroupBox* frm_kg = nullptr;
  QGroupBox* frm_rize = nullptr;
  QGroupBox* frm_status = nullptr;
  QGroupBox* frm_links = nullptr;
  QPushButton* btn_ok = nullptr;
  QPushButton* btn_nok = nullptr;
  QListWidget* lst_illu = nullptr;

  QDateEdit* cal_erst = nullptr;
  platform::TextBox* txt_erst = nullptr;
  QGroupBox* frm_valid = nullptr;
  QCheckBox* chk_valid = nullptr;
  QLabel* lbl_datum = nullptr;
  QLabel* lbl_utitel = nullptr;
  QLabel* lbl_inhalt = nullptr;
  QLabel* lbl_personen = nullptr;
  platform::MultiLineTextBox* txt_utitel = nullptr;
  platform::MultiLineTextBox* txt_inhalt = nullptr;
  QLabel* pic_max = nullptr;
  platform::ListView* liv_personen = nullptr;
  QComboBox* cmb_floatP = nullptr;

  QComboBox* cmb_tibi = nullptr;
  QComboBox* cmb_illu = nullptr;
  platform::TextBox* txt_tibi = nullptr;
  platform::TextBox* txt_illu = nullptr;
  QPushButton* btn_tibi = nullptr;
  QPushButton* btn_illu = nullptr;

  QCheckBox* chk_rize = nullptr;
  platform::TextBox* txt_objekt = nullptr;
  QComboBox* cmb_rize = nullptr;
  platform::TextBox* txt_rize = nullptr;
  QPushButton* btn_rize = nullptr;

  platform::ListView* liv_status = nullptr;
  QComboBox* cmb_float = nullptr;
  platform::TextBox* txt_float = nullptr;

  platform::ListView* liv_links = nullptr;
  QPushButton* btn_goto = nullptr;
  QPushButton* btn_neu = nullptr;
  QPushButton* btn_edit = nullptr;
  QPushButton* btn_del = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // A field's background: window colour when it can be typed into, button
  // face when not.
  static void SetFieldBackground(QWidget* w, bool typeable);
  // The up or down arrow of the content box's size toggle.
  static QPixmap ArrowPicture(bool up);
  void BuildTextsFrame();
  void BuildPicturesFrames();
  void BuildStatusFrame();
  void BuildLinksFrame();
  void SetModeEditable();
  void SetModeReadOnly();
  void UpdateSubtitleCounter();
  void UpdateContentCounter();
  void HidePersonCombo();
  // The combo's text, trimmed and cut, as the person row's name.
  void StorePersonCombo();
  void FitPersonColumn();
  void StartStatusEdit();
  // The keys of a text field or combo box; true when the key is used up.
  bool TextFieldKey(QWidget* field, QKeyEvent* event);
  bool FloatingEditorKey(QWidget* editor, QKeyEvent* event);
  bool IsEscapeOwner(QWidget* w) const;
  void FocusSaveButton();
  void OpenPicture(const QString& kind);
  // Enter or a double-click on a name: the in-place edit with Shift, else
  // the floating combo (editable window only).
  void EditPersonRow();
  // Writes the four tables; 0 or the failing statement's error number.
  int SaveDetailRows(const QString& date, const QString& subtitle, const QString& content);
  void PlaceStatusEditor(QWidget* editor);

  int nr_ = 0;
  // The entry's cover, illustration and drawing artists as its row held
  // them at the start; none when they could not be read.
  std::optional<std::array<QString, 3>> storedArtists_;
  std::uint8_t personRow_ = 0;
  std::int16_t shiftState_ = 0;
  int editedStatusRow_ = 0;
  bool linkSortDescending_ = false;
  bool closeConfirmed_ = false;
  // Where the content box lies when it is not enlarged.
  int picMaxTopTwips_ = 1720;
};

// Enables the detail window's save button and notes unsaved changes.
void MarkDetailChanged();

// Shows the detail window for the current row of g_CurrentGrid, modally;
// editable sets g_DetailEditable while it runs. A row without a number
// opens nothing.
void ShowDetailWindow(bool editable, QWidget* owner);
