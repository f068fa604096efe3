// A program's shortcut table and the application-wide key filter that carries it out,
// with the rule for keys that act without a modifier: not while the focus is in a
// text field, where they edit the text.
#include "platform/core/ShortcutTable.h"
#include "platform/widgets/ShortcutFilter.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
enum class TCommand { Exit, Connect, AddPoint, DeletePoint, Limit };
using TRow = TShortcutRowOf<TCommand>;

// The calibration program's kind of table: keys with a modifier and keys with any.
const std::array<TRow, 5> Table = {{
    {Qt::Key_F4, ssAlt, TCommand::Exit, true},
    {Qt::Key_F2, ssShift, TCommand::Connect, false},
    {Qt::Key_Insert, std::nullopt, TCommand::AddPoint, true},
    {Qt::Key_Delete, std::nullopt, TCommand::DeletePoint, true},
    {Qt::Key_End, std::nullopt, TCommand::Limit, true},
}};

TEST(ShortcutTable, TheFirstMatchingRowIsTakenAndKeysWithoutAModifierLeaveTextFieldsAlone) {
  struct Case {
    int key;
    TShiftState held;
    bool inTextField;
    std::optional<TCommand> command;
  };
  const Case cases[] = {
      {Qt::Key_F4, {ssAlt}, false, TCommand::Exit},
      {Qt::Key_F4, {ssAlt, ssShift}, true, TCommand::Exit}, // a modifier key acts in a text field too
      {Qt::Key_F4, {}, false, std::nullopt},
      {Qt::Key_F2, {ssShift}, false, TCommand::Connect},
      {Qt::Key_Insert, {}, false, TCommand::AddPoint},
      {Qt::Key_Insert, {ssCtrl, ssShift}, false, TCommand::AddPoint}, // any modifiers
      {Qt::Key_Delete, {}, false, TCommand::DeletePoint},
      {Qt::Key_Delete, {}, true, std::nullopt},
      {Qt::Key_End, {ssShift}, true, std::nullopt},
      {Qt::Key_Home, {}, false, std::nullopt},
  };
  for (const Case &c : cases) {
    const TRow *row = FindShortcutRow(Table, c.key, c.held, c.inTextField);
    EXPECT_EQ(row ? std::optional(row->Command) : std::nullopt, c.command) << c.key << " " << c.inTextField;
  }
}

class ShortcutFilterTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto *layout = new QVBoxLayout(&window);
    edit = new QLineEdit("12,5", &window);
    button = new QPushButton("OK", &window);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  }

  // The filter as a main window sets it up: its table claims keys, its handler runs them.
  TShortcutFilter Filter() {
    return TShortcutFilter(
        &window,
        [](int key, bool inText) { return FindShortcutRow(Table, key, {}, inText) != nullptr; },
        [this](int key, bool inText, bool &handled) {
          if (const TRow *row = FindShortcutRow(Table, key, {}, inText)) {
            ran.push_back(row->Command);
            handled = true;
          }
        });
  }

  QWidget window;
  QLineEdit *edit = nullptr;
  QPushButton *button = nullptr;
  std::vector<TCommand> ran;
};

TEST_F(ShortcutFilterTest, AKeyWithoutAModifierActsUnlessTheFocusIsInATextField) {
  TShortcutFilter filter = Filter();
  button->setFocus();
  ASSERT_TRUE(WaitServing([&] { return QApplication::focusWidget() == button; }));
  EXPECT_FALSE(FocusInTextField());
  QTest::keyClick(button, Qt::Key_Delete);
  EXPECT_EQ(ran, std::vector<TCommand>{TCommand::DeletePoint});

  edit->setFocus();
  edit->setCursorPosition(0);
  ASSERT_TRUE(WaitServing([&] { return QApplication::focusWidget() == edit; }));
  EXPECT_TRUE(FocusInTextField());
  QTest::keyClick(edit, Qt::Key_Delete); // deletes the character after the cursor
  QTest::keyClick(edit, Qt::Key_End);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(edit->text(), "2,5");
  EXPECT_EQ(edit->cursorPosition(), 3);

  // Not while another window is the active one.
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &other; }));
  EXPECT_FALSE(filter.Active());
  QTest::keyClick(&other, Qt::Key_Insert);
  EXPECT_EQ(ran.size(), 1u);
}
} // namespace
