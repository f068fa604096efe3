// The table: its columns, its painting and its current row following the data set.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "platform/core/DataSource.h"
#include "platform/widgets/Color.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"

#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

using Table = MainWindowTest;

TEST_F(Table, HasTwoCentredColumnsWithTheirTitles) {
  TFMain &w = Start();
  const QAbstractItemModel *model = w.DBGrid1->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Дата");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Нагрузка, kH");
  // At least the design widths, and room for a whole time stamp in the font used.
  EXPECT_GE(w.DBGrid1->columnWidth(0), 110);
  EXPECT_GE(w.DBGrid1->columnWidth(1), 90);
  EXPECT_GT(w.DBGrid1->columnWidth(0), w.DBGrid1->fontMetrics().horizontalAdvance("15.05.2007  12:00:00"));
  EXPECT_GE(w.PanelTable->width(), 209);

  // Opening a data set keeps the widths.
  const int width = w.DBGrid1->columnWidth(0);
  w.MenuFileCloseClick();
  EXPECT_EQ(w.DBGrid1->columnWidth(0), width);
  EXPECT_EQ(w.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(w.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
  const std::vector<std::pair<TDBNavigator::TNavigateBtn, QString>> hints = {
      {TDBNavigator::nbFirst, "Первая запись"},
      {TDBNavigator::nbPrior, "Предыдущая запись"},
      {TDBNavigator::nbNext, "Следующая запись"},
      {TDBNavigator::nbLast, "Последняя запись"}};
  for (const auto &[button, hint] : hints) EXPECT_EQ(w.DBNavigator1->Button(button)->toolTip(), hint);
}

TEST_F(Table, PaintsEachRowsTextsInItsColours) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, MarkerFile));
  w.TreeView1DblClick();

  // Paints one cell into an image; returns its background and its text's colour.
  const auto paint = [&](int column, int row, bool selected) {
    QImage image(110, 18, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(w.DBGrid1->font());
    w.DBGrid1DrawColumnCell(painter, image.rect(), column, row, selected);
    painter.end();
    return std::make_pair(image.pixelColor(1, 1), image);
  };
  ProgramSettings.ColorGrid = 1;
  ProgramSettings.Color1 = 0x0000FF00;      // green
  ProgramSettings.Color2 = 0x00FF0000;      // blue
  ProgramSettings.SelectColor = 0x000000FF; // red
  EXPECT_EQ(paint(0, 0, false).first, QColor(0, 255, 0));
  EXPECT_EQ(paint(0, 1, false).first, QColor(0, 0, 255));
  EXPECT_EQ(paint(1, 1, true).first, QColor(255, 0, 0));
  ProgramSettings.ColorGrid = 0;
  EXPECT_EQ(paint(0, 1, false).first, TColorToQColor(clWindow));
  EXPECT_EQ(paint(0, 1, true).first, TColorToQColor(clHighlight));

  // The text is drawn centred: ink on both halves of a cell with text, none in an empty one.
  const auto inked = [&](int column, int row) {
    const QImage image = paint(column, row, false).second;
    const QColor background = image.pixelColor(1, 1);
    int left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != background) (x < image.width() / 2 ? left : right)++;
    return std::make_pair(left, right);
  };
  const auto [markerLeft, markerRight] = inked(1, 1);
  EXPECT_GT(markerLeft, 0);
  EXPECT_GT(markerRight, 0);
  EXPECT_EQ(inked(1, 2), std::make_pair(0, 0)) << "a load of -2000.0 stays empty";
}

TEST_F(Table, TheCurrentRowAndTheDataSetsRecordFollowEachOther) {
  MakeDataFolder();
  TFMain &w = Start();
  Select(Node(DeviceFolder, TenMinutesFile));
  w.TreeView1DblClick();
  TClientDataSet &data = w.ClientDataSetOpenData;
  EXPECT_FALSE(w.DBNavigator1->Button(TDBNavigator::nbFirst)->isEnabled());

  w.DBNavigator1->Button(TDBNavigator::nbLast)->click();
  EXPECT_EQ(data.RecNo(), 600);
  EXPECT_EQ(w.DBGrid1->currentIndex().row(), 599);
  EXPECT_FALSE(w.DBNavigator1->Button(TDBNavigator::nbNext)->isEnabled());
  w.DBNavigator1->Button(TDBNavigator::nbPrior)->click();
  EXPECT_EQ(w.DBGrid1->currentIndex().row(), 598);

  w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(41, 1));
  EXPECT_EQ(data.RecNo(), 42);
  EXPECT_TRUE(w.DBNavigator1->Button(TDBNavigator::nbFirst)->isEnabled());
  w.DBNavigator1->Button(TDBNavigator::nbFirst)->click();
  EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
  EXPECT_TRUE(w.DBGrid1->selectionModel()->isRowSelected(0, {}));
}

// A screen reader reads each cell as it is painted: one decimal, the marker row's
// texts, an empty cell where the painting leaves one.
TEST_F(Table, AssistiveToolsReadTheCellsAsTheyArePainted) {
  MakeDataFolder();
  TFMain &w = Start();
  const auto read = [&](int row, int column) {
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(w.DBGrid1);
    // What the platform's bridge does on each model reset; headless it runs none.
    QAccessibleTableModelChangeEvent reset(w.DBGrid1, QAccessibleTableModelChangeEvent::ModelReset);
    table->tableInterface()->modelChange(&reset);
    QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QString("(no cell)");
  };
  struct Case {
    const char *file;
    int row;
    QString date, load;
  };
  const Case cases[] = {
      {TenMinutesFile, 0, "15.05.2007  12:00:00", "10,0"},
      {MarkerFile, 0, "15.05.2007  14:00:00", "3,5"},
      {MarkerFile, 1, "Апп.ошибка!", "Uп<20B Дат.дав.отсут. Темп -40 "},
      {MarkerFile, 2, "15.05.2007  14:00:01", ""},
      {MarkerFile, 3, "15.05.2007  14:00:02", "-1999,9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row));
    if (w.OpenedFilePath != RecordingPath(c.file)) {
      Select(Node(DeviceFolder, c.file));
      w.TreeView1DblClick();
    }
    EXPECT_EQ(read(c.row, 0), c.date);
    EXPECT_EQ(read(c.row, 1), c.load);
    EXPECT_EQ(w.DBGrid1CellText(0, c.row), c.date) << "painted";
    EXPECT_EQ(w.DBGrid1CellText(1, c.row), c.load) << "painted";
  }
  // The labels over the table are read as shown too.
  for (QLabel *label : {w.LabelData, w.LabelData1})
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
}
