/*
 * Builds a fixed-size dialog of caption and value rows and fills it once from the global
 * FileProperty. The constructor lays the rows out from top to bottom, then FormCreate has
 * PropFileTexts turn FileProperty into display texts and puts them in the labels. FileProperty
 * must therefore be filled before the dialog is constructed; a later change to it does not reach
 * the labels.
 */
#include "viewer/forms/UPropFile.h"

#include "platform/widgets/FormControls.h"
#include "viewer/core/FileProperty.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace viewer {

namespace {
constexpr int PropWidth = 330, PropHeight = 250;
// The value column starts 4 after the caption column ends (12 + 120 = 132) and ends at 136 + 182 =
// 318, which leaves the same margin of 12 on the right.
constexpr int CaptionLeft = 12, CaptionWidth = 120, ValueLeft = 136, ValueWidth = 182, PropRowHeight = 17;

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width) {
  return NewLabel(parent, name, text, {left, top, width, PropRowHeight});
}

QLabel *MakeValue(QWidget *parent, const char *name, QLabel *caption, int top) {
  return NewValueLabel(parent, name, caption, {ValueLeft, top, ValueWidth, PropRowHeight});
}

QFrame *MakeSeparator(QWidget *parent, const char *name, int top) {
  auto *line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(CaptionLeft, top, PropWidth - 2 * CaptionLeft, 2);
  return line;
}
} // namespace

TFPropFile::TFPropFile(QWidget *parent) : TModalForm(parent) {
  setObjectName("FPropFile");
  UseFormFont(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(PropWidth, PropHeight);

  // Running top of the current row: rows at 12, 33, 54 and 75, a line at 100, rows at 110, 131,
  // 152 and 173, a line at 198. The button starts at 250 - 8 - 25 = 217, so one more row needs a
  // larger PropHeight.
  int top = 12;
  Label9 = MakeLabel(this, "Label9", "Тип:", CaptionLeft, top, CaptionWidth);
  Label11 = MakeValue(this, "Label11", Label9, top);
  top += 21;
  Label10 = MakeLabel(this, "Label10", "Размещение:", CaptionLeft, top, CaptionWidth);
  Label8 = MakeValue(this, "Label8", Label10, top);
  top += 21;
  Label2 = MakeLabel(this, "Label2", "Размер:", CaptionLeft, top, CaptionWidth);
  StaticText1 = MakeValue(this, "StaticText1", Label2, top);
  top += 21;
  Label3 = MakeLabel(this, "Label3", "Создан:", CaptionLeft, top, CaptionWidth);
  StaticText2 = MakeValue(this, "StaticText2", Label3, top);
  top += 25;
  Bevel1 = MakeSeparator(this, "Bevel1", top);
  top += 10;
  Label4 = MakeLabel(this, "Label4", "Номер прибора:", CaptionLeft, top, CaptionWidth);
  StaticText4 = MakeValue(this, "StaticText4", Label4, top);
  top += 21;
  Label5 = MakeLabel(this, "Label5", "Начальная дата:", CaptionLeft, top, CaptionWidth);
  StaticText5 = MakeValue(this, "StaticText5", Label5, top);
  top += 21;
  Label6 = MakeLabel(this, "Label6", "Конечная дата:", CaptionLeft, top, CaptionWidth);
  StaticText6 = MakeValue(this, "StaticText6", Label6, top);
  top += 21;
  Label7 = MakeLabel(this, "Label7", "Количество записей:", CaptionLeft, top, CaptionWidth);
  StaticText7 = MakeValue(this, "StaticText7", Label7, top);
  top += 25;
  Bevel2 = MakeSeparator(this, "Bevel2", top);

  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  Button1->setGeometry((PropWidth - 75) / 2, PropHeight - 8 - 25, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &TFPropFile::Button1Click);

  // Comes after all the labels are made, because it writes through their pointers.
  FormCreate();
  // Without a parent there is nothing to centre on and the position is left to the window system.
  if (parent) { // centred on the main window
    QRect frame(QPoint(), size());
    frame.moveCenter(parent->window()->geometry().center());
    move(frame.topLeft());
  }
}

void TFPropFile::FormCreate() {
  const TPropFileTexts texts = PropFileTexts(FileProperty);
  setWindowTitle(texts.Caption);
  Label11->setText(texts.Type);
  Label8->setText(texts.Place);
  // The whole folder shows as a hint only when it does not fit.
  const bool cut = Label8->fontMetrics().horizontalAdvance(texts.Place) > Label8->width();
  // The comparison is strict, so a folder exactly as wide as the label counts as fitting. An empty
  // string means no hint.
  Label8->setToolTip(cut ? texts.Place : QString());
  // Replaces the caption set in the constructor: PropFileTexts supplies this one along with the
  // value.
  Label2->setText(texts.SizeCaption);
  StaticText1->setText(texts.Size);
  StaticText2->setText(texts.Created);
  StaticText4->setText(texts.DeviceNumber);
  StaticText5->setText(texts.FirstDate);
  StaticText6->setText(texts.LastDate);
  StaticText7->setText(texts.RecordCount);
  // Captions and values are hidden together. The positions are fixed, so the second line and the
  // button do not move up and the space between the two lines stays empty.
  for (QLabel *row : {Label4, StaticText4, Label5, StaticText5, Label6, StaticText6, Label7, StaticText7})
    row->setVisible(texts.DataRowsShown);
}

void TFPropFile::Button1Click() { close(); }

} // namespace viewer
