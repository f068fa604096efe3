#pragma once
// A lamp or segment of the test tabs: a rounded bar or a circle, painted lit or dark,
// that reports a mouse press with its Tag. Assistive tools read its name and whether
// it is lit.

#include <QColor>
#include <QWidget>
#include <functional>

namespace devtest {

class TTestShape : public QWidget {
public:
  enum class Kind { RoundRect, Circle };

  TTestShape(QWidget *parent, Kind kind, int tag, const QString &name);

  int Tag() const { return tag_; }
  QColor BrushColor() const { return brush_; }
  // The colour and whether that means lit (read out as "горит" or "не горит").
  void Paint(const QColor &brush, bool lit);
  bool Lit() const { return lit_; }

  // Any mouse button.
  std::function<void(int tag)> OnMouseDown;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  Kind kind_;
  int tag_;
  QColor brush_;
  bool lit_ = false;
};

} // namespace devtest
