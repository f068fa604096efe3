// The file panel's tree and the File menu's file commands: showing a data file or the
// current data, Save As, deleting files and folders, and the property dialog.
#include "viewer/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/DataSource.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/FileDialog.h"
#include "viewer/core/DataFile.h"
#include "viewer/core/FileCommands.h"
#include "viewer/core/FileProperty.h"
#include "viewer/core/FileTree.h"
#include "viewer/forms/UPropFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTreeWidget>

namespace viewer {

namespace {
const QString CurrentDataCaption = QStringLiteral("текущие данные");
constexpr int ImageRole = Qt::UserRole; // the node's image index: -1, 0 folder, 2 file

const QString DataFilter = QStringLiteral("Файлы с данными(*.dat)|*.dat");

// A tree node that knows its picture by its image index: one text and one number
// per node, so that a data folder of thousands of files builds at once.
class TFileNode : public QTreeWidgetItem {
public:
  TFileNode(const QString &text, int imageIndex, const QList<QIcon> &images)
      : QTreeWidgetItem(UserType), imageIndex_(imageIndex), images_(images) {
    setText(0, text);
  }

  QVariant data(int column, int role) const override {
    if (column == 0 && role == ImageRole) return imageIndex_;
    if (column == 0 && role == Qt::DecorationRole)
      return imageIndex_ >= 0 && imageIndex_ < images_.size() ? QVariant(images_[imageIndex_]) : QVariant();
    return QTreeWidgetItem::data(column, role);
  }

private:
  int imageIndex_;
  const QList<QIcon> &images_;
};
} // namespace

int TFMain::NodeImageIndex(const QTreeWidgetItem *node) { return node->data(0, ImageRole).toInt(); }

bool TFMain::IsCurrentDataNode(const QTreeWidgetItem *node) { return NodeImageIndex(node) == -1; }

QTreeWidgetItem *TFMain::SelectedNode() const {
  const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

QString TFMain::NodePath(const QTreeWidgetItem *node) const {
  const QTreeWidgetItem *parent = node->parent();
  return DataFolder + u'/' + (parent ? parent->text(0) + u'/' : QString()) + node->text(0);
}

QString TFMain::ShownFilePath() const { return CurrentDataShown ? CurDataPath : OpenedFilePath; }

void TFMain::FillFileTree() {
  TWaitCursor wait;
  SetStatusText("Обновление списка данных...");
  TreeView1->clear();
  // The nodes are built apart from the tree and handed to it at once: a data folder
  // of thousands of files costs one insertion, not one per file.
  QList<QTreeWidgetItem *> roots{new TFileNode(CurrentDataCaption, -1, treeIcons_)};
  const std::vector<TDataFolderEntry> entries =
      startListing_.valid() ? startListing_.get() : ListDataFolder(DataFolder);
  for (const TDataFolderEntry &entry : entries) {
    QTreeWidgetItem *root = new TFileNode(entry.Name, entry.IsFolder ? 0 : 2, treeIcons_);
    QList<QTreeWidgetItem *> children;
    children.reserve(entry.Children.size());
    for (const QString &child : entry.Children) children << new TFileNode(child, 2, treeIcons_);
    root->addChildren(children);
    roots << root;
  }
  TreeView1->addTopLevelItems(roots);
  SetStatusText(QString());
}

void TFMain::TreeView1DblClick() {
  const QTreeWidgetItem *node = SelectedNode();
  if (!node) return;
  if (IsCurrentDataNode(node)) {
    if (QFileInfo(CurDataPath).isFile()) MenuFileCloseClick();
    return;
  }
  if (!HasDataExtension(node->text(0))) return;
  const QString path = NodePath(node);
  if (!QFileInfo(path).isFile()) {
    ApplicationMessageBox(QStringLiteral("Файл '%1' не существует!").arg(node->text(0)), "Просмотр файла",
                          MB_OK | MB_ICONERROR);
    return;
  }
  // The path is remembered only for a file that is shown, so that Save As never
  // copies a file that is not the one on screen.
  if (OpenDataFile(path)) OpenedFilePath = path;
}

bool TFMain::OpenDataFile(const QString &path) {
  // A file that is no data file changes nothing shown, as one that cannot be read.
  if (!QFileInfo(path).isFile() || !IsDataFile(path)) {
    ApplicationMessageBox(CannotOpenFileText(path), "Просмотр файла", MB_OK | MB_ICONERROR);
    return false;
  }
  CurrentDataShown = false;
  ShownDeviceNumber = ReadDeviceTrailer(path);

  ClientDataSetOpenData.Close();
  ClientDataSetOpenData.SetFileName(path);
  const TDataSetLoad load = ClientDataSetOpenData.Open();
  if (load == TDataSetLoad::CannotOpen || load == TDataSetLoad::ShortHeader || load == TDataSetLoad::ForeignHeader) {
    // The file changed since it was looked at: the current data are shown instead.
    ApplicationMessageBox(CannotOpenFileText(path), "Просмотр файла", MB_OK | MB_ICONERROR);
    MenuFileCloseClick();
    return false;
  }
  DataSource1->SetDataSet(&ClientDataSetOpenData);

  LabelData->setText(FileLabelText(path));

  ResetScrollBars();
  UndoZoom();
  DBGrid1->SetDataSource(nullptr);
  LoadSeries();
  SetAxisRanges();

  ClientDataSetOpenData.Last();
  const TDateTime last = ClientDataSetOpenData.DateValue();
  ClientDataSetOpenData.First();
  const TDateTime first = ClientDataSetOpenData.DateValue();
  LabelData1->setText(RecordingSpanText(ShownDeviceNumber, first, last));
  DBGrid1->SetDataSource(DataSource1);
  DataSource1->RecordMoved();

  // A file cut short shows the records it holds, and says how many are missing.
  const QString incomplete = IncompleteFileText(path, ClientDataSetOpenData);
  if (!incomplete.isEmpty()) ApplicationMessageBox(incomplete, "Просмотр файла", MB_OK | MB_ICONWARNING);
  return true;
}

void TFMain::MenuFileOpenClick() {
  const QString path =
      ExecuteOpenDialog({"OpenDialog1", "Открыть файл", ".dat", DataFilter, DataFolder}, this);
  if (path.isEmpty()) return;
  if (OpenDataFile(path)) OpenedFilePath = path;
}

void TFMain::MenuFileSaveAsClick() {
  const QString source = ShownFilePath();
  QString target;
  for (;;) {
    target = ExecuteSaveDialog({"SaveDialog1", "Сохранить файл", ".dat", DataFilter, DataFolder}, this);
    if (target.isEmpty()) return;
    if (IsRefusedSaveTarget(target, source, CurDataPath)) {
      // A trailer must never land in a file that is shown or still receives readings.
      ApplicationMessageBox(QStringLiteral("Файл '%1' сейчас показан или пополняется текущими данными.\n"
                                           "Выберите другое имя.")
                                .arg(QFileInfo(target).fileName()),
                            "Сохранение файла", MB_OK | MB_ICONWARNING);
      continue;
    }
    if (!QFileInfo::exists(target)) break;
    if (ApplicationMessageBox("Файл с таким именем уже существует!\nПереписать?", "Сохранение файла",
                              MB_YESNO | MB_ICONWARNING) == IDYES)
      break;
  }
  SaveDataFileAs(source, target, ShownDeviceNumber);
}

void TFMain::MenuFileCloseClick() {
  DBGrid1->SetDataSource(nullptr);
  DataSource1->SetDataSet(&ClientDataSetCurData);
  LoadSeries();
  CurrentDataShown = true;
  ClientDataSetCurData.Close();
  ClientDataSetCurData.Open();
  LabelData->setText("Текущие данные");
  // The number the label shows is the number of the data shown: a later Save As of
  // the current data writes it, not that of a file shown before.
  ShownDeviceNumber = Link().CurrentDevice.DeviceNumber;
  LabelData1->setText(DeviceNumberText(Link().CurrentDevice.DeviceNumber));
  DBGrid1->SetDataSource(DataSource1);
  DataSource1->RecordMoved();
  UndoZoom();
}

void TFMain::ToolButtonDeleteClick() {
  QTreeWidgetItem *node = SelectedNode();
  if (!node) return;
  if (IsCurrentDataNode(node)) {
    ApplicationMessageBox("Текущие данные удалить нельзя", "Удаление", MB_OK);
    return;
  }
  const QString name = node->text(0);
  if (HasDataExtension(name)) {
    const QString path = NodePath(node);
    if (QFileInfo(path).isFile()) {
      if (ApplicationMessageBox(QStringLiteral("Удалить файл '%1'?").arg(name), QString(), MB_YESNO) != IDYES) return;
      if (!CurrentDataShown && (OpenedFilePath == path || SameFile(OpenedFilePath, path))) MenuFileCloseClick();
      delete node;
      QFile::remove(path);
    } else if (ApplicationMessageBox(QStringLiteral("Файл '%1' уже не существует! Удалить из списка?").arg(name),
                                     "Удаление файла", MB_YESNO | MB_ICONWARNING) == IDYES) {
      delete node;
    }
    return;
  }
  if (node->parent()) return;
  const QString path = DataFolder + u'/' + name;
  const QFileInfo entry(path);
  if (entry.isDir() && !entry.isSymLink()) {
    if (ApplicationMessageBox(QStringLiteral("Удалить папку '%1'?").arg(name), "Удаление", MB_YESNO) != IDYES) return;
    const qsizetype entries =
        QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
    if (entries > 0) {
      ApplicationMessageBox("Папку удалить нельзя, так как она не пустая", "Удаление", MB_OK);
      return;
    }
    delete node;
    QDir().rmdir(path);
  } else if (ApplicationMessageBox(QStringLiteral("Папка '%1' уже не существует! Удалить из списка?").arg(name),
                                   "Удаление папки", MB_YESNO | MB_ICONWARNING) == IDYES) {
    delete node;
  }
}

void TFMain::ToolButtonPropertyClick() {
  const QTreeWidgetItem *node = SelectedNode();
  if (!node) return;
  TPropertyNode request;
  request.Kind = IsCurrentDataNode(node)       ? TPropertyNodeKind::CurrentData
                 : NodeImageIndex(node) == 0 ? TPropertyNodeKind::DeviceFolder
                                             : TPropertyNodeKind::Entry;
  request.Text = node->text(0);
  request.ParentText = node->parent() ? node->parent()->text(0) : QString();
  request.ChildCount = node->childCount();
  const TPropertyResult result =
      CollectFileProperty(request, DataFolder, CurDataPath, Link().CurrentDevice.DeviceNumber, ClientDataSet1, FileProperty);
  switch (result) {
  case TPropertyResult::NotADataFile: return;
  case TPropertyResult::FolderMissing:
    ApplicationMessageBox(QStringLiteral("Папка '%1' не существует!").arg(FileProperty.Name), "Свойства файла",
                          MB_OK | MB_ICONERROR);
    return;
  case TPropertyResult::FileMissing:
    ApplicationMessageBox(QStringLiteral("Файл '%1' не существует!").arg(FileProperty.Name), "Свойства файла",
                          MB_OK | MB_ICONERROR);
    return;
  case TPropertyResult::NoDataFile:
    ApplicationMessageBox(CannotOpenFileText(FileProperty.Kind == 2 ? CurDataPath : FileProperty.Name), "Свойства файла",
                          MB_OK | MB_ICONERROR);
    return;
  case TPropertyResult::Collected: break;
  }
  TFPropFile dialog(this);
  ShowModal(&dialog);
}

} // namespace viewer
