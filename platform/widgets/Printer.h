#pragma once
// The system's default printer, for programs that print without a print dialog.
// With no printer Qt falls back to writing a PDF with no file name, on which painting
// fails to begin: ask here first, and tell the user when there is none.

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

// The name of the default printer, or empty when the system has none.
QString DefaultPrinterName();

// A printer set up for the default printer, or nothing when the system has none.
std::unique_ptr<QPrinter> CreateDefaultPrinter(QPrinter::PrinterMode mode = QPrinter::HighResolution);

// What became of a print on the default printer.
struct TPrintOutcome {
  bool Printed = false;   // the print system took the job and gave it a number
  bool NoPrinter = false; // the system has no default printer: nothing was painted
  QString PrinterName;    // the default printer the pages went to
  int JobId = 0;          // the print system's number of the job
  QString Error;          // why it was not printed, in the print system's words when it said
};

// Draws the pages on the printer it is given and returns false when painting fails. It
// may set its own page layout and resolution before it begins to paint.
using TPagePainter = std::function<bool(QPrinter &printer)>;

// Prints on the system's default printer without a dialog. The pages are painted into a
// PDF file laid out as the default printer's paper (with its margins and the mode's
// resolution), which then goes to the print system as one job. Qt's own print engine
// cannot be used for this: it passes a job that the print system refuses (a queue that
// rejects jobs, a printer removed meanwhile, a scheduler that does not answer) as
// printed. Here a print counts only once the print system has taken the job and numbered it.
TPrintOutcome PrintOnDefaultPrinter(const QString &title, const TPagePainter &paint,
                                    QPrinter::PrinterMode mode = QPrinter::HighResolution);
