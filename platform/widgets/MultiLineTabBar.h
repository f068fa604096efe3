#pragma once
// A tab bar whose tabs wrap into rows within its width, so that every tab stays in view
// (Qt's own tab bar keeps one row and scrolls the rest away). Each row is stretched to
// the full width. The row of the current tab is the lowest, next to the page, so that
// the tab joins its page; the other rows keep their order above it. Every tab keeps room
// for a mark beside its caption (a tick, say), so that marks coming and going never
// move a tab.
//
// A tab is chosen with the mouse, with the arrow keys, Home and End while the bar has
// the focus, and by an assistive tool, which sees the bar as a page tab list whose
// tabs are named by their captions, offer the Press action and describe their mark.
// Disabled tabs cannot be chosen in any of these ways, but the code may choose one.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <vector>

class QStyleOptionTab;

class TMultiLineTabBar : public QWidget {
  Q_OBJECT

public:
  explicit TMultiLineTabBar(QWidget *parent = nullptr);

  // Adds a tab at the end and returns its index; the first one becomes the current one.
  int addTab(const QString &caption);
  int count() const { return int(tabs_.size()); }
  QString tabText(int index) const;

  // -1 while there is no tab.
  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);

  bool isTabEnabled(int index) const;
  void setTabEnabled(int index, bool enabled);

  // The mark beside the caption (none: a null icon) and what it means, for assistive
  // tools (the tab's description).
  void setTabMark(int index, const QIcon &mark, const QString &meaning);
  bool hasTabMark(int index) const;
  QString tabMarkMeaning(int index) const;

  // Where a tab is at the bar's present width, and its mark within it; empty for no tab.
  QRect tabRect(int index) const;
  QRect tabMarkRect(int index) const;
  int tabAt(const QPoint &position) const;
  int rowCount() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void currentChanged(int index);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  struct Tab {
    QString caption;
    QIcon mark;
    QString meaning;
    bool enabled = true;
  };
  struct Place {
    QRect rect;
    int row = 0;
  };

  QSize TabSize(int index) const;
  int RowHeight() const;
  // The tabs' places at a width, rows counted from the top.
  std::vector<Place> Arrange(int width, int *rows) const;
  void Rearrange();
  // The places at the present width, arranged anew when the width changed unseen (a
  // hidden bar is resized without being told).
  const std::vector<Place> &Places() const;
  QStyleOptionTab TabOption(int index) const;
  // The nearest enabled tab from `from` in steps of `step`, or -1.
  int EnabledFrom(int from, int step) const;

  std::vector<Tab> tabs_;
  mutable std::vector<Place> places_;
  mutable int rows_ = 0;
  mutable int arrangedWidth_ = -1;
  int current_ = -1;
  QIcon noMark_; // keeps the room of a mark in a tab without one
};
