#pragma once
// The test protocol "report.txt": a plain Windows-1251 text with CR LF line ends that
// lists every test of the device kind with its outcome, or says that it was not run,
// and reports the link counters as the RS232 test. It is written from the records of
// the test session (TTestSession::Results, TestSession.h); nothing here needs a window.

#include "devicelink/core/DeviceInfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace devtest {

// A test the operator judges with one check box.
struct TCheckedTest {
  bool Run = false; // its tab carries the started mark
  bool Ok = false;  // the box is ticked
};

// A test whose verdict is a text the program wrote.
struct TVerdictTest {
  bool Run = false;
  QString Verdict;
};

// A test that reports each of its steps and sums them up in a verdict text.
struct TLoggedTest {
  bool Run = false;
  QStringList FailedLines; // the lines of the steps that failed, in order
  QString Verdict;
};

struct TRelayTest {
  bool Run = false;
  bool SwitchesOn = false;  // "Реле включается" ticked
  bool SwitchesOff = false; // "Реле выключается" ticked
};

struct TConverterTest {
  bool Run = false;
  QString Samples;      // the last samples as shown; line feeds become blanks
  QString Verdict;      // the current computed from them
  bool InLimits = false; // "Значение в допустимых пределах" ticked
};

// What the tests have found at the moment the protocol is written.
struct TTestResults {
  // ВСК-4М
  TCheckedTest Indicator;  // "Индикация исправна"
  TVerdictTest Clock;      // the clock test's last verdict
  TLoggedTest RtcRam;      // the RTC RAM test's failed pairs and verdict
  TRelayTest Relay;
  TLoggedTest Memory;      // the memory test's failed pages and verdict
  TConverterTest Converter;
  TCheckedTest Thermometer; // "Термометр исправен"
  // ТРМД
  TLoggedTest UnitMemory;   // the same of a ТРМД
  TCheckedTest Leds;        // "Светодиоды исправны"
};

// The protocol's file name, in the program's folder.
inline constexpr char ReportFileName[] = "report.txt";
QString ReportFilePath();

// The date and time of the title: the locale's short date and its long time (without
// a time zone), separated by a blank.
QString ProtocolStamp(const QDateTime &now, const QLocale &locale = QLocale());

// The protocol of the device's kind, every line ended by CR LF, its title dated with
// stamp. A kind other than ВСК-4М and ТРМД has no tests and gives an empty text.
QString ProtocolText(const TDeviceInfo &device, const TTestResults &results, const QString &stamp);

// The protocol as the file holds it: Windows-1251.
QByteArray ProtocolBytes(const TDeviceInfo &device, const TTestResults &results, const QString &stamp);

// Writes the bytes to a temporary file beside path that replaces path only once it is
// complete: a failed write leaves an earlier protocol whole. False on any failure.
bool WriteProtocolFile(const QString &path, const QByteArray &bytes);

// Writes the protocol, dated now, into path and tells the user: "Файл-протокол создан",
// or "Ошибка при записи файла" when it could not be written.
bool CreateProtocol(const QString &path, const TDeviceInfo &device, const TTestResults &results);

// True when the protocol file is there; otherwise "Файл протокола не найден" has been
// shown.
bool ProtocolPresent(const QString &path);

} // namespace devtest
