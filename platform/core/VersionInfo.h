#pragma once
// The version block of a program file (see VersionBlock.h), read the way the
// programs ask for it: its size, a copy of it, and values looked up by path.
// A file without a block, or one whose headers or block do not hold together,
// has no version information: size 0.

#include <QString>
#include <cstdint>

// The size of the file's version block; 0 when there is none or it cannot be read.
std::uint32_t GetFileVersionInfoSize(const QString &fileName);

// Copies the file's version block into data, which has room for size bytes; false
// when there is no valid block or it does not fit.
bool GetFileVersionInfo(const QString &fileName, std::uint32_t size, void *data);

// Looks up a value in a block filled by GetFileVersionInfo:
//   "\VarFileInfo\Translation": the translations, pairs of 16-bit words (language,
//     code page), length in bytes;
//   "\StringFileInfo\<key>\<Name>": the string Name of the table <key> (language and
//     code page as eight hex digits), a NUL-terminated UTF-8 text, length in bytes
//     without the NUL.
// Paths compare without regard to case. False when the value is not there.
bool VerQueryValue(const void *block, const QString &subBlock, const void **buffer, std::uint32_t *length);
