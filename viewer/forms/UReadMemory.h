#pragma once
// The memory-reading dialog: choose the device (a ТРМД lists its attached devices),
// read its whole recording memory page by page with a gauge and a cancel button,
// then tick recordings in the selection dialog and have them written as data files.
// The transfer and what follows it are plain functions (MemoryTransfer.h,
// MemoryRecordings.h); this form only wires them to its controls.

#include "devicelink/frame/Frame.h"
#include "platform/widgets/ModalForm.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TLinkPort;

namespace viewer {

// The memory read's state. The main window keeps one and lends it to each dialog, so
// that its watchdog sees MemoryReading; a read holds it until it ends, even when its
// dialog is gone meanwhile.
struct TReadMemoryState {
  bool MemoryReading = false;            // pages are being read: the watchdog leaves the link state alone
  std::int32_t SelectedSubDevice = 0;    // the list position chosen for the read
  std::vector<std::uint8_t> MemoryImage; // MemoryImageSize bytes, erased before each read
  std::int32_t MemoryUsed = 0;           // 0 after a cancel or a link failure
  bool ReadCancelled = false;
  TFrameBuffer MemoryRequest{};
  TFrameBuffer MemoryAnswer{};
};

// What the dialog takes from the main window.
struct TReadMemoryHost {
  TLinkPort *Port = nullptr;          // the main window's ComPort1
  QString DataFolder;                 // program folder + "Data"
  std::function<void()> FillFileTree; // refills the main window's tree
  std::shared_ptr<TReadMemoryState> State; // the main window's; the dialog makes its own when none is given
};

class TFReadMemory : public TModalForm {
  Q_OBJECT

public:
  explicit TFReadMemory(TReadMemoryHost host, QWidget *parent = nullptr);

  QLabel *Label2;
  QListWidget *ListBox1;
  QPushButton *ButtonReadMemory;
  QPushButton *ButtonCancel;
  QLabel *Label1;
  QProgressBar *CGauge1;

  // While pages are read, closing the window in any way only cancels the read: the
  // form must outlive the loop that serves the windows.
  void done(int result) override;

private:
  void FormCreate();
  void ButtonReadMemoryClick();
  void ButtonCancelClick();
  void SetGauge(int pagesRead);

  TReadMemoryHost host_;
  bool reading_ = false;
};

// The main window's command: SelectedSubDevice 0, the dialog shown modally and freed.
int ShowReadMemory(const TReadMemoryHost &host, QWidget *parent);

} // namespace viewer
