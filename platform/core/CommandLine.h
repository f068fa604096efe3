#pragma once
// The program's command line: ParamStr(0) is the program, ParamStr(1) the first argument.

#include <QString>
#include <QStringList>

// The argument at index, or the empty text when there is none.
QString ParamStr(int index);
// The number of arguments after the program.
int ParamCount();

// Tests give the window under test a command line of their own (program first);
// an empty list goes back to the process's own.
void SetCommandLineForTesting(const QStringList &arguments);
