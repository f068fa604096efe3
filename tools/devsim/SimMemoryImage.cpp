/*
 * Makes memory images in three ways: written piece by piece with the builder, loaded from a file,
 * or made up as a demo. The builder's writing methods all end in Put, which stores one byte at
 * position_ and keeps end_ at the furthest position reached. Build copies the bytes into an image
 * and leaves the builder as it was, so writing can go on afterwards.
 */
#include "tools/devsim/SimMemoryImage.h"

#include <algorithm>
#include <cmath>
#include <fstream>

// A byte outside the memory is dropped, but the position still advances, so Position() can exceed
// SimMemorySize.
void SimMemoryBuilder::Put(std::uint8_t byte) {
  if (position_ >= 0 && position_ < SimMemorySize) bytes_[std::size_t(position_)] = byte;
  ++position_;
  // Going back with At and overwriting doesn't shrink the used size: after 100 bytes, At(10) and
  // one word leave end_ at 100.
  end_ = std::max(end_, position_);
}

SimMemoryBuilder &SimMemoryBuilder::Word(std::uint16_t word) {
  Put(std::uint8_t(word));
  Put(std::uint8_t(word >> 8));
  return *this;
}

SimMemoryBuilder &SimMemoryBuilder::Header(int year, int month, int day, int hour, int minute, int second,
                                           std::uint16_t interval) {
  return HeaderBytes({ToBcd(year - 2000), ToBcd(month), ToBcd(day), ToBcd(hour), ToBcd(minute), ToBcd(second)},
                     interval);
}

// A header takes ten bytes: two of FE, six of time and the interval, low byte first.
SimMemoryBuilder &SimMemoryBuilder::HeaderBytes(const std::array<std::uint8_t, 6> &bcd, std::uint16_t interval) {
  Put(0xFE);
  Put(0xFE);
  for (std::uint8_t b : bcd) Put(b);
  return Word(interval);
}

SimMemoryBuilder &SimMemoryBuilder::Values(std::initializer_list<std::uint16_t> tenths) {
  for (std::uint16_t v : tenths) Word(v);
  return *this;
}

SimMemoryBuilder &SimMemoryBuilder::Values(const std::vector<std::uint16_t> &tenths) {
  for (std::uint16_t v : tenths) Word(v);
  return *this;
}

SimMemoryBuilder &SimMemoryBuilder::Marker(std::uint16_t flags) {
  Put(0xFB);
  Put(0xFB);
  return Word(flags);
}

SimMemoryBuilder &SimMemoryBuilder::Bytes(std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) Put(b);
  return *this;
}

// Moving alone leaves end_ unchanged; once a byte is written after a gap, the gap counts as used.
SimMemoryBuilder &SimMemoryBuilder::At(int offset) {
  position_ = offset;
  return *this;
}

// end_ also counts dropped bytes, hence the cap.
SimMemoryImage SimMemoryBuilder::Build() const { return Build(std::min(end_, SimMemorySize)); }

// The size is taken as given, so an image can report one that doesn't match its contents.
SimMemoryImage SimMemoryBuilder::Build(std::int32_t used) const {
  SimMemoryImage image;
  image.bytes = bytes_;
  image.used = used;
  return image;
}

bool LoadSimMemoryImage(const std::string &path, SimMemoryImage &image, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // One byte more than the memory holds, so that a file that is too long shows up in the count.
  std::vector<std::uint8_t> bytes(SimMemorySize + 1);
  in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
  const std::streamsize got = in.gcount();
  // A file shorter than the buffer sets the end and fail bits, which is expected here; only bad()
  // means a read error.
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  if (got > SimMemorySize) {
    error = path + " is longer than the memory (" + std::to_string(SimMemorySize) + " bytes)";
    return false;
  }
  // The caller's image is untouched until here, so a failed load leaves it as it was.
  image = SimMemoryImage{};
  std::copy_n(bytes.begin(), got, image.bytes.begin());
  image.used = std::int32_t(got);
  return true;
}

SimMemoryImage DemoMemoryImage(int variant) {
  // Days run from 1 to 28 for variants from 0 up, so day + 1 below is still a date in March.
  const int day = 1 + (variant % 28);
  const double base = 120.0 + 40.0 * (variant % 5); // tenths of a kilonewton
  SimMemoryBuilder memory;

  // An hour of loads every 10 s, rising and falling.
  std::vector<std::uint16_t> loads;
  for (int n = 0; n < 360; ++n)
    loads.push_back(std::uint16_t(std::lround(base + 80.0 * std::sin(n / 30.0) + (n % 7))));
  memory.Header(2024, 3, day, 8, 0, 0, 10).Values(loads);

  // Ten minutes every second with a hardware error, out-of-range values and words
  // that carry nothing.
  memory.Header(2024, 3, day, 13, 30, 15, 1);
  for (int n = 0; n < 600; ++n) {
    if (n == 200) memory.Marker(0x0201);
    // These words come in addition to the 600 values, not in place of any.
    if (n == 300) memory.Word(0xFFFF).Word(0x5555).Word(0xAAAA);
    if (n >= 420 && n < 423) memory.OutOfRange();
    else memory.Value(std::uint16_t(base + n % 50));
  }

  // A day every minute, unloaded for a while (zero values).
  memory.Header(2024, 3, day + 1, 0, 0, 0, 60);
  for (int n = 0; n < 1440; ++n) memory.Value(n >= 600 && n < 610 ? 0 : std::uint16_t(base / 2 + n % 11));
  // Every variant comes to 4840 used bytes: 730, 1220 and 2890 for the three recordings.
  return memory.Build();
}
