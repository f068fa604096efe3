#pragma once
// The pictures of the windows' image lists, drawn by the program itself.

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

// ImageList1 of the preview window, 16 × 16: 0 print, 1 page width, 2 100 %, 3 whole
// page, 4 zoom in, 5 zoom out, 6 first page, 7 next page, 8 previous page, 9 last page.
TImageList PreviewToolImages();

} // namespace viewer
