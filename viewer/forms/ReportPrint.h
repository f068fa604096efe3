#pragma once
// Printing the report on the system's default printer, without a print dialog.

#include "viewer/chart/ReportPages.h"

namespace viewer {

// Prints the pages as they are, with a progress window while they are painted. With no
// default printer, or when the print system does not take the job, a message box says
// so and nothing counts as printed. True when the print system took the job.
bool PrintReportPages(const TReportPages &report);

} // namespace viewer
