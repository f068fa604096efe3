/*
 * Paints small icons as vector shapes. DrawPicture prepares a transparent pixmap and a scaled
 * painter and runs the callback that each picture passes in. The callbacks work in units of a 24
 * by 24 square with y growing downwards, and pen and brush stay in force from one shape to the
 * next until changed.
 */
#include "devicelink/forms/LinkPictures.h"

#include <QPainter>
#include <QPainterPath>

using namespace picture;

QPixmap DrawPicture(int size, const std::function<void(QPainter &)> &paint) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Line widths scale along with the shapes: at size 48 a unit is 2 pixels. The divisor must be
  // floating point, as whole numbers would give 0 for a size of 16.
  p.scale(size / 24.0, size / 24.0);
  paint(p);
  return picture;
}

QPen PictureLine(const QColor &colour, double width) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

namespace {
void Plug(QPainter &p, const QColor &body) {
  p.setPen(PictureLine(Ink, 1.2));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(6, 8, 10, 9), 2, 2);
  p.setPen(PictureLine(Ink, 1.8));
  p.drawLine(QPointF(9, 8), QPointF(9, 3.5));
  p.drawLine(QPointF(13, 8), QPointF(13, 3.5));
  p.setPen(PictureLine(Ink, 1.6));
  // A filled path is closed implicitly, so the cable's open curve would otherwise be painted as a
  // patch in the body colour.
  p.setBrush(Qt::NoBrush);
  QPainterPath cable;
  cable.moveTo(11, 17);
  cable.cubicTo(11, 21, 16, 21, 19, 19);
  p.drawPath(cable);
}
} // namespace

QPixmap InformationPicture(int size) {
  return DrawPicture(size, [](QPainter &p) {
    p.setPen(PictureLine(Blue.darker(120), 1.2));
    p.setBrush(Blue);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(PictureLine(Qt::white, 2.4));
    // The round caps add half the pen width, so the stem reaches from 9.3 to 17.7; the dot ends at
    // 8.7, which leaves a gap of 0.6.
    p.drawLine(QPointF(12, 10.5), QPointF(12, 16.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7.3), 1.4, 1.4);
  });
}

QPixmap DevicePicture(int size) {
  return DrawPicture(size, [](QPainter &p) {
    p.setPen(PictureLine(Ink, 1.2));
    p.setBrush(QColor(0xD9, 0xDD, 0xE2));
    p.drawRoundedRect(QRectF(3, 4.5, 18, 15), 2, 2);
    p.setBrush(QColor(0x1E, 0x3A, 0x2A));
    p.drawRect(QRectF(5.5, 7, 13, 6));
    p.setPen(PictureLine(QColor(0x6B, 0xF0, 0x8C), 1.1));
    p.drawLine(QPointF(7.5, 10), QPointF(16.5, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(QPointF(7.5, 16.5), 1.3, 1.3);
    p.setBrush(Green);
    p.drawEllipse(QPointF(11, 16.5), 1.3, 1.3);
  });
}

QPixmap AboutPicture(int size) {
  return DrawPicture(size, [](QPainter &p) {
    p.setPen(PictureLine(Green.darker(120), 1.2));
    p.setBrush(Green);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(PictureLine(Qt::white, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(9.2, 9.5);
    mark.cubicTo(9.2, 6.2, 14.8, 6.2, 14.8, 9.5);
    // Continues from the end of the arch at (14.8, 9.5) down to the middle, ending above the dot.
    mark.cubicTo(14.8, 11.5, 12, 11.8, 12, 14);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 17), 1.4, 1.4);
  });
}

QPixmap ConnectPicture(int size) {
  return DrawPicture(size, [](QPainter &p) { Plug(p, Green); });
}

QPixmap DisconnectPicture(int size) {
  return DrawPicture(size, [](QPainter &p) {
    // The plug comes first, so that the red cross lies over its edge and cable.
    Plug(p, QColor(0xB8, 0xBE, 0xC6));
    p.setPen(PictureLine(Red, 2.4));
    p.drawLine(QPointF(15, 13), QPointF(21, 19));
    p.drawLine(QPointF(21, 13), QPointF(15, 19));
  });
}
