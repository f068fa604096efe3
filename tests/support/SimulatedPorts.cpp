/*
 * Backs the simulated serial ports: a folder of COMn entries serves as the port list, a map holds
 * the devices behind it, and reads and writes go to the device at the test clock's present time. A
 * port enters itself in the set of its SimulatedPorts when made and leaves it when destroyed, so
 * the SimulatedPorts has to outlive its ports. Moving the clock makes the ports look for new bytes
 * and post their receive events, which run later from the event loop.
 */
#include "tests/support/SimulatedPorts.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QtGlobal>
#include <algorithm>

namespace {
QString EntryName(int port) { return "COM" + QString::number(port); }
} // namespace

SimulatedPorts::SimulatedPorts() {
  // Kept apart from the value, since qgetenv gives empty bytes both for an unset variable and for
  // one set to nothing.
  hadList_ = qEnvironmentVariableIsSet("SERIALCOMM_DIR");
  previousList_ = qgetenv("SERIALCOMM_DIR");
  qputenv("SERIALCOMM_DIR", folder_.path().toLocal8Bit());
  SetLinkClock(&clock);
  clock.Moved = [this] {
    for (SimulatedPort *port : ports_) port->TimeMoved();
  };
}

SimulatedPorts::~SimulatedPorts() {
  clock.Moved = nullptr;
  SetLinkClock(nullptr);
  if (hadList_) qputenv("SERIALCOMM_DIR", previousList_);
  else qunsetenv("SERIALCOMM_DIR");
}

InMemoryDevice &SimulatedPorts::add(int port, SimDeviceState state) {
  auto &slot = devices_[port];
  // A second add for the same COMn replaces the device, so a reference from the first add must not
  // be used any more.
  slot = std::make_unique<InMemoryDevice>(std::move(state));
  plug(port);
  return *slot;
}

InMemoryDevice *SimulatedPorts::device(int port) {
  const auto found = devices_.find(port);
  return found == devices_.end() ? nullptr : found->second.get();
}

void SimulatedPorts::addEmpty(int port) {
  devices_.erase(port);
  plug(port);
}

void SimulatedPorts::unplug(int port) { QFile::remove(folder_.file(EntryName(port))); }

void SimulatedPorts::plug(int port) { WriteFileBytes(folder_.file(EntryName(port)), {}); }

void SimulatedPorts::hold(int port, bool isHeld) {
  if (isHeld) held_.insert(port);
  else held_.erase(port);
}

bool SimulatedPorts::listed(int port) const { return QFile::exists(folder_.file(EntryName(port))); }

SimulatedPort::SimulatedPort(SimulatedPorts &ports) : ports_(ports) { ports_.ports_.insert(this); }

SimulatedPort::~SimulatedPort() { ports_.ports_.erase(this); }

void SimulatedPort::SetOpen(bool Value) {
  if (Value == open_) return;
  open_ = Value && ports_.listed(comNumber_) && !ports_.held(comNumber_);
  if (open_) ++opened_;
  announced_ = 0;
}

void SimulatedPort::OpenLine(int ComNumber, int Baud) {
  // Closing first makes SetOpen(true) try the new number; on a port still open it would return at
  // once.
  SetOpen(false);
  comNumber_ = ComNumber;
  baud_ = Baud;
  SetOpen(true);
}

InMemoryDevice *SimulatedPort::Device() const { return open_ ? ports_.device(comNumber_) : nullptr; }

unsigned long SimulatedPort::InBuffUsed() const {
  InMemoryDevice *device = Device();
  return device ? static_cast<unsigned long>(device->available(ports_.clock.Now())) : 0;
}

char SimulatedPort::GetChar() {
  InMemoryDevice *device = Device();
  if (!device) return 0;
  const char byte = char(device->read(ports_.clock.Now()));
  if (announced_ > 0) --announced_;
  return byte;
}

unsigned long SimulatedPort::PutChar(char Value) {
  if (!open_) return 0;
  if (InMemoryDevice *device = Device()) device->write(std::uint8_t(Value), ports_.clock.Now());
  return 1;
}

void SimulatedPort::FlushInBuffer() {
  ++flushes_;
  if (InMemoryDevice *device = Device()) device->flush(ports_.clock.Now());
  announced_ = 0;
}

bool SimulatedPort::deliver() {
  const unsigned long waiting = InBuffUsed();
  announced_ = waiting;
  if (waiting == 0) return false;
  if (OnRxDSignal) OnRxDSignal(nullptr);
  // Counted again, because the first handler may have read some or all of the bytes.
  if (OnDataReceived) OnDataReceived(nullptr, DWORD(InBuffUsed()));
  return true;
}

// With 5 bytes announced and 2 of them read, 3 wait and announced_ is 3, so nothing is posted; one
// more byte makes 4 against 3 and posts a call.
void SimulatedPort::TimeMoved() {
  // Nobody listens (a test of the link alone): the line is left to be looked at when read.
  if (posted_ || (!OnRxDSignal && !OnDataReceived) || InBuffUsed() <= announced_) return;
  posted_ = true;
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        // Cleared before the handlers run, so that a clock they move can post the next call.
        posted_ = false;
        deliver();
      },
      Qt::QueuedConnection);
}

void SimulatedPort::pass(TLinkClock::Duration span, TLinkClock::Duration step) {
  passUntil([] { return false; }, span, step);
}

bool SimulatedPort::passUntil(const std::function<bool()> &done, TLinkClock::Duration within,
                              TLinkClock::Duration step) {
  const TLinkClock::TimePoint end = ports_.clock.Now() + within;
  while (!done()) {
    const TLinkClock::TimePoint now = ports_.clock.Now();
    if (now >= end) return false;
    // The last step is cut to what is left: 10 ms in steps of 3 ms go 3, 3, 3, 1.
    ports_.clock.Advance(std::min(step, end - now));
    QCoreApplication::processEvents();
  }
  return true;
}
