#pragma once
// The plain side of the file commands: the labels above the table, the data-file
// test of a tree entry, and Save As of the shown data.

#include "platform/core/DateTime.h"

#include <QString>
#include <cstdint>

class TClientDataSet;

namespace viewer {

// "Файл " and the file name without its folder.
QString FileLabelText(const QString &path);

// "№" and the device number.
QString DeviceNumberText(int number);

// "№25    с 15.05.07 12:00:00 по 15.05.07 12:10:00": the device number, the first and
// the last time stamp.
QString RecordingSpanText(int number, TDateTime first, TDateTime last);

// "Не удалось открыть файл '%s'!" with the file name: a file that cannot be read or
// is no data file.
QString CannotOpenFileText(const QString &path);

// The note on a data file cut short: how many of the records its header counts were
// read. Empty unless the data set's load found records missing or too many to hold.
QString IncompleteFileText(const QString &path, const TClientDataSet &dataSet);

// True when the name's extension, lower-cased, is ".dat".
bool HasDataExtension(const QString &name);

// A Save As target that must be refused: the shown data's own file, or the
// current-data file, which keeps receiving readings (a trailer would end up inside
// its records).
bool IsRefusedSaveTarget(const QString &target, const QString &shownFile, const QString &curDataPath);

// Copies the shown data's file to the target, replacing it, and gives the copy the
// device trailer unless it has one already. Nothing happens to the target when the
// copy fails (false).
bool SaveDataFileAs(const QString &source, const QString &target, int deviceNumber);

} // namespace viewer
