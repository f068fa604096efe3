/*
 * Asks for one number and leaves it in the global EnteredValue, with the prompt chosen by the
 * global PointDialogMode. The constructor builds and connects the controls, then FormCreate resets
 * the result and sets the prompt, so the mode must be set before construction and the result read
 * after the dialog closes. While it is open, the edit and the up-down follow each other, and the
 * event filter drops characters that do not belong in a number. OK checks the text before storing
 * it; Cancel stores no value.
 */
#include "calibration/forms/UPoint.h"

#include "calibration/core/CalibLink.h"
#include "calibration/core/NumberEntry.h"
#include "calibration/core/PointValue.h"
#include "platform/core/LocaleFormat.h"
#include "platform/core/MessageBox.h"
#include "platform/core/NumberText.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/UpDown.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace calibration {

int PointDialogMode = 0;
double EnteredValue = -1.0;

namespace {
// The conversion's error for a text that is no number, an empty one included.
QString NotANumber(const QString &text) { return QStringLiteral("«%1» не является числом.").arg(text); }

// Why a number cannot be sent, or nothing when it can.
QString DoesNotFit(const QString &text, double value) {
  if (LoadFitsField(value)) return {};
  // The limits are kept in tenths; dividing by 10.0 rather than 10 keeps their decimal in the
  // message.
  return QStringLiteral("Значение %1 не умещается в пределы от %2 до %3.")
      .arg(text, FormatFixed(MinLoadTenths / 10.0, 1), FormatFixed(MaxLoadTenths / 10.0, 1));
}
} // namespace

TFPoint::TFPoint(QWidget *parent) : TModalForm(parent) {
  setObjectName("FPoint");
  UseFormFont(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(201, 105);

  Edit1 = new QLineEdit("0", this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(16, 36, 153, 21);
  UpDown1 = new TUpDown(this);
  UpDown1->setObjectName("UpDown1");
  UpDown1->setGeometry(169, 36, 17, 21);
  UpDown1->SetMin(0);
  // Positions count tenths, so position 125 stands for 12.5. Negative loads lie outside the
  // up-down's range.
  UpDown1->SetMax(MaxLoadTenths);
  UpDown1->SetPosition(0);
  BitBtn1 = NewButton(this, "BitBtn1", "OK", {75, 25});
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn1->setDefault(true);
  BitBtn1->move(16, 72);
  BitBtn2 = NewButton(this, "BitBtn2", "Отмена", {75, 25});
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BitBtn2->move(111, 72);
  StaticText1 = NewLabel(this, "StaticText1", QString(), {12, 6, 177, 25});
  StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StaticText1->setBuddy(Edit1);
  setTabOrder(Edit1, UpDown1);
  setTabOrder(UpDown1, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connect(Edit1, &QLineEdit::textChanged, this, &TFPoint::Edit1Change);
  // Key presses go to the edit, not to the form, so the form has to watch them through a filter,
  // which sees them before the edit does.
  Edit1->installEventFilter(this); // Edit1KeyPress
  connect(UpDown1, &TUpDown::Click, this, &TFPoint::UpDown1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TFPoint::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TFPoint::BitBtn2Click);
  // Runs after the controls exist because it writes to the label, the edit and the up-down.
  FormCreate();
  CentreOnDesktop(this);
}

void TFPoint::FormCreate() {
  // Covers closing from the title bar, which runs neither button's handler: the caller then finds
  // no value instead of the previous one.
  EnteredValue = -1.0;
  switch (PointDialogMode) {
  case 0: StaticText1->setText("Введите значение нагрузки"); break;
  case 1: StaticText1->setText("Введите уровень срабатывания реле блокировки"); break;
  default: break;
  }
  Edit1->setAccessibleName(StaticText1->text());
  UpDown1->setAccessibleName(StaticText1->text());
}

// Edit1KeyPress: a typed character the field does not take is dropped; keys that type
// nothing (arrows, Delete, the clipboard's) go on.
bool TFPoint::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Backspace is named because it is not printable, yet NumberKeyPasses is to decide on it too.
    // Ctrl and Alt combinations skip the check, so shortcuts still work.
    if (text.size() == 1 && (text.at(0).isPrint() || text.at(0) == u'\b') &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !NumberKeyPasses(text.at(0), LocaleDecimalSeparator()))
      return true;
  }
  return TModalForm::eventFilter(watched, event);
}

// A click on the up-down sets the text and so comes back here, but this method never writes the
// edit, so the two cannot chase each other.
void TFPoint::Edit1Change() {
  UpDown1->SetPosition(PositionForText(Edit1->text(), LocaleDecimalSeparator(), UpDown1->Position()));
}

void TFPoint::UpDown1Click() { Edit1->setText(TextForPosition(UpDown1->Position())); }

void TFPoint::BitBtn1Click() {
  const QString text = Edit1->text();
  double value = 0;
  if (!TextToFloat(text, LocaleDecimalSeparator(), value)) {
    // The conversion fails: its error is shown and the dialog closes with no value, so
    // the caller does nothing.
    ApplicationMessageBox(NotANumber(text), ErrorCaption, MB_ICONWARNING);
    EnteredValue = -1.0;
    // Closes with mrOk even without a value; AskLoad ignores the modal result and looks at
    // EnteredValue alone.
    done(mrOk);
    return;
  }
  const QString refusal = DoesNotFit(text, value);
  if (!refusal.isEmpty()) {
    ApplicationMessageBox(refusal, ErrorCaption, MB_ICONWARNING);
    // The refused text is selected so that typing replaces it. For example 4000 is 40000 tenths,
    // above the limit of 32767, and ends here.
    Edit1->setFocus();
    Edit1->selectAll();
    return;
  }
  // The number is stored as parsed; turning it into tenths is left to the caller.
  EnteredValue = value;
  done(mrOk);
}

void TFPoint::BitBtn2Click() {
  EnteredValue = -1.0;
  done(mrCancel);
}

} // namespace calibration
