#pragma once
// Set while the device memory is being read: the main window's watchdog then leaves
// the link state alone, as the readings pause during the read.
extern bool MemoryReading;
