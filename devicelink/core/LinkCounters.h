#pragma once
// The traffic counters of a device record (BytesSent, BytesReceived, BadPackets),
// which the information window and the test protocol show: they change here only.

#include "devicelink/core/DeviceInfo.h"

void CountBytesSent(TDeviceInfo &Device, int count);
void CountByteReceived(TDeviceInfo &Device);
void CountBadPacket(TDeviceInfo &Device);
// All three back to 0: a count from now on.
void ClearCounters(TDeviceInfo &Device);
// The three of another record of the same device, which counted meanwhile.
void TakeCounters(TDeviceInfo &Device, const TDeviceInfo &Counted);
