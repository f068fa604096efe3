/*
 * Lets the user pick a device, reads its memory while the windows stay alive, and hands the result
 * on for selecting and saving recordings. ButtonReadMemoryClick runs the whole read inside one
 * call; ProcessMessages, called after each answer, lets the cancel button and closing attempts in,
 * and these just set ReadCancelled for the read to notice. The state is shared with the host
 * through a shared_ptr, so the read can finish on it even if the form is destroyed meanwhile.
 * Everything after the read first checks that the form still exists.
 */
#include "viewer/forms/UReadMemory.h"

#include "devicelink/core/LinkSession.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"
#include "platform/widgets/FormControls.h"
#include "viewer/core/MemoryImage.h"
#include "viewer/core/MemoryRecordings.h"
#include "viewer/core/MemoryTransfer.h"
#include "viewer/forms/USelectRec.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace viewer {

namespace {
QString DeviceEntry(std::int32_t number) { return QStringLiteral("Прибор №") + QString::number(number); }
} // namespace

TFReadMemory::TFReadMemory(TReadMemoryHost host, QWidget *parent) : TModalForm(parent), host_(std::move(host)) {
  // From here on State is not null, and the other methods use it without a check.
  if (!host_.State) host_.State = std::make_shared<TReadMemoryState>();
  setObjectName("FReadMemory");
  UseFormFont(this);
  setWindowTitle("Считывание накопленных значений");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); // no border icons

  Label2 = new QLabel("Выберите прибор", this);
  Label2->setObjectName("Label2");
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setAccessibleName(Label2->text());
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  Label2->setBuddy(ListBox1);
  ButtonReadMemory = NewMemoryDialogButton(this, "ButtonReadMemory", "Считать");
  ButtonCancel = NewMemoryDialogButton(this, "ButtonCancel", "Выход");
  Label1 = new QLabel("Выполнено:", this);
  Label1->setObjectName("Label1");
  CGauge1 = new QProgressBar(this);
  CGauge1->setObjectName("CGauge1");
  CGauge1->setAccessibleName(Label1->text());
  // SetGauge is given a count of pages, which can be one more than this maximum; it cuts the value
  // to the maximum, so the last page does not go out of range.
  CGauge1->setRange(0, MemoryPageCount - 1);
  CGauge1->setTextVisible(true);
  CGauge1->setFormat("%p%");
  CGauge1->setAlignment(Qt::AlignCenter);
  QPalette blue = CGauge1->palette();
  blue.setColor(QPalette::Highlight, Qt::blue);
  CGauge1->setPalette(blue);
  Label1->setBuddy(CGauge1);

  auto *buttons = new QVBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(ButtonReadMemory);
  buttons->addWidget(ButtonCancel);
  buttons->addStretch();
  auto *form = new QGridLayout(this);
  form->setContentsMargins(8, 8, 8, 8);
  form->setHorizontalSpacing(12);
  form->setVerticalSpacing(4);
  form->addWidget(Label2, 0, 0);
  form->addWidget(ListBox1, 1, 0);
  form->addLayout(buttons, 1, 1);
  form->addWidget(Label1, 2, 0, 1, 2);
  form->addWidget(CGauge1, 3, 0, 1, 2);
  form->setRowMinimumHeight(2, 20);
  setFixedSize(330, 196);
  if (!parent) CentreOnDesktop(this);

  connect(ButtonReadMemory, &QPushButton::clicked, this, &TFReadMemory::ButtonReadMemoryClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFReadMemory::ButtonCancelClick);
  FormCreate();
}

void TFReadMemory::FormCreate() {
  CGauge1->setValue(0);
  // Negative numbers get no list entry.
  for (std::int32_t number : Link().CurrentDevice.SubNumbers)
    if (number >= 0) ListBox1->addItem(DeviceEntry(number));
  // LastSubDevice is used as a list row. When it is out of range no row is preselected, and the
  // read button asks for a choice. The mark "последний" is added when there is more than one entry
  // to tell apart.
  const int last = Link().CurrentDevice.LastSubDevice;
  if (last >= 0 && last < ListBox1->count()) {
    if (ListBox1->count() > 1) ListBox1->item(last)->setText(ListBox1->item(last)->text() + " последний");
    ListBox1->setCurrentRow(last);
  }
  host_.State->MemoryReading = false;
}

void TFReadMemory::SetGauge(int pagesRead) { CGauge1->setValue(std::min(pagesRead, CGauge1->maximum())); }

void TFReadMemory::ButtonReadMemoryClick() {
  // The event loop runs during a read, so this handler could be entered again; the flag keeps a
  // second read from starting inside the first.
  if (reading_) return;
  if (ListBox1->selectedItems().isEmpty()) {
    ApplicationMessageBox("Прибор не выбран!", "Внимание", MB_ICONWARNING);
    return;
  }
  // Held by the read itself: the dialog may be gone before the read ends.
  const std::shared_ptr<TReadMemoryState> state = host_.State;
  // Cleared before the read: a cancel left from the previous one would stop this one at once.
  state->ReadCancelled = false;
  ButtonReadMemory->setEnabled(false);
  ButtonCancel->setText("Отмена");
  // The row is stored once because the list stays enabled during the read; the device number
  // looked up afterwards then belongs to the device that was read.
  state->SelectedSubDevice = ListBox1->currentRow();
  state->MemoryReading = true;
  reading_ = true;
  state->MemoryImage = ErasedMemoryImage();

  // The windows are served while the pages come; nothing below may touch the form
  // unless it is still there.
  QPointer<TFReadMemory> self(this);
  TMemoryReadHooks hooks;
  hooks.AfterAnswer = [] { ProcessMessages(); };
  hooks.Progress = [self](int pagesRead) {
    if (self) self->SetGauge(pagesRead);
  };
  // The form is tested first, so its disappearance counts as a cancel. The state is captured by
  // value and stays valid without the form.
  hooks.CancelRequested = [self, state] { return !self || state->ReadCancelled; };
  const TMemoryReadEnd end =
      ReadMemoryImage(host_.Port, Link().CurrentDevice, state->SelectedSubDevice, state->MemoryImage, state->MemoryUsed,
                      state->MemoryRequest, state->MemoryAnswer, hooks);
  // Cleared before the form is checked, so that the watchdog resumes even when the dialog is gone.
  state->MemoryReading = false;
  if (!self) return;
  reading_ = false;
  ButtonReadMemory->setEnabled(true);
  ButtonCancel->setText("Выход");
  CGauge1->setValue(0);

  TMemoryRecordingsHooks after;
  // The selection dialog is destroyed on return, but its count is a global and still holds the
  // last ticks. The lambda uses this form, so it must be called while the form exists.
  after.SelectRecordings = [this](const QString &recordsPath) {
    TFSelectRec selection(recordsPath, this);
    ShowModal(&selection);
    return SelectedCount;
  };
  after.FillFileTree = host_.FillFileTree;
  FinishMemoryRead(end, state->MemoryImage, state->MemoryUsed,
                   ReadDeviceNumber(Link().CurrentDevice, state->SelectedSubDevice), ProgramFolder(), host_.DataFolder,
                   after);
}

void TFReadMemory::ButtonCancelClick() {
  if (reading_) {
    // The dialog stays open; the read sees the flag at its next check and ends by itself.
    host_.State->ReadCancelled = true;
    return;
  }
  host_.State->MemoryUsed = 0;
  close();
}

// Returning without calling the base keeps the dialog open during a read.
void TFReadMemory::done(int result) {
  if (reading_) {
    host_.State->ReadCancelled = true;
    return;
  }
  TModalForm::done(result);
}

int ShowReadMemory(const TReadMemoryHost &host, QWidget *parent) {
  // Without a given state the dialog makes its own, where the selection starts at 0 anyway.
  if (host.State) host.State->SelectedSubDevice = 0;
  TFReadMemory dialog(host, parent);
  return ShowModal(&dialog);
}

} // namespace viewer
