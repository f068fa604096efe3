#include "platform/core/CommandLine.h"

#include <QCoreApplication>
#include <optional>

namespace {
std::optional<QStringList> &Override() {
  static std::optional<QStringList> arguments;
  return arguments;
}

QStringList Arguments() {
  if (Override()) return *Override();
  return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}
} // namespace

QString ParamStr(int index) { return index >= 0 ? Arguments().value(index) : QString(); }

int ParamCount() { return std::max<int>(0, int(Arguments().size()) - 1); }

void SetCommandLineForTesting(const QStringList &arguments) {
  if (arguments.isEmpty()) Override().reset();
  else Override() = arguments;
}
