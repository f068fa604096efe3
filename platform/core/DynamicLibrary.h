#pragma once
// A shared library loaded for a while: the counterpart of loading a library, looking
// up its exports and freeing it. The library is freed with the object.

#include <QString>
#include <cstdint>
#include <span>

class TDynamicLibrary {
public:
  // Loads the library with every symbol bound at once and none shared with later
  // libraries; Loaded() tells whether that succeeded.
  explicit TDynamicLibrary(const QString &path);
  ~TDynamicLibrary();
  TDynamicLibrary(const TDynamicLibrary &) = delete;
  TDynamicLibrary &operator=(const TDynamicLibrary &) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Why loading failed; empty when it succeeded.
  const QString &Error() const { return error_; }

  // The address of an export; null when the library has none of that name.
  void *Symbol(const char *name) const;

  // The bytes of an exported data object, bounded by the size its symbol declares;
  // empty when there is no such export, it is no data object or declares no size.
  std::span<const std::uint8_t> DataSymbol(const char *name) const;

  // True while a library of that path is loaded in this process.
  static bool IsLoaded(const QString &path);

private:
  void *handle_ = nullptr;
  QString error_;
};
