/*
 * Exports a data set's records to a file as Windows-1251 text or as an XML packet. Each export
 * passes WriteWhole a lambda that fills one chunk per call and returns false when nothing is left,
 * so formatting stays apart from file handling. The lambda remembers its place in locals captured
 * by reference, which is why a chunk can't be asked for twice. Records are read by row index
 * through MSecsAt and PressAt, and the record count is taken once at the start.
 */
#include "viewer/core/DataExport.h"

#include "platform/core/Cp1251.h"
#include "platform/core/DataSet.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MessageBox.h"

#include <QFileInfo>
#include <QSaveFile>
#include <charconv>
#include <cmath>

namespace viewer {

namespace {
// Bounds the memory one chunk takes: 10,000 records go out as 4096, 4096 and 1808 rows.
constexpr int LinesPerChunk = 4096;

void ShowExportError(const QString &path) {
  ApplicationMessageBox(QStringLiteral("Не удалось записать файл '%1'!").arg(QFileInfo(path).fileName()),
                        QStringLiteral("Экспорт"), MB_OK | MB_ICONERROR);
}

// Writes the bytes that produce() hands out, chunk by chunk, into a temporary file that
// replaces the target only when everything was written.
template <typename Produce>
bool WriteWhole(const QString &path, Produce produce) {
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  // ok is tested before produce, so a failed open or write asks for no further rows. Clearing the
  // chunk between rounds matters to the XML rows, which append to it instead of assigning it.
  for (QByteArray chunk; ok && produce(chunk); chunk.clear())
    ok = file.write(chunk) == chunk.size();
  if (ok) ok = CommitSaveFile(file);
  else file.cancelWriting();
  if (!ok) ShowExportError(path);
  return ok;
}

void AppendTwoDigits(QString &out, int value) {
  // Keeps only the last two decimal digits, so 7 gives "07" and 123 gives "23"; the value must not
  // be negative.
  out += QChar(u'0' + value / 10 % 10);
  out += QChar(u'0' + value % 10);
}

void AppendTwoDigits(QByteArray &out, int value) {
  out += char('0' + value / 10 % 10);
  out += char('0' + value % 10);
}

void AppendTextLine(QString &line, std::int64_t msecs, double press, const QString &timeSeparator) {
  const DateTimeParts p = DecodeDateTime(LinearMSecsToDateTime(msecs));
  AppendTwoDigits(line, p.day);
  line += u'.';
  AppendTwoDigits(line, p.month);
  line += u'.';
  line += QString::number(p.year).rightJustified(4, u'0');
  line += u' ';
  AppendTwoDigits(line, p.hour);
  line += timeSeparator;
  AppendTwoDigits(line, p.minute);
  line += timeSeparator;
  AppendTwoDigits(line, p.second);
  line += u'\t';
  if (std::isfinite(press)) line += FormatGeneral(press); // no number: an empty field
  line += QStringLiteral("\r\n");
}
} // namespace

bool ExportDataSetToText(const TClientDataSet &dataSet, const QString &path) {
  int row = 0;
  const int count = dataSet.RecordCount();
  const QString timeSeparator = LocaleTimeSeparator();
  return WriteWhole(path, [&](QByteArray &chunk) {
    if (row >= count) return false;
    QString text;
    // end is fixed once per call while row lives outside the lambda, so the next call goes on
    // where this one stopped.
    for (const int end = std::min(count, row + LinesPerChunk); row < end; ++row)
      AppendTextLine(text, dataSet.MSecsAt(row), dataSet.PressAt(row), timeSeparator);
    chunk = ToCp1251(text);
    return true;
  });
}

namespace {
// Milliseconds follow the seconds without a separator: noon on 15 May 2007 gives
// "20070515T12:00:00000".
QByteArray XmlDateText(std::int64_t msecs) {
  const DateTimeParts p = DecodeDateTime(LinearMSecsToDateTime(msecs));
  QByteArray out = QByteArray::number(p.year).rightJustified(4, '0');
  AppendTwoDigits(out, p.month);
  AppendTwoDigits(out, p.day);
  out += 'T';
  AppendTwoDigits(out, p.hour);
  out += ':';
  AppendTwoDigits(out, p.minute);
  out += ':';
  AppendTwoDigits(out, p.second);
  out += QByteArray::number(p.msec).rightJustified(3, '0');
  return out;
}

QByteArray XmlNumberText(double value) {
  char buffer[64];
  // The shortest form of a double is far below 64 characters, so the conversion can't run out of
  // room and result.ptr marks its end. No terminating zero is written, hence the explicit length.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value); // shortest exact form, "."
  return QByteArray(buffer, qsizetype(result.ptr - buffer));
}

// A load that is no finite number has no r8 form: the row goes without its Press
// attribute, which the data packet reads as a field without a value.
void AppendXmlRow(QByteArray &out, std::int64_t msecs, double press) {
  out += "<ROW Date=\"" + XmlDateText(msecs) + '"';
  if (std::isfinite(press)) out += " Press=\"" + XmlNumberText(press) + '"';
  out += "/>";
}

} // namespace

bool ExportDataSetToXml(const TClientDataSet &dataSet, const QString &path) {
  // The part to be produced next; it moves only forward. With no records, Rows yields one empty
  // chunk and passes on to Tail, so the packet is still closed properly.
  enum { Head, Rows, Tail, Done } part = Head;
  int row = 0;
  const int count = dataSet.RecordCount();
  return WriteWhole(path, [&](QByteArray &chunk) {
    switch (part) {
    case Head:
      chunk = "<?xml version=\"1.0\" standalone=\"yes\"?>"
              "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"Date\" fieldtype=\"dateTime\"/>"
              "<FIELD attrname=\"Press\" fieldtype=\"r8\"/>"
              "</FIELDS><PARAMS/></METADATA><ROWDATA>";
      part = Rows;
      return true;
    case Rows:
      for (const int end = std::min(count, row + LinesPerChunk); row < end; ++row)
        AppendXmlRow(chunk, dataSet.MSecsAt(row), dataSet.PressAt(row));
      // Tested in the call that wrote the last row, so exactly 4096 records need one Rows call,
      // not a second empty one.
      if (row >= count) part = Tail;
      return true;
    case Tail:
      chunk = "</ROWDATA></DATAPACKET>";
      part = Done;
      return true;
    case Done:
      return false;
    }
    return false;
  });
}

} // namespace viewer
