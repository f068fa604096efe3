#pragma once
// Printing the report on the system's default printer, without a print dialog.

#include "ReportPages.h"

namespace viewer {

// Prints the pages as they are, with a progress window. With no default printer, or
// when the printer cannot be painted on, a message box says so and nothing counts as
// printed. True when the pages went to the printer.
bool PrintReportPages(const TReportPages &report);

} // namespace viewer
