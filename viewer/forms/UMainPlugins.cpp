// The main window's plug-ins: the scan at start that gives each plug-in its menu item
// and tool button, and the click that calls it.
#include "viewer/forms/UMain.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/ProgramFolder.h"
#include "viewer/core/PluginHost.h"
#include "viewer/forms/PluginMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QToolBar>
#include <QToolButton>

namespace viewer {

namespace {
// Plug-ins' items and buttons carry the index of their library in PluginPaths.
constexpr const char *TagProperty = "Tag";
} // namespace

void TFMain::LoadPlugins(const QString &folder, const QString &extension) {
  int next = int(PluginPaths->size());
  for (const TPluginDescription &plugin : ScanPlugins(ProgramFolder(), folder, extension)) {
    QAction *item = PlacePluginItem(MainMenu1, plugin.Menu);
    item->setProperty(TagProperty, next);
    connect(item, &QAction::triggered, this, [this, item] { MenuPluginsClick(item); });
    if (plugin.Info.HasButton) {
      QToolButton *button = MakePluginButton(ToolBar, plugin.Menu.Caption(), ButtonPicture(plugin.ButtonBitmap));
      button->setProperty(TagProperty, next);
      connect(button, &QToolButton::clicked, this, [this, button] { MenuPluginsClick(button); });
      ToolBar->addWidget(button);
    }
    PluginPaths->append(plugin.Path);
    ++next;
  }
}

void TFMain::MenuPluginsClick(QObject *Sender) {
  if (!TakesCommands()) return;
  bool numbered = false;
  const int tag = Sender ? Sender->property(TagProperty).toInt(&numbered) : -1;
  if (!numbered || tag < 0 || tag >= PluginPaths->size()) return;
  TPluginCallContext context;
  // Plug-ins that show a window of their own may parent it to ours; only X11 has an id
  // to give them.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) context.WindowHandle = std::uint32_t(winId());
  context.ProgramFolder = ProgramFolder();
  context.Settings = &ProgramSettings;
  context.Device = &Link().CurrentDevice;
  context.ShownData = ShownDataSet();
  CallPlugin(PluginPaths->at(tag), context);
}

} // namespace viewer
