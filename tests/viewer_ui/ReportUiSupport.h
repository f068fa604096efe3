#pragma once
// What the report's window tests share: the main window with the report form made as
// the program makes it, a recording shown, and the preview window of the last preview.

#include "tests/viewer_ui/ViewerUiSupport.h"

#include <QAction>

#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/StatusBar.h"
#include "viewer/forms/UPreview.h"
#include "viewer/forms/URep.h"

class ReportWindowTest : public MainWindowTest {
protected:
  void TearDown() override {
    Stop(); // previews still open go with the main window
    delete FRep;
    FRep = nullptr;
    MainWindowTest::TearDown();
  }

  // The main window with the report form, showing a recording of the fixture's folder.
  TFMain &StartShowing(const char *recording) {
    MakeDataFolder();
    TFMain &w = Start();
    FRep = new TFRep;
    Select(Node(DeviceFolder, recording));
    w.TreeView1DblClick();
    return w;
  }

  // Opens the preview from the File menu and waits for its page.
  TFPreview &Preview() {
    main->MenuFilePreview->trigger();
    EXPECT_FALSE(FPreview.isNull());
    TFPreview *preview = FPreview;
    EXPECT_TRUE(WaitServing([&] { return !preview->StatusBar1->PanelText(1).isEmpty(); }));
    return *preview;
  }
};
