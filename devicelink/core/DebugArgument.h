#pragma once
// Debug mode is chosen by the first command-line argument "\debug", in any case.

#include <QStringList>

// argv[0] is the program; only argv[1] counts.
bool IsDebugArgument(int argc, const char *const *argv);
// As QCoreApplication::arguments(): the program first.
bool IsDebugArgument(const QStringList &arguments);
