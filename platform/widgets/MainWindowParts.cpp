/*
 * Builds menus, menu items, the cool bar and its buttons, setting the object names by which they
 * can be found. NewCoolBar stacks two fixed tool bars in one widget, and NewToolButton then fills
 * the lower one.
 */
#include "platform/widgets/MainWindowParts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int PictureSize = 24;
} // namespace

QMenu *NewTopMenu(QMenuBar *bar, const char *name, const QString &caption) {
  QMenu *menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QAction *NewMenuItem(QMenu *menu, const char *name, const QString &caption, const QString &shortcut) {
  // Qt shows the text after a tab character in the shortcut column without registering a key.
  QAction *item = menu->addAction(shortcut.isEmpty() ? caption : caption + u'\t' + shortcut);
  item->setObjectName(name);
  // Left unset, the icon text and tool tip would be derived from the item's text, shortcut
  // included.
  item->setIconText(caption);
  item->setToolTip(caption);
  return item;
}

TCoolBar NewCoolBar(QMenuBar *menu) {
  TCoolBar bar;
  // It has no parent yet, so the caller must give it one; the bands are its children.
  bar.CoolBar = new QWidget;
  bar.CoolBar->setObjectName("CoolBar1");
  QVBoxLayout *bands = TightLayout<QVBoxLayout>(bar.CoolBar);

  bar.MenuBand = new QToolBar(bar.CoolBar);
  bar.MenuBand->setObjectName("ToolBarMenu");
  bar.MenuBand->setMovable(false);
  bar.MenuBand->addWidget(menu);
  bands->addWidget(bar.MenuBand);

  bar.ToolBand = new QToolBar(bar.CoolBar);
  bar.ToolBand->setObjectName("ToolBar");
  bar.ToolBand->setMovable(false);
  bar.ToolBand->setIconSize(QSize(PictureSize, PictureSize));
  bands->addWidget(bar.ToolBand);
  return bar;
}

QToolButton *NewToolButton(QToolBar *band, const char *name) {
  auto *button = new QToolButton(band);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setFixedSize(31, 30);
  button->setIconSize(QSize(PictureSize, PictureSize));
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  band->addWidget(button);
  return button;
}
