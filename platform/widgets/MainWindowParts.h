#pragma once
// The pieces the programs' main windows are built of, under their designer names: top
// menus and their items, the cool bar with its menu band and tool band, the bands'
// tool buttons, and layouts without margins or spacing.

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

template <typename Layout> Layout *TightLayout(QWidget *owner) {
  auto *layout = new Layout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QMenu *NewTopMenu(QMenuBar *bar, const char *name, const QString &caption);

// A menu item. The shortcut is only the text shown beside the caption: the keys
// themselves are carried out by the window's shortcut handler.
QAction *NewMenuItem(QMenu *menu, const char *name, const QString &caption, const QString &shortcut = {});

// The cool bar CoolBar1: the menu band ToolBarMenu carrying the menu bar, and under it
// the tool band ToolBar of 24-pixel pictures.
struct TCoolBar {
  QWidget *CoolBar = nullptr;
  QToolBar *MenuBand = nullptr;
  QToolBar *ToolBand = nullptr;
};
TCoolBar NewCoolBar(QMenuBar *menu);

// A flat 31 × 30 button of the tool band with a 24-pixel picture, added at its end.
QToolButton *NewToolButton(QToolBar *band, const char *name);
