/*
 * Builds recordings by formula, so that each run gives the same times and loads and tests can
 * compare them with fixed numbers.
 */
#include "tests/viewer/ChartFixtures.h"

#include "viewer/core/ProgramSettings.h"

#include <cmath>
#include <cstring>

using namespace viewer;


TDateTime At(int year, int month, int day, int hour, int minute, int second, int msec) {
  TDateTime t = 0;
  TryEncodeDateTime({year, month, day, hour, minute, second, msec}, t);
  return t;
}

TRecording FixtureRecording() {
  TRecording r;
  const TDateTime start = At(2004, 3, 5, 14, 20, 0);
  for (int i = 0; i <= 90; ++i) {
    const double t = i / 90.0;
    // Rises to 250 at t = 0.25, holds until 0.8 and then falls to 250 - 1200 * 0.2 = 10 at the
    // end, before the ripple.
    double load = t < 0.25 ? 1000 * t : t > 0.8 ? 250 - 1200 * (t - 0.8) : 250;
    load += 6 * std::sin(i * 0.9) + 3 * std::sin(i * 2.3);
    r.Dates.push_back(IncMilliSeconds(start, std::int64_t(i) * 2000));
    r.Loads.push_back(std::round(std::max(0.0, load) * 10) / 10);
  }
  return r;
}

TRecording RegularRecording(std::size_t n, TDateTime start, int stepMSecs) {
  TRecording r;
  r.Dates.reserve(n);
  r.Loads.reserve(n);
  const std::int64_t base = DateTimeToMSecs(start);
  for (std::size_t i = 0; i < n; ++i) {
    // Counted from the start in whole milliseconds, so that no rounding adds up over a long
    // recording.
    r.Dates.push_back(MSecsToDateTime(base + std::int64_t(i) * stepMSecs));
    r.Loads.push_back(150 + 120 * std::sin(double(i) * 0.001) + 20 * std::sin(double(i) * 0.37));
  }
  return r;
}
