/*
 * Turns the link counters and the collected test results into a numbered text report, encodes it
 * and writes it to disk. CreateProtocol drives the whole path: stamp, text, bytes, file, then a
 * message box. ProtocolText picks one of two layouts by device kind, and both append to a
 * TProtocolLines through the same section helpers. Every section ends with an empty line whether
 * or not its test ran. Only CreateProtocol and ProtocolPresent show boxes themselves;
 * WriteProtocolFile reports through its return value.
 */
#include "devtest/core/TestProtocol.h"

#include "platform/core/Cp1251.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProgramFolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace devtest {

namespace {
const QString LineEnd = QStringLiteral("\r\n");

// Collects the protocol line by line.
class TProtocolLines {
public:
  void Add(const QString &line) { text_ += line + LineEnd; }
  void Add(const QStringList &lines) {
    for (const QString &line : lines) Add(line);
  }
  // The line before already has its own CR LF, so this second one shows as a single empty line
  // between sections.
  void EndSection() { text_ += LineEnd; }
  QString Text() const { return text_; }

private:
  QString text_;
};

// A byte count as "%.0f" writes it.
QString Count(double value) { return QString::asprintf("%.0f", value); }

// Section "1. Тест RS232": the link counters since tests mode was switched on. The
// two device kinds write the counts a little differently.
void AddLinkSection(TProtocolLines &out, const TDeviceInfo &device, bool unit) {
  // The link counts as untested only while both counters are 0. One byte sent is enough for the
  // full section, even if nothing came back.
  if (device.BytesSent == 0 && device.BytesReceived == 0) {
    out.Add(QStringLiteral("1. Тест RS232 не проводился."));
  } else {
    out.Add(QStringLiteral("1. Тест RS232."));
    out.Add(device.BadPackets == 0 ? QStringLiteral("Канал исправен.") : QStringLiteral("Канал не исправен."));
    // The trailing characters differ by kind: with 12 bad packets a unit gets "Ошибочных пакетов:
    // 12." and its byte counts end bare, while the other kind gets "12" and a blank, with a blank
    // after each byte count too.
    const QString tail = unit ? QString() : QStringLiteral(" ");
    out.Add(QStringLiteral("Передано байт: ") + Count(device.BytesSent) + tail);
    out.Add(QStringLiteral("Принято байт: ") + Count(device.BytesReceived) + tail);
    out.Add(QStringLiteral("Ошибочных пакетов: ") + QString::number(device.BadPackets) + (unit ? "." : " "));
  }
  out.EndSection();
}

// A section's heading: "N. Тест ..." with "." when it ran, " не проводился." when not.
bool AddHeading(TProtocolLines &out, int number, const QString &name, bool run) {
  // Number 5 and "Тест реле" give "5. Тест реле." or "5. Тест реле не проводился.". The run flag
  // is handed back so that the caller can write the heading and decide on the result lines in one
  // condition.
  out.Add(QStringLiteral("%1. %2%3").arg(number).arg(name, run ? QStringLiteral(".") : QStringLiteral(" не проводился.")));
  return run;
}

void AddCheckedSection(TProtocolLines &out, int number, const QString &name, const TCheckedTest &test,
                       const QString &ok, const QString &failed) {
  // The tick is read only for a test that ran, so a tick left from an earlier run cannot appear
  // under " не проводился.".
  if (AddHeading(out, number, name, test.Run)) out.Add(test.Ok ? ok : failed);
  out.EndSection();
}

void AddLoggedSection(TProtocolLines &out, int number, const QString &name, const TLoggedTest &test) {
  if (AddHeading(out, number, name, test.Run)) {
    // An empty list adds no line at all, so a test without failures shows just its heading and
    // verdict.
    out.Add(test.FailedLines);
    out.Add(test.Verdict);
  }
  out.EndSection();
}

QString IndicatorProtocol(const TDeviceInfo &device, const TTestResults &r, const QString &stamp) {
  TProtocolLines out;
  out.Add(QStringLiteral("Протокол проверки ВСК-4М №%1 от %2").arg(device.DeviceNumber).arg(stamp));
  out.EndSection();
  AddLinkSection(out, device, false);
  AddCheckedSection(out, 2, QStringLiteral("Тест индикаторов"), r.Indicator, QStringLiteral("Индикация исправна."),
                    QStringLiteral("Индикация неисправна."));

  // A clock test that was started but has not yet been judged has an empty verdict, which comes
  // out as an extra empty line.
  if (AddHeading(out, 3, QStringLiteral("Тест часов RTC"), r.Clock.Run)) out.Add(r.Clock.Verdict);
  out.EndSection();

  AddLoggedSection(out, 4, QStringLiteral("Тест ОЗУ RTC"), r.RtcRam);

  if (AddHeading(out, 5, QStringLiteral("Тест реле"), r.Relay.Run)) {
    // The two ticks are independent: a relay can be reported as switching on but not off.
    out.Add(r.Relay.SwitchesOn ? QStringLiteral("Реле включается.") : QStringLiteral("Реле не включается."));
    out.Add(r.Relay.SwitchesOff ? QStringLiteral("Реле выключается.") : QStringLiteral("Реле не выключается."));
  }
  out.EndSection();

  AddLoggedSection(out, 6, QStringLiteral("Тест памяти"), r.Memory);

  if (AddHeading(out, 7, QStringLiteral("Тест АЦП"), r.Converter.Run)) {
    // The results are const and replace() edits in place, so the line feeds are exchanged in a
    // copy. That keeps the samples on one protocol line.
    QString samples = r.Converter.Samples;
    out.Add(samples.replace(QChar('\n'), QChar(' ')));
    out.Add(r.Converter.Verdict);
    out.Add(r.Converter.InLimits ? QStringLiteral("Значение в допустимых пределах")
                                 : QStringLiteral("Значение вне допустимых пределов"));
  }
  out.EndSection();

  AddCheckedSection(out, 8, QStringLiteral("Тест микросхемы термометра"), r.Thermometer,
                    QStringLiteral("Термометр исправен"), QStringLiteral("Термометр не исправен"));
  return out.Text();
}

QString UnitProtocol(const TDeviceInfo &device, const TTestResults &r, const QString &stamp) {
  TProtocolLines out;
  out.Add(QStringLiteral("Протокол проверки ТРМД от ") + stamp);
  out.EndSection();
  AddLinkSection(out, device, true);
  // The numbering belongs to the layout: memory is section 2 here and section 6 in the indicator
  // device's protocol, each fed from its own result field.
  AddLoggedSection(out, 2, QStringLiteral("Тест памяти"), r.UnitMemory);
  AddCheckedSection(out, 3, QStringLiteral("Тест светодиодов"), r.Leds, QStringLiteral("Светодиоды исправны."),
                    QStringLiteral("Светодиоды неисправны."));
  return out.Text();
}
} // namespace

QString ReportFilePath() { return ProgramFolder() + '/' + ReportFileName; }

QString ProtocolStamp(const QDateTime &now, const QLocale &locale) {
  // The long time format may name the time zone ("t"), which the protocol leaves out.
  static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  // The blanks around the mark go with it: "HH:mm:ss t" becomes "HH:mm:ss".
  timeFormat.replace(zone, QString());
  return locale.toString(now.date(), QLocale::ShortFormat) + ' ' + locale.toString(now.time(), timeFormat.trimmed());
}

QString ProtocolText(const TDeviceInfo &device, const TTestResults &results, const QString &stamp) {
  // Kind 1 gets eight sections and kind 2 gets three, counting the link section in both.
  switch (device.DeviceKind) {
  case 1: return IndicatorProtocol(device, results, stamp);
  case 2: return UnitProtocol(device, results, stamp);
  default: return {};
  }
}

QByteArray ProtocolBytes(const TDeviceInfo &device, const TTestResults &results, const QString &stamp) {
  return ToCp1251(ProtocolText(device, results, stamp));
}

bool WriteProtocolFile(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  // Without the fallback, open() fails when no temporary file can be made beside path. With it, Qt
  // would write straight over the existing protocol, and a failure halfway would leave that one
  // cut off.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // write() gives -1 on an error and may give fewer bytes than asked for, so comparing with the
  // full size catches both.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    file.commit(); // removes the temporary file
    return false;
  }
  return CommitSaveFile(file);
}

bool CreateProtocol(const QString &path, const TDeviceInfo &device, const TTestResults &results) {
  // The bytes are complete before the file is opened, and the stamp is the moment the text is
  // built, in the default locale.
  const QByteArray bytes = ProtocolBytes(device, results, ProtocolStamp(QDateTime::currentDateTime()));
  if (!WriteProtocolFile(path, bytes)) {
    ApplicationMessageBox(QStringLiteral("Ошибка при записи файла"), QStringLiteral("Ошибка"), MB_ICONERROR);
    return false;
  }
  ApplicationMessageBox(QStringLiteral("Файл-протокол создан"), QString(), MB_OK);
  return true;
}

bool ProtocolPresent(const QString &path) {
  // isFile() is false for a folder, so a folder with the protocol's name counts as not found.
  if (QFileInfo(path).isFile()) return true;
  ApplicationMessageBox(QStringLiteral("Файл протокола не найден"), QStringLiteral("Ошибка"), MB_ICONERROR);
  return false;
}

} // namespace devtest
