#pragma once
// The pictures of the main window's tool bar and menu, drawn by the program itself.

#include <QList>
#include <QPixmap>

namespace calibration {

using TImageList = QList<QPixmap>;

// ImageList1, 24 × 24: 0 information, 1 connect, 2 disconnect, 3 about, 4 add a point,
// 5 delete a point, 6 device parameters, 7 relay level.
TImageList ToolImages();

// ImageList2: the same pictures as disabled commands show them, greyed.
TImageList DisabledToolImages(const TImageList &images);

} // namespace calibration
