#pragma once
// The version block a build embeds in each program file, in the ELF section
// ".program_version", and the reader of VersionInfo.h takes back at run time.
//
// Layout, little-endian, no padding:
//   0   "KVER"
//   4   u32 total size of the block
//   8   u16 translation count T
//   10  u16 string count S
//   12  T translations of (u16 language, u16 code page)
//   ..  S strings of (u16 key length K, u16 value length V, K key bytes, V value bytes, 0)
// A key is the string table's key and the string's name, "041904E3\ProductName"; a
// value is UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace version_block {

inline constexpr char Magic[4] = {'K', 'V', 'E', 'R'};
inline constexpr std::size_t HeaderSize = 12;
inline constexpr std::size_t TranslationSize = 4;
inline constexpr std::size_t StringHeaderSize = 4;
inline constexpr std::size_t TableKeyLength = 8; // language and code page in hex digits
// The section's name as a literal for the section attribute of the generated source.
#define PROGRAM_VERSION_SECTION ".program_version"
inline constexpr char SectionName[] = PROGRAM_VERSION_SECTION;

inline constexpr std::array<std::string_view, 4> StringNames = {
    "ProductName", "FileVersion", "FileDescription", "CompanyName"};

// The block's size when the four strings' values add up to valuesLength bytes.
constexpr std::size_t BlockSize(std::size_t valuesLength) {
  std::size_t size = HeaderSize + TranslationSize;
  for (std::string_view name : StringNames)
    size += StringHeaderSize + TableKeyLength + 1 + name.size() + 1;
  return size + valuesLength;
}

template <std::size_t N>
constexpr void Put16(std::array<unsigned char, N> &block, std::size_t &at, std::uint32_t value) {
  block[at++] = static_cast<unsigned char>(value & 0xFF);
  block[at++] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

template <std::size_t N>
constexpr void PutHex16(std::array<unsigned char, N> &block, std::size_t &at, std::uint16_t value) {
  constexpr char digits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) block[at++] = digits[(value >> shift) & 0xF];
}

// One translation and the four strings (ProductName, FileVersion, FileDescription,
// CompanyName), built at compile time from string literals.
template <std::size_t A, std::size_t B, std::size_t C, std::size_t D>
constexpr auto MakeBlock(std::uint16_t language, std::uint16_t codePage, const char (&product)[A],
                         const char (&fileVersion)[B], const char (&description)[C],
                         const char (&company)[D]) {
  constexpr std::size_t size = BlockSize(A + B + C + D - 4);
  static_assert(A <= 0x10000 && B <= 0x10000 && C <= 0x10000 && D <= 0x10000, "version string too long");
  std::array<unsigned char, size> block{};
  const std::string_view values[] = {{product, A - 1}, {fileVersion, B - 1}, {description, C - 1}, {company, D - 1}};
  std::size_t at = 0;
  for (char c : Magic) block[at++] = static_cast<unsigned char>(c);
  Put16(block, at, size & 0xFFFF);
  Put16(block, at, size >> 16);
  Put16(block, at, 1);
  Put16(block, at, static_cast<std::uint32_t>(StringNames.size()));
  Put16(block, at, language);
  Put16(block, at, codePage);
  for (std::size_t i = 0; i < StringNames.size(); ++i) {
    Put16(block, at, static_cast<std::uint32_t>(TableKeyLength + 1 + StringNames[i].size()));
    Put16(block, at, static_cast<std::uint32_t>(values[i].size()));
    PutHex16(block, at, language);
    PutHex16(block, at, codePage);
    block[at++] = '\\';
    for (char c : StringNames[i]) block[at++] = static_cast<unsigned char>(c);
    for (char c : values[i]) block[at++] = static_cast<unsigned char>(c);
    block[at++] = 0;
  }
  return block;
}

} // namespace version_block
