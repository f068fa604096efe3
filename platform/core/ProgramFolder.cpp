/*
 * Derives the program's file, folder and INI paths from the running executable, or from a folder
 * set in its place. The override is checked on each call and kept apart from the cached real
 * paths, so setting it empty brings the real folder back.
 */
#include "platform/core/ProgramFolder.h"

#include <QFileInfo>
#include <filesystem>

namespace {
QString &FolderOverride() {
  static QString folder;
  return folder;
}

QString ExecutablePath() {
  static const QString path = [] {
    std::error_code ec;
    // The link names the executable itself, whatever the working directory.
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? QString() : QString::fromStdString(p.string());
  }();
  return path;
}
} // namespace

QString ProgramFilePath() {
  if (!FolderOverride().isEmpty()) return FolderOverride() + "/" + QFileInfo(ExecutablePath()).fileName();
  return ExecutablePath();
}

QString ProgramFolder() {
  if (!FolderOverride().isEmpty()) return FolderOverride();
  static const QString folder = QFileInfo(ExecutablePath()).absolutePath();
  return folder;
}

QString ProgramIniPath() {
  const QFileInfo program(ProgramFilePath());
  const QString name = program.fileName();
  const qsizetype dot = name.lastIndexOf('.');
  // Only the last extension goes: "a.b.exe" gives "a.b.ini". A dot in first place starts no
  // extension, so ".tool" gives ".tool.ini".
  return program.absolutePath() + "/" + (dot > 0 ? name.left(dot) : name) + ".ini";
}

void SetProgramFolderForTesting(const QString &folder) { FolderOverride() = folder; }
