// The point dialog: its prompt per mode, the typed text and the up-down position
// following each other, what OK takes, what it refuses and what closes the dialog with
// no value, and every way of leaving it.
#include "tests/calibration_ui/CalibUiSupport.h"

#include "calibration/core/PointValue.h"
#include "calibration/forms/UPoint.h"
#include "platform/widgets/UpDown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
class PointDialog : public CalibWindowTest {
protected:
  void TearDown() override {
    PointDialogMode = 0;
    EnteredValue = -1.0;
    CalibWindowTest::TearDown();
  }

  static void Type(QLineEdit *edit, const QString &text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }

  // Shows the dialog modally as the main window does, lets act() work in it, and
  // returns the dialog's result.
  int Run(int mode, const std::function<void(TFPoint &)> &act) {
    PointDialogMode = mode;
    TFPoint dialog;
    SetModalHandler([&](QDialog *shown) {
      EXPECT_EQ(shown, &dialog);
      act(dialog);
      return int(mrCancel); // for a dialog act() left open
    });
    return ShowModal(&dialog);
  }
};
} // namespace

TEST_F(PointDialog, TypedLoadMovesTheUpDownAndOkGivesTheNumber) {
  int positionAfterTyping = -1;
  QString prompt;
  const int result = Run(0, [&](TFPoint &d) {
    prompt = d.StaticText1->text();
    EXPECT_EQ(d.Edit1->text(), "0");
    d.Edit1->setFocus();
    d.Edit1->selectAll();
    Type(d.Edit1, "1a2,3.-");
    EXPECT_EQ(d.Edit1->text(), "12,3");
    positionAfterTyping = d.UpDown1->Position();
    d.BitBtn1->click();
  });
  EXPECT_EQ(prompt, "Введите значение нагрузки");
  EXPECT_EQ(positionAfterTyping, 123);
  EXPECT_EQ(result, mrOk);
  EXPECT_DOUBLE_EQ(EnteredValue, 12.3);
  EXPECT_EQ(LoadTenths(EnteredValue), 123);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PointDialog, TheArrowsStepByATenthWithTheLocalesSeparator) {
  QStringList texts;
  Run(1, [&](TFPoint &d) {
    EXPECT_EQ(d.StaticText1->text(), "Введите уровень срабатывания реле блокировки");
    d.Edit1->setText("12,3");
    d.UpDown1->Press(TUDBtnType::btNext);
    texts << d.Edit1->text();
    d.UpDown1->Press(TUDBtnType::btPrev);
    d.UpDown1->Press(TUDBtnType::btPrev);
    texts << d.Edit1->text();
    d.Edit1->setText("0");
    d.UpDown1->Press(TUDBtnType::btPrev); // stays at the minimum
    texts << d.Edit1->text();
    d.Edit1->setText("4000"); // beyond the range: the position stops at 32767
    texts << QString::number(d.UpDown1->Position());
    d.UpDown1->Press(TUDBtnType::btNext);
    texts << d.Edit1->text();
    d.BitBtn1->click();
  });
  EXPECT_EQ(texts, QStringList({"12,4", "12,2", "0,0", "32767", "3276,7"}));
  EXPECT_DOUBLE_EQ(EnteredValue, 3276.7);
}

// The conversion fails: its error is shown and the dialog closes with no value.
TEST_F(PointDialog, OkOnWhatIsNoNumberShowsTheConversionErrorAndClosesWithNoValue) {
  const struct {
    const char *text;
    const char *message;
  } cases[] = {
      {"", "«» не является числом."},
      {",", "«,» не является числом."},
      {"1,2,3", "«1,2,3» не является числом."},
  };
  for (const auto &c : cases) {
    boxes.clear();
    EnteredValue = 5.0;
    bool open = true;
    Run(0, [&](TFPoint &d) {
      d.Edit1->setText(c.text);
      d.BitBtn1->click();
      open = d.isVisible();
    });
    EXPECT_FALSE(open) << c.text;
    EXPECT_EQ(EnteredValue, -1.0) << c.text;
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].caption, "Ошибка");
  }
}

// A number whose tenths would wrap round in the commands' 16-bit field is refused, and
// the dialog stays open for another.
TEST_F(PointDialog, OkRefusesANumberThatWouldNotFitAndTheDialogStaysOpen) {
  for (const char *text : {"3276,8", "4000", "-3277"}) {
    boxes.clear();
    bool open = false;
    const int result = Run(0, [&](TFPoint &d) {
      d.Edit1->setText(text);
      d.BitBtn1->click();
      open = d.isVisible();
    });
    EXPECT_TRUE(open) << text;
    EXPECT_EQ(result, mrCancel) << text;
    EXPECT_EQ(EnteredValue, -1.0) << text;
    ASSERT_EQ(boxes.size(), 1u) << text;
    EXPECT_EQ(boxes[0].text, QStringLiteral("Значение %1 не умещается в пределы от -3276,8 до 3276,7.").arg(text));
    EXPECT_EQ(boxes[0].caption, "Ошибка");
  }

  // Corrected after a refusal, the value is taken.
  Run(0, [&](TFPoint &d) {
    d.Edit1->setText("3276,8");
    d.BitBtn1->click();
    d.Edit1->setText("3276,7");
    d.BitBtn1->click();
  });
  EXPECT_DOUBLE_EQ(EnteredValue, 3276.7);
}

TEST_F(PointDialog, EveryOtherWayOutGivesNoValue) {
  const std::function<void(TFPoint &)> ways[] = {
      [](TFPoint &d) { d.BitBtn2->click(); },
      [](TFPoint &d) { QTest::keyClick(d.Edit1, Qt::Key_Escape); },
      [](TFPoint &d) { d.close(); },
  };
  for (const auto &leave : ways) {
    EnteredValue = 5.0;
    const int result = Run(0, [&](TFPoint &d) {
      d.Edit1->setText("12,3");
      leave(d);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(EnteredValue, -1.0);
  }
  EXPECT_TRUE(boxes.empty());
}
