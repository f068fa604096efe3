#pragma once
// Printing the test protocol on the default printer, without a print dialog.

#include <QString>
#include <QStringList>

class QPrinter;

namespace devtest {

// Decodes the Windows-1251 file and prints its lines; when the system has no printer,
// or the print system does not take the job, a box says so. False when nothing was printed.
bool PrintProtocolFile(const QString &path);

// Paints the lines top down in a fixed-pitch font, as many on a page as fit; false
// when the printer could not be painted on or reports an error.
bool PaintProtocolLines(QPrinter &printer, const QStringList &lines);

} // namespace devtest
