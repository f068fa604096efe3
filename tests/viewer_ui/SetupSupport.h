#pragma once
// What the tests of the two settings dialogs share: a known settings block and locale
// per test, the boxes shown, and the ways a person chooses in combos, colour and font
// dialogs.

#include "platform/core/MessageBox.h"
#include "tests/support/ShownBox.h"
#include "tests/support/WaitUntil.h"
#include "viewer/core/ProgramSettings.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace viewer;

// Runs a dialog through the modal seam; the steps act inside its loop.
inline int RunModal(QDialog &dialog, const std::function<void()> &steps) {
  SetModalHandler([&](QDialog *) {
    SetModalHandler({}); // dialogs the steps open are answered by the steps
    steps();
    return -99;
  });
  const int result = ShowModal(&dialog);
  SetModalHandler({});
  return result;
}

class SetupDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ProgramSettings = DefaultProgramSettings();
    RecordShownBoxes(boxes);
  }
  void TearDown() override {
    SetModalHandler({});
    SetMessageBoxHandler({});
    ProgramSettings = DefaultProgramSettings();
  }

  static bool SameBlock(const TProgramSettings &a, const TProgramSettings &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  // Shows the dialog and makes it the active window, as a person sees it.
  static void Activate(QWidget &window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  }

  // Empties an edit box the way a person does: select all, then backspace.
  static void Empty(QLineEdit *edit) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }

  // Picks a combo entry from the keyboard, so that the change handler runs.
  static void Choose(QComboBox *combo, int index) {
    QTest::keyClick(combo, Qt::Key_Home);
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), index);
  }

  // The next colour dialogs choose these colours in turn; an invalid colour cancels.
  void ChooseColors(std::vector<QColor> colors) {
    pendingColors = std::move(colors);
    SetModalHandler([this](QDialog *dialog) {
      auto *colorDialog = qobject_cast<QColorDialog *>(dialog);
      EXPECT_NE(colorDialog, nullptr);
      if (!colorDialog || pendingColors.empty()) return int(QDialog::Rejected);
      const QColor color = pendingColors.front();
      pendingColors.erase(pendingColors.begin());
      startColors.push_back(colorDialog->currentColor());
      if (!color.isValid()) return int(QDialog::Rejected);
      colorDialog->setCurrentColor(color);
      return int(QDialog::Accepted);
    });
  }

  std::vector<ShownBox> boxes;
  std::vector<QColor> pendingColors;
  std::vector<QColor> startColors; // the colour each colour dialog opened with
};
