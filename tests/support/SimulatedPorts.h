#pragma once
// Serial ports in memory for tests of the link and of the windows: each COMn may hold
// an InMemoryDevice, listed to the programs through a folder of COMn entries
// (SERIALCOMM_DIR) so that the presence check and the port search see it, and the
// link's clock is a test clock whose pauses only move its time on. A transaction, a
// memory read of 1026 requests or a connect then takes no real time.

#include "devicelink/core/LinkClock.h"
#include "devicelink/core/LinkSession.h"
#include "serial/LinkPort.h"
#include "tests/support/TempDir.h"
#include "tools/devsim/InMemoryDevice.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <set>

// The link's time in a test: it starts at an arbitrary point and moves only when the
// link pauses or the test advances it.
class TestClock : public TLinkClock {
public:
  TimePoint Now() override { return now_; }
  void Pause(Duration span) override { Advance(span); }
  void Advance(Duration span) {
    now_ += span;
    if (Moved) Moved();
  }
  // Time passed since the clock was made.
  Duration Elapsed() const { return now_ - start_; }
  // Called whenever the time has moved on.
  std::function<void()> Moved;

private:
  TimePoint start_ = TimePoint(std::chrono::hours(24));
  TimePoint now_ = start_;
};

// The devices, the port list, the clock and a link session; installs the session, the
// clock and the list for its own lifetime.
class SimulatedPort;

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
  friend class SimulatedPort;

  TempDir folder_;
  QByteArray previousList_;
  bool hadList_ = false;
  std::map<int, std::unique_ptr<InMemoryDevice>> devices_;
  std::set<int> held_;
  std::set<SimulatedPort *> ports_; // told when the clock moves
};

// The program's port onto them: what the main window's TCommPort is in the programs.
// It raises the two receive events as that port does, without real time: whenever the
// test clock moves (a test's Advance, the link's pauses, WaitServingWindows), one of
// the events is hooked and bytes have arrived by then that no event announced yet, a
// call is posted to the event loop that raises OnRxDSignal and then OnDataReceived, so
// that whatever serves the windows meanwhile hands them to the window's receive path.
// deliver() raises them at once instead.
class SimulatedPort : public TLinkPort {
public:
  explicit SimulatedPort(SimulatedPorts &ports);
  ~SimulatedPort() override;
  SimulatedPort(const SimulatedPort &) = delete;
  SimulatedPort &operator=(const SimulatedPort &) = delete;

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

  // Raises both receive events now when bytes have arrived by the clock's now;
  // returns whether it did.
  bool deliver();
  // Moves the clock on by span in steps (1 ms by default), serving the posted events
  // and the windows after each, as the program's event loop would meanwhile.
  void pass(TLinkClock::Duration span, TLinkClock::Duration step = std::chrono::milliseconds(1));
  // The same until done() holds (looked at before each step) or within has passed;
  // returns done().
  bool passUntil(const std::function<bool()> &done, TLinkClock::Duration within,
                 TLinkClock::Duration step = std::chrono::milliseconds(1));

private:
  friend class SimulatedPorts;

  InMemoryDevice *Device() const;
  // The clock moved: post the events when bytes arrived that none announced.
  void TimeMoved();

  SimulatedPorts &ports_;
  int comNumber_ = 0;
  int baud_ = 0;
  bool open_ = false;
  int opened_ = 0;
  int flushes_ = 0;
  unsigned long announced_ = 0; // bytes waiting that the events have announced or the program took in view
  bool posted_ = false;         // a call raising the events is on its way
  QObject context_;             // the posted calls go with the port
};
