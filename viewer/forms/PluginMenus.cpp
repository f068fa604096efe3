/*
 * Puts a plug-in's command into the main menu and builds the picture and tool button for it.
 * PlacePluginItem follows the menu path: it finds or makes the top menu, then the submenu when the
 * path has at least three parts, and appends the item there. Menus are looked up by caption before
 * one is made, so plug-ins that name the same menu share it.
 */
#include "viewer/forms/PluginMenus.h"

#include <QAction>
#include <QByteArray>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolButton>
#include <algorithm>

namespace viewer {

namespace {
constexpr int ButtonSize = 24;
constexpr QRgb ButtonMaskColor = 0xFF00FF;

// The first item whose caption names the text; separators have none.
QAction *FindItem(const QList<QAction *> &items, const QString &caption) {
  for (QAction *item : items)
    if (!item->isSeparator() && SameCaption(item->text(), caption)) return item;
  return nullptr;
}
} // namespace

QMenu *PluginTopMenu(QMenuBar *bar, const QString &caption) {
  const QList<QAction *> tops = bar->actions();
  // An entry with the right caption but no menu is passed over, and a new menu is made beside it;
  // PluginSubMenu instead turns such an entry into a submenu.
  if (QAction *found = FindItem(tops, caption); found && found->menu()) return found->menu();
  auto *menu = new QMenu(caption, bar);
  if (tops.isEmpty())
    bar->addMenu(menu);
  else
    bar->insertMenu(tops.last(), menu);
  return menu;
}

QMenu *PluginSubMenu(QMenu *top, const QString &caption) {
  const QList<QAction *> items = top->actions();
  QAction *found = FindItem(items, caption);
  if (found && found->menu()) return found->menu();
  auto *menu = new QMenu(caption, top);
  if (found)
    found->setMenu(menu);
  else if (items.isEmpty())
    top->addMenu(menu);
  else
    top->insertMenu(items.last(), menu);
  return menu;
}

QAction *PlacePluginItem(QMenuBar *bar, const TPluginMenuPath &path) {
  QMenu *menu = PluginTopMenu(bar, path.TopMenu());
  if (path.Count >= 3) menu = PluginSubMenu(menu, path.SubMenu());
  return menu->addAction(path.Caption());
}

QImage ButtonPicture(const QByteArray &bmpFile) {
  if (bmpFile.isEmpty()) return {};
  // Converting a null image gives a null image, so the one check below also covers bytes that
  // cannot be read.
  const QImage picture = QImage::fromData(bmpFile, "BMP").convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return {};
  QImage button(ButtonSize, ButtonSize, QImage::Format_ARGB32);
  button.fill(Qt::transparent);
  const int width = std::min(ButtonSize, picture.width());
  const int height = std::min(ButtonSize, picture.height());
  for (int y = 0; y < height; ++y) {
    const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
    auto *to = reinterpret_cast<QRgb *>(button.scanLine(y));
    // The alpha byte is masked off, because an opaque magenta pixel reads 0xFFFF00FF and would not
    // equal the mask colour.
    for (int x = 0; x < width; ++x) to[x] = (from[x] & 0xFFFFFF) == ButtonMaskColor ? 0 : from[x];
  }
  return button;
}

QToolButton *MakePluginButton(QWidget *toolBar, const QString &caption, const QImage &picture) {
  auto *button = new QToolButton(toolBar);
  button->setAutoRaise(true);
  button->setFixedSize(31, 30);
  button->setIconSize(QSize(24, 24));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  if (!picture.isNull()) button->setIcon(QIcon(QPixmap::fromImage(picture)));
  button->setToolTip(caption);
  button->setAccessibleName(caption);
  return button;
}

} // namespace viewer
