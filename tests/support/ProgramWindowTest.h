#pragma once
// What the main-window tests of every program share: a scratch program folder, the
// program's command line, the locale the windows format by, a link state of the
// test's own, and message boxes recorded and answered in turn.

#include "devicelink/core/LinkSession.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "tests/support/ShownBox.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QLocale>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <initializer_list>
#include <vector>

class ProgramWindowTest : public ::testing::Test {
protected:
  explicit ProgramWindowTest(QString program) : program_(std::move(program)) {}

  TLinkSessionScope session; // the test's own link state, gone after the window

  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    SetProgramFolderForTesting(folder.path());
    SetCommandLineForTesting({program_});
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int flags) {
      boxes.push_back({text, caption, flags});
      return answers.empty() ? UnansweredBox(flags) : TakeAnswer();
    });
  }

  // The program's window is gone by now (the fixture of each program ends it first).
  void TearDown() override {
    SetModalHandler({});
    SetMessageBoxHandler({});
    SetCommandLineForTesting({});
    SetProgramFolderForTesting({});
    QLocale::setDefault(QLocale::c());
  }

  // What a box answers when the test gave no answer for it.
  virtual int UnansweredBox(int /*flags*/) const { return IDOK; }

  int TakeAnswer() {
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }

  int BoxesSaying(const QString &text) const {
    return int(std::count_if(boxes.begin(), boxes.end(), [&](const ShownBox &b) { return b.text == text; }));
  }

  // Shows the window and makes it the active one.
  void Activate(QWidget &window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  }

  // The window's timers tick only when the test ticks them: a day each, so that
  // whether they run still shows.
  static void HoldTimers(std::initializer_list<QTimer *> timers) {
    for (QTimer *timer : timers) timer->setInterval(24 * 60 * 60 * 1000);
  }
  // One tick of a running timer, as its interval would bring it.
  static void Tick(QTimer *timer) {
    if (timer->isActive()) QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
  }

  TempDir folder;
  std::vector<ShownBox> boxes;
  std::vector<int> answers; // the boxes' answers in turn; then UnansweredBox's

private:
  QString program_;
};
