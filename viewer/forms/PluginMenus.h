#pragma once
// Places a plug-in's menu item in the main menu by its menu path, and makes its tool
// button.

#include "viewer/core/PluginMenuPath.h"

#include <QImage>

class QAction;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace viewer {

// The top menu of that caption, or a new one before the last top menu.
QMenu *PluginTopMenu(QMenuBar *bar, const QString &caption);

// The submenu of that caption in a top menu: an item found by that caption is given
// a submenu when it has none. Otherwise a new submenu before the menu's last item,
// or its only item.
QMenu *PluginSubMenu(QMenu *top, const QString &caption);

// A new item with the path's caption at the end of its top menu or submenu, which
// are made when missing.
QAction *PlacePluginItem(QMenuBar *bar, const TPluginMenuPath &path);

// A tool-button picture from a BMP file: its top-left 24 × 24 pixels, magenta
// (FF00FF) and any part the picture does not cover transparent. Null when the bytes
// are no picture.
QImage ButtonPicture(const QByteArray &bmpFile);

// A tool button for the plug-in: its picture (none when null), the caption as its hint.
QToolButton *MakePluginButton(QWidget *toolBar, const QString &caption, const QImage &picture);

} // namespace viewer
