#include "viewer/forms/ParamBlockValues.h"

#include "devicelink/core/Commands.h"
#include "devicelink/core/ParamValues.h"
#include "platform/widgets/FormControls.h"

#include <QLabel>
#include <QLineEdit>

namespace viewer {

namespace {
constexpr int EditWidth = 73, EditHeight = 21, LabelHeight = 16;
constexpr int Margin = TParamPart::Margin, InnerWidth = TParamPart::InnerWidth;

// A read-only value, named for the screen reader by the caption above it.
QLineEdit *MakeValueEdit(QWidget *parent, const char *name, QLabel *caption, int top) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setAccessibleName(caption->text());
  edit->setGeometry(Margin, top, EditWidth, EditHeight);
  caption->setBuddy(edit);
  return edit;
}
} // namespace

void TParamBlockValues::CreateControls(QWidget *form, std::function<void()>) {
  // The longest caption takes two lines in the wider fonts of today's desktops.
  Label1 = NewLabel(form, "Label1", "Интервал сохранения данных в памяти", {Margin, 158, InnerWidth, 2 * LabelHeight});
  Label1->setWordWrap(true);
  Edit2 = MakeValueEdit(form, "Edit2", Label1, 192);
  Label3 = NewLabel(form, "Label3", "сек.", {Margin + EditWidth + 6, 195, 40, LabelHeight});
  Label2 = NewLabel(form, "Label2", "Интервал выдачи данных  в порт", {Margin, 226, InnerWidth, LabelHeight});
  Edit3 = MakeValueEdit(form, "Edit3", Label2, 244);
  Label4 = NewLabel(form, "Label4", "сек.", {Margin + EditWidth + 6, 247, 40, LabelHeight});
  Label5 = NewLabel(form, "Label5", "Предельное значение нагрузки", {Margin, 278, InnerWidth, LabelHeight});
  Edit1 = MakeValueEdit(form, "Edit1", Label5, 296);
}

int TParamBlockValues::Read(TDeviceInfo &device) {
  return ReadDeviceParams(device, SaveInterval, OutputInterval, Limit);
}

// The read's result is not examined: a failed read leaves 0 in all three, shown as they are.
void TParamBlockValues::ShowRead(int) {
  Edit2->setText(QString::number(SaveInterval));
  Edit3->setText(QString::number(OutputInterval));
  Edit1->setText(LoadLimitText(Limit));
}

} // namespace viewer
