/*
 * Lets the user see and change two intervals kept in the device, as one part of the parameters
 * window. Read fills Fetched from the device, ShowRead copies it to Params and the spin edits,
 * Write takes the spin edits back into Params and sends all four words, and ShowWritten tells of a
 * failure. CreateControls has to come before ShowRead and Write, which use its controls. Word3 and
 * Word4 have no control and travel from Fetched through Params back to the device.
 */
#include "calibration/forms/RecordIntervals.h"

#include "calibration/core/CalibCommands.h"
#include "devicelink/core/Link.h"
#include "platform/widgets/FormControls.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace calibration {

namespace {
constexpr int EditWidth = 73, EditHeight = 21, LabelHeight = 16;
constexpr int ButtonWidth = 75, ButtonHeight = 25;
constexpr int Margin = TParamPart::Margin, InnerWidth = TParamPart::InnerWidth;

// An interval in seconds, 0 .. 65535, named for the screen reader by its caption.
QSpinBox *MakeSpinEdit(QWidget *parent, const char *name, QLabel *caption, const QRect &bounds) {
  auto *spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range is that of an unsigned 16-bit word, so the casts in Write lose nothing of the two
  // intervals.
  spin->setRange(0, 65535);
  spin->setAccessibleName(caption->text());
  spin->setGeometry(bounds);
  caption->setBuddy(spin);
  return spin;
}
} // namespace

// A framed group of the two intervals and their "Запись".
void TRecordIntervals::CreateControls(QWidget *form, std::function<void()> askWrite) {
  Bevel2 = new QFrame(form);
  Bevel2->setObjectName("Bevel2");
  Bevel2->setFrameShape(QFrame::Box);
  Bevel2->setFrameShadow(QFrame::Sunken);
  // The frame ends at 157 + 150 = 307, 8 pixels below the button's end at 274 + 25 = 299.
  Bevel2->setGeometry(Margin, 157, InnerWidth, 150);
  const int inner = Margin + 8, innerWidth = InnerWidth - 16;
  Label1 = NewLabel(form, "Label1", "Интервал сохранения данных в памяти", {inner, 163, innerWidth, 2 * LabelHeight});
  Label1->setWordWrap(true);
  CSpinEdit1 = MakeSpinEdit(form, "CSpinEdit1", Label1, {inner, 197, EditWidth, EditHeight});
  Label3 = NewLabel(form, "Label3", "сек.", {inner + EditWidth + 6, 200, 40, LabelHeight});
  Label2 = NewLabel(form, "Label2", "Интервал выдачи данных  в порт", {inner, 224, innerWidth, LabelHeight});
  CSpinEdit2 = MakeSpinEdit(form, "CSpinEdit2", Label2, {inner, 242, EditWidth, EditHeight});
  Label4 = NewLabel(form, "Label4", "сек.", {inner + EditWidth + 6, 245, 40, LabelHeight});
  ButtonWriteParam = NewButton(form, "ButtonWriteParam", "Запись", {inner, 274, ButtonWidth, ButtonHeight});
  QObject::connect(ButtonWriteParam, &QPushButton::clicked, form, std::move(askWrite));
}

int TRecordIntervals::Read(TDeviceInfo &device) {
  // Only Fetched is touched, so Params and the controls keep their values until ShowRead gets the
  // result.
  TRecordParams &p = Fetched;
  return ReadRecordParams(device, p.SaveInterval, p.OutputInterval, p.Word3, p.Word4);
}

void TRecordIntervals::ShowRead(int result) {
  // A failed read shows 0 in both and is told (not when refused: the window reads
  // again); "Запись" then stays disabled.
  ParamsRead = result == lrOk;
  // Whatever a failed read left in Fetched goes no further.
  Params = ParamsRead ? Fetched : TRecordParams{};
  ButtonWriteParam->setEnabled(ParamsRead);
  if (!ParamsRead && result != lrRequestRefused) ShowLinkError("Ошибка", result);
  CSpinEdit1->setValue(Params.SaveInterval);
  CSpinEdit2->setValue(Params.OutputInterval);
}

int TRecordIntervals::Write(TDeviceInfo &device) {
  Params.SaveInterval = CSpinEdit1->value();
  Params.OutputInterval = CSpinEdit2->value();
  return WriteRecordParams(device, std::uint16_t(Params.SaveInterval), std::uint16_t(Params.OutputInterval),
                           std::uint16_t(Params.Word3), std::uint16_t(Params.Word4));
}

void TRecordIntervals::ShowWritten(int result) {
  // Zero and negative results bring no message.
  if (result > 0) ShowLinkError("Ошибка", result);
}

} // namespace calibration
