#pragma once
// The recording memory of a simulated device: 1024 pages of 264 bytes, erased (FF)
// where nothing was recorded, and the used size the device reports. Images are built
// from recordings (a header with the BCD start time and the interval, then value
// words, hardware-error markers and the words that carry nothing), loaded from a file
// such as the viewer's debug dump, or made up as a demo.

#include "tools/devsim/SimBcd.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

constexpr int SimMemoryPageCount = 1024;
constexpr int SimMemoryPageSize = 264;
constexpr int SimMemorySize = SimMemoryPageCount * SimMemoryPageSize; // 270,336

struct SimMemoryImage {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(SimMemorySize, 0xFF);
  std::int32_t used = 0; // what the used-size request answers, trusted by nobody
};

// What a device holds: one image for a ВСК-4М, one per attached device of a ТРМД in
// the order of its list.
struct SimMemory {
  std::vector<SimMemoryImage> images;
  int selected = 0; // the image the last used-size request chose; pages come from it
};

// Writes recordings into an image from its start, word by word (little-endian).
class SimMemoryBuilder {
public:
  // FE FE, year (from 2000), month, day, hour, minute, second in BCD, the interval.
  SimMemoryBuilder &Header(int year, int month, int day, int hour, int minute, int second, std::uint16_t interval);
  // A header with the six time bytes as given, valid or not.
  SimMemoryBuilder &HeaderBytes(const std::array<std::uint8_t, 6> &bcd, std::uint16_t interval);
  SimMemoryBuilder &Value(std::uint16_t tenths) { return Word(tenths); }
  SimMemoryBuilder &Values(std::initializer_list<std::uint16_t> tenths);
  SimMemoryBuilder &Values(const std::vector<std::uint16_t> &tenths);
  SimMemoryBuilder &Marker(std::uint16_t flags);      // FB FB and the hardware-error flags
  SimMemoryBuilder &OutOfRange() { return Word(0xFCFC); }
  SimMemoryBuilder &Word(std::uint16_t word);         // any word: FF FF, 55 55, AA AA, 0 ...
  SimMemoryBuilder &Bytes(std::initializer_list<std::uint8_t> bytes);
  // Goes on writing at this offset (a gap stays erased).
  SimMemoryBuilder &At(int offset);

  int Position() const { return position_; }
  // The image with the bytes written (those past the memory dropped); the used size is
  // the end of the furthest byte written unless one is given.
  SimMemoryImage Build() const;
  SimMemoryImage Build(std::int32_t used) const;

private:
  void Put(std::uint8_t byte);

  std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(SimMemorySize, 0xFF);
  int position_ = 0;
  int end_ = 0;
};


// An image from a file of at most SimMemorySize bytes (the rest erased); the used size
// is the file's length. False with a reason when the file cannot be read or is longer.
bool LoadSimMemoryImage(const std::string &path, SimMemoryImage &image, std::string &error);

// A few recordings to try reading memory by hand; `variant` makes each device's differ
// (start days, loads). Values with loads, a hardware-error marker, out-of-range and zero
// values, and words that carry nothing.
SimMemoryImage DemoMemoryImage(int variant);
