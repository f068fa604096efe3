/*
 * Paints the pictures of the tool bars, the status bar and the file tree as vector shapes at run
 * time, so no image files are read here. Small helpers draw the recurring shapes (page, folder,
 * magnifier, printer, paging arrow), and the list functions hand them, or lambdas combining them,
 * to Draw with a size of 16 or 24 pixels. The order of the << lines is the contract: windows refer
 * to a picture by its index, so inserting or moving one shifts the pictures after it. The helpers
 * leave their last pen and brush on the painter, so code that draws after one of them sets its own
 * first.
 */
#include "viewer/forms/ImageLists.h"

#include "devicelink/forms/LinkPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace viewer {

namespace {
const QColor Ink(0x33, 0x3B, 0x45);
const QColor Blue(0x2B, 0x6C, 0xB0);
const QColor LightBlue(0xD6, 0xE6, 0xF5);
const QColor Folder(0xE8, 0xB4, 0x3A);
const QColor FolderLight(0xF6, 0xD7, 0x7E);
const QColor Paper(0xFB, 0xFB, 0xF8);
const QColor Green(0x2E, 0x9B, 0x4A);
const QColor Red(0xC6, 0x30, 0x2C);
const QColor Grey(0x9A, 0xA0, 0xA6);

// Every picture is drawn on a 24-unit square (the shared pictures' hand).
QPixmap Draw(int size, const std::function<void(QPainter &)> &paint) { return DrawPicture(size, paint); }
QPen Line(const QColor &colour, double width = 1.4) { return PictureLine(colour, width); }

// The folded corner is 5 units whatever the rectangle, so the rectangle must be clearly larger
// than that; the narrowest page drawn here is 11 wide. The outline skips the corner and the two
// lines at the end draw the fold.
void Page(QPainter &p, const QRectF &r) {
  QPainterPath page;
  page.moveTo(r.left(), r.top());
  page.lineTo(r.right() - 5, r.top());
  page.lineTo(r.right(), r.top() + 5);
  page.lineTo(r.right(), r.bottom());
  page.lineTo(r.left(), r.bottom());
  page.closeSubpath();
  p.setPen(Line(Ink, 1.2));
  p.setBrush(Paper);
  p.drawPath(page);
  p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
  p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

void ClosedFolder(QPainter &p) {
  // darker(140) divides the brightness by 1.4, which ties the outline to the folder colour:
  // changing Folder changes both.
  p.setPen(Line(Folder.darker(140), 1.2));
  p.setBrush(Folder);
  QPainterPath back;
  back.moveTo(2.5, 5.5);
  back.lineTo(9, 5.5);
  back.lineTo(11, 8);
  back.lineTo(21.5, 8);
  back.lineTo(21.5, 19.5);
  back.lineTo(2.5, 19.5);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(FolderLight);
  // Painted last, the front covers the back from y = 10 down, so only the tab and a narrow strip
  // of the darker back stay visible.
  p.drawRect(QRectF(2.5, 10, 19, 9.5));
}

void OpenFolder(QPainter &p) {
  p.setPen(Line(Folder.darker(140), 1.2));
  p.setBrush(Folder);
  QPainterPath back;
  back.moveTo(2.5, 5.5);
  back.lineTo(9, 5.5);
  back.lineTo(11, 8);
  back.lineTo(19.5, 8);
  back.lineTo(19.5, 11);
  // This slanted edge from (19.5, 11) to (2.5, 19.5) lies wholly under the front flap, which is
  // painted afterwards. Painting the flap first would leave the cut visible.
  back.lineTo(2.5, 19.5);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(FolderLight);
  QPainterPath front;
  front.moveTo(6, 11);
  front.lineTo(22.5, 11);
  front.lineTo(19, 19.5);
  front.lineTo(2.5, 19.5);
  front.closeSubpath();
  p.drawPath(front);
}

void Magnifier(QPainter &p, const QPointF &centre, double radius) {
  p.setPen(Line(Ink, 1.8));
  // The lens is not quite opaque (alpha 200 of 255), so the lines of a page under it show through
  // faintly.
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(centre, radius, radius);
  // 0.72 of the radius on both axes is about 1.02 radii from the centre, so the handle starts on
  // the rim. It ends 1.62 radii out on each axis: centre 14.5 with radius 4.2 gives about 21.3,
  // still inside the 24-unit square.
  const double d = radius * 0.72;
  p.setPen(Line(Ink, 2.6));
  p.drawLine(centre + QPointF(d, d), centre + QPointF(d + radius * 0.9, d + radius * 0.9));
}


// Two arrows between a computer and a device; lit marks the moving dot (0 none).
QPixmap LinkPicture(int lit) {
  return Draw(16, [lit](QPainter &p) {
    const QColor colour = lit == 0 ? Grey : Green;
    p.setPen(Line(colour, 2.2));
    p.drawLine(QPointF(3, 8), QPointF(20, 8));
    // Each arrow has only the outer half of its head, above the upper line and below the lower
    // one, which keeps the space between the two lines clear.
    p.drawLine(QPointF(16, 4.5), QPointF(20, 8));
    p.drawLine(QPointF(4, 16), QPointF(21, 16));
    p.drawLine(QPointF(4, 16), QPointF(8, 19.5));
    if (lit > 0) {
      p.setPen(Qt::NoPen);
      p.setBrush(Blue);
      // The dots run in opposite directions, 4 units a step: lit 1 to 5 puts the upper one at x =
      // 3, 7, 11, 15, 19 and the lower one at 21, 17, 13, 9, 5. A sixth step would leave the
      // arrows.
      const double x = 3 + (lit - 1) * 4.0;
      p.drawEllipse(QPointF(x, 8), 2.6, 2.6);
      p.drawEllipse(QPointF(21 - (lit - 1) * 4.0, 16), 2.6, 2.6);
    }
  });
}
// Painted from back to front: the body covers the lower edge of the sheet going in, and the
// printed sheet then covers the body.
void Printer(QPainter &p) {
  p.setPen(Line(Ink, 1.2));
  p.setBrush(Paper);
  p.drawRect(QRectF(7, 3.5, 10, 7));
  p.setBrush(QColor(0xB8, 0xBE, 0xC6));
  p.drawRoundedRect(QRectF(3, 9.5, 18, 8), 1.5, 1.5);
  p.setBrush(Paper);
  p.drawRect(QRectF(7, 14.5, 10, 6.5));
  p.setPen(Line(Grey, 1));
  p.drawLine(QPointF(9, 17), QPointF(15, 17));
  p.drawLine(QPointF(9, 19), QPointF(15, 19));
  p.setPen(Qt::NoPen);
  p.setBrush(Green);
  p.drawEllipse(QPointF(18, 12), 1, 1);
}

// A triangle pointing left or right, with a bar at its tip for the first and last page.
void PageArrow(QPainter &p, bool right, bool bar) {
  p.setPen(Line(Blue.darker(130), 1.2));
  p.setBrush(Blue);
  const double tip = right ? 16 : 8, back = right ? 8 : 16;
  p.drawPolygon(QPolygonF({QPointF(back, 5), QPointF(tip, 12), QPointF(back, 19)}));
  if (bar) {
    p.setPen(Line(Blue.darker(130), 2.4));
    // Left and right mirror each other about x = 12: tips at 8 and 16, bars at 5.5 and 18.5. The
    // bar is 2.4 wide, so it starts at 17.3 and stays clear of the tip at 16.
    const double x = right ? 18.5 : 5.5;
    p.drawLine(QPointF(x, 5), QPointF(x, 19));
  }
}
} // namespace

// The pictures at 4, 5, 7, 8 and 9 are shared ones from LinkPictures.h; they take no size here, so
// their size is settled there.
TImageList MainToolImages() {
  TImageList list;
  list << Draw(24, OpenFolder);
  list << Draw(24, [](QPainter &p) { // save
    p.setPen(Line(Ink, 1.2));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 3.5, 10, 7));
    p.setBrush(LightBlue);
    p.drawRect(QRectF(7, 13.5, 10, 7));
    p.setPen(Line(Ink, 1.6));
    p.drawLine(QPointF(14, 5.5), QPointF(14, 8.5));
  });
  list << Draw(24, [](QPainter &p) { // preview
    Page(p, QRectF(3.5, 2.5, 13, 17));
    p.setPen(Line(Grey, 1.2));
    for (double y : {8.0, 10.5, 13.0}) p.drawLine(QPointF(6, y), QPointF(13, y));
    Magnifier(p, QPointF(14.5, 14.5), 4.2);
  });
  list << Draw(24, Printer);
  list << InformationPicture();
  list << DevicePicture();
  list << Draw(24, [](QPainter &p) { // settings: three sliders
    p.setPen(Line(Ink, 1.4));
    for (double y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
    p.setBrush(Blue);
    p.setPen(Line(Blue.darker(130), 1));
    // Each knob is 5 high and starts 2.5 above its track, which centres it: 3.5 + 2.5 = 6.
    p.drawRoundedRect(QRectF(13, 3.5, 3.5, 5), 1, 1);
    p.drawRoundedRect(QRectF(7, 9.5, 3.5, 5), 1, 1);
    p.drawRoundedRect(QRectF(15, 15.5, 3.5, 5), 1, 1);
  });
  list << AboutPicture();
  list << ConnectPicture();
  list << DisconnectPicture();
  return list;
}

TImageList LinkImages() {
  TImageList list;
  // The index in the list is the lit value itself, so picture 3 has its dots at x = 11 and 13.
  for (int lit = 0; lit <= 5; ++lit) list << LinkPicture(lit);
  return list;
}

TImageList FileToolImages() {
  TImageList list;
  list << Draw(16, [](QPainter &p) { // refresh
    p.setPen(Line(Green, 2.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc runs from 60 to 340 degrees, leaving a gap of 80 on the right, and the arrowhead below
    // sits on its 60-degree end.
    p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    QPainterPath head;
    head.moveTo(13, 1.5);
    head.lineTo(19, 5.5);
    head.lineTo(12.5, 9);
    head.closeSubpath();
    p.drawPath(head);
  });
  list << Draw(16, [](QPainter &p) { // view
    Page(p, QRectF(3.5, 2.5, 13, 17));
    Magnifier(p, QPointF(14, 14), 4.5);
  });
  list << Draw(16, [](QPainter &p) { // delete
    p.setPen(Line(Red, 3.2));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
  });
  list << Draw(16, [](QPainter &p) { // properties
    Page(p, QRectF(4.5, 2.5, 15, 19));
    p.setPen(Line(Blue, 1.6));
    for (double y : {9.0, 12.5, 16.0}) p.drawLine(QPointF(7.5, y), QPointF(16.5, y));
  });
  return list;
}

TImageList FileTreeImages() {
  TImageList list;
  list << Draw(16, ClosedFolder);
  list << Draw(16, OpenFolder);
  list << Draw(16, [](QPainter &p) { // data file: a page with a load curve
    Page(p, QRectF(4.5, 2.5, 15, 19));
    p.setPen(Line(Red, 1.6));
    // drawPath fills an open path too, so the Paper brush left by Page would otherwise fill the
    // area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(7, 17);
    curve.lineTo(10, 12);
    curve.lineTo(12.5, 14);
    curve.lineTo(16.5, 8);
    p.drawPath(curve);
  });
  return list;
}

TImageList PreviewToolImages() {
  TImageList list;
  list << Draw(16, Printer);
  list << Draw(16, [](QPainter &p) { // page width: arrows to both sides of a page
    Page(p, QRectF(6.5, 2.5, 11, 19));
    p.setPen(Line(Blue, 1.8));
    p.drawLine(QPointF(2, 12), QPointF(22, 12));
    p.drawLine(QPointF(2, 12), QPointF(5, 9));
    p.drawLine(QPointF(2, 12), QPointF(5, 15));
    p.drawLine(QPointF(22, 12), QPointF(19, 9));
    p.drawLine(QPointF(22, 12), QPointF(19, 15));
  });
  list << Draw(16, [](QPainter &p) { // 100 %: one to one
    Page(p, QRectF(3.5, 2.5, 17, 19));
    p.setPen(Line(Ink, 1.6));
    QFont font = p.font();
    // A pixel size, unlike a point size, does not depend on the screen's resolution, so the text
    // keeps its proportion to the page.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(3.5, 6, 17, 12), Qt::AlignCenter, "1:1");
  });
  list << Draw(16, [](QPainter &p) { // the whole page
    Page(p, QRectF(5.5, 2.5, 13, 19));
    p.setPen(Line(Grey, 1.2));
    for (double y : {8.0, 11.0, 14.0, 17.0}) p.drawLine(QPointF(8, y), QPointF(15, y));
  });
  list << Draw(16, [](QPainter &p) { // zoom in
    Magnifier(p, QPointF(10, 10), 6.5);
    p.setPen(Line(Ink, 1.8));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    p.drawLine(QPointF(10, 7), QPointF(10, 13));
  });
  list << Draw(16, [](QPainter &p) { // zoom out
    Magnifier(p, QPointF(10, 10), 6.5);
    p.setPen(Line(Ink, 1.8));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
  });
  // The flags are right and bar. Next stands before previous, so 7 is the arrow to the right and 8
  // the one to the left.
  list << Draw(16, [](QPainter &p) { PageArrow(p, false, true); }); // first page
  list << Draw(16, [](QPainter &p) { PageArrow(p, true, false); }); // next page
  list << Draw(16, [](QPainter &p) { PageArrow(p, false, false); }); // previous page
  list << Draw(16, [](QPainter &p) { PageArrow(p, true, true); });   // last page
  return list;
}

} // namespace viewer
