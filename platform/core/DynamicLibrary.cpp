#include "platform/core/DynamicLibrary.h"

#include <QFile>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

TDynamicLibrary::TDynamicLibrary(const QString &path) {
  dlerror();
  handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char *why = dlerror();
    error_ = why ? QString::fromLocal8Bit(why) : QStringLiteral("cannot load %1").arg(path);
  }
}

TDynamicLibrary::~TDynamicLibrary() {
  if (handle_) dlclose(handle_);
}

void *TDynamicLibrary::Symbol(const char *name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::span<const std::uint8_t> TDynamicLibrary::DataSymbol(const char *name) const {
  void *address = Symbol(name);
  if (!address) return {};
  Dl_info info{};
  void *entry = nullptr;
  if (!dladdr1(address, &info, &entry, RTLD_DL_SYMENT) || !entry) return {};
  const auto *symbol = static_cast<const ElfW(Sym) *>(entry);
  // The entry dladdr1 finds is the one nearest below the address: it must be the
  // export itself, a data object, for its size to bound these bytes.
  if (info.dli_saddr != address || ELF64_ST_TYPE(symbol->st_info) != STT_OBJECT) return {};
  return {static_cast<const std::uint8_t *>(address), std::size_t(symbol->st_size)};
}

bool TDynamicLibrary::IsLoaded(const QString &path) {
  void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}
