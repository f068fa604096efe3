// The File menu's exports of the shown data: tab-separated text and the XML data packet.
#include "viewer/forms/UMain.h"

#include "platform/core/DataSource.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/FileDialog.h"
#include "viewer/core/DataExport.h"

#include <QDir>
#include <QFileInfo>

namespace viewer {

// The save dialog until a name is chosen that is new or may be overwritten; empty
// when the dialog is cancelled.
QString TFMain::AskExportTarget(const QString &defaultExt, const QString &filter) {
  for (;;) {
    const QString path =
        ExecuteSaveDialog({"SaveDialog1", "Сохранить файл", defaultExt, filter, QDir::currentPath()}, this);
    if (path.isEmpty() || !QFileInfo::exists(path)) return path;
    if (ApplicationMessageBox("Файл с таким именем уже существует!\nПереписать?", "Сохранение файла",
                              MB_YESNO | MB_ICONWARNING) == IDYES)
      return path;
  }
}

void TFMain::MenuFileExportTxtClick() {
  const QString path = AskExportTarget(".txt", "Текстовые файлы(*.txt)|*.txt");
  if (path.isEmpty()) return;
  TWaitCursor wait;
  SetStatusText("Экспорт в текстовый файл...");
  TClientDataSet *data = ShownDataSet();
  ExportDataSetToText(*data, path);
  // The export walks the data set to its end, where it leaves it.
  data->Last();
  DataSource1->RecordMoved();
  SetStatusText(QString());
}

void TFMain::MenuFileExportXMLClick() {
  const QString path = AskExportTarget(".xml", "Файлы XML(*.xml)|*.xml");
  if (path.isEmpty()) return;
  TWaitCursor wait;
  SetStatusText("Экспорт в XML-формат...");
  ExportDataSetToXml(CurrentDataShown ? ClientDataSetCurData : ClientDataSetOpenData, path);
  SetStatusText(QString());
}

} // namespace viewer
