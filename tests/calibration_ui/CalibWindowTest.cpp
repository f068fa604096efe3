// The calibration window without a device: its first start, the INI file it writes,
// the pressure limit's field, debug mode, the shortcuts, and what the controls show.
#include "tests/calibration_ui/CalibUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "devicelink/forms/UAbout.h"
#include "devicelink/forms/UHelp.h"
#include "platform/chart/ChartPack.h"
#include "platform/core/Cp1251.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/ValueLabel.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {
class CalibWindow : public CalibWindowTest {
protected:
  QString IniText() const { return FromCp1251(ReadFileBytes(ProgramIniPath())); }

  // Types text into the focused field one key at a time, as a person does.
  static void Type(QWidget *field, const QString &text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
};
} // namespace

TEST_F(CalibWindow, FirstStartPlacesTheWindowsAndWritesTheIniFile) {
  TFMain &w = Start();
  EXPECT_EQ(w.windowTitle(), "Тарировка");
  EXPECT_EQ(w.frameGeometry(), QRect(0, 0, 570, 440));
  EXPECT_EQ(FInfo->pos(), QPoint(285, 220));
  EXPECT_EQ(w.Edit1->text(), "0");
  EXPECT_EQ(w.Settings.LimitPress, 0.0);
  Stop();
  EXPECT_EQ(IniText(), "[Form]\r\nTop=0\r\nLeft=0\r\nWidth=570\r\nHeight=440\r\nTypeGraph=0\r\nPanelFiles=1\r\n"
                       "PanelIndication=1\r\nPanelTable=1\r\nLimitPress=0\r\n"
                       "\r\n[SERIALCOM]\r\nNumber=0\r\n"
                       "\r\n[Info]\r\nTop=220\r\nLeft=285\r\n");
}

TEST_F(CalibWindow, AWindowLargerThanTheScreenTakesTheScreen) {
  ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), "[Form]\r\nTop=50\r\nLeft=60\r\nWidth=3000\r\nHeight=700\r\n"
                                               "[Info]\r\nTop=-5\r\nLeft=100000\r\n"));
  TFMain &w = Start();
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  EXPECT_EQ(w.frameGeometry(), QRect(0, 0, screen.width(), screen.height() - 30));
  EXPECT_EQ(FInfo->pos(), QPoint(screen.width() / 2, (screen.height() - 30) / 2));
}

// Width and Height are the window's outer size, frame included, both ways, and the
// window's smallest outer size is 570 × 440; the information window's default corner
// is the middle of the bounds the window took.
TEST_F(CalibWindow, TheBoundsAreTheOuterBoundsTheWindowTook) {
  struct Case {
    const char *name;
    QRect written; // Left, Top, Width, Height as the INI file holds them
    QSize outer;   // what the window takes
  };
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  const Case cases[] = {
      {"the screen's size", QRect(QPoint(0, 0), screen), screen},
      {"below the smallest size", QRect(20, 10, 100, 100), QSize(570, 440)},
      {"an ordinary size", QRect(30, 40, 700, 500), QSize(700, 500)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(ProgramIniPath());
    ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), QStringLiteral("[Form]\r\nTop=%1\r\nLeft=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                                                     .arg(c.written.top())
                                                     .arg(c.written.left())
                                                     .arg(c.written.width())
                                                     .arg(c.written.height())
                                                     .toLatin1()));
    TFMain &w = Start();
    w.show(); // framed, as a person sees it
    ASSERT_NE(w.frameGeometry().size(), w.size()) << "a window with a frame shows the difference";
    EXPECT_EQ(w.frameGeometry(), QRect(c.written.topLeft(), c.outer));
    EXPECT_EQ(Link().InfoLeft, c.written.left() + c.outer.width() / 2);
    EXPECT_EQ(Link().InfoTop, c.written.top() + c.outer.height() / 2);

    // Written back as taken, and taken unchanged next time.
    Stop();
    Start().show();
    EXPECT_EQ(main->frameGeometry(), QRect(c.written.topLeft(), c.outer));
    Stop();
  }
}

TEST_F(CalibWindow, ThePressureLimitTakesOnlyNumberKeysAndReadsItsLeadingNumber) {
  ASSERT_TRUE(WriteFileBytes(ProgramIniPath(), "[Form]\r\nLimitPress=1.6\r\n"));
  TFMain &w = Start();
  EXPECT_EQ(w.Edit1->text(), "1,6");
  EXPECT_EQ(w.Settings.LimitPress, 1.6);

  Activate(w);
  w.Edit1->setFocus();
  w.Edit1->clear();
  EXPECT_EQ(w.Settings.LimitPress, 0.0);
  Type(w.Edit1, "2a,5.-");
  EXPECT_EQ(w.Edit1->text(), "2,5");
  EXPECT_EQ(w.Settings.LimitPress, 2.5);
  w.Edit1->setText("3,5,1x"); // pasted: the longest leading number counts
  EXPECT_EQ(w.Settings.LimitPress, 3.5);
  w.Edit1->setText("2,5");
  Stop();
  EXPECT_TRUE(IniText().contains("LimitPress=2,5\r\n")); // as the edit shows it
}

TEST_F(CalibWindow, DebugModeIsChosenByTheFirstArgumentInAnyCase) {
  SetCommandLineForTesting({"calibration", "\\DEBUG"});
  TFMain &w = Start();
  EXPECT_TRUE(Link().DebugMode);
  EXPECT_EQ(w.windowTitle(), "Тарировка(debug)");
  EXPECT_TRUE(WaitUntil([] { return QFile::exists(ProgramFolder() + "/kalvero.log"); }));
  Stop();

  SetCommandLineForTesting({"calibration", "x", "\\debug"});
  Start();
  EXPECT_FALSE(Link().DebugMode);
  EXPECT_EQ(main->windowTitle(), "Тарировка");
}

TEST_F(CalibWindow, ControlsStartDisconnectedWithTheirTextsAndPictures) {
  TFMain &w = Start();
  for (QAction *item : {w.MenuManagerInit, w.MenuManagerAddPoint, w.MenuManagerDelPoint, w.MenuManagerLimit,
                        w.MenuManagerReadCalibr})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
  for (QToolButton *button : {w.ToolButtonParam, w.ToolButtonAddPoint, w.ToolButtonDelPoint, w.ToolButtonLimit})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  for (QAction *item : {w.MenuManagerConnect, w.MenuManagerInfo, w.MenuSetupCOM, w.MenuHelpAbout, w.MenuFileExit})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  EXPECT_FALSE(w.MenuHelpContents->isVisible());
  EXPECT_EQ(w.MenuManagerConnect->text(), "Установка связи с прибором\tShift+F2");
  EXPECT_EQ(w.MenuManagerAddPoint->text(), "Добавить контрольную точку\tIns");
  EXPECT_EQ(w.ToolButtonConnect->toolTip(), "Установка связи с прибором");
  EXPECT_EQ(w.ToolButtonLimit->toolTip(), "Установить предельное значение нагрузки");
  EXPECT_EQ(w.ToolButtonConnect->icon().pixmap(24).toImage(), QIcon(w.ImageList1[1]).pixmap(24).toImage());
  EXPECT_EQ(w.ToolButtonAddPoint->icon().pixmap(24, QIcon::Disabled).toImage(),
            QIcon(w.ImageList2[4]).pixmap(24).toImage());

  // The grid: the headings, the row numbers, the points' cells empty.
  EXPECT_EQ(w.StringGrid1->rowCount(), 10);
  EXPECT_EQ(w.StringGrid1->columnCount(), 3);
  EXPECT_EQ(w.StringGrid1->horizontalHeaderItem(1)->text(), "Вых.ток, мА");
  EXPECT_EQ(w.StringGrid1->horizontalHeaderItem(2)->text(), "Нагрузка");
  EXPECT_EQ(w.StringGrid1->columnWidth(0), 24);
  EXPECT_EQ(w.StringGrid1->columnWidth(1), 74);
  w.show(); // laid out: the load column takes the rest
  ProcessMessages();
  EXPECT_EQ(w.StringGrid1->columnWidth(2), w.StringGrid1->viewport()->width() - 24 - 74);
  for (int p = 1; p <= 10; ++p) {
    EXPECT_EQ(w.StringGrid1->item(p - 1, 0)->text(), QString::number(p));
    EXPECT_EQ(w.PointCell(p, 1)->text(), "");
    EXPECT_EQ(w.PointCell(p, 2)->text(), "");
  }

  // The chart: load over current, both axes with one decimal.
  EXPECT_EQ(w.Chart1->Title()->text(), "Нагрузка");
  EXPECT_EQ(w.Chart1->Foot()->text(), "Вых. ток датчика, мА");
  EXPECT_TRUE(w.Chart1->FootVisible());
  EXPECT_EQ(w.Chart1->BottomAxis().LabelText(4.5), "4,5");
  EXPECT_EQ(w.Chart1->LeftAxis().LabelText(12.24), "12,2");
  EXPECT_TRUE(w.Series1->MarksVisible());
  EXPECT_TRUE(w.Series1->PointerVisible());
  EXPECT_FALSE(w.Series2->PointerVisible());
  EXPECT_EQ(w.Series1->SeriesColor(), QColor(Qt::blue));
  EXPECT_EQ(w.Series2->SeriesColor(), QColor(Qt::red));

  // Values read by a screen reader as they are painted.
  w.StaticText6->setText("4,92");
  QAccessibleInterface *current = QAccessible::queryAccessibleInterface(w.StaticText6);
  EXPECT_EQ(current->text(QAccessible::Name), "4,92");
  EXPECT_EQ(current->text(QAccessible::Description), "Вых. ток датчика, мА");
  EXPECT_EQ(w.Edit1->accessibleName(), "Верхний предел датчика давления, МПа");
}

TEST_F(CalibWindow, ShortcutsRunTheirCommandsAndLeaveTextFieldKeysToTheField) {
  TFMain &w = Start();
  Activate(w);
  int opened = 0;
  SetModalHandler([&](QDialog *dialog) {
    EXPECT_NE(qobject_cast<TFAbout *>(dialog), nullptr);
    ++opened;
    return int(mrOk);
  });
  w.StringGrid1->setFocus();
  QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(opened, 1);
  QTest::keyClick(&w, Qt::Key_F1); // F1 alone: no command
  EXPECT_EQ(opened, 1);

  // Insert, Delete and End, with their commands disabled, go nowhere.
  w.StringGrid1->setCurrentCell(3, 1);
  for (Qt::Key key : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_End}) QTest::keyClick(w.StringGrid1, key);
  EXPECT_EQ(w.StringGrid1->currentRow(), 3); // End would have moved the grid

  // In the limit field they edit the text, whatever the commands' state.
  for (QAction *item : {w.MenuManagerAddPoint, w.MenuManagerDelPoint, w.MenuManagerLimit}) item->setEnabled(true);
  w.Edit1->setFocus();
  w.Edit1->setText("12,5");
  w.Edit1->setCursorPosition(0);
  QTest::keyClick(w.Edit1, Qt::Key_Delete);
  EXPECT_EQ(w.Edit1->text(), "2,5");
  QTest::keyClick(w.Edit1, Qt::Key_End);
  EXPECT_EQ(w.Edit1->cursorPosition(), 3);
  EXPECT_EQ(w.Settings.LimitPress, 2.5);
}

// The help window is 624 × 533 with its frame, in the middle of the main window, and
// has no text.
TEST_F(CalibWindow, TheHelpWindowIsEmptyAndCentredOnTheWindow) {
  TFMain &w = Start();
  w.show();
  w.move(100, 50); // room around it on the 800 × 600 offscreen desktop
  QRect outer;
  bool shown = false, empty = false, readOnly = false;
  SetModalHandler([&](QDialog *dialog) {
    if (auto *help = qobject_cast<TFHelp *>(dialog)) {
      shown = true;
      outer = help->frameGeometry();
      empty = help->RichEdit1->toPlainText().isEmpty();
      readOnly = help->RichEdit1->isReadOnly();
    }
    return int(mrCancel);
  });
  w.MenuHelpContentsClick();
  ASSERT_TRUE(shown);
  EXPECT_EQ(outer.size(), QSize(624, 533));
  EXPECT_LE((outer.center() - w.frameGeometry().center()).manhattanLength(), 1);
  EXPECT_TRUE(empty);
  EXPECT_TRUE(readOnly);
}
