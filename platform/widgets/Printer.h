#pragma once
// The system's default printer, for programs that print without a print dialog.
// With no printer Qt falls back to writing a PDF with no file name, on which painting
// fails to begin: ask here first, and tell the user when there is none.

#include <QPrinter>
#include <memory>

// The name of the default printer, or empty when the system has none.
QString DefaultPrinterName();

// A printer set up for the default printer, or nothing when the system has none.
std::unique_ptr<QPrinter> CreateDefaultPrinter(QPrinter::PrinterMode mode = QPrinter::HighResolution);
