#include "CalibTable.h"

#include <algorithm>

namespace calibration {

namespace {
constexpr int EntrySize = 8;
constexpr int LastIndexOffset = 88;

unsigned U16(const std::uint8_t *p) { return p[0] | p[1] << 8; }
std::int32_t I32(const std::uint8_t *p) {
  return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24);
}
} // namespace

int TableLastIndex(const TTableBlock &block) {
  return std::min(int(U16(block.data() + LastIndexOffset)), TablePoints - 1);
}

void UnpackTableBlock(const TTableBlock &block, TCalibTable &table) {
  const int last = TableLastIndex(block);
  for (int i = 0; i <= last; ++i) {
    const std::uint8_t *p = block.data() + EntrySize * i;
    table[std::size_t(i)].Adc = std::int16_t(U16(p));
    table[std::size_t(i)].K = I32(p + 2);
    table[std::size_t(i)].B = std::int16_t(U16(p + 6));
  }
}

} // namespace calibration
