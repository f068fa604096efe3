// Printing the protocol on a system without a printer.
#include "tests/devtest_ui/DevtestUiSupport.h"

#include "tests/support/PrivateCups.h"

#include <QAction>

namespace {
// Before anything in this program asks for a printer.
[[maybe_unused]] const bool kNoServer = (UseNoPrintServer(), true);
} // namespace

using NoPrinter = DevtestWindowTest;

TEST_F(NoPrinter, PrintSaysThereIsNoPrinter) {
  ASSERT_TRUE(WriteFileBytes(folder.file("report.txt"), "1. Test RS232\r\n"));
  TFMain &w = Start();
  w.MenuFilePrint->trigger();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Принтер по умолчанию не найден. Протокол не напечатан.");
  EXPECT_EQ(boxes[0].caption, "Печать");
  EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
}
