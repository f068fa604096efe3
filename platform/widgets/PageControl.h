#pragma once
// A page control whose tabs wrap into rows (TMultiLineTabBar) above a framed page
// area showing the current page. It offers the calls of Qt's tab widget that the
// forms use, under the same names. Ctrl+Tab and Ctrl+PageDown choose the next enabled
// tab, Ctrl+Shift+Tab and Ctrl+PageUp the previous one, round the end, wherever the
// focus is on the control; the tab bar takes the arrow keys when it has the focus.

#include "platform/widgets/MultiLineTabBar.h"

#include <QWidget>

class QStackedWidget;

class TPageControl : public QWidget {
  Q_OBJECT

public:
  explicit TPageControl(QWidget *parent = nullptr);

  TMultiLineTabBar *tabBar() const { return bar_; }

  // Adds the page with its tab at the end; the first page becomes the current one.
  int addTab(QWidget *page, const QString &caption);
  int count() const;
  QWidget *widget(int index) const;
  int indexOf(const QWidget *page) const;
  QString tabText(int index) const { return bar_->tabText(index); }

  int currentIndex() const { return bar_->currentIndex(); }
  QWidget *currentWidget() const;
  void setCurrentIndex(int index) { bar_->setCurrentIndex(index); }
  void setCurrentWidget(QWidget *page) { setCurrentIndex(indexOf(page)); }

  bool isTabEnabled(int index) const { return bar_->isTabEnabled(index); }
  void setTabEnabled(int index, bool enabled) { bar_->setTabEnabled(index, enabled); }
  void setTabMark(int index, const QIcon &mark, const QString &meaning) { bar_->setTabMark(index, mark, meaning); }

  // The size a page has at the control's present size.
  QSize pageSize() const;

signals:
  void currentChanged(int index);

protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  // The frame around the pages, and the pages' area inside it.
  QRect PaneRect() const;
  QRect PagesRect() const;
  void Relayout();

  TMultiLineTabBar *bar_;
  QStackedWidget *pages_;
};
