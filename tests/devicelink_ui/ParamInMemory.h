#pragma once
// The device parameters window against a ВСК-4М in memory on COM3, connected, whose
// recording parameters read 60 and 1 s and the two further words 7 and 0x8000; the
// program's link-error box has a text for the device's error 7 beside the common ones,
// and the boxes shown are kept as "caption: text".

#include "devicelink/core/Link.h"
#include "devicelink/core/LinkSession.h"
#include "tests/devicelink_ui/DialogTestSupport.h"
#include "tests/support/SimulatedPorts.h"

#include <QString>
#include <vector>

class ParamInMemoryTest : public DialogTest {
protected:
  static constexpr std::uint8_t ReadRecordCommand = 0x15, WriteRecordCommand = 0x16;

  void SetUp() override {
    DialogTest::SetUp();
    sim.setEcho(ReadRecordCommand, {0x3C, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x80});
    sim.setEcho(WriteRecordCommand, {});
    port.OpenLine(3, 115200);
    Link().Port = &port;
    Link().CurrentDevice = MakeDevice(1, "COM3", 1234);
    Link().DeviceConnected = true;
    SetLinkErrorBox(ProgramLinkErrors);
    SetMessageBoxHandler([this](const QString &text, const QString &caption, int) {
      boxes.push_back(caption + ": " + text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    DialogTest::TearDown();
  }

  std::vector<SimRequest> RequestsOf(std::uint8_t command) const {
    std::vector<SimRequest> found;
    for (const SimRequest &r : sim.requests())
      if (r.command() == command) found.push_back(r);
    return found;
  }

  static inline const TLinkErrorBox ProgramLinkErrors{
      {{lrNoAnswer, NoLinkText}, {lrBadChecksum, TransferErrorText}, {DeviceErrorResult(7), "точка не принята"}},
      false};

  SimulatedPorts ports;
  InMemoryDevice &sim = ports.add(3);
  SimulatedPort port{ports};
  std::vector<QString> boxes;
};
