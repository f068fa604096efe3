#pragma once
// Printing the test protocol on the default printer, without a print dialog.

#include <QString>

namespace devtest {

// Decodes the Windows-1251 file and prints its lines; when the system has no printer,
// or the printer fails, a box says so. False when nothing was printed.
bool PrintProtocolFile(const QString &path);

} // namespace devtest
