/*
 * Tests how a version block is found in an ELF file, copied out and queried by path. The first
 * test reads the block built into the running test program; the others write small ELF files made
 * around a sample block, or query the block in memory. Reading goes in three steps: ask for the
 * size, fetch that many bytes, then look up values, which point into the fetched buffer. The later
 * tests damage the file or the block and expect a plain refusal or a result that stays inside the
 * buffer.
 */
#include "platform/core/ProgramFolder.h"
#include "platform/core/VersionBlock.h"
#include "platform/core/VersionInfo.h"
#include "tests/support/ElfTestFile.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>
#include <vector>

namespace {
// This test program's own block, embedded by its build.
constexpr char OwnProduct[] = "Проверка \"версий\" \\ 1"; // quotes and a backslash survive the build
// The build must embed exactly these texts, since the first test compares them with what it reads
// from its own program file.
constexpr char OwnDescription[] = "Тест блока версии";
constexpr char OwnCompany[] = "Разработчик ПО";

// An empty result stands for both kinds of failure, no block and a failed fetch. With size 0 the
// fetch is not tried at all.
std::vector<unsigned char> ReadBlock(const QString &file) {
  const std::uint32_t size = GetFileVersionInfoSize(file);
  std::vector<unsigned char> block(size);
  if (size == 0 || !GetFileVersionInfo(file, size, block.data())) block.clear();
  return block;
}

// Returns a marker text for a missing entry, so that it cannot be confused with an entry whose
// value is empty. The value is decoded by its reported length, not up to a terminator.
QString Query(const std::vector<unsigned char> &block, const QString &path) {
  const void *value = nullptr;
  std::uint32_t length = 0;
  if (!VerQueryValue(block.data(), path, &value, &length)) return "<none>";
  return QString::fromUtf8(static_cast<const char *>(value), length);
}

QByteArray SampleBlock() {
  return BlockBytes(version_block::MakeBlock(0x0419, 0x04E3, "Продукт", "2.3.4.5", "Описание", "Фирма"));
}

QByteArray Elf64(const QByteArray &block) { return MakeElf64File(block); }
} // namespace

TEST(VersionInfo, ReadsTheBlockOfTheRunningProgram) {
  const std::vector<unsigned char> block = ReadBlock(ProgramFilePath());
  ASSERT_FALSE(block.empty());

  const void *value = nullptr;
  std::uint32_t length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  std::uint16_t translation[2];
  // The value is an address somewhere in a byte buffer; copying it out avoids relying on its
  // alignment for 16-bit reads.
  std::memcpy(translation, value, sizeof translation);
  EXPECT_EQ(translation[0], 0x0419);
  EXPECT_EQ(translation[1], 0x04E3);

  EXPECT_EQ(Query(block, "\\StringFileInfo\\041904E3\\ProductName"), OwnProduct);
  EXPECT_EQ(Query(block, "\\StringFileInfo\\041904E3\\FileVersion"), "1.0.0.0");
  EXPECT_EQ(Query(block, "\\StringFileInfo\\041904E3\\FileDescription"), OwnDescription);
  EXPECT_EQ(Query(block, "\\StringFileInfo\\041904E3\\CompanyName"), OwnCompany);
  EXPECT_EQ(Query(block, "\\stringfileinfo\\041904e3\\companyname"), OwnCompany); // case does not matter
  EXPECT_EQ(Query(block, "\\StringFileInfo\\040904B0\\ProductName"), "<none>");   // another table
  EXPECT_EQ(Query(block, "\\StringFileInfo\\041904E3\\LegalCopyright"), "<none>");
  EXPECT_EQ(Query(block, "\\"), "<none>");
}

// The headers of 32-bit and 64-bit ELF files differ in field sizes and offsets, so the same block
// is wrapped in each and must come back byte for byte.
TEST(VersionInfo, FindsTheBlockInBothElfClasses) {
  TempDir dir;
  const QByteArray block = SampleBlock();
  const struct {
    const char *name;
    QByteArray file;
  } files[] = {{"elf64", Elf64(block)}, {"elf32", MakeElfFile<Elf32_Ehdr, Elf32_Shdr, ELFCLASS32>(block)}};
  for (const auto &f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(WriteFileBytes(dir.file(f.name), f.file));
    ASSERT_EQ(GetFileVersionInfoSize(dir.file(f.name)), std::uint32_t(block.size()));
    const std::vector<unsigned char> read = ReadBlock(dir.file(f.name));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(read.data()), read.size()), block);
    EXPECT_EQ(Query(read, "\\StringFileInfo\\041904E3\\FileVersion"), "2.3.4.5");
    EXPECT_EQ(Query(read, "\\StringFileInfo\\041904E3\\CompanyName"), "Фирма");
  }
}

TEST(VersionInfo, AFileWithoutAUsableBlockHasNone) {
  TempDir dir;
  const QByteArray good = Elf64(SampleBlock());
  // Overwrites n bytes in a copy of the good file without changing its length, so each patched
  // case differs from a readable file in one field only.
  const auto patched = [&](std::size_t at, const void *bytes, std::size_t n) {
    QByteArray file = good;
    file.replace(qsizetype(at), qsizetype(n), QByteArray(static_cast<const char *>(bytes), qsizetype(n)));
    return file;
  };
  // Chosen to overflow careless sums: adding just 16 already passes the largest signed 64-bit
  // number.
  const std::uint64_t huge = 0x7FFFFFFFFFFFFFF0ull;
  const std::uint16_t many = 0xFFFF;
  // The sample file ends with three section headers of 64 bytes, so the table starts 192 bytes
  // before the end, and the version section is the third entry, index 2.
  const std::size_t table = good.size() - 3 * sizeof(Elf64_Shdr);
  const std::size_t versionHeader = table + 2 * sizeof(Elf64_Shdr);
  // The block starts at byte 92: the 64-byte file header and 28 bytes after it.
  const std::size_t blockAt = sizeof(Elf64_Ehdr) + 28;
  // One byte more than the block has; written into the length field at offset 4, it makes the
  // block overrun its section by the smallest possible amount.
  const std::uint32_t tooLong = SampleBlock().size() + 1;

  // Patched numbers are little-endian, as the file is. Name table index 5 is past the three
  // sections, an entry size of 0x10 is 16 where 64 is needed, and section type 8 is SHT_NOBITS,
  // which occupies no space in the file. The renamed section keeps the length of its name, so
  // nothing else moves.
  const struct {
    const char *name;
    QByteArray file;
  } cases[] = {
      {"empty file", {}},
      {"text file", "COM1\nCOM2\n"},
      {"header only", good.left(sizeof(Elf64_Ehdr))},
      {"cut before the section table", good.left(good.size() - 10)},
      {"big-endian mark", patched(EI_DATA, "\x02", 1)},
      {"unknown class", patched(EI_CLASS, "\x07", 1)},
      {"section table beyond the end", patched(offsetof(Elf64_Ehdr, e_shoff), &huge, 8)},
      {"too many sections", patched(offsetof(Elf64_Ehdr, e_shnum), &many, 2)},
      {"name table index out of range", patched(offsetof(Elf64_Ehdr, e_shstrndx), "\x05\x00", 2)},
      {"short section entries", patched(offsetof(Elf64_Ehdr, e_shentsize), "\x10\x00", 2)},
      {"section runs past the end", patched(versionHeader + offsetof(Elf64_Shdr, sh_size), &huge, 8)},
      {"section offset past the end", patched(versionHeader + offsetof(Elf64_Shdr, sh_offset), &huge, 8)},
      {"section holds no bytes", patched(versionHeader + offsetof(Elf64_Shdr, sh_type), "\x08\x00\x00\x00", 4)},
      {"name beyond its table", patched(versionHeader + offsetof(Elf64_Shdr, sh_name), "\xF0\x00\x00\x00", 4)},
      {"another section name", Elf64(SampleBlock()).replace(".program_version", ".program_versiom")},
      {"block without its mark", patched(blockAt, "XVER", 4)},
      {"block longer than its section", patched(blockAt + 4, &tooLong, 4)},
  };
  // If the layout moved, the patches would hit other bytes and cases could be refused for the
  // wrong reason.
  ASSERT_EQ(good.mid(qsizetype(blockAt), 4), "KVER"); // the layout the cases patch
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.file("bad");
    ASSERT_TRUE(WriteFileBytes(path, c.file));
    EXPECT_EQ(GetFileVersionInfoSize(path), 0u);
    // Ample room, so a refusal comes from the file and not from a short buffer.
    std::vector<unsigned char> room(4096);
    EXPECT_FALSE(GetFileVersionInfo(path, std::uint32_t(room.size()), room.data()));
  }
  EXPECT_EQ(GetFileVersionInfoSize(dir.file("missing")), 0u);
}

TEST(VersionInfo, DamagedBytesAnywhereNeverReadOutsideTheFile) {
  // Every byte of a small file set to a few telling values: the reader either finds a
  // block that fits the file or none (the sanitizer build watches every access).
  TempDir dir;
  const QByteArray good = Elf64(SampleBlock());
  const QString path = dir.file("damaged");
  for (qsizetype at = 0; at < good.size(); ++at) {
    // Zero, one, the two sides of the sign bit and all bits set: the values at which counts,
    // offsets and lengths tend to go wrong.
    for (const unsigned char value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      QByteArray file = good;
      file[at] = char(value);
      ASSERT_TRUE(WriteFileBytes(path, file));
      const std::uint32_t size = GetFileVersionInfoSize(path);
      ASSERT_LE(size, std::uint32_t(file.size()));
      // Finding no block is a valid outcome for a damaged file, as are the failed fetch and the
      // failed lookup below; only a result that is given must pass the bounds checks.
      if (size == 0) continue;
      std::vector<unsigned char> block(size);
      if (!GetFileVersionInfo(path, size, block.data())) continue;
      for (const char *name : {"\\VarFileInfo\\Translation", "\\StringFileInfo\\041904E3\\CompanyName"}) {
        const void *value = nullptr;
        std::uint32_t length = 0;
        if (!VerQueryValue(block.data(), name, &value, &length)) continue;
        const auto *p = static_cast<const unsigned char *>(value);
        ASSERT_GE(p, block.data());
        // The end of the value is checked as well as its start, since a damaged length could carry
        // it past the buffer.
        ASSERT_LE(p + length, block.data() + block.size());
      }
    }
  }
}

TEST(VersionInfo, QueriesStayInsideADamagedBlock) {
  const QByteArray good = SampleBlock();
  // The lookup receives no buffer size, so the length stored in the block itself is what it has to
  // go by. The block is taken by value and only the outcome is returned.
  const auto query = [](QByteArray block, const char *path) {
    const void *value = nullptr;
    std::uint32_t length = 0;
    return VerQueryValue(block.constData(), path, &value, &length);
  };
  const char *company = "\\StringFileInfo\\041904E3\\CompanyName";
  // The undamaged block must answer first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(query(good, company));

  QByteArray manyTranslations = good;
  // The count of translations becomes 255, which at four bytes each needs 1020 bytes.
  manyTranslations[8] = char(0xFF);
  EXPECT_FALSE(query(manyTranslations, "\\VarFileInfo\\Translation"));

  QByteArray longKey = good; // the first string's key length runs past the block
  // The two bytes 0xFF and 0x7F make a little-endian key length of 32767.
  longKey[16] = char(0xFF);
  longKey[17] = char(0x7F);
  EXPECT_FALSE(query(longKey, company));

  QByteArray unterminated = good; // the last value loses its closing NUL
  // The company name is the last string in the block, so this is the value the query has to reach.
  unterminated[unterminated.size() - 1] = 'x';
  EXPECT_FALSE(query(unterminated, company));

  QByteArray extraStrings = good; // more strings announced than the block holds
  // The count becomes 64. The query asks for a name that is not there, so the search cannot stop
  // early and has to run into the end of the block.
  extraStrings[10] = char(0x40);
  EXPECT_FALSE(query(extraStrings, "\\StringFileInfo\\041904E3\\Missing"));

  EXPECT_FALSE(query(QByteArray("KVER\x04\x00\x00\x00", 8), company)); // shorter than a header
}
