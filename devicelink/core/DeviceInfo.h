#pragma once
// The record of one device on one port. Plug-ins receive it whole, so its 176-byte
// layout is fixed.

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct TDeviceInfo {
  std::int32_t DeviceKind;      // 0 none, 1 ВСК-4М, 2 ТРМД
  char VersionText[100];        // from the identify answer's first "ve", NUL-terminated
  std::int32_t DeviceNumber;    // 24-bit
  std::int32_t SubNumbers[4];   // attached devices of a ТРМД, -1 for none
  std::int32_t LastSubDevice;   // first 0x21 entry with status bit 7 clear, else 0
  std::int32_t CalibCode;       // ВСК-4М only
  char PortName[12];            // "COMn"
  std::int32_t PortBaud;
  std::int32_t LinkState;       // 0 no exchange, 1 exchanging
  double BytesSent;
  double BytesReceived;
  std::int32_t BadPackets;
  std::uint8_t Reserved[4];
};

static_assert(sizeof(TDeviceInfo) == 176);
static_assert(std::is_standard_layout_v<TDeviceInfo> && std::is_trivially_copyable_v<TDeviceInfo>);
static_assert(offsetof(TDeviceInfo, DeviceKind) == 0);
static_assert(offsetof(TDeviceInfo, VersionText) == 4);
static_assert(offsetof(TDeviceInfo, DeviceNumber) == 104);
static_assert(offsetof(TDeviceInfo, SubNumbers) == 108);
static_assert(offsetof(TDeviceInfo, LastSubDevice) == 124);
static_assert(offsetof(TDeviceInfo, CalibCode) == 128);
static_assert(offsetof(TDeviceInfo, PortName) == 132);
static_assert(offsetof(TDeviceInfo, PortBaud) == 144);
static_assert(offsetof(TDeviceInfo, LinkState) == 148);
static_assert(offsetof(TDeviceInfo, BytesSent) == 152);
static_assert(offsetof(TDeviceInfo, BytesReceived) == 160);
static_assert(offsetof(TDeviceInfo, BadPackets) == 168);
static_assert(offsetof(TDeviceInfo, Reserved) == 172);
