/*
 * Holds the single definition of the flag, which starts out false.
 */
#include "MemoryReadingFlag.h"

bool MemoryReading = false;
