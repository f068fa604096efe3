/*
 * Runs Qt's own file dialogs from settings written in the '|' filter style. Both entry points
 * build a dialog on the stack, share Prepare() and Run(), and differ in accept mode, file mode and
 * the overwrite question.
 */
#include "platform/widgets/FileDialog.h"

#include "platform/core/MessageBox.h"

#include <QFileDialog>

namespace {
void Prepare(QFileDialog &dialog, const TFileDialogSettings &settings) {
  dialog.setObjectName(settings.Name);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The filter's name is shown as the program gives it; Qt would add its patterns again.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setWindowTitle(settings.Title);
  dialog.setDirectory(settings.InitialDir);
  dialog.setNameFilters(QtNameFilters(settings.Filter));
  QString suffix = settings.DefaultExt;
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
}

QString Run(QFileDialog &dialog) {
  if (ShowModal(&dialog) != QDialog::Accepted) return {};
  // value(0) gives an empty string if the list is empty, the same result as a cancelled dialog.
  return dialog.selectedFiles().value(0);
}
} // namespace

QStringList QtNameFilters(const QString &filter) {
  QStringList result;
  const QStringList parts = filter.split(u'|');
  // Takes the parts in pairs and drops a last description that has no pattern: "A|*.a;*.b|B" gives
  // the single filter "A (*.a *.b)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    result << parts[i] + " (" + patterns + ")";
  }
  return result;
}

QString ExecuteOpenDialog(const TFileDialogSettings &settings, QWidget *parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, settings);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Run(dialog);
}

QString ExecuteSaveDialog(const TFileDialogSettings &settings, QWidget *parent) {
  QFileDialog dialog(parent);
  Prepare(dialog, settings);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return Run(dialog);
}
