// Input a test queues and the program never asks for fails the test: a
// check inside a callback that never ran would otherwise pass unseen.

#include "platform/filedialog.h"
#include "platform/modal.h"
#include "platform/msgbox.h"
#include "platform/testhook.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>

#include <optional>
#include <vector>

namespace {

using namespace platform::mb;

// Takes what the hooks report while it lives, in place of the failure the
// test support would add; the test support's reporter comes back after.
class CapturedReports {
 public:
  CapturedReports() {
    previous_ = platform::SetTestHookReporter(
        [this](const std::source_location& where, const QString& message) { reports.push_back({where, message}); });
  }
  ~CapturedReports() { platform::SetTestHookReporter(std::move(previous_)); }
  CapturedReports(const CapturedReports&) = delete;
  CapturedReports& operator=(const CapturedReports&) = delete;

  struct Report {
    std::source_location where;
    QString message;
  };
  std::vector<Report> reports;

 private:
  platform::TestHookReporter previous_;
};

bool InThisFile(const std::source_location& where) {
  return QString::fromUtf8(where.file_name()).endsWith(QStringLiteral("test_testhooks.cpp"));
}

TEST(TestHookLeftovers, UnusedAnswersAreReportedByName) {
  struct Case {
    const char* name;
    std::vector<int> queued;
    int boxes;           // shown, each with the text "Frage\r\n<n>"
    const char* report;  // nullptr: none
  };
  const Case cases[] = {
      {"every answer used", {kYes, kNo}, 2, nullptr},
      {"none queued: boxes take their defaults", {}, 2, nullptr},
      {"more boxes than answers", {kCancel}, 3, nullptr},
      {"one left", {kYes, kNo}, 1, "1 queued message-box answer(s) never used: No; boxes shown: \"Frage 1\""},
      {"no box at all", {kOk, kCancel, kYes, 99}, 0,
       "4 queued message-box answer(s) never used: OK, Cancel, Yes, 99; boxes shown: none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedReports captured;
    {
      platform::MsgBoxTestHook hook;
      for (int answer : c.queued) hook.queue(answer);
      for (int i = 1; i <= c.boxes; ++i) platform::MsgBox(QStringLiteral("Frage\r\n%1").arg(i), kYesNo);
    }
    if (!c.report) {
      EXPECT_TRUE(captured.reports.empty()) << captured.reports.front().message.toStdString();
      continue;
    }
    ASSERT_EQ(captured.reports.size(), 1u);
    EXPECT_EQ(captured.reports[0].message, QString::fromUtf8(c.report));
    EXPECT_TRUE(InThisFile(captured.reports[0].where)) << captured.reports[0].where.file_name();
  }
}

TEST(MsgBoxTestHookTest, WhatTheUserDoesWhileABoxIsUpRunsBeforeItsAnswer) {
  platform::MsgBoxTestHook hook;
  QStringList seen;
  hook.queue(kRetry, [&] { seen << QStringLiteral("erste"); });
  hook.queue(kCancel);
  EXPECT_EQ(platform::MsgBox(QStringLiteral("A"), kRetryCancel), kRetry);
  EXPECT_EQ(seen, QStringList{QStringLiteral("erste")});
  EXPECT_EQ(platform::MsgBox(QStringLiteral("B"), kRetryCancel), kCancel);
  // Unqueued, the box is cancelled rather than retried for ever.
  EXPECT_EQ(platform::MsgBox(QStringLiteral("C"), kRetryCancel), kCancel);
  EXPECT_EQ(seen.size(), 1);
}

TEST(TestHookLeftovers, CallbacksThatNeverRanAreReportedWhereTheyWereQueued) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Fenster"));
  CapturedReports captured;
  std::optional<platform::ModalTestHook> hook(std::in_place);
  int ran = 0;
  hook->queue([&](QDialog* d) {
    ++ran;
    d->reject();
  });
  const unsigned secondLine = __LINE__ + 1;
  hook->queue([&](QDialog*) { ++ran; });
  platform::ShowModal(&dialog);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(captured.reports.empty()) << "nothing before the hook goes away";
  hook.reset();
  ASSERT_EQ(captured.reports.size(), 1u);
  EXPECT_EQ(captured.reports[0].message,
            QStringLiteral("1 queued modal callback(s) never ran; modal windows shown: 1 (\"Fenster\")"));
  EXPECT_TRUE(InThisFile(captured.reports[0].where));
  EXPECT_EQ(captured.reports[0].where.line(), secondLine);

  // Every callback taken, or none queued at all: nothing to report.
  captured.reports.clear();
  hook.emplace();
  hook->queue([](QDialog* d) { d->reject(); });
  platform::ShowModal(&dialog);
  platform::ShowModal(&dialog);
  hook.reset();
  EXPECT_TRUE(captured.reports.empty());
}

TEST(TestHookLeftovers, FileDialogAnswersTakenInOrderAndLeftoversReported) {
  CapturedReports captured;
  std::optional<platform::FileDialogTestHook> hook(std::in_place);
  hook->queue(QStringLiteral("/a/Liste.dat"));
  hook->queueCancel();
  const unsigned thirdLine = __LINE__ + 1;
  hook->queue(QStringLiteral("/b/Rest.dat"));
  platform::FileDialog dialog;
  dialog.setDialogTitle(QStringLiteral("Titel"));
  dialog.setInitDir(QStringLiteral("/start"));
  EXPECT_TRUE(dialog.showOpen(nullptr));
  EXPECT_EQ(dialog.fileName(), QStringLiteral("/a/Liste.dat"));
  EXPECT_FALSE(dialog.showOpen(nullptr));  // cancelled: the name stays
  EXPECT_EQ(dialog.fileName(), QStringLiteral("/a/Liste.dat"));
  ASSERT_EQ(hook->shown().size(), 2u);
  EXPECT_EQ(hook->shown()[1].title, QStringLiteral("Titel"));
  EXPECT_EQ(hook->shown()[1].initDir, QStringLiteral("/start"));
  hook.reset();
  ASSERT_EQ(captured.reports.size(), 1u);
  EXPECT_EQ(captured.reports[0].message,
            QStringLiteral("1 queued file-dialog answer(s) never used: /b/Rest.dat; dialogs shown: 2"));
  EXPECT_EQ(captured.reports[0].where.line(), thirdLine);

  // With nothing queued a dialog is cancelled.
  captured.reports.clear();
  hook.emplace();
  EXPECT_FALSE(dialog.showOpen(nullptr));
  hook.reset();
  EXPECT_TRUE(captured.reports.empty());
}

// A save dialog gives a name without an extension the default one, as the
// dialog does with a name the user types; other names stay as chosen.
TEST(TestHookLeftovers, SaveDialogAddsTheDefaultExtensionToABareName) {
  platform::FileDialogTestHook hook;
  platform::FileDialog dialog;
  dialog.setDefaultExt(QStringLiteral(".html"));
  dialog.setFilter(QStringLiteral("Velmora-Exportdatei (*.html)|*.html"));
  const struct {
    const char* chosen;
    const char* name;
  } cases[] = {
      {"/a/Liste", "/a/Liste.html"},
      {"/a/Liste.HTML", "/a/Liste.HTML"},
      {"/a/Liste.v2", "/a/Liste.v2"},
      {"/a.b/Liste", "/a.b/Liste.html"},
  };
  for (const auto& c : cases) {
    hook.queue(QString::fromLatin1(c.chosen));
    EXPECT_TRUE(dialog.showSave(nullptr));
    EXPECT_EQ(dialog.fileName(), QString::fromLatin1(c.name));
  }
  ASSERT_EQ(hook.shown().size(), 4u);
  EXPECT_TRUE(hook.shown()[0].save);
  EXPECT_EQ(hook.shown()[0].defaultExt, QStringLiteral(".html"));
  EXPECT_EQ(hook.shown()[0].filter, QStringLiteral("Velmora-Exportdatei (*.html)|*.html"));
  // An open dialog takes the name as it is.
  hook.queue(QStringLiteral("/a/Liste"));
  EXPECT_TRUE(dialog.showOpen(nullptr));
  EXPECT_EQ(dialog.fileName(), QStringLiteral("/a/Liste"));
  EXPECT_FALSE(hook.shown().back().save);
}

// The test support's own reporter: a leftover fails the running test.
TEST(TestHookLeftovers, FailTheTestThatQueuedThem) {
  EXPECT_NONFATAL_FAILURE(
      {
        platform::MsgBoxTestHook hook;
        hook.queue(platform::mb::kYes);
      },
      "1 queued message-box answer(s) never used: Yes");
  EXPECT_NONFATAL_FAILURE(
      {
        platform::ModalTestHook hook;
        hook.queue([](QDialog*) {});
      },
      "1 queued modal callback(s) never ran; modal windows shown: none");
}

}  // namespace
