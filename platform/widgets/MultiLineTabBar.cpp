/*
 * Keeps the tabs and the index of the current one, works out where they lie, paints them through
 * the widget style and presents them to assistive tools. Arrange turns tab sizes and a width into
 * rows; Rearrange stores the result and asks for a repaint, and Places hands it to painting and
 * hit testing. Mouse, keys and the Press action check that a tab is enabled and then meet in
 * setCurrentIndex, which moves the row, reports the choice and emits currentChanged. The
 * accessible classes read the bar live and keep no copy of its captions or states.
 */
#include "platform/widgets/MultiLineTabBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <algorithm>
#include <climits>
#include <map>

namespace {

// One tab as assistive tools see it: a page tab named by its caption, described by its
// mark, chosen by its Press action.
class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  TTabAccessible(TMultiLineTabBar *bar, int index) : bar_(bar), index_(index) {}

  // An assistive tool may hold this object after the bar is gone; the QPointer is null then, and
  // the methods that read the bar test for it first.
  bool isValid() const override { return bar_ && index_ < bar_->count(); }
  // Tabs are plain records of the bar, not QObjects, so there is none to give.
  QObject *object() const override { return nullptr; }
  QWindow *window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    switch (t) {
    case QAccessible::Name: return bar_->tabText(index_);
    case QAccessible::Description: return bar_->hasTabMark(index_) ? bar_->tabMarkMeaning(index_) : QString();
    default: return {};
    }
  }
  void setText(QAccessible::Text, const QString &) override {}
  QAccessible::Role role() const override { return QAccessible::PageTab; }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const bool current = bar_->currentIndex() == index_;
    s.focusable = true;
    s.selectable = true;
    s.selected = current;
    s.focused = current && bar_->hasFocus();
    // A tab also counts as disabled when the whole bar is, whatever its own flag says.
    s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
    s.invisible = !bar_->isVisible();
    return s;
  }

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->tabRect(index_);
    // Assistive tools work in screen coordinates, while tabRect gives the bar's own.
    return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
  }

  void *interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: with two base classes, the action part lies at another address than
    // `this`, and the caller takes the void pointer for exactly that part.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString &) const override { return {}; }
  void doAction(const QString &action) override {
    // setCurrentIndex accepts disabled tabs, so the refusal has to happen here, as it does for the
    // mouse and the keys.
    if (action != pressAction() || !isValid() || !bar_->isEnabled() || !bar_->isTabEnabled(index_)) return;
    bar_->setCurrentIndex(index_);
  }

  int Index() const { return index_; }

private:
  QPointer<TMultiLineTabBar> bar_;
  int index_;
};

// The bar as assistive tools see it: a page tab list of its tabs.
class TTabBarAccessible : public QAccessibleWidget {
public:
  explicit TTabBarAccessible(TMultiLineTabBar *bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~TTabBarAccessible() override {
    // The registered tab interfaces belong to Qt's accessibility cache, so they are removed
    // through their ids and not deleted directly.
    for (const auto &[index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Bar()->count(); }

  QAccessibleInterface *child(int index) const override {
    if (index < 0 || index >= Bar()->count()) return nullptr;
    // A tab keeps one interface for the life of this object. The index can serve as its key
    // because tabs are added at the end and never removed or reordered.
    if (const auto found = tabs_.find(index); found != tabs_.end()) return QAccessible::accessibleInterface(found->second);
    auto *tab = new TTabAccessible(Bar(), index);
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }

  int indexOfChild(const QAccessibleInterface *child) const override {
    const auto *tab = dynamic_cast<const TTabAccessible *>(child);
    // The cast gives null for foreign interfaces and for null; the parent test turns away tabs of
    // another bar.
    return tab && tab->parent() == this ? tab->Index() : -1;
  }

  QAccessibleInterface *childAt(int x, int y) const override {
    // A point beside the tabs makes tabAt return -1, for which child gives null.
    return child(Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y))));
  }

  QAccessibleInterface *focusChild() const override {
    return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
  }

private:
  TMultiLineTabBar *Bar() const { return static_cast<TMultiLineTabBar *>(widget()); }

  mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface *TabBarAccessibleFactory(const QString &className, QObject *object) {
  // Qt offers factories the class names of many objects; null leaves the others to the next
  // factory.
  if (className != QLatin1String("TMultiLineTabBar")) return nullptr;
  auto *bar = qobject_cast<TMultiLineTabBar *>(object);
  return bar ? new TTabBarAccessible(bar) : nullptr;
}

// Tells assistive tools that a tab was chosen, and that it has the focus when the bar has.
void ReportChosen(TMultiLineTabBar *bar, int index) {
  if (!QAccessible::isActive() || index < 0) return;
  // Keyboard focus stays on the bar widget while the choice moves between its tabs, so the move
  // has to be announced as focus on a child.
  if (bar->hasFocus()) {
    QAccessibleEvent focus(bar, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  }
  QAccessibleEvent selection(bar, QAccessible::Selection);
  selection.setChild(index);
  QAccessible::updateAccessibility(&selection);
}

} // namespace

TMultiLineTabBar::TMultiLineTabBar(QWidget *parent) : QWidget(parent) {
  // Bars are made on the GUI thread only.
  static const bool factoryInstalled = (QAccessible::installFactory(TabBarAccessibleFactory), true);
  (void)factoryInstalled;
  // The bar is reached with the Tab key; a click chooses a tab without taking the focus from
  // another control.
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  const int extent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
  // A transparent picture rather than a null icon, so that the style still sets room aside for it.
  QPixmap blank(extent, extent);
  blank.fill(Qt::transparent);
  noMark_ = QIcon(blank);
}

int TMultiLineTabBar::addTab(const QString &caption) {
  tabs_.push_back(Tab{caption, QIcon(), QString(), true});
  Rearrange();
  // The first tab is chosen through the usual path, so currentChanged is emitted before addTab
  // returns.
  if (current_ < 0) setCurrentIndex(0);
  return count() - 1;
}

QString TMultiLineTabBar::tabText(int index) const {
  return index >= 0 && index < count() ? tabs_[std::size_t(index)].caption : QString();
}

void TMultiLineTabBar::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == current_) return;
  // Set before Rearrange, because Arrange reads it to decide which row goes lowest. Listeners to
  // the signal thus already find the new index and the new places.
  current_ = index;
  Rearrange(); // its row moves next to the page
  ReportChosen(this, index);
  emit currentChanged(index);
}

bool TMultiLineTabBar::isTabEnabled(int index) const {
  return index >= 0 && index < count() && tabs_[std::size_t(index)].enabled;
}

// Disabling the current tab leaves it current; no other tab is chosen in its place.
void TMultiLineTabBar::setTabEnabled(int index, bool enabled) {
  if (index < 0 || index >= count() || tabs_[std::size_t(index)].enabled == enabled) return;
  tabs_[std::size_t(index)].enabled = enabled;
  update();
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    // This names the state that changed, not its new value, so it is true for enabling as well.
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  }
}

void TMultiLineTabBar::setTabMark(int index, const QIcon &mark, const QString &meaning) {
  if (index < 0 || index >= count()) return;
  Tab &tab = tabs_[std::size_t(index)];
  tab.mark = mark;
  tab.meaning = meaning;
  // Repainting the one tab is enough, since a mark changes no tab's size.
  update(tabRect(index));
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
  }
}

bool TMultiLineTabBar::hasTabMark(int index) const {
  return index >= 0 && index < count() && !tabs_[std::size_t(index)].mark.isNull();
}

QString TMultiLineTabBar::tabMarkMeaning(int index) const {
  return index >= 0 && index < count() ? tabs_[std::size_t(index)].meaning : QString();
}

QRect TMultiLineTabBar::tabRect(int index) const {
  const std::vector<Place> &places = Places();
  return index >= 0 && index < int(places.size()) ? places[std::size_t(index)].rect : QRect();
}

// Left of the caption, as the style lays a tab's icon out.
QRect TMultiLineTabBar::tabMarkRect(int index) const {
  if (index < 0 || index >= count()) return {};
  const QStyleOptionTab option = TabOption(index);
  const QRect text = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
  const QSize mark = option.iconSize;
  // The 4 pixels are the gap that TabSize reserves. With a caption starting at 30 and a 16-pixel
  // mark, the mark starts at 30 - 4 - 16 = 10.
  return QRect(text.left() - 4 - mark.width(), text.center().y() - mark.height() / 2, mark.width(), mark.height());
}

int TMultiLineTabBar::tabAt(const QPoint &position) const {
  const std::vector<Place> &places = Places();
  for (int i = 0; i < int(places.size()); ++i)
    if (places[std::size_t(i)].rect.contains(position)) return i;
  return -1;
}

int TMultiLineTabBar::rowCount() const {
  // Called for its side effect: it brings rows_ up to date with the present width.
  Places();
  return rows_;
}

int TMultiLineTabBar::heightForWidth(int width) const {
  int rows = 0;
  // Layouts ask about widths the bar doesn't have yet, so the count goes to a local and the stored
  // places stay untouched.
  Arrange(width, &rows);
  return rows * RowHeight();
}

QSize TMultiLineTabBar::sizeHint() const {
  int width = 0;
  // The preferred width holds the tabs in a single row; the minimum below is that of the widest
  // tab, with the rest wrapped.
  for (int i = 0; i < count(); ++i) width += TabSize(i).width();
  return {width, count() > 0 ? RowHeight() : 0};
}

QSize TMultiLineTabBar::minimumSizeHint() const {
  int width = 0;
  for (int i = 0; i < count(); ++i) width = std::max(width, TabSize(i).width());
  return {width, count() > 0 ? RowHeight() : 0};
}

// As Qt's tab bar measures a tab, with a mark's room whether the tab has one or not.
QSize TMultiLineTabBar::TabSize(int index) const {
  QStyleOptionTab option;
  option.initFrom(this);
  option.shape = QTabBar::RoundedNorth;
  option.text = tabText(index);
  option.icon = noMark_;
  const int extent = style()->pixelMetric(QStyle::PM_TabBarIconSize, &option, this);
  option.iconSize = QSize(extent, extent);
  const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
  const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
  const QFontMetrics metrics = fontMetrics();
  // Measured with mnemonics shown, so the '&' that marks one takes no width.
  const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + extent + 4 + hframe,
                       std::max(metrics.height(), extent) + vframe);
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
}

int TMultiLineTabBar::RowHeight() const {
  int height = 0;
  // Rows share the height of the tallest tab, which lets a row's top be its number times this
  // height.
  for (int i = 0; i < count(); ++i) height = std::max(height, TabSize(i).height());
  return height;
}

std::vector<TMultiLineTabBar::Place> TMultiLineTabBar::Arrange(int width, int *rows) const {
  // Without a positive width there is nothing to wrap at, so the tabs form one row.
  const int limit = width > 0 ? width : INT_MAX;
  std::vector<Place> places(tabs_.size());
  std::vector<std::vector<int>> lines;
  int used = 0;
  for (int i = 0; i < count(); ++i) {
    // A tab wider than the bar is cut to the bar's width, and TabOption later shortens its caption
    // to fit.
    const int w = std::min(TabSize(i).width(), limit);
    // At a limit of 100, widths 40 and 50 share a row (90); a next tab of 30 would reach 120 and
    // opens a new one.
    if (lines.empty() || used + w > limit) {
      lines.emplace_back();
      used = 0;
    }
    lines.back().push_back(i);
    places[std::size_t(i)].rect.setWidth(w);
    used += w;
  }
  // The row of the current tab lies next to the page, so that the tab joins its page;
  // the other rows keep their order above it.
  const auto chosen = std::find_if(lines.begin(), lines.end(), [&](const std::vector<int> &line) {
    return std::find(line.begin(), line.end(), current_) != line.end();
  });
  // With rows 0, 1, 2 and the current tab in row 0, the order becomes 1, 2, 0.
  if (chosen != lines.end()) std::rotate(chosen, chosen + 1, lines.end());
  const int height = RowHeight();
  for (int row = 0; row < int(lines.size()); ++row) {
    const std::vector<int> &line = lines[std::size_t(row)];
    int natural = 0;
    for (int i : line) natural += places[std::size_t(i)].rect.width();
    // The row fills the width: what is left is shared out, a pixel more to the first ones.
    const int spare = width > 0 ? std::max(0, width - natural) : 0;
    const int n = int(line.size());
    int x = 0;
    for (int k = 0; k < n; ++k) {
      Place &place = places[std::size_t(line[std::size_t(k)])];
      // For a width of 100 and three tabs taking 93, the spare 7 gives 2 to each and the remaining
      // 1 to the first: 3, 2, 2. The row then ends exactly at the bar's edge.
      const int w = place.rect.width() + spare / n + (k < spare % n ? 1 : 0);
      place.rect = QRect(x, row * height, w, height);
      place.row = row;
      x += w;
    }
  }
  if (rows) *rows = int(lines.size());
  return places;
}

void TMultiLineTabBar::Rearrange() {
  const int before = rows_;
  places_ = Arrange(width(), &rows_);
  arrangedWidth_ = width();
  // A new layout is requested just when the height no longer suits the rows. resizeEvent comes
  // here too, so an unconditional request would set off another layout after each resize.
  if (rows_ != before || height() != rows_ * RowHeight()) updateGeometry();
  update();
}

const std::vector<TMultiLineTabBar::Place> &TMultiLineTabBar::Places() const {
  // Width and tab count are the sole things checked here; changes of the current tab, font or
  // style must go through Rearrange, or the old places stay in use.
  if (arrangedWidth_ != width() || places_.size() != tabs_.size()) {
    places_ = Arrange(width(), &rows_);
    arrangedWidth_ = width();
  }
  return places_;
}

// The index must be valid, as it is used unchecked; callers test it or loop within count().
QStyleOptionTab TMultiLineTabBar::TabOption(int index) const {
  QStyleOptionTab option;
  option.initFrom(this);
  // initFrom copies focus and hover from the whole bar, which would light up all tabs at once.
  // Focus is given back below to the current tab alone.
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  const Tab &tab = tabs_[std::size_t(index)];
  const std::vector<Place> &places = Places();
  const Place &place = places[std::size_t(index)];
  option.rect = place.rect;
  option.row = place.row;
  option.tabIndex = index;
  option.shape = QTabBar::RoundedNorth;
  const bool current = index == current_;
  if (current) option.state |= QStyle::State_Selected;
  if (current && hasFocus()) option.state |= QStyle::State_HasFocus;
  if (!tab.enabled) {
    option.state &= ~QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Disabled); // greyed like a disabled control
  }
  if (isActiveWindow()) option.state |= QStyle::State_Active;
  option.icon = tab.mark.isNull() ? noMark_ : tab.mark;
  const int extent = style()->pixelMetric(QStyle::PM_TabBarIconSize, &option, this);
  option.iconSize = QSize(extent, extent);

  // Arrange fills rows in index order, so tabs next to each other in a row have adjacent indices,
  // and a neighbour in another row counts as none.
  const auto sameRow = [&](int other) { return other >= 0 && other < count() && places[std::size_t(other)].row == place.row; };
  const bool first = !sameRow(index - 1), last = !sameRow(index + 1);
  option.position = first && last ? QStyleOptionTab::OnlyOneTab
                    : first       ? QStyleOptionTab::Beginning
                    : last        ? QStyleOptionTab::End
                                  : QStyleOptionTab::Middle;
  option.selectedPosition = sameRow(index - 1) && index - 1 == current_   ? QStyleOptionTab::PreviousIsSelected
                            : sameRow(index + 1) && index + 1 == current_ ? QStyleOptionTab::NextIsSelected
                                                                          : QStyleOptionTab::NotAdjacent;

  // The full caption goes in first because the style needs an option to work out the text's
  // rectangle; that rectangle's width then decides how much is kept.
  option.text = tab.caption;
  const QRect text = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
  option.text = fontMetrics().elidedText(tab.caption, Qt::ElideRight, text.width(), Qt::TextShowMnemonic);
  return option;
}

int TMultiLineTabBar::EnabledFrom(int from, int step) const {
  // A start outside the range ends the search at once: Left on tab 0 starts at -1 and returns -1,
  // so the keys stop at the ends and don't wrap.
  for (int i = from; i >= 0 && i < count(); i += step)
    if (tabs_[std::size_t(i)].enabled) return i;
  return -1;
}

void TMultiLineTabBar::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  // The chosen tab last, over its neighbours.
  for (int i = 0; i < count(); ++i)
    if (i != current_) painter.drawControl(QStyle::CE_TabBarTab, TabOption(i));
  // Styles may draw the selected tab larger than its place, and painting it earlier would let
  // neighbours cover its edges.
  if (current_ >= 0) painter.drawControl(QStyle::CE_TabBarTab, TabOption(current_));
}

void TMultiLineTabBar::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  const int index = tabAt(event->position().toPoint());
  // A click beside the tabs gives -1, which isTabEnabled answers with false.
  if (isTabEnabled(index)) setCurrentIndex(index);
}

void TMultiLineTabBar::keyPressEvent(QKeyEvent *event) {
  int chosen = -1;
  switch (event->key()) {
  case Qt::Key_Left:
  case Qt::Key_Up: chosen = EnabledFrom(current_ - 1, -1); break;
  case Qt::Key_Right:
  case Qt::Key_Down: chosen = EnabledFrom(current_ + 1, 1); break;
  case Qt::Key_Home: chosen = EnabledFrom(0, 1); break;
  case Qt::Key_End: chosen = EnabledFrom(count() - 1, -1); break;
  // Other keys are passed on, so the parent can still act on them.
  default: event->ignore(); return;
  }
  if (chosen >= 0) setCurrentIndex(chosen);
}

void TMultiLineTabBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  Rearrange();
}

void TMultiLineTabBar::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // Tab sizes come from font and style metrics, which the check in Places doesn't notice.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Rearrange();
}

void TMultiLineTabBar::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  // The focus mark of the current tab is drawn from hasFocus, so gaining or losing focus needs a
  // repaint.
  update();
}

void TMultiLineTabBar::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  update();
}
