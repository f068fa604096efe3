/*
 * Builds the bar from child frames placed by hand, without a Qt layout. A panel is known by its
 * index into panels_ and widths_, which grow together in AddPanel; adding, resizing or changing a
 * width places all panels anew. Text is kept in the labels themselves, while an owner-drawn panel
 * asks the bar for OnDrawPanel at each paint, so the event may be set after the panel is added.
 */
#include "platform/widgets/StatusBar.h"

#include <QLabel>
#include <QPainter>

namespace {
// The bar is also the panel's parent and deletes it, so the plain pointer to the bar is enough.
class TOwnerDrawnPanel : public QFrame {
public:
  TOwnerDrawnPanel(TStatusBar *bar, int index) : QFrame(bar), bar_(bar), index_(index) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
  }

protected:
  void paintEvent(QPaintEvent *event) override {
    QFrame::paintEvent(event);
    if (!bar_->OnDrawPanel) return;
    QPainter painter(this);
    bar_->OnDrawPanel(index_, painter, contentsRect());
  }

private:
  TStatusBar *bar_;
  int index_;
};
} // namespace

TStatusBar::TStatusBar(QWidget *parent) : QFrame(parent) {
  setFixedHeight(fontMetrics().height() + 8);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Panels stand side by side from the left at their set widths, however wide the bar
// is; they never make the window wider.
void TStatusBar::LayOutPanels() {
  int left = 0;
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    panels_[i]->setGeometry(left, 2, widths_[i], height() - 2);
    // The 2 is the gap between panels: widths of 50 and 80 start at 0 and 52, and a third panel
    // would start at 134.
    left += widths_[i] + 2;
  }
}

void TStatusBar::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  LayOutPanels();
}

void TStatusBar::AddPanel(TPanelStyle style, int width) {
  QFrame *panel = nullptr;
  if (style == psText) {
    auto *label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setIndent(2);
    panel = label;
  } else {
    // The panel is not in panels_ yet, so PanelCount() is the index it is about to get; the object
    // name below relies on the same order.
    panel = new TOwnerDrawnPanel(this, PanelCount());
  }
  panel->setObjectName(QStringLiteral("Panel%1").arg(PanelCount()));
  panels_.push_back(panel);
  widths_.push_back(std::max(0, width));
  LayOutPanels();
}

void TStatusBar::SetPanelText(int panel, const QString &text) {
  // On an owner-drawn panel the cast gives null and the text is dropped. The index must be below
  // PanelCount().
  if (auto *label = qobject_cast<QLabel *>(Panel(panel))) {
    label->setText(text);
    label->setAccessibleName(text);
  }
}

QString TStatusBar::PanelText(int panel) const {
  const auto *label = qobject_cast<const QLabel *>(Panel(panel));
  return label ? label->text() : QString();
}

void TStatusBar::SetPanelWidth(int panel, int width) {
  widths_[std::size_t(panel)] = std::max(0, width);
  LayOutPanels();
}

int TStatusBar::PanelWidth(int panel) const { return widths_[std::size_t(panel)]; }
