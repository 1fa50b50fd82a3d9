/*
 * Translates classic style numbers into a QMessageBox and its result back into a classic answer.
 * MsgBox calls BeforeModal in either case; with a test hook installed it then records the box and
 * answers from the hook's queue, otherwise it builds and runs a real box. The hook's destructor
 * reports answers that are left over.
 */
#include "platform/msgbox.h"

#include "platform/modal.h"
#include "platform/testhook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace platform {

namespace {
MsgBoxTestHook* s_hook = nullptr;

int DefaultAnswer(int buttons) {
  switch (buttons) {
    case mb::kYesNo:
    case mb::kYesNoCancel:
      return mb::kNo;
    case mb::kOkCancel:
    case mb::kRetryCancel:
      return mb::kCancel;
    default:
      return mb::kOk;
  }
}

QString AnswerName(int answer) {
  switch (answer) {
    case mb::kOk: return QStringLiteral("OK");
    case mb::kCancel: return QStringLiteral("Cancel");
    case mb::kYes: return QStringLiteral("Yes");
    case mb::kNo: return QStringLiteral("No");
    case mb::kRetry: return QStringLiteral("Retry");
    default: return QString::number(answer);
  }
}
}  // namespace

MsgBoxTestHook::MsgBoxTestHook() { s_hook = this; }
MsgBoxTestHook::~MsgBoxTestHook() {
  if (s_hook == this) s_hook = nullptr;
  if (answers_.empty()) return;
  QStringList left;
  for (const Queued& queued : answers_) left << AnswerName(queued.answer);
  QStringList texts;
  static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
  for (const ShownMsgBox& box : shown_)
    texts << QLatin1Char('"') + QString(box.text).replace(lineBreaks, QStringLiteral(" ")) + QLatin1Char('"');
  ReportTestHookLeftover(answers_.front().where,
                         QStringLiteral("%1 queued message-box answer(s) never used: %2; boxes shown: %3")
                             .arg(answers_.size())
                             .arg(left.join(QStringLiteral(", ")))
                             .arg(texts.isEmpty() ? QStringLiteral("none") : texts.join(QStringLiteral(", "))));
}

int MsgBox(const QString& text, int style, const QString& title) {
  // The style is a sum of fields. For 292 = 4 + 32 + 256 the low four bits give 4 (Yes/No), the
  // mask 0x70 gives 32 (question), and 256 is tested further down. Icons are compared whole, since
  // 48 contains the bits of 16 and 32.
  const int buttons = style & 0x0F;
  const int icon = style & 0x70;
  BeforeModal();
  if (s_hook) {
    s_hook->shown_.push_back({text, style, title});
    if (s_hook->answers_.empty()) return DefaultAnswer(buttons);
    // Copied and taken off the queue before whileShown runs: that function may queue answers or
    // show another box, which changes the vector.
    const MsgBoxTestHook::Queued queued = s_hook->answers_.front();
    s_hook->answers_.erase(s_hook->answers_.begin());
    if (queued.whileShown) queued.whileShown();
    return queued.answer;
  }

  QMessageBox box(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                    : QApplication::activeWindow());
  box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
  // Pairs go first; replacing single carriage returns first would turn each "\r\n" into two line
  // breaks.
  box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                  .replace(QLatin1Char('\r'), QLatin1Char('\n')));
  switch (icon) {
    case mb::kCritical: box.setIcon(QMessageBox::Critical); break;
    case mb::kQuestion: box.setIcon(QMessageBox::Question); break;
    case mb::kExclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::kInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    int answer;
  };
  // The order matters: the second-button flag picks index 1, which is No for Yes/No and Cancel for
  // OK/Cancel.
  std::vector<Choice> choices;
  switch (buttons) {
    case mb::kOkCancel:
      choices = {{QMessageBox::Ok, mb::kOk}, {QMessageBox::Cancel, mb::kCancel}};
      break;
    case mb::kYesNoCancel:
      choices = {{QMessageBox::Yes, mb::kYes}, {QMessageBox::No, mb::kNo}, {QMessageBox::Cancel, mb::kCancel}};
      break;
    case mb::kYesNo:
      choices = {{QMessageBox::Yes, mb::kYes}, {QMessageBox::No, mb::kNo}};
      break;
    case mb::kRetryCancel:
      choices = {{QMessageBox::Retry, mb::kRetry}, {QMessageBox::Cancel, mb::kCancel}};
      break;
    default:
      choices = {{QMessageBox::Ok, mb::kOk}};
      break;
  }
  QMessageBox::StandardButtons set;
  for (const auto& c : choices) set |= c.button;
  box.setStandardButtons(set);
  // With a lone OK button the flag has no second button to pick, so index 0 stays.
  const int defaultIndex = (style & mb::kDefaultButton2) && choices.size() > 1 ? 1 : 0;
  box.setDefaultButton(choices[defaultIndex].button);
  const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& c : choices)
    if (c.button == clicked) return c.answer;
  return DefaultAnswer(buttons);
}

}  // namespace platform
