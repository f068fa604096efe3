/*
 * Takes the program from no device to one identified on an open port, and back again. The steps
 * share the link state: SerialComNumber decides between a fixed port and a search, CurrentDevice
 * carries the chosen port and what the device reports, and DeviceConnected is set as the last step
 * of connecting. The clock display depends on that flag, so it sends nothing before a connect has
 * succeeded.
 */
#include "Connection.h"

#include "CommPort.h"
#include "Commands.h"
#include "ConnectionView.h"
#include "DevtestCommands.h"
#include "DeviceText.h"
#include "Link.h"
#include "LinkState.h"
#include "MessageBox.h"
#include "Search.h"
#include "Threads.h"
#include "TraceRing.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace devtest {

namespace {
constexpr int DeviceBaud = 115200;
constexpr int PortSettleMs = 500;
constexpr int DisconnectPauseMs = 1000;

// Waits while the windows go on being served.
void WaitResponsive(int ms) {
  // Measures elapsed time instead of counting turns, because one ProcessMessages call may take far
  // longer than the 1 ms sleep.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    ProcessMessages();
    Sleep(1);
  }
}

void Trace(const std::string &text) {
  if (DebugMode) TracePrint(text.c_str());
}

// The fixed port's record, appended to FoundDevices and copied into CurrentDevice.
void TakeFixedPort(int number) {
  auto record = std::make_unique<TDeviceInfo>();
  std::memset(record.get(), 0, sizeof(TDeviceInfo));
  std::snprintf(record->PortName, sizeof record->PortName, "COM%d", number);
  record->PortBaud = DeviceBaud;
  // The copy has to come before the move below, which leaves record empty.
  CurrentDevice = *record;
  FoundDevices.push_back(std::move(record));
  Trace("Open СОМ" + std::to_string(number)); // Cyrillic С, О, М
}

// Opens the port of CurrentDevice on the devices' line and lets it settle.
bool OpenDevicePort(int number) {
  TCommPort *port = MainPort();
  if (port == nullptr) return false;
  port->SetComNumber(number);
  port->SetBaud(CurrentDevice.PortBaud);
  port->SetStopBits(sb2_0);
  port->SetDataBits(8);
  port->SetOpen(true);
  // Success is judged by whether the port still reads as open after this pause, not straight after
  // SetOpen.
  WaitResponsive(PortSettleMs);
  return port->Open();
}
} // namespace

bool ConnectDevice(const TConnectSteps &steps) {
  if (SerialComNumber != 0) {
    TakeFixedPort(SerialComNumber);
  } else {
    steps.ShowStatus(QStringLiteral("Поиск оборудования..."));
    if (SearchDevices(DeviceBaud, FoundDevices) < 0) return false;
    steps.ChooseDevice();
    // The choice comes back through CurrentDevice; an empty port name means there is no device to
    // go on with.
    if (PortNameOf(CurrentDevice).isEmpty()) return false;
  }

  steps.ShowStatus(QStringLiteral("Установка связи с прибором..."));
  // A port that is not present ends the connect here, without the access message below.
  if (!PortPresent(PortNameOf(CurrentDevice))) return false;
  const int number = PortNumberOf(PortNameOf(CurrentDevice));
  if (!OpenDevicePort(number)) {
    ApplicationMessageBox(QStringLiteral("Нет доступа к порту COM%1. Возможно порт занят другим приложением "
                                         "или отсутствует.")
                              .arg(number),
                          QStringLiteral("Ошибка"), MB_ICONERROR);
    Trace("Can't open COM port");
    return false;
  }

  std::uint8_t signature[5] = {};
  if (devtest::IdentifyDevice(signature, CurrentDevice) != lrOk) return false;
  if (HasDeviceSignature(signature)) {
    CurrentDevice.LinkState = 1;
    ReadSubDevices(CurrentDevice);
  }
  // The query goes to kind 1 only. Returning false here leaves the port open.
  if (CurrentDevice.DeviceKind == 1 && QueryTestMode(CurrentDevice) > 0) {
    ApplicationMessageBox(QStringLiteral("Прибор должен быть переведен в режим тестов"), QStringLiteral("Ошибка"),
                          MB_ICONWARNING);
    return false;
  }
  DeviceConnected = true;
  return true;
}

void DisconnectDevice() {
  TCommPort *port = MainPort();
  if (port != nullptr && port->Open()) port->SetOpen(false);
  WaitResponsive(DisconnectPauseMs);
  DeviceConnected = false;
  CurrentDevice = TDeviceInfo{};
  if (port != nullptr) Trace("Close СОМ" + std::to_string(port->ComNumber())); // Cyrillic С, О, М
}

std::optional<QString> DeviceClockDisplay() {
  if (!DeviceConnected) return QString();
  switch (CurrentDevice.DeviceKind) {
  case 1: {
    // A clock still at 0 after the read becomes empty text in DeviceClockText.
    TDateTime clock = 0;
    ReadDeviceClock(CurrentDevice, clock, false);
    return DeviceClockText(clock);
  }
  case 2: return QString();
  default: return std::nullopt;
  }
}

TDateTime ClockToWrite(bool currentTime, TDateTime date, TDateTime time) {
  if (currentTime) return Now();
  // The whole part is the day and the fraction the time of day: date 45000.75 with time 12.25
  // gives 45000.25.
  return std::trunc(date) + (time - std::trunc(time));
}

} // namespace devtest
