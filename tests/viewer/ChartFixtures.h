#pragma once
// Settings and recordings for the chart's tests, benchmark and screenshots.

#include "platform/core/DateTime.h"
#include "viewer/core/ProgramSettings.h"

#include <cstddef>
#include <vector>

using namespace viewer;

struct TRecording {
  std::vector<TDateTime> Dates;
  std::vector<double> Loads;
};

// A three-minute recording, one reading every 2 s from 2004-03-05 14:20:00: the load
// rises to about 250 kN, holds with some ripple and falls back.
TRecording FixtureRecording();

// n readings a given number of milliseconds apart from start, loads in 0..300 kN.
TRecording RegularRecording(std::size_t n, TDateTime start, int stepMSecs);

TDateTime At(int year, int month, int day, int hour, int minute, int second, int msec = 0);
