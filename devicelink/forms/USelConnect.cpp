/*
 * Lists the records in Link().FoundDevices and copies the one the user accepts into
 * Link().CurrentDevice. OfferFoundDevices runs the dialog modally; the constructor builds the
 * layout and FormCreate fills the grid, where row n stands for FoundDevices[n]. ButtonExitClick
 * relies on that match, so the rows must not be sorted or filtered apart from the list. The
 * variant decides the frame, the Help button, whether columns follow a resize, and how the caller
 * learns that a device was chosen.
 */
#include "devicelink/forms/USelConnect.h"

#include "devicelink/core/DeviceText.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "platform/widgets/FormControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The window sizes are outer sizes of the classic window style: a sizeable frame of
// 4 pixels or a single frame of 3 pixels around, and a caption of 19.
constexpr int OuterWidth = 362, OuterHeight = 228;
constexpr int MinOuterWidth = 280, MinOuterHeight = 170;
constexpr int CaptionHeight = 19;
constexpr int SizeableFrame = 4, SingleFrame = 3;
constexpr int RowHeight = 17;

// Takes the frame off both sides and the caption off the height, since Qt sizes a window without
// its frame. The resizable dialog gets 362 - 8 = 354 by 228 - 8 - 19 = 201, the fixed one 356 by
// 203.
QSize ClientSize(int outerWidth, int outerHeight, int frame) {
  return {outerWidth - 2 * frame, outerHeight - 2 * frame - CaptionHeight};
}

QFrame *MakePanel(QWidget *parent, const char *name) {
  auto *panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  return panel;
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &caption) {
  return NewButton(parent, name, caption, {75, 25}, true);
}
} // namespace

// Integer division rounds down, so the columns never add up to more than the grid. A width of 354
// gives 88, 133 and 133, which fills it; 356 gives 89, 133 and 133, one pixel short.
TSelConnectColumns SelConnectColumnWidths(int gridWidth) {
  const int port = gridWidth / 4;
  const int kind = (gridWidth - port) / 2;
  return {port, kind, kind};
}

TFSelConnect::TFSelConnect(QWidget *parent, TSelConnectVariant variant) : TModalForm(parent), variant(variant) {
  setObjectName("FSelConnect");
  UseFormFont(this);
  setWindowTitle("Поиск оборудования");
  const bool sizeable = variant == TSelConnectVariant::Resizable;
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

  auto *form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);

  Panel1 = MakePanel(this, "Panel1");
  Panel1->setFixedHeight(25);
  Label1 = new QLabel("Обнаружены устройства", Panel1);
  Label1->setObjectName("Label1");
  auto *top = new QHBoxLayout(Panel1);
  top->setContentsMargins(8, 0, 8, 0);
  top->addWidget(Label1);
  form->addWidget(Panel1);

  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  StringGrid1 = new QTableWidget(0, 3, Panel2);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setAccessibleName(Label1->text());
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setShowGrid(false); // only the heading row keeps its line
  StringGrid1->setWordWrap(false);
  // With no horizontal bar, a column beyond the right edge could not be scrolled to, so the widths
  // have to be computed from the grid's own width.
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid1->verticalHeader()->hide();
  // The minimum from the style may be larger than 17 pixels and would then keep the rows taller.
  StringGrid1->verticalHeader()->setMinimumSectionSize(RowHeight);
  StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView *headings = StringGrid1->horizontalHeader();
  // Lets FormResize set any computed width, however narrow, without the header's minimum raising
  // it.
  headings->setMinimumSectionSize(0);
  headings->setSectionResizeMode(QHeaderView::Fixed);
  headings->setStretchLastSection(false);
  headings->setSectionsClickable(false);
  headings->setHighlightSections(false);
  headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  headings->setFixedHeight(RowHeight + 2);
  auto *middle = new QVBoxLayout(Panel2);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->addWidget(StringGrid1);
  // The only stretching row: it takes the height left by the fixed panels, 201 - 25 - 41 = 135
  // pixels at the resizable dialog's first size.
  form->addWidget(Panel2, 1);

  Panel3 = MakePanel(this, "Panel3");
  Panel3->setFixedHeight(41);
  ButtonExit = MakeButton(Panel3, "ButtonExit", "ОК"); // Cyrillic О and К
  ButtonHelp = MakeButton(Panel3, "ButtonHelp", "Справка");
  auto *bottom = new QHBoxLayout(Panel3);
  bottom->setContentsMargins(8, 8, 8, 8);
  bottom->addStretch();
  bottom->addWidget(ButtonExit);
  bottom->addWidget(ButtonHelp);
  ButtonHelp->setVisible(!sizeable); // no handler in either copy
  form->addWidget(Panel3);

  if (sizeable) {
    resize(ClientSize(OuterWidth, OuterHeight, SizeableFrame));
    setMinimumSize(ClientSize(MinOuterWidth, MinOuterHeight, SizeableFrame));
  } else {
    setFixedSize(ClientSize(OuterWidth, OuterHeight, SingleFrame));
  }

  connect(ButtonExit, &QPushButton::clicked, this, &TFSelConnect::ButtonExitClick);
  // Needs the finished grid. The column widths wait for the first showEvent, when the layout has
  // given the grid its real width.
  FormCreate();
}

void TFSelConnect::FormCreate() {
  StringGrid1->setHorizontalHeaderLabels({"Порт связи", "Тип", "Номера приборов"});
  // The rows must exist before setItem is called for them. An empty list leaves only the heading
  // and no current row.
  StringGrid1->setRowCount(int(Link().FoundDevices.size()));
  for (int row = 0; row < int(Link().FoundDevices.size()); ++row) {
    const TDeviceInfo &device = *Link().FoundDevices[row];
    QString kind, numbers;
    // A record of another kind still gets its row, with the port alone, so that row numbers keep
    // matching the list.
    if (device.DeviceKind == 1) {
      kind = DeviceKindName(1);
      numbers = QString::number(device.DeviceNumber);
    } else if (device.DeviceKind == 2) {
      kind = DeviceKindName(2);
      numbers = SubNumbersText(device);
    }
    const QString texts[] = {PortNameOf(device), kind, numbers};
    for (int column = 0; column < 3; ++column) StringGrid1->setItem(row, column, new QTableWidgetItem(texts[column]));
  }
  // Nothing is chosen by the code: the first data row is current, as in any grid.
  if (StringGrid1->rowCount() > 0) StringGrid1->setCurrentCell(0, 0);
}

void TFSelConnect::FormResize() {
  const TSelConnectColumns widths = SelConnectColumnWidths(StringGrid1->width());
  StringGrid1->setColumnWidth(0, widths.Port);
  StringGrid1->setColumnWidth(1, widths.Kind);
  StringGrid1->setColumnWidth(2, widths.Numbers);
}

void TFSelConnect::resizeEvent(QResizeEvent *event) {
  TModalForm::resizeEvent(event);
  // The layout has placed the grid before the form hears of its new size.
  if (variant == TSelConnectVariant::Resizable) FormResize();
}

void TFSelConnect::showEvent(QShowEvent *event) {
  TModalForm::showEvent(event);
  // Sets the widths once for both variants; after that only the resizable one adjusts them, in
  // resizeEvent.
  if (!columnsSet) {
    columnsSet = true;
    FormResize();
  }
}

void TFSelConnect::ButtonExitClick() {
  const int row = StringGrid1->currentRow();
  // currentRow() is -1 in an empty grid. The upper bound is checked against the list as it is now,
  // not as it was when the rows were made.
  if (row < 0 || row >= int(Link().FoundDevices.size())) {
    close(); // nothing to choose from: closing gives mrCancel and changes nothing
    return;
  }
  // Copied before the dialog ends, so the caller finds the record in place as soon as ShowModal
  // returns.
  Link().CurrentDevice = *Link().FoundDevices[row];
  if (variant == TSelConnectVariant::Resizable)
    done(mrChosen);
  else
    close(); // no result: mrCancel whichever way it ends
}

// The owner must not be null, as it is repainted after the dialog ends.
bool OfferFoundDevices(QWidget *owner, TSelConnectVariant variant) {
  TFSelConnect select(owner, variant);
  const int result = ShowModal(&select);
  // The fixed form ends with mrCancel even after OK, so a port name in CurrentDevice is its only
  // sign of a choice. A record left there from before would count as chosen, which is why it has
  // to be emptied first.
  const bool chosen =
      variant == TSelConnectVariant::Resizable ? result != mrCancel : !PortNameOf(Link().CurrentDevice).isEmpty();
  owner->repaint();
  return chosen;
}
