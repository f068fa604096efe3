#pragma once
// What the dialog tests share: a clean link state per test, device records, and a
// way to drive a modal dialog from inside its loop.

#include "devicelink/core/DeviceInfo.h"
#include "devicelink/core/LinkSession.h"
#include "platform/core/Cp1251.h"
#include "platform/core/MessageBox.h"

#include <QDialog>
#include <QLocale>
#include <QWidget>
#include <array>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
  void TearDown() override { SetModalHandler({}); }

  TLinkSessionScope session; // the test's own link state
};

// A record as the port search leaves it; texts are written as Windows-1251 bytes.
inline TDeviceInfo MakeDevice(int kind, const QString &port, int number, std::array<int, 4> subNumbers = {-1, -1, -1, -1},
                              const QString &version = QString()) {
  TDeviceInfo device{};
  device.DeviceKind = kind;
  device.DeviceNumber = number;
  for (int i = 0; i < 4; ++i) device.SubNumbers[i] = subNumbers[i];
  const QByteArray portBytes = ToCp1251(port).left(sizeof device.PortName - 1);
  std::memcpy(device.PortName, portBytes.constData(), portBytes.size());
  const QByteArray versionBytes = ToCp1251(version).left(sizeof device.VersionText - 1);
  std::memcpy(device.VersionText, versionBytes.constData(), versionBytes.size());
  device.PortBaud = 115200;
  return device;
}

inline void AddFound(const TDeviceInfo &device) { Link().FoundDevices.push_back(std::make_unique<TDeviceInfo>(device)); }

inline bool SameRecord(const TDeviceInfo &a, const TDeviceInfo &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <typename Widget>
Widget *Child(const QWidget *parent, const char *name) {
  auto *child = parent->findChild<Widget *>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Runs the dialog through the modal seam; steps act inside its loop. A dialog that
// steps leave open ends with LeftOpen.
constexpr int LeftOpen = -99;
inline int RunModal(QDialog &dialog, const std::function<void(QDialog *)> &steps) {
  SetModalHandler([&](QDialog *shown) {
    steps(shown);
    return LeftOpen;
  });
  const int result = ShowModal(&dialog);
  SetModalHandler({});
  return result;
}
