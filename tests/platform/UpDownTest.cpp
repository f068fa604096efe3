/*
 * Tests a pair of up and down arrows, first alone and then attached to an edit box. Alone, the
 * control keeps its own position and clamps it to the range. Attached, the position and the edit's
 * text feed each other: setting the position writes the text, and reading or stepping first takes
 * over the text's number if it is acceptable. The two fixtures at the top supply the range and a
 * fixed size, which the simulated mouse clicks depend on.
 */
#include "platform/widgets/UpDown.h"

#include "tests/support/WaitUntil.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// A control standing alone with the range and step of the load-axis maximum.
struct Alone {
  Alone() {
    upDown.SetMin(0);
    upDown.SetMax(1000);
    upDown.resize(16, 22);
  }
  TUpDown upDown;
};

// A control attached to an edit box, with the range of the time window.
struct Attached {
  // The position is set before the edit is attached, so that attaching has a 3 to write into the
  // empty box.
  Attached() {
    upDown.SetMin(1);
    upDown.SetMax(1440);
    upDown.SetPosition(3);
    upDown.SetAssociate(&edit);
    upDown.resize(16, 22);
  }
  // Declared before upDown, so it is destroyed after it and the control never outlives its edit.
  QLineEdit edit;
  TUpDown upDown;
};

// With the 16 by 22 size of the fixtures the two points are (8, 2) and (8, 19), well inside their
// halves.
QPoint UpperHalf(const TUpDown &u) { return {u.width() / 2, 2}; }
QPoint LowerHalf(const TUpDown &u) { return {u.width() / 2, u.height() - 3}; }
} // namespace

TEST(UpDown, PositionStaysWithinTheRangeAndEveryPressIsSignalled) {
  Alone a;
  QSignalSpy clicks(&a.upDown, &TUpDown::Click);
  a.upDown.SetPosition(2000);
  EXPECT_EQ(a.upDown.Position(), 1000);
  a.upDown.Press(TUDBtnType::btNext); // at the top the position stays, the click is still reported
  EXPECT_EQ(a.upDown.Position(), 1000);
  a.upDown.Press(TUDBtnType::btPrev);
  EXPECT_EQ(a.upDown.Position(), 999);
  a.upDown.SetPosition(-5);
  EXPECT_EQ(a.upDown.Position(), 0);
  // Two presses and two SetPosition calls give two clicks: setting the position by code is not
  // reported as a click.
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks.at(0).at(0).value<TUDBtnType>(), TUDBtnType::btNext);
  EXPECT_EQ(clicks.at(1).at(0).value<TUDBtnType>(), TUDBtnType::btPrev);
}

TEST(UpDown, TheMouseOnEitherHalfPressesThatArrow) {
  Alone a;
  a.upDown.SetPosition(50);
  std::vector<int> seen; // the position as each click reports it
  // The position is read inside the handler to show that it has already changed when Click
  // arrives: 50 gives 51, 52, then 51.
  QObject::connect(&a.upDown, &TUpDown::Click, [&] { seen.push_back(a.upDown.Position()); });
  QTest::mouseClick(&a.upDown, Qt::LeftButton, {}, UpperHalf(a.upDown));
  QTest::mouseClick(&a.upDown, Qt::LeftButton, {}, UpperHalf(a.upDown));
  QTest::mouseClick(&a.upDown, Qt::LeftButton, {}, LowerHalf(a.upDown));
  EXPECT_EQ(seen, (std::vector<int>{51, 52, 51}));
  a.upDown.setEnabled(false);
  QTest::mouseClick(&a.upDown, Qt::LeftButton, {}, UpperHalf(a.upDown));
  EXPECT_EQ(a.upDown.Position(), 51);
}

TEST(UpDown, AHeldArrowRepeatsUntilReleased) {
  Alone a;
  a.upDown.show();
  // The real pointer is put on the arrow too, so that the cursor's place agrees with the simulated
  // press.
  QCursor::setPos(a.upDown.mapToGlobal(UpperHalf(a.upDown)));
  QTest::mousePress(&a.upDown, Qt::LeftButton, {}, UpperHalf(a.upDown));
  EXPECT_TRUE(WaitServing([&] { return a.upDown.Position() >= 3; }));
  QTest::mouseRelease(&a.upDown, Qt::LeftButton, {}, UpperHalf(a.upDown));
  // A timer still active here would go on stepping after the button is up.
  for (const QTimer *timer : a.upDown.findChildren<QTimer *>()) EXPECT_FALSE(timer->isActive());
}

TEST(UpDown, AnAttachedEditShowsThePositionAndLendsItsNumber) {
  Attached a;
  EXPECT_EQ(a.edit.text(), "3"); // written when attached
  a.upDown.SetPosition(90);
  EXPECT_EQ(a.edit.text(), "90");

  // The edit's number becomes the position when it is a whole number within 1..1440.
  const std::vector<std::pair<QString, int>> typed = {
      {"2", 2}, {"20", 20}, {"200", 200}, {"2000", 200}, {"", 200}, {"0", 200}, {"1440", 1440}, {"12a", 1440}, {"1", 1},
  };
  // The rows build on each other: a refused text reports the position left by the row before, so
  // "2000" and "0" still give 200, and "12a" gives the 1440 just accepted.
  for (const auto &[text, position] : typed) {
    a.edit.setText(text);
    EXPECT_EQ(a.upDown.Position(), position) << text.toStdString();
    EXPECT_EQ(a.edit.text(), text) << "reading the position leaves the text alone";
  }
}

TEST(UpDown, PressingAnAttachedArrowStepsFromTheEditsNumber) {
  Attached a;
  QStringList changes;
  QObject::connect(&a.edit, &QLineEdit::textChanged, [&](const QString &text) { changes << text; });
  a.edit.setText("200");
  a.upDown.Press(TUDBtnType::btNext);
  EXPECT_EQ(a.edit.text(), "201");
  a.edit.setText("2000"); // out of range: the arrows step from the last good number
  // 2000 is ignored and the last good number is 201, so one step down writes 200.
  a.upDown.Press(TUDBtnType::btPrev);
  EXPECT_EQ(a.edit.text(), "200");
  a.edit.setText("1440");
  a.upDown.Press(TUDBtnType::btNext);
  EXPECT_EQ(a.edit.text(), "1440");
  // Five changes for six actions: the press at 1440 leaves the text as it is, and QLineEdit
  // signals only a text that differs.
  EXPECT_EQ(changes, QStringList({"200", "201", "2000", "200", "1440"}));

  // The edit's arrow keys press the arrows.
  a.edit.setText("10");
  QTest::keyClick(&a.edit, Qt::Key_Up);
  EXPECT_EQ(a.edit.text(), "11");
  QTest::keyClick(&a.edit, Qt::Key_Down);
  QTest::keyClick(&a.edit, Qt::Key_Down);
  EXPECT_EQ(a.edit.text(), "9");
}

TEST(UpDown, TheArrowsCarryTheNameOfTheirEdit) {
  Attached a;
  // The name is given after the edit was attached, so the arrows must follow it later and not just
  // copy it when attaching.
  a.edit.setAccessibleName("Интервал");
  QWidget window;
  a.edit.setParent(&window);
  a.upDown.setParent(&window);
  window.show();
  EXPECT_EQ(a.upDown.accessibleName(), "Интервал");
  QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&a.upDown);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Name), "Интервал");
  // Both widgets are members of a, but window is destroyed first and deletes its children; they
  // are taken out of it so that they are not destroyed twice.
  a.edit.setParent(nullptr);
  a.upDown.setParent(nullptr);
}
