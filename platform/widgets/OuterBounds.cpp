#include "platform/widgets/OuterBounds.h"

#include "platform/core/SaturatedInt.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
const char *const FrameWatchName = "outerBoundsFrameWatch";

// Sizes only: a window kept at a position near the end of the int range (from a damaged
// INI file) has a frame rectangle whose far edge wrapped, and QRect's width and height
// would overflow on it.
QSize FrameSize(const QWidget &window) { return window.frameSize() - window.size(); }

void Place(QWidget &window, const TFormBounds &bounds, QSize minimumOuter) {
  const QSize frame = FrameSize(window);
  if (!minimumOuter.isEmpty()) window.setMinimumSize(minimumOuter - frame);
  window.move(bounds.Left, bounds.Top);
  window.resize(SaturatedDifference(bounds.Width, frame.width()), SaturatedDifference(bounds.Height, frame.height()));
}

// Places the window once more when the window system first shows it with its frame,
// with the bounds last applied.
class TFrameWatch : public QObject {
public:
  TFrameWatch(QWidget &window, const TFormBounds &bounds, QSize minimumOuter)
      : QObject(window.windowHandle()), window_(window) {
    setObjectName(FrameWatchName);
    Update(bounds, minimumOuter);
    window.windowHandle()->installEventFilter(this);
  }

  void Update(const TFormBounds &bounds, QSize minimumOuter) {
    bounds_ = bounds;
    minimumOuter_ = minimumOuter;
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
      if (!FrameSize(window_).isNull()) Place(window_, bounds_, minimumOuter_);
      deleteLater();
    }
    return false;
  }

private:
  QWidget &window_;
  TFormBounds bounds_;
  QSize minimumOuter_;
};
} // namespace

void ApplyOuterBounds(QWidget &window, const TFormBounds &bounds, QSize minimumOuter) {
  window.winId(); // the window system's window, so that its frame is known where it can be
  Place(window, bounds, minimumOuter);
  QObject *watch = window.windowHandle()->findChild<QObject *>(FrameWatchName, Qt::FindDirectChildrenOnly);
  if (watch)
    static_cast<TFrameWatch *>(watch)->Update(bounds, minimumOuter);
  else if (FrameSize(window).isNull())
    new TFrameWatch(window, bounds, minimumOuter);
}

TFormBounds OuterBounds(const QWidget &window) {
  const QSize outer = window.frameSize(); // not frameGeometry(): see FrameSize
  return {window.y(), window.x(), outer.width(), outer.height()};
}

QSize OuterSize(QWidget &window) {
  window.winId();
  return window.frameGeometry().size();
}

QSize ScreenSize() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(800, 600);
}
