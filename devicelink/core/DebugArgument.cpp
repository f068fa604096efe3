/*
 * Decides on debug mode by comparing the argument after the program name with one fixed switch;
 * both overloads share the comparison.
 */
#include "devicelink/core/DebugArgument.h"

#include <string_view>

namespace {
// ASCII-only case folding: no other character may stand for a letter of "\debug".
bool EqualsDebugSwitch(std::string_view argument) {
  constexpr std::string_view Switch = "\\debug";
  if (argument.size() != Switch.size()) return false;
  for (std::size_t i = 0; i < Switch.size(); ++i) {
    char c = argument[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != Switch[i]) return false;
  }
  return true;
}
} // namespace

bool IsDebugArgument(int argc, const char *const *argv) {
  return argc > 1 && argv != nullptr && argv[1] != nullptr && EqualsDebugSwitch(argv[1]);
}

bool IsDebugArgument(const QStringList &arguments) {
  // In UTF-8 a non-ASCII character becomes bytes above 0x7F, which match nothing in the switch.
  return arguments.size() > 1 && EqualsDebugSwitch(arguments.at(1).toUtf8().toStdString());
}
