// With no printer on the system, the default-printer check says so instead of handing
// out Qt's PDF fallback, on which painting fails to begin.
#include "platform/widgets/Printer.h"
#include "tests/support/PrivateCups.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Before anything in this program asks for a printer.
[[maybe_unused]] const bool kNoServer = (UseNoPrintServer(), true);
} // namespace

TEST(DefaultPrinter, WithNoPrinterThereIsNone) {
  EXPECT_EQ(DefaultPrinterName(), QString());
  EXPECT_EQ(CreateDefaultPrinter(), nullptr);
  // What the check keeps callers from: Qt's printer at its defaults cannot be painted on.
  QPrinter fallback;
  QPainter painter;
  EXPECT_FALSE(painter.begin(&fallback));
}
