/*
 * Checks an integer edit box from three sides: the number it reports for a text, the text it shows
 * for a number, and what keys, arrow presses and a loss of focus do to that text. Text set by code
 * does not pass through the key filter, so the tests can plant texts that no user could type.
 * Value interprets such text at once, while the text on screen is put right when focus leaves.
 */
#include "platform/widgets/SpinEdit.h"

#include "platform/widgets/UpDown.h"
#include "tests/support/WaitUntil.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(SpinEdit, ValueReadsTheTextWithinTheRange) {
  TSpinEdit lineWidth;
  lineWidth.SetRange(1, 10);
  const std::vector<std::pair<QString, int>> cases = {
      {"5", 5}, {"25", 10}, {"0", 1}, {"-3", 1}, {"", 1}, {"-", 1}, {"x", 1}, {" 7", 7},
  };
  // Text without a number reads as 1 here, just as 0 does once clamped; "25" comes down to the
  // upper end, 10.
  for (const auto &[text, value] : cases) {
    lineWidth.setText(text);
    EXPECT_EQ(lineWidth.Value(), value) << text.toStdString();
  }
  lineWidth.SetValue(0); // a stored 0 shows as the range's 1
  EXPECT_EQ(lineWidth.text(), "1");

  TSpinEdit margin; // no range: every whole number, 0 for no number
  // 99999999999 does not fit an int, so it counts as no number and reads 0, not the nearest limit.
  for (const auto &[text, value] : std::vector<std::pair<QString, int>>{
           {"-20", -20}, {"100000", 100000}, {"", 0}, {"1-2", 0}, {"99999999999", 0}}) {
    margin.setText(text);
    EXPECT_EQ(margin.Value(), value) << text.toStdString();
  }
  margin.SetValue(-7);
  EXPECT_EQ(margin.text(), "-7");
}

TEST(SpinEdit, OnlyDigitsAndSignsAreTyped) {
  TSpinEdit edit;
  edit.clear();
  // The spies are attached after clear(), so the counts below cover the typed keys alone.
  QSignalSpy keys(&edit, &TSpinEdit::KeyPress);
  QSignalSpy changes(&edit, &TSpinEdit::Changed);
  QTest::keyClicks(&edit, "1a2,-b");
  EXPECT_EQ(edit.text(), "12-");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "12");
  // The letters and the comma are dropped without a signal; 1, 2, - and the backspace make four.
  ASSERT_EQ(keys.count(), 4);
  EXPECT_EQ(keys.at(0).at(0).value<QChar>(), u'1');
  EXPECT_EQ(keys.at(2).at(0).value<QChar>(), u'-');
  EXPECT_EQ(keys.at(3).at(0).value<QChar>(), u'\b');
  EXPECT_EQ(changes.count(), 4);
}

TEST(SpinEdit, ArrowsAndArrowKeysStepTheValue) {
  TSpinEdit edit;
  edit.SetRange(1, 10);
  edit.SetValue(9);
  edit.Arrows()->Press(TUDBtnType::btNext);
  EXPECT_EQ(edit.text(), "10");
  edit.Arrows()->Press(TUDBtnType::btNext);
  EXPECT_EQ(edit.text(), "10");
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(edit.text(), "9");
  edit.clear(); // an empty box steps from the minimum
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.text(), "2");
}

TEST(SpinEdit, LeavingTheBoxPutsItRightButLeavesItEmpty) {
  QWidget window;
  auto *edit = new TSpinEdit(&window);
  edit->SetRange(1, 10);
  auto *other = new QLineEdit(&window);
  window.show();
  QApplication::setActiveWindow(&window); // focus moves only in the active window
  ASSERT_TRUE(WaitServing([&] { return QApplication::activeWindow() == &window; }));
  const std::vector<std::pair<QString, QString>> cases = {
      {"25", "10"}, {"-", "1"}, {"", ""}, {"4", "4"},
  };
  for (const auto &[typed, shown] : cases) {
    edit->setFocus();
    // Set while the box has focus, since it is the move of focus to the other box that triggers
    // the correction.
    edit->setText(typed);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), shown) << typed.toStdString();
  }
  TSpinEdit *margin = new TSpinEdit(&window); // no range: text that is no number shows 0
  // A child added to a window already on screen stays hidden until shown, and a hidden widget
  // cannot take focus.
  margin->show();
  margin->setFocus();
  margin->setText("+");
  other->setFocus();
  EXPECT_EQ(margin->text(), "0");
}

TEST(SpinEdit, ItsTextAndArrowsAreNamedForTheScreenReader) {
  QWidget window;
  auto *edit = new TSpinEdit(&window);
  edit->setAccessibleName("Верхнее поле");
  edit->SetValue(15);
  window.show();
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Name), "Верхнее поле");
  EXPECT_EQ(iface->text(QAccessible::Value), "15");
  EXPECT_EQ(edit->Arrows()->accessibleName(), "Верхнее поле");
}
