// A plug-in written in C++ that lacks _GetPlgInfo: the host must pass it over. Its
// other exports note a call, which must never come.
#include "viewer/plugin/KalveroPlugin.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace {
void NoteCall() {
  Dl_info self{};
  dladdr(reinterpret_cast<void *>(&NoteCall), &self);
  if (FILE *file = std::fopen((std::string(self.dli_fname ? self.dli_fname : "") + ".events").c_str(), "ab")) {
    std::fputs("called\n", file);
    std::fclose(file);
  }
}
} // namespace

void _ShowModalForm(TPlgHost *, TPlgProgramSettings *, TPlgData *) { NoteCall(); }
void _PlgFunction(TPlgHost *, TPlgData *) { NoteCall(); }
