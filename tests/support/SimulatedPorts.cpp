#include "tests/support/SimulatedPorts.h"

#include <QFile>
#include <QtGlobal>

namespace {
QString EntryName(int port) { return "COM" + QString::number(port); }
} // namespace

SimulatedPorts::SimulatedPorts() {
  hadList_ = qEnvironmentVariableIsSet("SERIALCOMM_DIR");
  previousList_ = qgetenv("SERIALCOMM_DIR");
  qputenv("SERIALCOMM_DIR", folder_.path().toLocal8Bit());
  SetLinkClock(&clock);
}

SimulatedPorts::~SimulatedPorts() {
  SetLinkClock(nullptr);
  if (hadList_) qputenv("SERIALCOMM_DIR", previousList_);
  else qunsetenv("SERIALCOMM_DIR");
}

InMemoryDevice &SimulatedPorts::add(int port, SimDeviceState state) {
  auto &slot = devices_[port];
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

void SimulatedPort::SetOpen(bool Value) {
  if (Value == open_) return;
  open_ = Value && ports_.listed(comNumber_) && !ports_.held(comNumber_);
  if (open_) ++opened_;
}

void SimulatedPort::OpenLine(int ComNumber, int Baud) {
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
  return device ? char(device->read(ports_.clock.Now())) : 0;
}

unsigned long SimulatedPort::PutChar(char Value) {
  if (!open_) return 0;
  if (InMemoryDevice *device = Device()) device->write(std::uint8_t(Value), ports_.clock.Now());
  return 1;
}

void SimulatedPort::FlushInBuffer() {
  ++flushes_;
  if (InMemoryDevice *device = Device()) device->flush(ports_.clock.Now());
}
