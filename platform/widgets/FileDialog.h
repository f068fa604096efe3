#pragma once
// The open and save dialogs, created for each use and run through the modal seam.
// The filter is written the class library's way, description and pattern separated
// by '|' ("Файлы с данными(*.dat)|*.dat"); the dialog shows each description as it
// stands.

#include <QString>
#include <QStringList>

class QWidget;

struct TFileDialogSettings {
  QString Name;       // object name of the dialog (OpenDialog1, SaveDialog1)
  QString Title;
  QString DefaultExt; // ".dat": added to a name typed without extension
  QString Filter;
  QString InitialDir;
};

// "Текстовые файлы(*.txt)|*.txt" as Qt's name filters: "Текстовые файлы(*.txt) (*.txt)",
// whose last brackets hold the patterns Qt filters by.
QStringList QtNameFilters(const QString &filter);

// The chosen file's full path, or the empty text when the dialog was cancelled. The
// open dialog accepts only an existing file; the save dialog asks nothing itself
// about a file that exists.
QString ExecuteOpenDialog(const TFileDialogSettings &settings, QWidget *parent);
QString ExecuteSaveDialog(const TFileDialogSettings &settings, QWidget *parent);
