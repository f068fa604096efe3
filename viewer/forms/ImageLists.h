#pragma once
// The pictures of the main window's image lists, drawn by the program itself.

#include <QList>
#include <QPixmap>

namespace viewer {

using TImageList = QList<QPixmap>;

// ImageList1, 24 × 24, the main tool bar and menu: 0 open, 1 save, 2 preview, 3 print,
// 4 information, 5 device, 6 settings, 7 about, 8 connect, 9 disconnect.
TImageList MainToolImages();

// ImageList2, 16 × 16, the link icon of the status bar: 0 idle, 1 to 5 the animation.
TImageList LinkImages();

// ImageList3, 16 × 16, the file panel's tool bar: 0 refresh, 1 view, 2 delete, 3 properties.
TImageList FileToolImages();

// ImageList4, 16 × 16, the file tree: 0 device folder, 1 open folder, 2 data file.
TImageList FileTreeImages();

} // namespace viewer
