#include "ImageLists.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace calibration {

namespace {
const QColor Ink(0x33, 0x3B, 0x45);
const QColor Blue(0x2B, 0x6C, 0xB0);
const QColor Green(0x2E, 0x9B, 0x4A);
const QColor Red(0xC6, 0x30, 0x2C);
const QColor Grey(0xB8, 0xBE, 0xC6);
const QColor Panel(0xD9, 0xDD, 0xE2);
const QColor Display(0x1E, 0x3A, 0x2A);
const QColor Lit(0x6B, 0xF0, 0x8C);

// Every picture is drawn on a 24-unit square.
QPixmap Draw(const std::function<void(QPainter &)> &paint) {
  QPixmap picture(24, 24);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return picture;
}

QPen Line(const QColor &colour, double width = 1.4) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Plug(QPainter &p, const QColor &body) {
  p.setPen(Line(Ink, 1.2));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(6, 8, 10, 9), 2, 2);
  p.setPen(Line(Ink, 1.8));
  p.drawLine(QPointF(9, 8), QPointF(9, 3.5));
  p.drawLine(QPointF(13, 8), QPointF(13, 3.5));
  p.setPen(Line(Ink, 1.6));
  p.setBrush(Qt::NoBrush);
  QPainterPath cable;
  cable.moveTo(11, 17);
  cable.cubicTo(11, 21, 16, 21, 19, 19);
  p.drawPath(cable);
}

// A small chart of load over current: axes and a rising line through points.
void Chart(QPainter &p) {
  p.setPen(Line(Ink, 1.3));
  p.drawLine(QPointF(3.5, 3), QPointF(3.5, 20.5));
  p.drawLine(QPointF(3.5, 20.5), QPointF(21, 20.5));
  p.setPen(Line(Blue, 1.6));
  p.drawLine(QPointF(5, 19), QPointF(11, 13));
  p.setPen(Qt::NoPen);
  p.setBrush(Blue);
  p.drawRect(QRectF(3.5, 17.5, 3, 3));
  p.drawRect(QRectF(9.5, 11.5, 3, 3));
}

// A round sign with a plus or a minus at the top right.
void Sign(QPainter &p, const QColor &colour, bool plus) {
  p.setPen(Line(colour.darker(130), 1));
  p.setBrush(colour);
  p.drawEllipse(QPointF(17, 7), 5.5, 5.5);
  p.setPen(Line(Qt::white, 2.2));
  p.drawLine(QPointF(14, 7), QPointF(20, 7));
  if (plus) p.drawLine(QPointF(17, 4), QPointF(17, 10));
}
} // namespace

TImageList ToolImages() {
  TImageList list;
  list << Draw([](QPainter &p) { // information
    p.setPen(Line(Blue.darker(120), 1.2));
    p.setBrush(Blue);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(Line(Qt::white, 2.4));
    p.drawLine(QPointF(12, 10.5), QPointF(12, 16.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7.3), 1.4, 1.4);
  });
  list << Draw([](QPainter &p) { Plug(p, Green); }); // connect
  list << Draw([](QPainter &p) {                     // disconnect
    Plug(p, Grey);
    p.setPen(Line(Red, 2.4));
    p.drawLine(QPointF(15, 13), QPointF(21, 19));
    p.drawLine(QPointF(21, 13), QPointF(15, 19));
  });
  list << Draw([](QPainter &p) { // about
    p.setPen(Line(Green.darker(120), 1.2));
    p.setBrush(Green);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(Line(Qt::white, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(9.2, 9.5);
    mark.cubicTo(9.2, 6.2, 14.8, 6.2, 14.8, 9.5);
    mark.cubicTo(14.8, 11.5, 12, 11.8, 12, 14);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 17), 1.4, 1.4);
  });
  list << Draw([](QPainter &p) { // add a point
    Chart(p);
    Sign(p, Green, true);
  });
  list << Draw([](QPainter &p) { // delete a point
    Chart(p);
    Sign(p, Red, false);
  });
  list << Draw([](QPainter &p) { // device parameters: the indicator with its display
    p.setPen(Line(Ink, 1.2));
    p.setBrush(Panel);
    p.drawRoundedRect(QRectF(3, 4.5, 18, 15), 2, 2);
    p.setBrush(Display);
    p.drawRect(QRectF(5.5, 7, 13, 6));
    p.setPen(Line(Lit, 1.1));
    p.drawLine(QPointF(7.5, 10), QPointF(16.5, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(QPointF(7.5, 16.5), 1.3, 1.3);
    p.setBrush(Green);
    p.drawEllipse(QPointF(11, 16.5), 1.3, 1.3);
  });
  list << Draw([](QPainter &p) { // relay level: a red level line over the chart
    Chart(p);
    p.setPen(Line(Ink, 1.3));
    p.setBrush(Qt::NoBrush);
    p.setPen(Line(Red, 2));
    p.drawLine(QPointF(5, 8), QPointF(21, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    QPainterPath arrow;
    arrow.moveTo(17, 10.5);
    arrow.lineTo(21, 10.5);
    arrow.lineTo(19, 14);
    arrow.closeSubpath();
    p.drawPath(arrow);
  });
  return list;
}

TImageList DisabledToolImages(const TImageList &images) {
  TImageList list;
  for (const QPixmap &picture : images) {
    QImage grey = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
      for (int x = 0; x < grey.width(); ++x) {
        const int v = 128 + qGray(line[x]) / 2; // light grey, the shapes still readable
        line[x] = qRgba(v, v, v, qAlpha(line[x]) / 2);
      }
    }
    list << QPixmap::fromImage(grey);
  }
  return list;
}

} // namespace calibration
