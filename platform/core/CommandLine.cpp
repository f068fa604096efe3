/*
 * Answers from the list set for tests if there is one, otherwise from the Qt application, looked
 * up anew on each call.
 */
#include "platform/core/CommandLine.h"

#include <QCoreApplication>
#include <optional>

namespace {
std::optional<QStringList> &ArgumentsOverride() {
  static std::optional<QStringList> arguments;
  return arguments;
}

QStringList Arguments() {
  if (ArgumentsOverride()) return *ArgumentsOverride();
  return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}
} // namespace

QString ParamStr(int index) { return index >= 0 ? Arguments().value(index) : QString(); }

// Without an application object the list is empty, and 0 - 1 is raised to 0.
int ParamCount() { return std::max<int>(0, int(Arguments().size()) - 1); }

void SetCommandLineForTesting(const QStringList &arguments) {
  if (arguments.isEmpty()) ArgumentsOverride().reset();
  else ArgumentsOverride() = arguments;
}
