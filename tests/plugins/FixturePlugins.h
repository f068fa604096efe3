#pragma once
// Puts fixture plug-ins into a folder under the names a test chooses, tells them how
// to describe themselves, and reads back what each of them received.

#include "tests/plugins/FixtureEvents.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <vector>

// The fixture libraries, as built.
constexpr const char *FixturePlain = "fixture_plain.so";
constexpr const char *FixtureButton = "fixture_button.so";
constexpr const char *FixtureButtonCutShort = "fixture_button_cut_short.so";
constexpr const char *FixtureNoInfo = "fixture_no_info.so";

// The BMP file the button fixture exports.
inline QByteArray ButtonBmpFile() { return ReadFileBytes(QString(FIXTURE_SOURCE_DIR) + "/button.bmp"); }

// A description: MenuPath takes the bytes as they are, at most 130 of them.
inline FixtureOrder Describe(std::int32_t type, std::uint8_t showForm, const QByteArray &menuPath,
                             std::uint8_t hasButton = 0) {
  FixtureOrder order{};
  order.Info.Type = type;
  order.Info.ShowForm = showForm;
  order.Info.HasButton = hasButton;
  std::memcpy(order.Info.MenuPath, menuPath.constData(),
              std::min<std::size_t>(std::size_t(menuPath.size()), sizeof order.Info.MenuPath));
  return order;
}

// What one call of a fixture saw.
struct FixtureCall {
  FixtureEvent Event{};
  std::vector<TPlgRecord> Records;
};

// Copies a fixture library to folder/name (the folder is made when missing).
inline bool PlaceFixture(const QString &folder, const char *fixture, const QString &name) {
  const QString target = folder + '/' + name;
  QFile::remove(target);
  return WriteFileBytes(target, ReadFileBytes(QString(FIXTURE_PLUGIN_DIR) + '/' + fixture));
}

// Writes the description the library at path gives.
inline bool OrderFixture(const QString &path, const FixtureOrder &order) {
  return WriteFileBytes(path + ".order", QByteArray(reinterpret_cast<const char *>(&order), sizeof order));
}

// Every call the library at path noted, in order.
inline std::vector<FixtureCall> FixtureCalls(const QString &path) {
  const QByteArray bytes = ReadFileBytes(path + ".events");
  std::vector<FixtureCall> calls;
  qsizetype at = 0;
  while (at + qsizetype(sizeof(FixtureEvent)) <= bytes.size()) {
    FixtureCall call;
    std::memcpy(&call.Event, bytes.constData() + at, sizeof call.Event);
    at += qsizetype(sizeof call.Event);
    const qsizetype records = std::max(0, call.Event.RecordCount);
    if (at + records * qsizetype(sizeof(TPlgRecord)) > bytes.size()) break;
    call.Records.resize(std::size_t(records));
    if (records) std::memcpy(call.Records.data(), bytes.constData() + at, std::size_t(records) * sizeof(TPlgRecord));
    at += records * qsizetype(sizeof(TPlgRecord));
    calls.push_back(std::move(call));
  }
  return calls;
}

inline void ForgetFixtureCalls(const QString &path) { QFile::remove(path + ".events"); }
