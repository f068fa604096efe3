/*
 * The builder lays the file out as header, section names, contents and section table, so each
 * offset is the sum of the sizes before it. MakeElf64File fixes the header types and class for the
 * 64-bit case, and BlockBytes turns a byte array into the QByteArray the builders take as
 * contents.
 */
#pragma once
// A small ELF file for tests of the version reader: the null section, the
// section-name table and one section holding the given bytes.

#include <QByteArray>
#include <array>
#include <cstring>
#include <elf.h>

template <typename Ehdr, typename Shdr, unsigned char Class>
QByteArray MakeElfFile(const QByteArray &contents, const char *sectionName = ".program_version") {
  // The explicit length 11 keeps the zero bytes inside the literal. The empty name is then at 0,
  // ".shstrtab" at 1 and sectionName at 11, the values the sh_name fields below hold.
  const QByteArray names = QByteArray("\0.shstrtab\0", 11) + sectionName + QByteArray(1, '\0');
  const std::size_t namesAt = sizeof(Ehdr);
  const std::size_t contentsAt = namesAt + names.size();
  const std::size_t tableAt = contentsAt + contents.size();

  Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = Class;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_EXEC;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Ehdr);
  header.e_shoff = tableAt;
  header.e_shentsize = sizeof(Shdr);
  header.e_shnum = 3;
  header.e_shstrndx = 1;

  Shdr sections[3]{};
  sections[1].sh_name = 1;
  sections[1].sh_type = SHT_STRTAB;
  sections[1].sh_offset = namesAt;
  sections[1].sh_size = names.size();
  sections[2].sh_name = 11;
  sections[2].sh_type = SHT_PROGBITS;
  sections[2].sh_flags = SHF_ALLOC;
  sections[2].sh_offset = contentsAt;
  sections[2].sh_size = contents.size();

  QByteArray file(reinterpret_cast<const char *>(&header), sizeof header);
  file += names + contents;
  file += QByteArray(reinterpret_cast<const char *>(sections), sizeof sections);
  return file;
}

inline QByteArray MakeElf64File(const QByteArray &contents) {
  return MakeElfFile<Elf64_Ehdr, Elf64_Shdr, ELFCLASS64>(contents);
}

template <std::size_t N>
QByteArray BlockBytes(const std::array<unsigned char, N> &block) {
  return QByteArray(reinterpret_cast<const char *>(block.data()), qsizetype(N));
}
