// The settings dialog driven as a person uses it, checked against the settings block.
#include "tests/viewer_ui/SetupSupport.h"

#include "platform/chart/ChartPack.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/SpinEdit.h"
#include "platform/widgets/UpDown.h"
#include "viewer/forms/USetup.h"
#include "viewer/forms/USetupPage.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <limits>
#include <memory>

namespace {
// The tests operate the settings dialog by key and mouse and compare its working copy,
// WorkSettings, with the shared ProgramSettings block, the controls and the sample chart. An edit
// goes into the working copy first; Apply or OK copies it to ProgramSettings, and Cancel drops
// what was not applied. GraphSettingsChanged is a global beside the block that reports chart
// edits, apart from the state of the Apply button. Values are put into ProgramSettings before
// Open, because the dialog reads them as it opens. The helpers at the end walk through the widgets
// of both dialogs to find clipped captions and controls without an accessible name.
class Setup : public SetupDialogTest {
protected:
  // Opening again replaces the dialog held in form and destroys the former one. AxisMax and
  // TimeWindow read through form, so they then report on the new dialog.
  TFSetup &Open() {
    form = std::make_unique<TFSetup>();
    Activate(*form);
    return *form;
  }

  // The three records' load-axis maximum, which the dialog keeps equal.
  std::vector<float> AxisMax() const {
    return {form->WorkSettings.Graph[0].LeftAxisMax, form->WorkSettings.Graph[1].LeftAxisMax,
            form->WorkSettings.Graph[2].LeftAxisMax};
  }
  std::vector<int> TimeWindow() const {
    return {form->WorkSettings.Graph[0].BottomAxis, form->WorkSettings.Graph[1].BottomAxis,
            form->WorkSettings.Graph[2].BottomAxis};
  }
  // Two overloads are needed because vectors compare only with the same element type: Three(5.1f)
  // goes with AxisMax and Three(200) with TimeWindow.
  static std::vector<float> Three(float v) { return {v, v, v}; }
  static std::vector<int> Three(int v) { return {v, v, v}; }

  std::unique_ptr<TFSetup> form;
};

// The colour is read from the palette instead of from pixels, so it can be checked even when the
// swatch is hidden or on the other page.
QColor SwatchColor(const QLabel *swatch) { return swatch->palette().color(QPalette::Window); }
} // namespace

TEST_F(Setup, OpensOnTheStoredChartTypeWithoutTouchingTheBlock) {
  ProgramSettings.TypeGraph = 2;
  // Stored colours keep red in the lowest byte, so 0x00123456 must show as red 0x56, green 0x34
  // and blue 0x12.
  ProgramSettings.Graph[2].ColorGraph = 0x00123456;
  ProgramSettings.Graph[2].LineWidth = 0;
  // The flag is set beforehand so that finding it false below proves that opening the dialog
  // resets it.
  GraphSettingsChanged = true;
  const TProgramSettings stored = ProgramSettings;
  TFSetup &f = Open();
  EXPECT_EQ(f.windowTitle(), "Настройки");
  EXPECT_EQ(f.size(), QSize(544, 417));
  EXPECT_EQ(f.PageControl1->tabText(0), "Графики");
  EXPECT_EQ(f.PageControl1->tabText(1), "Таблица");
  EXPECT_EQ(f.PageControl1->currentIndex(), 0);
  EXPECT_EQ(f.ComboBoxType->currentText(), "Области");
  EXPECT_EQ(f.ComboBoxSelectGradient->count(), 3);
  EXPECT_EQ(f.ComboBoxSelectGradient->itemText(2), "в центр");
  EXPECT_EQ(f.ButtonApply->text(), "Применить");
  EXPECT_FALSE(f.ButtonApply->isEnabled());
  EXPECT_FALSE(GraphSettingsChanged);
  EXPECT_TRUE(SameBlock(f.WorkSettings, stored));
  EXPECT_EQ(SwatchColor(f.StaticTextColorGraph), QColor(0x56, 0x34, 0x12));
  // The editor shows 1 while the working copy still holds 0, as the block comparison above has
  // shown.
  EXPECT_EQ(f.CSpinEditLineWidth->text(), "1") << "a stored 0 shows as the editor's least width";
  EXPECT_TRUE(f.Series3->Active());
  EXPECT_FALSE(f.Series1->Active());
  EXPECT_EQ(f.LabelAxis->text(), "Мин = 0   Макс = макс.зн. +");
  EXPECT_EQ(f.EditAxisMax->text(), "5,0");
  EXPECT_EQ(f.EditBottomAxis->text(), "3");
  EXPECT_TRUE(SameBlock(ProgramSettings, stored));
}

TEST_F(Setup, AStoredTypeOutsideTheThreeOpensTheLineChart) {
  ProgramSettings.TypeGraph = 7;
  SetupStartPage = 1;
  TFSetup &f = Open();
  // SetupStartPage is a global that the fixture's SetUp does not reset. Left at 1, it would open
  // later dialogs on the table page.
  SetupStartPage = 0;
  EXPECT_EQ(f.ComboBoxType->currentIndex(), 0);
  EXPECT_TRUE(f.Series1->Active());
  EXPECT_EQ(f.PageControl1->currentIndex(), 1);
  EXPECT_EQ(f.WorkSettings.TypeGraph, 7) << "the dialog never writes the chart type";
}

TEST_F(Setup, CancelAndOkWithoutChangesKeepEveryByte) {
  // A block as a plug-in or a hand-edited file may leave it: odd reserved bytes, a
  // maximum no up-down holds, NaN, a type out of range.
  std::memset(&ProgramSettings, 0xA5, sizeof ProgramSettings);
  ProgramSettings.TypeGraph = -3;
  ProgramSettings.Graph[0].LeftAxisMax = 1e10f;
  // A NaN is not equal to itself, so a comparison field by field would fail here. SameBlock
  // compares bytes and can tell that it was kept.
  ProgramSettings.Graph[1].LeftAxisMax = std::numeric_limits<float>::quiet_NaN();
  ProgramSettings.Graph[2].BottomAxis = 5000;
  const TProgramSettings stored = ProgramSettings;
  // The loop goes over pointers to members, so the same steps run once with Cancel and once with
  // OK, each time on a fresh dialog.
  for (QPushButton *TFSetup::*button : {&TFSetup::ButtonCancel, &TFSetup::ButtonOK}) {
    TFSetup dialog;
    const int result = RunModal(dialog, [&] { QTest::mouseClick(dialog.*button, Qt::LeftButton); });
    // For OK this means that values the controls cannot show, such as 1e10 or a time window of
    // 5000, are not rewritten from the controls.
    EXPECT_TRUE(SameBlock(ProgramSettings, stored));
    EXPECT_EQ(result, button == &TFSetup::ButtonOK ? mrOk : mrCancel);
    EXPECT_FALSE(GraphSettingsChanged);
  }
  TFSetup dialog; // Escape is Cancel
  RunModal(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_TRUE(SameBlock(ProgramSettings, stored));
  // The clamped text belongs to the control alone; the stored 1e10 has just been found unchanged.
  EXPECT_EQ(dialog.EditAxisMax->text(), "100,0") << "1e10 is taken as the up-down's 100.0";
}

TEST_F(Setup, ApplyCopiesTheWholeCopyAndCancelDoesNotUndoIt) {
  TFSetup &f = Open();
  f.CSpinEditLineWidth->selectAll();
  QTest::keyClicks(f.CSpinEditLineWidth, "4");
  EXPECT_TRUE(f.ButtonApply->isEnabled());
  EXPECT_TRUE(GraphSettingsChanged);
  EXPECT_EQ(ProgramSettings.Graph[0].LineWidth, 0) << "nothing reaches the block before Apply";
  QTest::mouseClick(f.ButtonApply, Qt::LeftButton);
  EXPECT_FALSE(f.ButtonApply->isEnabled());
  // Apply copies the whole block, not just the edited field, and disables itself until the next
  // change.
  EXPECT_TRUE(SameBlock(ProgramSettings, f.WorkSettings));
  EXPECT_EQ(ProgramSettings.Graph[0].LineWidth, 4);

  // This change comes after Apply, so it exists in the working copy alone and Cancel must drop it,
  // while the applied width of 4 stays.
  QTest::mouseClick(f.CheckBoxView3D, Qt::LeftButton);
  EXPECT_TRUE(f.WorkSettings.Graph[0].View3D);
  QTest::mouseClick(f.ButtonCancel, Qt::LeftButton);
  EXPECT_FALSE(ProgramSettings.Graph[0].View3D);
  EXPECT_EQ(ProgramSettings.Graph[0].LineWidth, 4);
  // Cancel leaves the flag set, since a chart change has already been applied to ProgramSettings.
  EXPECT_TRUE(GraphSettingsChanged);
}

TEST_F(Setup, LineWidthZeroStaysZeroUnlessEdited) {
  TFSetup &f = Open();
  // Another field is changed so that OK has something to store. The width editor shows 1 during
  // this, and that 1 must not replace the stored 0.
  QTest::mouseClick(f.CheckBoxPoint, Qt::LeftButton);
  QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  EXPECT_EQ(ProgramSettings.Graph[0].LineWidth, 0);
  EXPECT_FALSE(ProgramSettings.Graph[0].GraphPointVisible);

  TFSetup &g = Open();
  // The step starts from the 1 on display, not from the stored 0, so a single press gives 2.
  g.CSpinEditLineWidth->Arrows()->Press(TUDBtnType::btNext);
  EXPECT_EQ(g.CSpinEditLineWidth->text(), "2");
  EXPECT_EQ(g.WorkSettings.Graph[0].LineWidth, 2);
}

TEST_F(Setup, TypingTheLoadAxisMaximumStoresTenthsInAllThreeRecords) {
  TFSetup &f = Open();
  Empty(f.EditAxisMax);
  // The zero is stored at once while the box stays empty. The time window behaves differently:
  // emptied, it keeps its former number.
  EXPECT_EQ(AxisMax(), Three(0.0f)) << "an emptied maximum is 0.0";
  EXPECT_EQ(f.EditAxisMax->text(), "");
  // The pairs follow the text key by key: "1", "12", "12," and "12,5". A trailing comma is
  // accepted and still reads as 12.0.
  const std::vector<std::pair<char, float>> typed = {{'1', 1.0f}, {'2', 12.0f}, {',', 12.0f}, {'5', 12.5f}};
  for (const auto &[key, stored] : typed) {
    QTest::keyClick(f.EditAxisMax, key);
    EXPECT_EQ(AxisMax(), Three(stored)) << key;
  }
  // The up-down counts in tenths, so 12.5 is position 125.
  EXPECT_EQ(f.UpDownAxisMax->Position(), 125);

  Empty(f.EditAxisMax);
  std::vector<float> seen;
  for (char key : std::string("5000,0")) {
    QTest::keyClick(f.EditAxisMax, key);
    // Record 1 is read although the dialog shows type 0, so this also checks that the value
    // reaches the records not on display.
    seen.push_back(f.WorkSettings.Graph[1].LeftAxisMax);
  }
  // The text passes through "5", "50" and "500". From the third key on the number is above the
  // limit and is stored as 100.0.
  EXPECT_EQ(seen, (std::vector<float>{5.0f, 50.0f, 100.0f, 100.0f, 100.0f, 100.0f}));
  EXPECT_EQ(f.EditAxisMax->text(), "5000,0") << "the edit keeps what was typed";
  EXPECT_EQ(AxisMax(), Three(100.0f));

  Empty(f.EditAxisMax);
  QTest::keyClicks(f.EditAxisMax, "2,3");
  // The floats are compared exactly, so the stored value has to be the float nearest to 2.3 and
  // not one with a rounding error from counting in tenths.
  EXPECT_EQ(AxisMax(), Three(2.3f));
  EXPECT_TRUE(GraphSettingsChanged);
  QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  for (const TGraphSettings &g : ProgramSettings.Graph) EXPECT_EQ(g.LeftAxisMax, 2.3f);
}

TEST_F(Setup, AxisEditsDropWhatTheyDoNotTakeButEnableApply) {
  TFSetup &f = Open();
  const QString before = f.EditAxisMax->text();
  QTest::keyClick(f.EditAxisMax, Qt::Key_A);
  // A Cyrillic letter has no Qt key code, so it is sent as the text of a key event.
  QTest::sendKeyEvent(QTest::Click, f.EditAxisMax, Qt::Key_unknown, QString("ф"), Qt::NoModifier);
  QTest::keyClick(f.EditAxisMax, '.'); // not the Russian separator
  EXPECT_EQ(f.EditAxisMax->text(), before);
  // A rejected key still enables Apply, but as no value changed, the chart flag stays false.
  EXPECT_TRUE(f.ButtonApply->isEnabled());
  EXPECT_FALSE(GraphSettingsChanged);

  // A fresh dialog starts with Apply disabled, so finding it enabled below is the work of these
  // two keys.
  TFSetup &g = Open();
  // The time window takes whole numbers without a sign, so here even the comma is dropped.
  QTest::keyClick(g.EditBottomAxis, ',');
  QTest::keyClick(g.EditBottomAxis, Qt::Key_Minus);
  EXPECT_EQ(g.EditBottomAxis->text(), "3");
  EXPECT_TRUE(g.ButtonApply->isEnabled());
  EXPECT_EQ(TimeWindow(), Three(3));
}

TEST_F(Setup, TheUpArrowStepsTheMaximumByATenth) {
  // The float 0.7f lies slightly below 0.7. Cutting it down to whole tenths would give 6, while
  // the dialog must show 0,7 and hold position 7.
  ProgramSettings.Graph[0].LeftAxisMax = 0.7f;
  TFSetup &f = Open();
  EXPECT_EQ(f.EditAxisMax->text(), "0,7");
  EXPECT_EQ(f.UpDownAxisMax->Position(), 7);

  Empty(f.EditAxisMax);
  QTest::keyClicks(f.EditAxisMax, "5");
  // The point two pixels below the top edge hits the upper arrow, which steps up.
  QTest::mouseClick(f.UpDownAxisMax, Qt::LeftButton, {}, {8, 2});
  EXPECT_EQ(f.EditAxisMax->text(), "5,1");
  EXPECT_EQ(AxisMax(), Three(5.1f));
  // Tenths that a double keeps just below themselves step on like any other.
  Empty(f.EditAxisMax);
  QTest::keyClicks(f.EditAxisMax, "2,2");
  // The positions run 22, 23, 24, 25. A step lost to rounding would show the same text twice.
  for (const char *shown : {"2,3", "2,4", "2,5"}) {
    f.UpDownAxisMax->Press(TUDBtnType::btNext);
    EXPECT_EQ(f.EditAxisMax->text(), shown);
  }
  EXPECT_EQ(AxisMax(), Three(2.5f));
  f.UpDownAxisMax->Press(TUDBtnType::btPrev);
  EXPECT_EQ(AxisMax(), Three(2.4f));
}

TEST_F(Setup, TextThatIsNoNumberIsReportedAndChangesNothing) {
  TFSetup &f = Open();
  Empty(f.EditAxisMax);
  QTest::keyClicks(f.EditAxisMax, "12,5");
  // Messages recorded so far are dropped, so the count below belongs to the pasted text alone.
  boxes.clear();
  f.EditAxisMax->setText("1,2,3"); // put in without typing, as the context menu's paste does
  // An assertion that stops the test is needed here, because the next lines read boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, ApplicationTitle());
  EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
  EXPECT_TRUE(boxes[0].text.contains("1,2,3"));
  // The last good number stays in the records and in the up-down, although the edit now shows
  // other text.
  EXPECT_EQ(AxisMax(), Three(12.5f));
  EXPECT_EQ(f.UpDownAxisMax->Position(), 125);
}

TEST_F(Setup, TheTimeWindowTakesTheEditsNumberWithinItsRange) {
  TFSetup &f = Open();
  Empty(f.EditBottomAxis);
  EXPECT_EQ(TimeWindow(), Three(3)) << "an empty window keeps the value";
  std::vector<int> seen;
  for (char key : std::string("2000")) {
    QTest::keyClick(f.EditBottomAxis, key);
    seen.push_back(f.WorkSettings.Graph[2].BottomAxis);
  }
  // The fourth key makes 2000, which is out of range. Unlike the load maximum it is not clamped:
  // the last accepted number, 200, stays.
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 200, 200}));
  EXPECT_EQ(TimeWindow(), Three(200));
  EXPECT_EQ(f.EditBottomAxis->text(), "2000");
  f.UpDownBottomAxis->Press(TUDBtnType::btNext); // from the last good number
  EXPECT_EQ(f.EditBottomAxis->text(), "201");
  // The Up key in the edit steps like the arrow button, taking 201 to 202.
  QTest::keyClick(f.EditBottomAxis, Qt::Key_Up);
  EXPECT_EQ(TimeWindow(), Three(202));
  EXPECT_TRUE(GraphSettingsChanged);
}

TEST_F(Setup, AutoAxesDisableTheirLimitsForEveryChartType) {
  ProgramSettings.TypeGraph = 1;
  TFSetup &f = Open();
  QTest::mouseClick(f.CheckBoxAxis, Qt::LeftButton);
  // The loop checks the limit together with its captions and arrows, and names the control that
  // fails.
  for (QWidget *control : std::initializer_list<QWidget *>{f.LabelAxis, f.EditAxisMax, f.UpDownAxisMax, f.LabelAxis1})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  // The box was ticked with type 1 on display, yet the three records must all take the automatic
  // axis.
  for (const TGraphSettings &g : f.WorkSettings.Graph) EXPECT_TRUE(g.LeftAxisAuto);
  QTest::mouseClick(f.CheckBoxBottomAxis, Qt::LeftButton);
  for (QWidget *control :
       std::initializer_list<QWidget *>{f.LabelBottomAxis, f.EditBottomAxis, f.UpDownBottomAxis, f.Label5})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  for (const TGraphSettings &g : f.WorkSettings.Graph) EXPECT_TRUE(g.BottomAxisAuto);
  EXPECT_TRUE(GraphSettingsChanged);

  Choose(f.ComboBoxType, 0); // the other types show the same limits
  EXPECT_TRUE(f.CheckBoxAxis->isChecked());
  EXPECT_FALSE(f.EditAxisMax->isEnabled());
  // The box is now unticked under type 0, and record 1, where it was ticked, has to follow.
  QTest::mouseClick(f.CheckBoxAxis, Qt::LeftButton);
  EXPECT_TRUE(f.EditAxisMax->isEnabled());
  for (const TGraphSettings &g : f.WorkSettings.Graph) EXPECT_FALSE(g.LeftAxisAuto);
}

TEST_F(Setup, ATransparentBackgroundDisablesTheGradientAndKeepsIt) {
  ProgramSettings.Graph[0].GradientVisible = 1;
  ProgramSettings.Graph[0].ColorStart = 0x000000FF;
  TFSetup &f = Open();
  EXPECT_TRUE(f.CheckBoxGradientVisible->isChecked());
  EXPECT_TRUE(f.ButtonGradientStartColor->isEnabled());
  EXPECT_TRUE(f.StaticTextGradientStartColor->isVisible());
  // With the gradient on, the single background colour has no use, so its button is disabled and
  // its swatch hidden.
  EXPECT_FALSE(f.ButtonColorFon->isEnabled());
  EXPECT_FALSE(f.StaticTextColorFon->isVisible());
  EXPECT_TRUE(f.Chart1->Gradient().Visible);

  // The box means transparent, so ticking it sets Fon to 0.
  QTest::mouseClick(f.CheckBoxFon, Qt::LeftButton);
  for (QWidget *control : std::initializer_list<QWidget *>{f.ButtonColorFon, f.CheckBoxGradientVisible,
                                                           f.ComboBoxSelectGradient, f.ButtonGradientStartColor,
                                                           f.ButtonGradientEndColor, f.StaticTextColorFon})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(f.StaticTextGradientStartColor->isVisible());
  EXPECT_FALSE(f.StaticTextGradientEndColor->isVisible());
  EXPECT_FALSE(f.WorkSettings.Graph[0].Fon);
  // The gradient is switched off in the sample chart but kept in the record, which lets the second
  // click below bring it back.
  EXPECT_TRUE(f.WorkSettings.Graph[0].GradientVisible);
  EXPECT_EQ(f.Chart1->BackColor(), TColorToQColor(clBtnFace));
  EXPECT_FALSE(f.Chart1->Gradient().Visible);
  EXPECT_TRUE(f.ButtonApply->isEnabled());
  EXPECT_TRUE(GraphSettingsChanged);

  QTest::mouseClick(f.CheckBoxFon, Qt::LeftButton);
  EXPECT_TRUE(f.CheckBoxGradientVisible->isEnabled());
  EXPECT_TRUE(f.ButtonGradientStartColor->isEnabled());
  EXPECT_TRUE(f.StaticTextGradientStartColor->isVisible());
  // The stored start colour 0x000000FF has red in its lowest byte, so the swatch returns as pure
  // red.
  EXPECT_EQ(SwatchColor(f.StaticTextGradientStartColor), QColor(255, 0, 0));
  EXPECT_TRUE(f.Chart1->Gradient().Visible);

  // A record stored transparent opens in the same state.
  ProgramSettings.Graph[1].Fon = 0;
  // The edits above were not applied, so ProgramSettings holds just what the test puts there, and
  // the next dialog opens on record 1.
  ProgramSettings.TypeGraph = 1;
  TFSetup &g = Open();
  EXPECT_TRUE(g.CheckBoxFon->isChecked());
  EXPECT_FALSE(g.CheckBoxGradientVisible->isEnabled());
  EXPECT_FALSE(g.ButtonColorFon->isEnabled());
  // Putting the controls into the transparent state while opening must not count as an edit.
  EXPECT_FALSE(g.ButtonApply->isEnabled());
}

TEST_F(Setup, TheGradientAndGridChecksShowTheirColours) {
  TFSetup &f = Open();
  EXPECT_TRUE(f.StaticTextColorFon->isVisible());
  QTest::mouseClick(f.CheckBoxGradientVisible, Qt::LeftButton);
  EXPECT_TRUE(f.WorkSettings.Graph[0].GradientVisible);
  // The gradient replaces the plain background colour, whose swatch is hidden as long as the
  // gradient is on.
  EXPECT_FALSE(f.StaticTextColorFon->isVisible());
  EXPECT_EQ(SwatchColor(f.StaticTextGradientEndColor), QColor(0, 0, 255));
  EXPECT_TRUE(f.ComboBoxSelectGradient->isEnabled());

  Choose(f.ComboBoxSelectGradient, 2); // the direction alone is a change
  EXPECT_EQ(f.WorkSettings.Graph[0].GradientDirect, 2);
  EXPECT_EQ(f.Chart1->Gradient().Direction, TGradientDirection::FromCenter);

  QTest::mouseClick(f.CheckBoxSetkaVisible, Qt::LeftButton);
  EXPECT_FALSE(f.WorkSettings.Graph[0].SetkaVisible);
  EXPECT_FALSE(f.ButtonColorSetka->isEnabled());
  EXPECT_FALSE(f.StaticTextColorSetka->isVisible());
  // Switching the grid off takes the chart's frame away with it.
  EXPECT_FALSE(f.Chart1->FrameVisible());
  QTest::mouseClick(f.CheckBoxSetkaVisible, Qt::LeftButton);
  EXPECT_TRUE(f.StaticTextColorSetka->isVisible());
  EXPECT_EQ(SwatchColor(f.StaticTextColorSetka), QColor(0x80, 0x80, 0x80));
}

TEST_F(Setup, SwitchingTheTypeShowsItsRecordAndItsSeriesOnly) {
  ProgramSettings.Graph[1].ColorGraph = 0x0000FF00;
  ProgramSettings.Graph[1].View3D = 1;
  ProgramSettings.Graph[1].LineWidth = 7;
  // The copy is taken after the three edits to record 1, so it can show later that looking through
  // the types writes nothing.
  const TProgramSettings stored = ProgramSettings;
  TFSetup &f = Open();
  Choose(f.ComboBoxType, 1);
  EXPECT_TRUE(f.CheckBoxView3D->isChecked());
  EXPECT_EQ(f.CSpinEditLineWidth->text(), "7");
  EXPECT_EQ(SwatchColor(f.StaticTextColorGraph), QColor(0, 255, 0));
  EXPECT_FALSE(f.Series1->Active());
  EXPECT_TRUE(f.Series2->Active());
  EXPECT_FALSE(f.Series3->Active());
  // The colour comes from record 1, where 0x0000FF00 is green, so the sample follows the type on
  // display.
  EXPECT_EQ(f.Series2->SeriesColor(), QColor(0, 255, 0));
  EXPECT_TRUE(f.Chart1->View3D());
  Choose(f.ComboBoxType, 0);
  EXPECT_FALSE(f.CheckBoxView3D->isChecked());
  // Filling the controls from another record must not trigger their change handlers as if a person
  // had edited them.
  EXPECT_TRUE(SameBlock(f.WorkSettings, stored));
  EXPECT_FALSE(f.ButtonApply->isEnabled());
  EXPECT_FALSE(GraphSettingsChanged);

  // Changes go to the record of the type shown.
  Choose(f.ComboBoxType, 2);
  QTest::mouseClick(f.CheckBoxPoint, Qt::LeftButton);
  EXPECT_TRUE(f.WorkSettings.Graph[2].GraphPointVisible);
  // Record 0 has its points visible by default and record 1 does not; both keep that, and the
  // click reaches record 2 alone.
  EXPECT_TRUE(f.WorkSettings.Graph[0].GraphPointVisible);
  EXPECT_FALSE(f.WorkSettings.Graph[1].GraphPointVisible);
}

TEST_F(Setup, TheSampleChartShowsTenPointsInTheTypesLook) {
  ProgramSettings.Graph[0].ColorScale = 0x000000FF;
  TFSetup &f = Open();
  ASSERT_EQ(f.Series1->Count(), 10);
  const std::vector<double> loads = {217, 200, 211, 226, 225, 231, 246, 259, 260, 252};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(f.Series1->Data().At(i).value, loads[std::size_t(i)]);
    // The first point has no predecessor to measure from.
    if (i > 0) {
      EXPECT_DOUBLE_EQ(f.Series1->Data().At(i).key - f.Series1->Data().At(i - 1).key, 1.0);
    }
  }
  // The sample starts at the present time. The tolerance of 5.0 allows for the time that passes
  // between opening the dialog and this check.
  EXPECT_NEAR(f.Series1->Data().At(0).key, DateTimeToChartKey(Now()), 5.0);
  EXPECT_EQ(f.Series1->SeriesColor(), QColor(255, 0, 0));
  // The default record stores a width of 0, which the chart draws as 1.
  EXPECT_EQ(f.Series1->LineWidth(), 1);
  EXPECT_EQ(f.Chart1->LeftAxis().ScaleColor(), QColor(255, 0, 0));
  EXPECT_NE(f.Chart1->BottomAxis().TitleColor(), QColor(255, 0, 0)) << "the time-axis title keeps its colour";
  EXPECT_EQ(f.Chart1->Title()->text(), "");
}

TEST_F(Setup, ColourButtonsSetTheirFieldOnlyWhenAColourIsChosen) {
  TFSetup &f = Open();
  // The custom colours belong to QColorDialog as a whole, not to one dialog, so they can be read
  // here without opening one.
  EXPECT_EQ(QColorDialog::customColor(0), QColor(0xBA, 0xAF, 0xF5));
  EXPECT_EQ(QColorDialog::customColor(15), QColor(255, 255, 255));

  // An invalid QColor makes the handler reject the dialog, as Cancel does.
  ChooseColors({QColor()}); // cancelled
  QTest::mouseClick(f.ButtonColorGraph, Qt::LeftButton);
  EXPECT_EQ(f.WorkSettings.Graph[0].ColorGraph, 0x000000FF);
  EXPECT_FALSE(f.ButtonApply->isEnabled());
  EXPECT_FALSE(GraphSettingsChanged);

  // The queue gives one colour to each dialog: the first goes to the chart colour, the second to
  // the background below.
  ChooseColors({QColor(0x10, 0x20, 0x30), QColor(0x40, 0x50, 0x60)});
  QTest::mouseClick(f.ButtonColorGraph, Qt::LeftButton);
  // Red goes into the lowest byte, so 0x10, 0x20, 0x30 is stored as 0x00302010.
  EXPECT_EQ(f.WorkSettings.Graph[0].ColorGraph, 0x00302010);
  EXPECT_EQ(SwatchColor(f.StaticTextColorGraph), QColor(0x10, 0x20, 0x30));
  EXPECT_TRUE(f.StaticTextColorGraph->accessibleName().contains("#102030"));
  EXPECT_EQ(f.Series1->SeriesColor(), QColor(0x10, 0x20, 0x30));
  EXPECT_TRUE(f.ButtonApply->isEnabled());
  EXPECT_TRUE(GraphSettingsChanged);
  QTest::mouseClick(f.ButtonColorFon, Qt::LeftButton);
  EXPECT_EQ(f.WorkSettings.Graph[0].ColorFon, 0x00605040);
  EXPECT_EQ(f.Chart1->BackColor(), QColor(0x40, 0x50, 0x60));
  // The cancelled dialog counts too: it recorded its start colour before it was rejected.
  ASSERT_EQ(startColors.size(), 3u);
  EXPECT_EQ(startColors[0], QColor(255, 0, 0)) << "the dialog starts with the field's colour";
  EXPECT_EQ(startColors[2], QColor(255, 255, 255));
}

TEST_F(Setup, TheTablePageColoursTheSampleLikeTheMainTable) {
  ProgramSettings.Color1 = 0x0000FF00;
  SetupStartPage = 1;
  TFSetup &f = Open();
  // The global start page is put back at once, because the fixture does not do it.
  SetupStartPage = 0;
  EXPECT_EQ(f.PageControl1->currentIndex(), 1);
  const std::array<QPushButton *, 6> buttons = {f.ButtonColorTable1, f.ButtonColorTable2, f.ButtonColorSelectTable,
                                                f.ButtonColorFont1,  f.ButtonColorFont2,  f.ButtonColorSelectFont};
  for (QPushButton *button : buttons) EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
  // With table colours off the swatches show the system colours, even though Color1 is stored as
  // green.
  EXPECT_EQ(SwatchColor(f.StaticTextColorTable1), TColorToQColor(clWindow));
  EXPECT_EQ(SwatchColor(f.StaticTextColorSelectTable), TColorToQColor(clHighlight));

  // Seven rows of one date under the header; the first data row selected.
  ASSERT_EQ(f.StringGrid1->rowCount(), 8);
  EXPECT_EQ(f.StringGrid1->item(0, 1)->text(), "Нагрузка,kH");
  for (int row = 1; row < 8; ++row) EXPECT_EQ(f.StringGrid1->item(row, 0)->text(), "24.07.08 12:35:58");
  // The colour is read from a picture of the grid as it is drawn at the moment of the call. The
  // point lies just inside the cell's top left corner, to read the background and not the text.
  const auto cellColor = [&](int row) {
    const QRect cell = f.StringGrid1->visualItemRect(f.StringGrid1->item(row, 1));
    return f.StringGrid1->viewport()->grab().toImage().pixelColor(cell.left() + 2, cell.top() + 1);
  };
  EXPECT_EQ(cellColor(0), TColorToQColor(clBtnFace));
  EXPECT_EQ(cellColor(1), TColorToQColor(clHighlight));
  EXPECT_EQ(cellColor(2), TColorToQColor(clWindow));

  QTest::mouseClick(f.CheckBoxTableColor, Qt::LeftButton);
  EXPECT_TRUE(f.WorkSettings.ColorGrid);
  for (QPushButton *button : buttons) EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
  EXPECT_EQ(SwatchColor(f.StaticTextColorTable1), QColor(0, 255, 0));
  EXPECT_EQ(cellColor(1), QColor(0xFF, 0x80, 0x40)) << "the selected row";
  // With table colours on, odd rows take Color1 and even rows Color2. Row 1 would be green as well
  // but is the selected row.
  EXPECT_EQ(cellColor(3), QColor(0, 255, 0));
  EXPECT_EQ(cellColor(2), QColor(0xE8, 0xE4, 0xFC));

  ChooseColors({QColor(0x11, 0x22, 0x33)});
  QTest::mouseClick(f.ButtonColorTable2, Qt::LeftButton);
  EXPECT_EQ(f.WorkSettings.Color2, 0x00332211);
  EXPECT_EQ(SwatchColor(f.StaticTextColorTable2), QColor(0x11, 0x22, 0x33));
  // Row 2 is drawn again right after the choice, before Apply.
  EXPECT_EQ(cellColor(2), QColor(0x11, 0x22, 0x33));
  EXPECT_TRUE(f.ButtonApply->isEnabled());
  EXPECT_FALSE(GraphSettingsChanged) << "table colours are no chart setting";

  // Without the table colours the stored ones stay.
  QTest::mouseClick(f.CheckBoxTableColor, Qt::LeftButton);
  EXPECT_EQ(f.WorkSettings.Color2, 0x00332211);
  // The cell falls back to the system colour while Color2 keeps the chosen value for the next time
  // the box is ticked.
  EXPECT_EQ(cellColor(2), TColorToQColor(clWindow));
}

TEST_F(Setup, FOneOpensNothing) {
  TFSetup &f = Open();
  QTest::keyClick(f.ComboBoxType, Qt::Key_F1);
  EXPECT_TRUE(f.isVisible());
  // Neither a dialog nor a message box may answer F1, so both ways of showing one are checked.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(boxes.empty());
}

namespace {
// A push button's room is measured from its text, its icon and the style's bevel.
int PushButtonNeeds(const QPushButton *button) {
  // The 12 pixels stand for the bevel and the 4 for the gap beside the icon. A text of 60 pixels
  // with a 16 pixel icon needs 60 + 12 + 16 + 4 = 92.
  int width = button->fontMetrics().horizontalAdvance(button->text()) + 12;
  if (!button->icon().isNull()) width += button->iconSize().width() + 4;
  return width;
}

// The captions that do not fit are joined into one string, so an empty result means success and a
// failed test prints the texts concerned. The search takes in nested widgets and hidden pages.
std::string ClippedCaptions(const QWidget *form) {
  QStringList clipped;
  // Labels without text are passed over, as there is no caption to clip.
  for (const QLabel *label : form->findChildren<QLabel *>())
    if (!label->text().isEmpty() && label->sizeHint().width() > label->width()) clipped << label->text();
  for (const QCheckBox *box : form->findChildren<QCheckBox *>())
    if (box->sizeHint().width() > box->width()) clipped << box->text();
  for (const QPushButton *button : form->findChildren<QPushButton *>())
    if (PushButtonNeeds(button) > button->width()) clipped << button->text();
  return clipped.join(" | ").toStdString();
}

// The controls a person works without a name for a screen reader.
std::string UnnamedControls(QWidget *form) {
  // Widgets are chosen by their Qt base class, so buttons, combos, edits, sliders and item views
  // are covered together with the classes derived from them.
  QStringList unnamed;
  for (QWidget *control : form->findChildren<QWidget *>()) {
    const bool used = qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control) ||
                      qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractSlider *>(control) ||
                      qobject_cast<QAbstractItemView *>(control);
    // isVisibleTo leaves out controls on a tab page that is not in front, so the caller has to
    // turn to each page first. Names starting with "qt_" are those Qt gives to its own inner
    // widgets.
    if (!used || !control->isVisibleTo(form) || control->objectName().startsWith("qt_")) continue;
    // The edit inside a combo is part of the combo, which is checked for a name itself.
    if (qobject_cast<QLineEdit *>(control) && qobject_cast<QComboBox *>(control->parentWidget())) continue;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    // The name is asked from the accessibility interface, so a name that Qt derives, such as a
    // button's text, counts as well as one set by hand.
    if (!iface || iface->text(QAccessible::Name).isEmpty()) unnamed << control->objectName();
  }
  return unnamed.join(" ").toStdString();
}
} // namespace

TEST_F(Setup, EveryCaptionFitsAndEveryControlIsNamed) {
  std::unique_ptr<QWidget> forms[] = {std::make_unique<TFSetup>(), std::make_unique<TFSetupPage>()};
  for (const auto &form : forms) {
    Activate(*form);
    // Two rounds cover both tabs of the settings dialog. The page setup dialog is simply checked
    // twice if it has no tabs.
    for (int page = 0; page < 2; ++page) {
      if (auto *pages = form->findChild<QTabWidget *>()) pages->setCurrentIndex(page);
      // Pending events are handled first, so that the page change has taken effect before widths
      // are measured.
      ProcessMessages();
      EXPECT_EQ(ClippedCaptions(form.get()), "") << form->objectName().toStdString();
      EXPECT_EQ(UnnamedControls(form.get()), "") << form->objectName().toStdString();
    }
    form->hide();
  }
}
