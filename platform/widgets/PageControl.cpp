/*
 * Puts a wrapping tab bar above a stack of pages and draws the frame around them. The tab bar's
 * current index decides which page shows: the keys and setCurrentIndex change it there, and the
 * bar's currentChanged signal then switches the stack and is passed on. A page and its tab are
 * matched by index alone, so both are appended together. The height of the tab rows depends on the
 * width, so a resize or a layout request ends in Relayout, which uses the same rectangles as the
 * painting.
 */
#include "platform/widgets/PageControl.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

TPageControl::TPageControl(QWidget *parent) : QWidget(parent) {
  bar_ = new TMultiLineTabBar(this);
  bar_->setObjectName("TabBar");
  pages_ = new QStackedWidget(this);
  pages_->setObjectName("Pages");
  connect(bar_, &TMultiLineTabBar::currentChanged, this, [this](int index) {
    pages_->setCurrentIndex(index);
    emit currentChanged(index);
  });
  setFocusPolicy(Qt::TabFocus);
  setFocusProxy(bar_);
}

int TPageControl::addTab(QWidget *page, const QString &caption) {
  // The page goes in before its tab, so that a currentChanged sent while the tab is being added
  // finds the page in the stack.
  pages_->addWidget(page);
  const int index = bar_->addTab(caption);
  Relayout();
  return index;
}

int TPageControl::count() const { return bar_->count(); }

QWidget *TPageControl::widget(int index) const { return pages_->widget(index); }

int TPageControl::indexOf(const QWidget *page) const { return pages_->indexOf(page); }

QWidget *TPageControl::currentWidget() const { return pages_->currentWidget(); }

QSize TPageControl::pageSize() const { return PagesRect().size(); }

// Below the tab rows, overlapped by them as far as the style lets a tab bar overlap
// its base, so that the chosen tab joins its page.
QRect TPageControl::PaneRect() const {
  const int barHeight = bar_->heightForWidth(width());
  // With no tab rows the overlap must be 0, or the pane would start above the control. Otherwise,
  // at a height of 200 with rows of 40 and an overlap of 2, the pane starts at 38 and is 162 high,
  // still ending at 200.
  const int overlap = barHeight > 0 ? style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this) : 0;
  return QRect(0, barHeight - overlap, width(), height() - barHeight + overlap);
}

QRect TPageControl::PagesRect() const {
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  return PaneRect().adjusted(frame, frame, -frame, -frame);
}

void TPageControl::Relayout() {
  bar_->setGeometry(0, 0, width(), bar_->heightForWidth(width()));
  pages_->setGeometry(PagesRect());
  // Where the overlap is deeper than the frame, the pages would otherwise cover the foot of the
  // tabs.
  bar_->raise();
  update();
}

bool TPageControl::event(QEvent *event) {
  if (event->type() == QEvent::LayoutRequest) Relayout(); // the tab rows changed
  return QWidget::event(event);
}

void TPageControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void TPageControl::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame option;
  option.initFrom(this);
  option.rect = PaneRect();
  option.shape = QTabBar::RoundedNorth;
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  option.tabBarSize = bar_->size();
  option.tabBarRect = bar_->geometry();
  option.selectedTabRect = bar_->tabRect(bar_->currentIndex());
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void TPageControl::keyPressEvent(QKeyEvent *event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  int step = 0;
  if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) step = 1;
  // Ctrl+Shift+Tab may come as Backtab or as Tab with Shift. The second form also passes the test
  // above, so this one has to follow it and turn 1 into -1.
  if (ctrl && (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && shift) ||
               event->key() == Qt::Key_PageUp))
    step = -1;
  if (step == 0 || count() < 2) {
    event->ignore();
    return;
  }
  // Round the end, over disabled tabs.
  for (int i = 1; i < count(); ++i) {
    // The remainder keeps its sign in C++, hence the added count: one step back from tab 0 of 4
    // gives -1, then 3.
    const int index = ((currentIndex() + step * i) % count() + count()) % count();
    if (isTabEnabled(index)) {
      setCurrentIndex(index);
      return;
    }
  }
}
