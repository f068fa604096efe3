#pragma once
// The file side of the File menu's exports: the shown data set, in its current order,
// as tab-separated text or as an XML data packet. The target file is replaced only
// once it has been written whole; when it cannot be, an error box says so, the
// target is left as it was and the function returns false.

#include <QString>
#include <cstdint>

class TClientDataSet;

namespace viewer {

// One line per record: "dd.MM.yyyy hh:mm:ss" (":" as the locale's time separator), a
// tab, the load in the general form of 15 significant digits with the locale's
// decimal separator, CR LF; Windows-1251. A load that is no finite number (a damaged
// file can hold one) leaves its field empty. The data set's position is not moved.
bool ExportDataSetToText(const TClientDataSet &dataSet, const QString &path);

// The XML data-packet form: the two field descriptions, then one ROW element per
// record with Date as "yyyymmddThh:nn:sszzz" and Press with a decimal point and the
// shortest digits that read back to the same double; a load that is no finite number
// leaves Press out of its row, as a field without a value.
bool ExportDataSetToXml(const TClientDataSet &dataSet, const QString &path);

} // namespace viewer
