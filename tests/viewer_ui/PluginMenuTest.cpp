// The main window with plug-ins beside the program: their menu items by menu path,
// their tool buttons, and what a click hands them.
#include "tests/viewer_ui/ViewerUiSupport.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/Cp1251.h"
#include "platform/core/DynamicLibrary.h"
#include "platform/core/IniFile.h"
#include "platform/widgets/DBGrid.h"
#include "tests/plugins/FixturePlugins.h"
#include "tests/support/Screenshots.h"
#include "viewer/forms/PluginMenus.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {
// The captions of a menu's items as a person reads them (submenus with their items),
// separators and hidden items left out.
QStringList Captions(const QList<QAction *> &items) {
  // Submenus are handled by recursion and put in brackets after their caption, as in
  // "Расчёт[Сводка, Итог]". The shortcut after the tab is cut off, so expected lists hold captions
  // alone.
  QStringList captions;
  for (QAction *item : items) {
    if (item->isSeparator() || !item->isVisible()) continue;
    const QString caption = item->text().section(u'\t', 0, 0);
    if (!item->menu()) {
      captions << caption;
      continue;
    }
    QStringList inner = Captions(item->menu()->actions());
    captions << caption + "[" + inner.join(", ") + "]";
  }
  return captions;
}

QStringList TopCaptions(const QMenuBar *bar) {
  QStringList captions;
  for (const QAction *top : bar->actions()) captions << top->text();
  return captions;
}

QMenu *Top(const QMenuBar *bar, const QString &caption) {
  for (QAction *top : bar->actions())
    if (top->text() == caption) return top->menu();
  return nullptr;
}

// Every item with that caption, in menu order, at any depth.
QList<QAction *> ItemsNamed(const QList<QAction *> &items, const QString &caption) {
  // A menu comes before its own items, and the search goes on below a match, so a caption used
  // twice is found twice.
  QList<QAction *> found;
  for (QAction *item : items) {
    if (item->text() == caption) found << item;
    if (item->menu()) found << ItemsNamed(item->menu()->actions(), caption);
  }
  return found;
}

QAction *Item(const QMenuBar *bar, const QString &caption) {
  const QList<QAction *> found = ItemsNamed(bar->actions(), caption);
  // A caption that occurs twice would make the test click an arbitrary item, so this counts as a
  // failure. With no match the result is null.
  EXPECT_EQ(found.size(), 1) << caption.toStdString();
  return found.value(0);
}

QToolButton *LastToolButton(const QToolBar *bar) {
  const QList<QAction *> actions = bar->actions();
  // Null when the last thing on the bar is not a tool button.
  return qobject_cast<QToolButton *>(bar->widgetForAction(actions.last()));
}
} // namespace

// Puts real plug-in libraries beside the program and reads back what they noted when called. Place
// has to come before Start, because the menus and buttons are made at start-up. A test then clicks
// an item and uses Calls to see what reached the library.
class PluginMenuTest : public MainWindowTest {
protected:
  // A plug-in beside the program under that name, described so.
  void Place(const char *fixture, const QString &name, const FixtureOrder &order) {
    // The library is placed first, then its orders under the same path, which also identifies its
    // notes later.
    ASSERT_TRUE(PlaceFixture(folder.path(), fixture, name));
    ASSERT_TRUE(OrderFixture(folder.file(name), order));
  }

  // The calls a plug-in noted since the last look, _GetPlgInfo left out.
  std::vector<FixtureCall> Calls(const QString &name) {
    std::vector<FixtureCall> calls;
    for (FixtureCall &call : FixtureCalls(folder.file(name)))
      if (call.Event.Export != FixtureGetPlgInfo) calls.push_back(std::move(call));
    // Forgetting the notes after reading them lets a test click again and find just the new call.
    ForgetFixtureCalls(folder.file(name));
    return calls;
  }

  // The rows the data set shows, as a plug-in receives them.
  static std::vector<std::pair<double, double>> Rows(const TClientDataSet &data) {
    // The data set's times are moved by the packet epoch to match the dates in a plug-in's
    // records. Both overloads return the same kind of pairs, so the two sides can be compared
    // directly.
    std::vector<std::pair<double, double>> rows;
    for (int r = 0; r < data.RecordCount(); ++r)
      rows.emplace_back(double(data.MSecsAt(r) + PacketEpochMSecs), data.PressAt(r));
    return rows;
  }
  static std::vector<std::pair<double, double>> Rows(const std::vector<TPlgRecord> &records) {
    std::vector<std::pair<double, double>> rows;
    for (const TPlgRecord &r : records) rows.emplace_back(r.Date, r.Press);
    return rows;
  }
};

// The digits at the front of the file names fix the order. The paths cover a bare caption, an
// existing menu, a new menu, an existing submenu, an existing item and paths that are too deep.
TEST_F(PluginMenuTest, ItemsGoWhereTheirMenuPathsSayInNameOrderOfTheLibraries) {
  Place(FixtureNoInfo, "0-no-info.so", {});
  Place(FixturePlain, "1-one.so", Describe(2, 0, ToCp1251("Один")));
  Place(FixturePlain, "2-two.so", Describe(2, 0, ToCp1251("Второй")));
  Place(FixturePlain, "3-file.so", Describe(2, 0, ToCp1251("фАЙЛ\\В файл")));
  Place(FixturePlain, "4-three.so", Describe(2, 0, ToCp1251("Обработка\\Расчёт\\Сводка")));
  // Case and the ampersand are ignored when menus are matched, so this joins the menu made by the
  // library before it. Of the four parts the third is dropped, and "Итог" lands directly in
  // "Расчёт".
  Place(FixturePlain, "5-four.so", Describe(2, 0, ToCp1251("&обработка\\расчёт\\Пропуск\\Итог")));
  // After two menus and a dropped third part, the whole remainder is the caption, backslash
  // included: "D\E".
  Place(FixturePlain, "6-five.so", Describe(2, 0, ToCp1251("Обработка\\Расчёт\\C\\D\\E")));
  Place(FixturePlain, "7-export.so", Describe(2, 0, ToCp1251("Файл\\Экспорт\\в свой формат")));
  Place(FixturePlain, "8-item.so", Describe(2, 0, ToCp1251("Файл\\Открыть...\\По-своему")));
  TFMain &w = Start();

  // Captions without a path share the "Плагины" menu, and a new top menu goes in before "Справка".
  EXPECT_EQ(TopCaptions(w.MainMenu1),
            QStringList({"Файл", "Прибор", "Настройка", "Окна", "Плагины", "Обработка", "Справка"}));
  EXPECT_EQ(Captions(Top(w.MainMenu1, "Плагины")->actions()), QStringList({"Один", "Второй"}));
  EXPECT_EQ(Captions(Top(w.MainMenu1, "Обработка")->actions()),
            QStringList{"Расчёт[Сводка, Итог, D\\E]"});
  // An existing menu is reused whatever the case of its name. "Открыть..." was a plain item and
  // becomes a submenu once a path leads through it, while "В файл" goes to the end.
  EXPECT_EQ(Captions(Top(w.MainMenu1, "Файл")->actions()),
            QStringList({"Открыть...[По-своему]", "Сохранить как...", "Закрыть",
                         "Экспорт[в текстовый файл, в свой формат]", "Параметры страницы...",
                         "Предварительный просмотр", "Печать", "Выход из программы", "В файл"}));

  // Each item carries the index of its library; the library without _GetPlgInfo has none.
  const QStringList names = {"1-one.so", "2-two.so", "3-file.so", "4-three.so", "5-four.so",
                             "6-five.so", "7-export.so", "8-item.so"};
  // Nine libraries were placed but eight are listed, so "1-one.so" has index 0 and "8-item.so"
  // index 7.
  ASSERT_EQ(w.PluginPaths->size(), names.size());
  for (int i = 0; i < names.size(); ++i) EXPECT_EQ(w.PluginPaths->at(i), folder.file(names[i]));
  const QStringList captions = {"Один", "Второй", "В файл", "Сводка", "Итог", "D\\E", "в свой формат",
                                "По-своему"};
  for (int i = 0; i < captions.size(); ++i) {
    SCOPED_TRACE(captions[i].toStdString());
    QAction *item = Item(w.MainMenu1, captions[i]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("Tag").toInt(), i);
  }
  // Start-up leaves none of the described libraries loaded. The menu needs just the path, which is
  // kept for the click.
  for (const QString &name : names) EXPECT_FALSE(TDynamicLibrary::IsLoaded(folder.file(name)));
}

// Four libraries, three of which ask for a button. One has a good picture, one a damaged picture
// and one none, so a missing picture must not cost a plug-in its button.
TEST_F(PluginMenuTest, ButtonsFollowTheLastToolButtonWithTheirPictureAndCaption) {
  Place(FixtureButton, "1-button.so", Describe(2, 0, ToCp1251("Сервис\\Сводка"), 1));
  Place(FixtureButtonCutShort, "2-cut-short.so", Describe(2, 0, "Cut", 1));
  Place(FixturePlain, "3-no-picture.so", Describe(2, 0, "Plain", 1));
  Place(FixtureButton, "4-no-button.so", Describe(2, 0, "Menu only", 0));
  TFMain &w = Start();

  QList<QToolButton *> added;
  const QList<QAction *> actions = w.ToolBar->actions();
  // The built-in bar ends with ToolButton9. Whatever follows its action was added for plug-ins.
  const qsizetype last = actions.indexOf(
      *std::find_if(actions.begin(), actions.end(), [&](QAction *a) { return w.ToolBar->widgetForAction(a) == w.ToolButton9; }));
  for (qsizetype i = last + 1; i < actions.size(); ++i)
    added << qobject_cast<QToolButton *>(w.ToolBar->widgetForAction(actions[i]));
  ASSERT_EQ(added.size(), 3);

  // The button shows the last part of the menu path, without "Сервис".
  EXPECT_EQ(added[0]->toolTip(), "Сводка");
  EXPECT_EQ(added[0]->accessibleName(), "Сводка");
  EXPECT_EQ(added[0]->property("Tag").toInt(), 0);
  const QImage picture = added[0]->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(picture.size(), QSize(24, 24));
  EXPECT_EQ(picture.pixel(19, 5), qRgb(0, 90, 200));
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0); // magenta shows transparent

  EXPECT_TRUE(added[1]->icon().isNull()); // the picture's header names more than it holds
  EXPECT_EQ(added[1]->property("Tag").toInt(), 1);
  EXPECT_TRUE(added[2]->icon().isNull());
  EXPECT_EQ(added[2]->toolTip(), "Plain");
  // The library without a button is counted too: the index belongs to the library, not to its
  // button.
  EXPECT_EQ(w.PluginPaths->size(), 4);
}

TEST_F(PluginMenuTest, AClickHandsOverTheShownDataWhichFollowsOpeningAndClosingAFile) {
  MakeDataFolder();
  Place(FixtureButton, "rows.so", Describe(1, 1, "Rows", 1));
  Place(FixturePlain, "form.so", Describe(0, 1, "Form"));
  TFMain &w = Start();

  // Before any connection: the current data (none yet) and an all-zero device.
  Item(w.MainMenu1, "Rows")->trigger();
  // Calls empties the notes each time, so every list below belongs to the one click before it.
  std::vector<FixtureCall> calls = Calls("rows.so");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Event.Export, FixtureShowModalForm);
  EXPECT_EQ(calls[0].Event.HasDataSet, 1);
  EXPECT_EQ(calls[0].Event.RecordCount, 0);
  const TPlgDeviceInfo zero{};
  // Comparing the bytes covers every field of the record at once, so a value left over in any of
  // them would show.
  EXPECT_EQ(std::memcmp(&calls[0].Event.Data.Device, &zero, sizeof zero), 0);
  EXPECT_EQ(QFile::decodeName(calls[0].Event.Host.AppPath), folder.path() + '/');
  EXPECT_EQ(calls[0].Event.Host.Handle, 0u); // no X11 window offscreen

  // An opened file: its rows, in the order shown; the tool button calls the same.
  ASSERT_TRUE(w.OpenDataFile(RecordingPath(MarkerFile)));
  // Only "rows.so" asked for a button, so the last one on the bar is its own.
  LastToolButton(w.ToolBar)->click();
  calls = Calls("rows.so");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Rows(calls[0].Records), Rows(w.ClientDataSetOpenData));
  ASSERT_EQ(calls[0].Records.size(), 4u);
  // The second row is a hardware marker. It reaches the plug-in as the data set holds it, with the
  // fixed error date and the raw flag word as its value.
  EXPECT_EQ(calls[0].Records[1].Date, HardwareErrorDate);
  EXPECT_EQ(calls[0].Records[1].Press, 0x0181);

  ASSERT_TRUE(w.OpenDataFile(RecordingPath(TenMinutesFile)));
  Item(w.MainMenu1, "Rows")->trigger();
  calls = Calls("rows.so");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Records.size(), 600u);
  // Opening a second file without closing the first must replace the rows, not add to them: 600
  // here, with none of the earlier four.
  EXPECT_EQ(Rows(calls[0].Records), Rows(w.ClientDataSetOpenData));

  // Closing the file shows the current data again.
  ASSERT_TRUE(AppendDataRecord(w.CurDataPath, Stamp(15, 0, 0), 7.5));
  // The record was added to the current data while a file was on show. One row with that time and
  // value can therefore come only from the current data.
  w.MenuFileCloseClick();
  Item(w.MainMenu1, "Rows")->trigger();
  calls = Calls("rows.so");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Rows(calls[0].Records), (std::vector<std::pair<double, double>>{{Stamp(15, 0, 0), 7.5}}));

  // A form without data gets no view.
  Item(w.MainMenu1, "Form")->trigger();
  calls = Calls("form.so");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Event.HasDataSet, 0);
  EXPECT_EQ(calls[0].Event.HasSettings, 1);
}

TEST_F(PluginMenuTest, TheDeviceRecordIsCopiedAtTheClick) {
  Place(FixturePlain, "device.so", Describe(2, 0, "Device"));
  TFMain &w = Start();
  // The device is filled in after the start, so a copy made when the menus were built would still
  // be empty.
  Link().CurrentDevice.DeviceKind = 1;
  Link().CurrentDevice.DeviceNumber = 1234;
  std::strcpy(Link().CurrentDevice.PortName, "COM3");
  Item(w.MainMenu1, "Device")->trigger();
  const std::vector<FixtureCall> calls = Calls("device.so");
  ASSERT_EQ(calls.size(), 1u);
  // The comparison covers the host's whole structure, so the plug-in's record must have the same
  // layout, byte for byte.
  EXPECT_EQ(std::memcmp(&calls[0].Event.Data.Device, &Link().CurrentDevice, sizeof Link().CurrentDevice), 0);
}

TEST_F(PluginMenuTest, WhatAPluginWritesIntoTheSettingsIsStoredAtExit) {
  FixtureOrder order = Describe(0, 1, "Settings");
  // The fixture writes this size into the settings it is handed when it is called.
  order.FontSize = 14;
  Place(FixturePlain, "settings.so", order);
  TFMain &w = Start();
  Item(w.MainMenu1, "Settings")->trigger();
  // The host's own settings change at once, so the plug-in was working on them and not on a copy.
  // Stop then writes them out like any other setting.
  EXPECT_EQ(ProgramSettings.FontSize, 14);
  Stop();
  EXPECT_EQ(TIniFile(IniPath()).ReadInteger("Report", "FontSize", 0), 14);
}

TEST_F(PluginMenuTest, ALibraryRemovedAfterStartMakesItsClickDoNothing) {
  Place(FixturePlain, "gone.so", Describe(2, 0, "Gone"));
  TFMain &w = Start();
  // The item was made at start-up and stays in the menu, so the click still happens, but with a
  // path that leads nowhere.
  ASSERT_TRUE(QFile::remove(folder.file("gone.so")));
  Item(w.MainMenu1, "Gone")->trigger();
  EXPECT_TRUE(Calls("gone.so").empty());
}

namespace {
QByteArray Bmp(const QImage &image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer must be open for writing before the image can be saved into it.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

bool IsTransparent(const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }
} // namespace

TEST(PluginButtonPicture, TheTopLeft24PixelsWithMagentaAndTheUncoveredRestTransparent) {
  const QImage bars = ButtonPicture(ButtonBmpFile());
  ASSERT_EQ(bars.size(), QSize(24, 24));
  // Four bars on a base line, the tallest on the right; rows are stored bottom-up.
  EXPECT_EQ(bars.pixel(19, 5), qRgb(0, 90, 200));
  // This bar is shorter than the right one: row 15 is inside it, while row 5 of the same column is
  // background. A picture read upside down would fail here.
  EXPECT_EQ(bars.pixel(4, 15), qRgb(0, 90, 200));
  EXPECT_TRUE(IsTransparent(bars, 4, 5));
  EXPECT_EQ(bars.pixel(10, 21), qRgb(0, 0, 0));
  EXPECT_TRUE(IsTransparent(bars, 0, 0));
  EXPECT_TRUE(IsTransparent(bars, 23, 23));

  // Larger than a button both ways. The colour set at 23, 23 must still be at 23, 23 afterwards,
  // which shows that the picture is cut and not scaled.
  QImage big(32, 30, QImage::Format_RGB32);
  big.fill(QColor(0, 128, 0));
  big.setPixel(5, 5, qRgb(255, 0, 255));
  big.setPixel(23, 23, qRgb(10, 20, 30));
  const QImage cut = ButtonPicture(Bmp(big));
  ASSERT_EQ(cut.size(), QSize(24, 24));
  EXPECT_EQ(cut.pixel(0, 0), qRgb(0, 128, 0));
  EXPECT_TRUE(IsTransparent(cut, 5, 5));
  EXPECT_EQ(cut.pixel(23, 23), qRgb(10, 20, 30));

  // Smaller than a button both ways. Pixel 15, 7 is the last one covered; column 16 and row 8 are
  // the first outside and must be transparent.
  QImage small(16, 8, QImage::Format_RGB32);
  small.fill(QColor(200, 0, 0));
  const QImage filled = ButtonPicture(Bmp(small));
  ASSERT_EQ(filled.size(), QSize(24, 24));
  EXPECT_EQ(filled.pixel(15, 7), qRgb(200, 0, 0));
  EXPECT_TRUE(IsTransparent(filled, 16, 0));
  EXPECT_TRUE(IsTransparent(filled, 0, 8));

  // Magenta only when exact.
  QImage nearly(24, 24, QImage::Format_RGB32);
  // Red is one step below that of magenta, so this colour has to stay visible.
  nearly.fill(QColor(254, 0, 255));
  EXPECT_EQ(ButtonPicture(Bmp(nearly)).pixel(3, 3), qRgb(254, 0, 255));

  // Bytes that start like a bitmap but cannot be read give a null picture, and so does empty
  // input. The tool button then has no icon.
  EXPECT_TRUE(ButtonPicture(QByteArray("BM not a picture at all")).isNull());
  EXPECT_TRUE(ButtonPicture({}).isNull());
}

using PluginScreenshot = PluginMenuTest;

TEST_F(PluginScreenshot, SavesTheWindowWithAPluginMenuOpenAndItsButton) {
  if (ShotFolder().isEmpty()) GTEST_SKIP() << "set KALVERO_SCREENSHOT_DIR to write the picture";
  MakeDataFolder();
  Place(FixtureButton, "1-summary.so", Describe(1, 1, ToCp1251("Обработка\\Сводка по записи"), 1));
  Place(FixturePlain, "2-peaks.so", Describe(2, 0, ToCp1251("Обработка\\Расчёт\\Пики нагрузки")));
  Place(FixturePlain, "3-average.so", Describe(2, 0, ToCp1251("Обработка\\Расчёт\\Средние за минуту")));
  TFMain &w = Start();
  w.resize(1000, 620);
  w.show();
  Select(Node(DeviceFolder, TenMinutesFile));
  // The double click acts on the node selected just before, so the order of the two lines matters.
  w.TreeView1DblClick();
  Node(DeviceFolder)->setExpanded(true);

  // The plug-ins' top menu in the menu band and the button at the end of the tool bar.
  SaveShot(&w, "main-window-plugin");

  // The same menu open: it covers the tool bar, so a picture of its own.
  QMenu *menu = Top(w.MainMenu1, "Обработка");
  ASSERT_NE(menu, nullptr);
  // Making the menu active opens it as a click would. It may take a few events to appear, hence
  // the wait, and the messages served after that let it paint.
  w.MainMenu1->setActiveAction(menu->menuAction());
  ASSERT_TRUE(WaitServing([&] { return menu->isVisible(); }));
  ProcessMessages();
  // An open menu is a window of its own and is missing from the main window's picture, so it is
  // grabbed separately and drawn in at its place.
  QPixmap shot = w.grab();
  {
    // The painter lives in its own block so that it has finished with the pixmap before the
    // picture is saved.
    QPainter painter(&shot);
    painter.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
  }
  menu->hide();
  EXPECT_TRUE(shot.save(QDir(ShotFolder()).filePath("plugin-menu.png"), "PNG"));
}
