#pragma once
// Serial ports in memory for core tests of the link: each COMn may hold an
// InMemoryDevice, listed to the programs through a folder of COMn entries
// (SERIALCOMM_DIR) so that the presence check and the port search see it, and the
// link's clock is a test clock whose pauses only move its time on. A transaction, a
// memory read of 1026 requests or a connect then takes no real time.

#include "devicelink/core/LinkClock.h"
#include "devicelink/core/LinkSession.h"
#include "serial/LinkPort.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/InMemoryDevice.h"

#include <QByteArray>
#include <map>
#include <memory>
#include <set>

// The link's time in a test: it starts at an arbitrary point and moves only when the
// link pauses or the test advances it.
class TestClock : public TLinkClock {
public:
  TimePoint Now() override { return now_; }
  void Pause(Duration span) override { now_ += span; }
  void Advance(Duration span) { now_ += span; }
  // Time passed since the clock was made.
  Duration Elapsed() const { return now_ - start_; }

private:
  TimePoint start_ = TimePoint(std::chrono::hours(24));
  TimePoint now_ = start_;
};

// The devices, the port list, the clock and a link session; installs the session, the
// clock and the list for its own lifetime.
class SimulatedPorts {
public:
  // The test's own link state, in force while the ports are.
  TLinkSessionScope session;

  SimulatedPorts();
  ~SimulatedPorts();
  SimulatedPorts(const SimulatedPorts &) = delete;
  SimulatedPorts &operator=(const SimulatedPorts &) = delete;

  // A device on COMn, listed.
  InMemoryDevice &add(int port, SimDeviceState state = {});
  InMemoryDevice *device(int port);
  // COMn listed without a device behind it: it opens, and nothing answers.
  void addEmpty(int port);
  // The entry leaves the port list / comes back.
  void unplug(int port);
  void plug(int port);
  // Another program holds the port: it cannot be opened.
  void hold(int port, bool held = true);
  bool held(int port) const { return held_.count(port) != 0; }
  bool listed(int port) const;

  TestClock clock;

private:
  TempDir folder_;
  QByteArray previousList_;
  bool hadList_ = false;
  std::map<int, std::unique_ptr<InMemoryDevice>> devices_;
  std::set<int> held_;
};

// The program's port onto them: what the main window's ComPort1 is in the programs.
class SimulatedPort : public TLinkPort {
public:
  explicit SimulatedPort(SimulatedPorts &ports) : ports_(ports) {}

  int ComNumber() const override { return comNumber_; }
  bool Open() const override { return open_; }
  void SetOpen(bool Value) override;
  void OpenLine(int ComNumber, int Baud) override;
  unsigned long InBuffUsed() const override;
  char GetChar() override;
  unsigned long PutChar(char Value) override;
  void FlushInBuffer() override;
  void FlushOutBuffer() override {}

  int Baud() const { return baud_; }
  int Opened() const { return opened_; }   // times the port was opened
  int Flushes() const { return flushes_; } // input flushes

private:
  InMemoryDevice *Device() const;

  SimulatedPorts &ports_;
  int comNumber_ = 0;
  int baud_ = 0;
  bool open_ = false;
  int opened_ = 0;
  int flushes_ = 0;
};
