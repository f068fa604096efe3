#pragma once
// The folder of the running program, where its INI, log and data files live.

#include <QString>

// Absolute path without a trailing separator, found once.
QString ProgramFolder();

// Full path of the running program file.
QString ProgramFilePath();

// The program file's path with its extension replaced by ".ini" (a program "name"
// has "name.ini" beside it).
QString ProgramIniPath();

// Tests run a program's windows from a scratch folder instead of the build folder.
void SetProgramFolderForTesting(const QString &folder);
