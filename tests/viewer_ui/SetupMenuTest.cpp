// The two settings dialogs opened from the main window: what the window does with
// their results, and what reaches the INI file.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "platform/core/Cp1251.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/SpinEdit.h"
#include "viewer/chart/ChartView.h"
#include "viewer/forms/USetup.h"
#include "viewer/forms/USetupPage.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The tests open the two settings dialogs from a running main window, by key or menu action, and
// then look at the shared ProgramSettings block, the chart and the saved INI text. A test first
// installs its steps with OnSettings or OnPageSetup and then triggers the action. The steps run
// inside that trigger, so the checks after it see the finished result. A handler stays installed
// until another replaces it, which is how an unwanted second dialog shows up in the opened count.
void Retype(QLineEdit *edit, const QString &text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

class SetupMenu : public MainWindowTest {
protected:
  // Each settings dialog that opens runs these steps; the count tells how many opened.
  void OnSettings(std::function<void(TFSetup &)> steps) {
    SetModalHandler([this, steps](QDialog *dialog) {
      ++opened;
      if (auto *setup = qobject_cast<TFSetup *>(dialog)) steps(*setup);
      else ADD_FAILURE() << "another dialog: " << dialog->objectName().toStdString();
      // Steps that press no button, as in NoMainWindowKeyActsWhileADialogIsOpen, leave the dialog
      // to end as cancelled.
      return int(mrCancel);
    });
  }
  void OnPageSetup(std::function<void(TFSetupPage &)> steps) {
    SetModalHandler([this, steps](QDialog *dialog) {
      ++opened;
      if (auto *setup = qobject_cast<TFSetupPage *>(dialog)) steps(*setup);
      else ADD_FAILURE() << "another dialog: " << dialog->objectName().toStdString();
      return int(mrCancel);
    });
  }

  // The axis counts seconds while the setting counts minutes: a BottomAxis of 5 gives a span of
  // 300.0.
  double TimeSpan(const TFMain &w) const {
    return w.PanelGraph->DBChart1->BottomAxis().Maximum() - w.PanelGraph->DBChart1->BottomAxis().Minimum();
  }

  int opened = 0;
};
} // namespace

TEST_F(SetupMenu, AppliedChangesStayAfterCancelAndTheChartTakesThem) {
  TFMain &w = Start();
  Activate(w);
  OnSettings([](TFSetup &f) {
    QTest::mouseClick(f.CheckBoxView3D, Qt::LeftButton);
    Retype(f.CSpinEditLineWidth, "3");
    QTest::mouseClick(f.ButtonApply, Qt::LeftButton);
    QTest::mouseClick(f.CheckBoxPoint, Qt::LeftButton); // not applied
    QTest::mouseClick(f.ButtonCancel, Qt::LeftButton);
  });
  QTest::keyClick(w.DBGrid1, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ProgramSettings.Graph[0].View3D);
  EXPECT_EQ(ProgramSettings.Graph[0].LineWidth, 3);
  // The points start visible. The box was unticked after Apply, so the change sat in the dialog's
  // copy and went away with Cancel.
  EXPECT_TRUE(ProgramSettings.Graph[0].GraphPointVisible);
  EXPECT_TRUE(w.PanelGraph->DBChart1->View3D());
  EXPECT_EQ(w.PanelGraph->Series1->LineWidth(), 3);
  EXPECT_TRUE(w.PanelGraph->Series1->PointerVisible());
}

TEST_F(SetupMenu, TheTimeWindowIsReappliedUnlessTheChartIsZoomed) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  EXPECT_DOUBLE_EQ(TimeSpan(w), 180.0);

  OnSettings([](TFSetup &f) {
    Retype(f.EditBottomAxis, "5");
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  w.PanelGraph->PopupMenuSetupGraph->trigger(); // "Настройка графика..."
  EXPECT_EQ(opened, 1);
  EXPECT_DOUBLE_EQ(TimeSpan(w), 300.0);
  EXPECT_TRUE(w.PanelGraph->ScrollBar1->isEnabled());

  w.PanelGraph->PopupMenuZoomInClick();
  const double zoomed = TimeSpan(w);
  OnSettings([](TFSetup &f) {
    Retype(f.EditBottomAxis, "8");
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  w.MenuSetupChange->trigger();
  // The new number is stored although the view stays as it was; an unzoomed chart would now span
  // 480.0.
  EXPECT_EQ(ProgramSettings.Graph[0].BottomAxis, 8);
  EXPECT_DOUBLE_EQ(TimeSpan(w), zoomed) << "a zoomed chart keeps its view";
}

TEST_F(SetupMenu, NoMainWindowKeyActsWhileADialogIsOpen) {
  TFMain &w = Start();
  Activate(w);
  OnSettings([&](TFSetup &f) {
    // Without this return the second dialog would press the same keys again and could open dialogs
    // without end.
    if (opened > 1) return; // a second dialog: the key acted
    Activate(f);
    QTest::keyClick(f.ComboBoxType, Qt::Key_F7, Qt::ShiftModifier);
    QTest::keyClick(f.ComboBoxType, Qt::Key_3, Qt::AltModifier);
  });
  QTest::keyClick(w.DBGrid1, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(w.PanelTable->isHidden());
  OnPageSetup([&](TFSetupPage &f) {
    Activate(f);
    QTest::keyClick(f.CSpinEditTop, Qt::Key_F7, Qt::ShiftModifier);
  });
  w.MenuFileSetupPage->trigger();
  // The count runs on from the settings dialog opened above, so 2 means one dialog of each kind.
  EXPECT_EQ(opened, 2) << "no settings dialog over the page setup";
}

TEST_F(SetupMenu, WhatOkStoresReachesTheIniFileAtExit) {
  ProgramSettings.Orientation = 2;
  TFMain &w = Start();
  // Set again after Start, so that the dialog finds 2 whatever startup did to the block. The
  // dialog shows 2 as landscape and OK stores it as 1, which is what the INI check at the end
  // expects.
  ProgramSettings.Orientation = 2; // as a plug-in might leave it
  OnPageSetup([](TFSetupPage &f) {
    EXPECT_TRUE(f.RadioButtonLandscape->isChecked());
    Retype(f.CSpinEditTop, "25");
    QTest::mouseClick(f.CheckBoxPageNum, Qt::LeftButton);
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  w.MenuFileSetupPage->trigger();
  OnSettings([](TFSetup &f) {
    Retype(f.EditBottomAxis, "200");
    Retype(f.EditAxisMax, "12,5");
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  w.MenuSetupChange->trigger();
  EXPECT_EQ(opened, 2);
  // The file has to be read after Stop, because the settings are written as the program ends.
  Stop();
  const QString ini = FromCp1251(ReadFileBytes(IniPath()));
  // The three chart records hold their own copies of the axis values and the dialog fills them
  // alike, so both keys must appear three times.
  EXPECT_EQ(ini.count("BottomAxis=200\r\n"), 3) << ini.toStdString();
  EXPECT_EQ(ini.count("LeftAxisMax=" + IniFloatText(12.5) + "\r\n"), 3) << ini.toStdString();
  EXPECT_TRUE(ini.contains("MargTop=25\r\n"));
  EXPECT_TRUE(ini.contains("PageNumVisible=1\r\n"));
  EXPECT_TRUE(ini.contains("Orientation=1\r\n"));
}
