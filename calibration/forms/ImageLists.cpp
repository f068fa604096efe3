#include "calibration/forms/ImageLists.h"

#include "devicelink/forms/LinkPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace calibration {

namespace {
using namespace picture;

QPixmap Draw(const std::function<void(QPainter &)> &paint) { return DrawPicture(24, paint); }
QPen Line(const QColor &colour, double width = 1.4) { return PictureLine(colour, width); }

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
  list << InformationPicture();
  list << ConnectPicture();
  list << DisconnectPicture();
  list << AboutPicture();
  list << Draw([](QPainter &p) { // add a point
    Chart(p);
    Sign(p, Green, true);
  });
  list << Draw([](QPainter &p) { // delete a point
    Chart(p);
    Sign(p, Red, false);
  });
  list << DevicePicture(); // device parameters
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
