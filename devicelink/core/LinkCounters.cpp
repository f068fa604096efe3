/*
 * Adds to, clears and copies the three traffic counters of a device record.
 */
#include "devicelink/core/LinkCounters.h"

void CountBytesSent(TDeviceInfo &Device, int count) { Device.BytesSent += count; }

void CountByteReceived(TDeviceInfo &Device) { Device.BytesReceived += 1; }

void CountBadPacket(TDeviceInfo &Device) { Device.BadPackets += 1; }

void ClearCounters(TDeviceInfo &Device) {
  Device.BytesSent = 0;
  Device.BytesReceived = 0;
  Device.BadPackets = 0;
}

// Overwrites instead of adding: what Device itself had counted before is lost.
void TakeCounters(TDeviceInfo &Device, const TDeviceInfo &Counted) {
  Device.BytesSent = Counted.BytesSent;
  Device.BytesReceived = Counted.BytesReceived;
  Device.BadPackets = Counted.BadPackets;
}
