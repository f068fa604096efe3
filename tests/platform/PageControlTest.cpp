// The page control with its rows of tabs: rows that wrap within the width and fill it,
// marks that are painted in their tab and never move a tab, and a tab chosen by the
// mouse, the keyboard and an assistive tool, never a disabled one.
#include "platform/widgets/PageControl.h"

#include "tests/support/AssistiveTool.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The position in this list is the tab's index in the tests below. The lengths differ widely so
// that rows hold different numbers of tabs.
const QStringList Captions = {"Первая страница", "Часы", "Память устройства", "Реле", "Ещё одна страница",
                              "Пятая", "Самая длинная надпись на вкладке"};

// A control of seven pages, each a label with its caption.
struct Pages {
  // The default width is narrow enough for the seven captions to need at least three rows, which
  // the test of the current tab's row requires.
  explicit Pages(int width = 383) {
    for (const QString &caption : Captions) control.addTab(new QLabel(caption), caption);
    control.resize(width, 360);
  }
  TMultiLineTabBar &Bar() { return *control.tabBar(); }
  TPageControl control;
};

// A mark painted in a colour no style uses for tabs.
QIcon Mark() {
  // Only a 10 by 10 square inside the 16 by 16 pixmap is opaque, so the tab shows through around
  // it.
  QPixmap mark(16, 16);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  painter.fillRect(3, 3, 10, 10, QColor(0, 200, 0));
  return QIcon(mark);
}

// Counts pixels of exactly the mark's colour. The loops include bottom() and right(), which in a
// QRect are the last row and column inside it. Widget coordinates are used as image pixels, so the
// grab must have a device pixel ratio of 1.
int MarkPixels(const QImage &image, const QRect &within) {
  int n = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (image.pixelColor(x, y) == QColor(0, 200, 0)) ++n;
  return n;
}

// The accessible child number is the tab's index. Null means that the bar has no accessible
// interface.
QAccessibleInterface *TabFace(TMultiLineTabBar &bar, int index) {
  QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&bar);
  return list ? list->child(index) : nullptr;
}
} // namespace

// The rows of tabs in their order: each a run of tabs from the left edge to the right
// one. Fails the test when a row does not fill the width.
static std::vector<std::vector<int>> Rows(TMultiLineTabBar &bar) {
  // Walks the tabs by index and starts a new row when a tab's top differs from that of the tab
  // before it: tops 24, 24, 0 give {0, 1} and {2}. The result is therefore in index order, not
  // from top to bottom, since the current tab's row is moved next to the page.
  std::vector<std::vector<int>> rows;
  for (int i = 0; i < bar.count(); ++i) {
    const QRect tab = bar.tabRect(i);
    if (rows.empty() || tab.top() != bar.tabRect(rows.back().back()).top()) {
      EXPECT_EQ(tab.left(), 0) << i;
      rows.emplace_back();
    } else {
      // right() is the last column inside the tab, so the next tab starts one further, with
      // neither gap nor overlap.
      EXPECT_EQ(tab.left(), bar.tabRect(rows.back().back()).right() + 1) << i;
    }
    rows.back().push_back(i);
  }
  for (const auto &row : rows) EXPECT_EQ(bar.tabRect(row.back()).right() + 1, bar.width());
  return rows;
}

// One tab is enough, because Rows puts tabs together only when their tops are equal.
static int RowTop(TMultiLineTabBar &bar, const std::vector<int> &row) { return bar.tabRect(row.front()).top(); }

TEST(PageControl, TabsWrapIntoRowsThatFillTheWidthInTheirOrder) {
  for (const int width : {383, 250, 900}) {
    SCOPED_TRACE(width);
    Pages p(width);
    p.control.show();
    TMultiLineTabBar &bar = p.Bar();
    const QRect barRect = bar.geometry();
    const int rowHeight = bar.tabRect(0).height();
    EXPECT_EQ(barRect, QRect(0, 0, width, bar.rowCount() * rowHeight));
    // At 900 the captions may all fit in one row, depending on the font, so more than one is
    // demanded only for the narrower widths.
    if (width < 900) {
      EXPECT_GT(bar.rowCount(), 1);
    }
    for (int i = 0; i < bar.count(); ++i) {
      const QRect tab = bar.tabRect(i);
      EXPECT_TRUE(bar.rect().contains(tab)) << i; // in view
      // Hit testing must lead back to the same index. The mouse test below relies on this when it
      // clicks the centre of a tab.
      EXPECT_EQ(bar.tabAt(tab.center()), i);
      // The caption shows whole where a tab has its natural width.
      EXPECT_GE(tab.width(), std::min(width, bar.fontMetrics().horizontalAdvance(Captions[i]))) << i;
    }
    const std::vector<std::vector<int>> rows = Rows(bar);
    EXPECT_EQ(int(rows.size()), bar.rowCount());

    // The pages lie below the rows.
    QWidget *page = p.control.widget(0);
    // The page area may reach a little under the bar. With a bar 72 pixels high, bottom() is 71,
    // so a top of 69 still passes, an overlap of three pixels.
    EXPECT_GE(page->parentWidget()->geometry().top(), barRect.bottom() - 2);
    EXPECT_EQ(p.control.pageSize(), page->parentWidget()->size());
  }
}

// The current tab's row lies next to the page; the other rows keep their order above.
TEST(PageControl, TheCurrentTabsRowLiesNextToThePage) {
  Pages p;
  p.control.show();
  TMultiLineTabBar &bar = p.Bar();
  ASSERT_GE(bar.rowCount(), 3);
  // Takes the first tab, the last one and two between, each from the arrangement the choice before
  // it left behind.
  for (int chosen : {0, 6, 3, 2}) {
    SCOPED_TRACE(chosen);
    p.control.setCurrentIndex(chosen);
    const std::vector<std::vector<int>> rows = Rows(bar);
    std::vector<int> others;
    for (int r = 0; r < int(rows.size()); ++r) {
      const bool holdsChosen = std::count(rows[std::size_t(r)].begin(), rows[std::size_t(r)].end(), chosen) > 0;
      if (holdsChosen) {
        // The lowest place: with three rows of 24 pixels the top is 48.
        EXPECT_EQ(RowTop(bar, rows[std::size_t(r)]), (bar.rowCount() - 1) * bar.tabRect(0).height());
      } else {
        others.push_back(RowTop(bar, rows[std::size_t(r)]));
      }
    }
    // The tops were collected in index order, so rising values mean that the remaining rows did
    // not change places.
    EXPECT_TRUE(std::is_sorted(others.begin(), others.end()));
    EXPECT_EQ(others.size(), rows.size() - 1);
  }
}

TEST(PageControl, MarksArePaintedInTheirTabAndNeverMoveOne) {
  Pages p;
  TMultiLineTabBar &bar = p.Bar();
  p.control.show();
  // Taken after show(), so that the rectangles come from the finished layout and a later
  // difference can only come from the marks.
  std::vector<QRect> before;
  for (int i = 0; i < bar.count(); ++i) before.push_back(bar.tabRect(i));

  for (int i : {0, 3, 6}) p.control.setTabMark(i, Mark(), "отмечена");
  const QImage marked = bar.grab().toImage();
  for (int i = 0; i < bar.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bar.tabRect(i), before[std::size_t(i)]);
    EXPECT_TRUE(bar.tabRect(i).contains(bar.tabMarkRect(i)));
    const bool hasMark = i == 0 || i == 3 || i == 6;
    EXPECT_EQ(bar.hasTabMark(i), hasMark);
    EXPECT_EQ(MarkPixels(marked, bar.tabRect(i)) > 0, hasMark);
    if (hasMark) {
      // Equal counts mean that no pixel of the mark lies in the tab outside its mark rectangle.
      EXPECT_EQ(MarkPixels(marked, bar.tabMarkRect(i)), MarkPixels(marked, bar.tabRect(i)));
    }
    EXPECT_EQ(TabFace(bar, i)->text(QAccessible::Description), hasMark ? "отмечена" : "");
  }

  // A null icon takes the mark away, and the description goes with it even though a text is
  // passed.
  p.control.setTabMark(3, QIcon(), "отмечена");
  EXPECT_EQ(MarkPixels(bar.grab().toImage(), bar.tabRect(3)), 0);
  EXPECT_EQ(bar.tabRect(3), before[3]);
  EXPECT_EQ(TabFace(bar, 3)->text(QAccessible::Description), "");
}

TEST(PageControl, ATabIsChosenByTheMouseNeverADisabledOne) {
  Pages p;
  TMultiLineTabBar &bar = p.Bar();
  p.control.show();
  QSignalSpy changes(&p.control, &TPageControl::currentChanged);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(5).center());
  EXPECT_EQ(p.control.currentIndex(), 5);
  EXPECT_EQ(p.control.currentWidget(), p.control.widget(5));
  EXPECT_TRUE(p.control.widget(5)->isVisible());
  EXPECT_FALSE(p.control.widget(0)->isVisible());
  // Must hold before the first signal is looked at below, as at(0) needs an entry in the list.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 5);

  p.control.setTabEnabled(2, false);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(2).center());
  // Tab 1 is enabled, so here it is the right button alone that must have no effect.
  QTest::mouseClick(&bar, Qt::RightButton, Qt::NoModifier, bar.tabRect(1).center());
  EXPECT_EQ(p.control.currentIndex(), 5);
  EXPECT_EQ(changes.count(), 1);

  // The code may still choose it.
  p.control.setCurrentWidget(p.control.widget(2));
  EXPECT_EQ(p.control.currentIndex(), 2);
}

TEST(PageControl, TheKeyboardStepsOverDisabledTabs) {
  Pages p;
  TMultiLineTabBar &bar = p.Bar();
  p.control.show();
  p.control.setTabEnabled(1, false);
  p.control.setTabEnabled(6, false);
  // Each key starts from the tab the one before it reached, so the order of the rows matters. With
  // tabs 1 and 6 disabled, Right goes from 0 to 2. The arrows stop at the ends, while Ctrl+PageUp
  // goes from 0 round the end, past 6, to 5.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget *to;
    int chosen;
  } keys[] = {
      {Qt::Key_Right, Qt::NoModifier, &bar, 2}, {Qt::Key_Down, Qt::NoModifier, &bar, 3},
      {Qt::Key_End, Qt::NoModifier, &bar, 5},   {Qt::Key_Right, Qt::NoModifier, &bar, 5}, // the last enabled one
      {Qt::Key_Home, Qt::NoModifier, &bar, 0},  {Qt::Key_Left, Qt::NoModifier, &bar, 0},
      {Qt::Key_Up, Qt::NoModifier, &bar, 0},
      // Anywhere on the control, round the end.
      {Qt::Key_Tab, Qt::ControlModifier, nullptr, 2},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, nullptr, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, nullptr, 5},
      {Qt::Key_PageDown, Qt::ControlModifier, nullptr, 0},
  };
  for (const auto &k : keys) {
    // Looked up anew for each key, because the current page changes along the way and a hidden
    // page would not have the focus.
    QWidget *to = k.to ? k.to : p.control.currentWidget();
    QTest::keyClick(to, k.key, k.modifiers);
    EXPECT_EQ(p.control.currentIndex(), k.chosen) << QKeySequence(k.key | k.modifiers).toString().toStdString();
  }
}

TEST(PageControl, AssistiveToolsSeeATabListAndChooseATabByItsPressAction) {
  Pages p;
  TMultiLineTabBar &bar = p.Bar();
  p.control.show();
  p.control.setTabEnabled(4, false);
  QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&bar);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  ASSERT_EQ(list->childCount(), Captions.size());
  for (int i = 0; i < list->childCount(); ++i) {
    SCOPED_TRACE(i);
    QAccessibleInterface *tab = list->child(i);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab, list->child(i)); // the same interface each time
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), Captions[i]);
    EXPECT_EQ(tab->parent(), list);
    EXPECT_EQ(list->indexOfChild(tab), i);
    EXPECT_EQ(tab->state().selected, i == 0);
    EXPECT_EQ(tab->state().disabled, i == 4);
    // An accessible rectangle is in screen coordinates, so only its size can be compared with
    // tabRect, while its centre can be passed to childAt as it is.
    const QRect onScreen = tab->rect();
    EXPECT_EQ(onScreen.size(), bar.tabRect(i).size());
    EXPECT_EQ(list->childAt(onScreen.center().x(), onScreen.center().y()), tab);
  }

  ASSERT_TRUE(DoAccessibleAction(list->child(3), QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(p.control.currentIndex(), 3);
  EXPECT_TRUE(list->child(3)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
  // The action's result is left unchecked: what counts is that the current tab stays the same.
  DoAccessibleAction(list->child(4), QAccessibleActionInterface::pressAction()); // disabled
  EXPECT_EQ(p.control.currentIndex(), 3);
}
