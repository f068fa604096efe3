/*
 * Draws one shape from a stored colour and lit flag, and passes presses to a callback that may be
 * unset. A press changes nothing here: the look changes only when Paint stores new values and
 * schedules a repaint.
 */
#include "devtest/forms/TestShape.h"

#include <QMouseEvent>
#include <QPainter>

namespace devtest {

TTestShape::TTestShape(QWidget *parent, Kind kind, int tag, const QString &name)
    : QWidget(parent), kind_(kind), tag_(tag), brush_(palette().color(QPalette::Button)) {
  setAccessibleName(name);
  setAccessibleDescription(QStringLiteral("не горит"));
}

void TTestShape::Paint(const QColor &brush, bool lit) {
  brush_ = brush;
  lit_ = lit;
  setAccessibleDescription(lit ? QStringLiteral("горит") : QStringLiteral("не горит"));
  update();
}

void TTestShape::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(brush_);
  // The half-pixel inset keeps the 1-pixel outline inside the widget: 20 × 10 gives bounds of 19 ×
  // 9 and end radius 4.5.
  const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (kind_ == Kind::Circle) {
    painter.drawEllipse(bounds);
  } else {
    const qreal radius = std::min(bounds.width(), bounds.height()) / 2;
    painter.drawRoundedRect(bounds, radius, radius);
  }
}

void TTestShape::mousePressEvent(QMouseEvent *event) {
  event->accept();
  if (OnMouseDown) OnMouseDown(tag_);
}

} // namespace devtest
