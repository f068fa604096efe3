/*
 * Finds the version block in an ELF program file by walking its section headers, and looks up
 * values in a copy of that block. Asking for the size and fetching the copy each open the file and
 * search it anew, so nothing is remembered between the two calls. A caller asks for the size,
 * provides a buffer of that size, has it filled, and then queries the buffer. Lookups work on the
 * copied bytes alone and hand back pointers into them.
 */
#include "platform/core/VersionInfo.h"

#include "platform/core/VersionBlock.h"

#include <QFile>
#include <bit>
#include <cstring>
#include <elf.h>
#include <limits>
#include <optional>

static_assert(std::endian::native == std::endian::little, "the block and the ELF reader assume a little-endian host");

namespace {
using namespace version_block;

// A place in the file: offset counts from the file's start, and size is the length the block's own
// header gives.
struct Region {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// Put together byte by byte, so p needs no alignment: the bytes 34 12 give 0x1234.
std::uint32_t Get16(const unsigned char *p) { return p[0] | (std::uint32_t(p[1]) << 8); }
std::uint32_t Get32(const unsigned char *p) { return Get16(p) | (Get16(p + 2) << 16); }

// True when [offset, offset + size) lies inside a file of fileSize bytes.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  // Written without offset + size, which could wrap around. The first test keeps the subtraction
  // from going below zero: in a file of 100 bytes, offset 90 leaves room for 10, so size 20 is
  // refused.
  return offset <= fileSize && size <= fileSize - offset;
}

bool ReadAt(QFile &file, std::uint64_t offset, void *data, std::uint64_t size) {
  // Both values must survive the conversion to qint64. A short read counts as a failure, so
  // callers never work on a half-filled buffer.
  if (offset > std::uint64_t(std::numeric_limits<qint64>::max()) || size > 0x7FFFFFFF) return false;
  return file.seek(qint64(offset)) && file.read(static_cast<char *>(data), qint64(size)) == qint64(size);
}

// The block's header says how long it is; the length must fit the room it sits in.
std::optional<std::uint32_t> BlockLength(const unsigned char *header, std::uint64_t room) {
  if (std::memcmp(header, Magic, sizeof Magic) != 0) return {};
  const std::uint32_t total = Get32(header + 4);
  if (total < HeaderSize || total > room) return {};
  return total;
}

// The version block in the section ".program_version" of an ELF file of either class.
// Every offset and size taken from the file is checked against the file's size.
template <typename Ehdr, typename Shdr>
std::optional<Region> FindBlock(QFile &file, std::uint64_t fileSize) {
  Ehdr header;
  if (!ReadAt(file, 0, &header, sizeof header)) return {};
  // Entries larger than Shdr are accepted, since the table is stepped through by e_shentsize. ELF
  // stores a section count too large for e_shnum as 0, and such a file is treated as having no
  // block.
  if (header.e_shentsize < sizeof(Shdr) || header.e_shnum == 0 || header.e_shstrndx == SHN_UNDEF ||
      header.e_shstrndx >= header.e_shnum)
    return {};
  if (!Within(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize, fileSize)) return {};

  const auto readSection = [&](unsigned index, Shdr &section) {
    return ReadAt(file, header.e_shoff + std::uint64_t(index) * header.e_shentsize, &section, sizeof section);
  };
  Shdr names;
  if (!readSection(header.e_shstrndx, names) || names.sh_type == SHT_NOBITS ||
      !Within(names.sh_offset, names.sh_size, fileSize))
    return {};

  // Comparing the NUL as well keeps a longer name that merely begins with the wanted one from
  // matching.
  constexpr std::size_t wantedLength = sizeof SectionName; // with its NUL
  char name[wantedLength];
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Shdr section;
    if (!readSection(i, section)) return {};
    // A name with fewer than 17 bytes left in the name table cannot be the wanted one, so the
    // section is passed over and the search goes on.
    if (!Within(section.sh_name, wantedLength, names.sh_size)) continue;
    if (!ReadAt(file, names.sh_offset + section.sh_name, name, wantedLength)) return {};
    if (std::memcmp(name, SectionName, wantedLength) != 0) continue;

    if (section.sh_type == SHT_NOBITS || section.sh_size < HeaderSize ||
        !Within(section.sh_offset, section.sh_size, fileSize))
      return {};
    unsigned char blockHeader[HeaderSize];
    if (!ReadAt(file, section.sh_offset, blockHeader, sizeof blockHeader)) return {};
    const auto length = BlockLength(blockHeader, section.sh_size);
    if (!length) return {};
    // The block's own length is returned, so bytes after it in the section are left out.
    return Region{section.sh_offset, *length};
  }
  return {};
}

std::optional<Region> FindBlock(QFile &file) {
  const qint64 size = file.size();
  if (size < EI_NIDENT) return {};
  unsigned char ident[EI_NIDENT];
  if (!ReadAt(file, 0, ident, sizeof ident)) return {};
  // The identification bytes are laid out alike in both ELF classes, so they are checked before a
  // header type is chosen.
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB) return {};
  switch (ident[EI_CLASS]) {
  case ELFCLASS64: return FindBlock<Elf64_Ehdr, Elf64_Shdr>(file, std::uint64_t(size));
  case ELFCLASS32: return FindBlock<Elf32_Ehdr, Elf32_Shdr>(file, std::uint64_t(size));
  default: return {};
  }
}

bool StartsWithNoCase(const QString &text, const QString &prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}
} // namespace

std::uint32_t GetFileVersionInfoSize(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const auto block = FindBlock(file);
  return block ? std::uint32_t(block->size) : 0;
}

bool GetFileVersionInfo(const QString &fileName, std::uint32_t size, void *data) {
  if (!data) return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const auto block = FindBlock(file);
  // The file may have changed since its size was asked: the block must still fit.
  if (!block || block->size > size) return false;
  if (!ReadAt(file, block->offset, data, block->size)) return false;
  // The header is checked again in the copy, because the file was read once to find the block and
  // once more to copy it.
  return BlockLength(static_cast<const unsigned char *>(data), block->size).has_value();
}

bool VerQueryValue(const void *block, const QString &subBlock, const void **buffer, std::uint32_t *length) {
  if (!block || !buffer || !length) return false;
  const auto *bytes = static_cast<const unsigned char *>(block);
  // The buffer's size is not passed in, so the header's length is the limit for everything below;
  // the buffer must hold that many bytes.
  const auto total = BlockLength(bytes, std::numeric_limits<std::uint32_t>::max());
  if (!total) return false;

  std::uint64_t at = HeaderSize;
  const std::uint64_t translationBytes = std::uint64_t(Get16(bytes + 8)) * TranslationSize;
  const std::uint32_t stringCount = Get16(bytes + 10);
  // BlockLength guarantees at least HeaderSize bytes, so this subtraction cannot go below zero.
  if (translationBytes > *total - at) return false;
  if (subBlock.compare("\\VarFileInfo\\Translation", Qt::CaseInsensitive) == 0) {
    *buffer = bytes + at;
    *length = std::uint32_t(translationBytes);
    return true;
  }
  at += translationBytes;

  const QString prefix = "\\StringFileInfo\\";
  if (!StartsWithNoCase(subBlock, prefix)) return false;
  const QString wanted = subBlock.mid(prefix.size());
  // Before each entry, at is no greater than the total. An entry with the 20-byte key
  // "041904E3\ProductName" and a 4-byte value takes 4 + 20 + 4 + 1 = 29 bytes.
  for (std::uint32_t i = 0; i < stringCount; ++i) {
    if (StringHeaderSize > *total - at) return false;
    const std::uint32_t keyLength = Get16(bytes + at);
    const std::uint32_t valueLength = Get16(bytes + at + 2);
    const std::uint64_t entryLength = StringHeaderSize + std::uint64_t(keyLength) + valueLength + 1;
    if (entryLength > *total - at) return false;
    const unsigned char *key = bytes + at + StringHeaderSize;
    const unsigned char *value = key + keyLength;
    // Callers are promised NUL-terminated text, so an entry without its NUL makes the lookup fail.
    if (value[valueLength] != 0) return false;
    if (QString::fromUtf8(reinterpret_cast<const char *>(key), keyLength).compare(wanted, Qt::CaseInsensitive) == 0) {
      *buffer = value;
      *length = valueLength;
      return true;
    }
    at += entryLength;
  }
  return false;
}
