// devsim: simulated devices on pseudo-terminals, published as COMn in a folder that
// SERIALCOMM_DIR names. Runs until SIGINT, SIGTERM, SIGHUP or the death of its parent,
// then removes its COMn entries. See the README for options and commands.

#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/SimAdcStreams.h"
#include "tools/devsim/SimCalibration.h"
#include "tools/devsim/SimMemory.h"
#include "tools/devsim/SimMemoryTestStream.h"
#include "tools/devsim/SimSelfTestCommands.h"
#include "tools/devsim/SimTestCommands.h"

#include <QDateTime>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {
// main prints this after the error when ParseOptions fails. It repeats names, defaults and limits
// that ParseOptions and RunCommand work with, so a change there needs one here.
const char Usage[] =
    "usage: devsim [--folder DIR] [--baud N] [--verbose]\n"
    "              --port N [--kind 1|2] [--number N] [--calib N] [--version TEXT]\n"
    "                       [--sub N[:STATUS]]... [--memory FILE]... [--demo-memory]\n"
    "                       [--test-mode]\n"
    "                       [--clock TIME] [--save-interval S]\n"
    "                       [--output-interval S] [--relay CODE] [--table CODE:K:B,...]\n"
    "                       [--load TENTHS] [--ramp TENTHS] [--live-every MS]\n"
    "                       [--live-command HEX] [--live-split MS] [--live-bad-checksum N]\n"
    "                       [--reading CODE] [--stream MS[:HEX]] [--fault FAULT[@CMD]]...\n"
    "                       [--port N ...]\n"
    "  --folder DIR   where COMn entries go (default: $SERIALCOMM_DIR)\n"
    "  --baud N       pace answers as on an 8N2 line at N baud (default 115200, 0: no pacing)\n"
    "  --verbose      print every request received\n"
    "  --port N       a device on COMn; the options after it describe that device\n"
    "  --kind K       1 ВСК-4М (default), 2 ТРМД\n"
    "  --number N     device number (default 1)\n"
    "  --calib N      calibration code in the identify answer\n"
    "  --version TEXT text of the identify answer (default \"ver 1.0\")\n"
    "  --sub N[:S]    an attached device of a ТРМД with status byte S (hex, default 80)\n"
    "  --memory FILE  the recording memory from a file (at most 270336 bytes; used size\n"
    "                 its length); again for each further attached device of a ТРМД\n"
    "  --demo-memory  demo recordings in the memory (of each attached device) given none\n"
    "  --test-mode    a ВСК-4М switched into test mode (it answers 0x32)\n"
    "  --clock TIME   device clock at start, \"YYYY-MM-DD hh:mm:ss\" (default: the host's)\n"
    "  --save-interval S    seconds between stored values (table block, default 60)\n"
    "  --output-interval S  seconds between live readings (table block, default 1)\n"
    "  --relay CODE   blocking-relay level as a converter code (default 1600)\n"
    "  --table CODE:K:B,...  calibration table entries from entry 0 (K scaled by 16384)\n"
    "  --load TENTHS  load of the first live reading, tenths of a kN (default 0)\n"
    "  --ramp TENTHS  added to the load after each reading (default 0)\n"
    "  --live-every MS      live readings this often instead of the output interval\n"
    "  --live-command HEX   command byte of the live readings (default 0A)\n"
    "  --live-split MS      each live reading in two halves, MS apart\n"
    "  --live-bad-checksum N  every N-th live reading with a wrong checksum\n"
    "  --reading CODE converter code a ВСК-4М measures in calibration mode (default 1000)\n"
    "  --stream MS[:HEX]    a frame every MS ms on its own, whatever is asked meanwhile:\n"
    "                 the payload HEX (command, number, length, data; framed with its\n"
    "                 checksum), or a live reading when HEX is left out\n"
    "  --fault FAULT[@CMD]  answer every request (of command CMD, hex) with this fault\n"
    "FAULT: answer | no-answer | delay:MS | stall[:BYTES[:RESUME_MS]] | bad-checksum |\n"
    "       device-error:CODE | stray[:COUNT] | live-frame | unclosed[:LENGTH] |\n"
    "       tail[:LENGTH] | lost\n"
    "Commands on standard input (COMn may be left out with one port):\n"
    "  [COMn] unplug | plug | hangup | reopen | fault FAULT[@CMD] [COUNT] |\n"
    "         always FAULT[@CMD] | clear | stream MS [HEX] | stream off | reading CODE\n";

// What one --port and the options after it describe. main hands state to the simulator's
// constructor and sets the faults once the simulator exists.
struct DeviceOptions {
  int port = 0;
  SimDeviceState state;
  std::vector<SimFault> faults;
  bool demoMemory = false;
};

// A ВСК-4М has one memory; a ТРМД one per attached device.
void FillDemoMemory(SimDeviceState &state) {
  // A ТРМД with no attached device still gets one place, filled under its own number.
  const std::size_t places = state.kind == 2 ? std::max<std::size_t>(1, state.subDevices.size()) : 1;
  // Starting at images.size() keeps the images loaded by --memory: with three attached devices and
  // one file, only places 1 and 2 are filled.
  for (std::size_t k = state.memory.images.size(); k < places; ++k) {
    const bool attached = state.kind == 2 && k < state.subDevices.size();
    const std::uint32_t owner = attached ? state.subDevices[k].number : state.number;
    // The argument is the last three decimal digits of the owner's number, so 12345 gives 345.
    state.memory.images.push_back(DemoMemoryImage(int(owner % 1000)));
  }
}

struct Options {
  QString folder;
  int baud = 115200;
  bool verbose = false;
  std::vector<DeviceOptions> devices;
};

// Takes text only when all of it is one number: "12x", an empty string, a null pointer and a value
// outside the range of long all fail. value may be overwritten even then, so use it only after
// true.
bool ToLong(const char *text, long &value, int base = 10) {
  if (text == nullptr || *text == '\0') return false;
  char *end = nullptr;
  // strtol reports overflow through errno but does not clear it, so an old error would spoil the
  // test below.
  errno = 0;
  value = std::strtol(text, &end, base);
  return errno == 0 && *end == '\0';
}

// "CODE:K:B,CODE:K:B,...": table entries from entry 0; the last one given is the
// last valid entry.
bool ParseTable(const std::string &text, SimDeviceState &state) {
  std::size_t count = 0;
  std::size_t start = 0;
  // The <= lets an empty last entry be seen: after "1:2:3," start equals the size, the empty entry
  // has no colon and the text is refused. An empty text fails the same way.
  while (start <= text.size()) {
    // Without a further comma the entry runs to the end of the text, and start then passes the
    // size, which ends the loop.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string entry = text.substr(start, comma - start);
    const std::size_t c1 = entry.find(':');
    // A missing first colon makes c2 npos as well, so the one test of c2 below covers both.
    const std::size_t c2 = c1 == std::string::npos ? c1 : entry.find(':', c1 + 1);
    long code = 0, k = 0, b = 0;
    // The order matters: a full table and missing colons are ruled out before the substr calls and
    // the write. Entries ahead of a bad one are already stored by then, so state is usable only
    // after true.
    if (count == state.table.size() || c2 == std::string::npos ||
        !ToLong(entry.substr(0, c1).c_str(), code) || !ToLong(entry.substr(c1 + 1, c2 - c1 - 1).c_str(), k) ||
        !ToLong(entry.substr(c2 + 1).c_str(), b) || code < -32768 || code > 32767 || k < INT32_MIN ||
        k > INT32_MAX || b < -32768 || b > 32767)
      return false;
    state.table[count++] = {std::int16_t(code), std::int32_t(k), std::int16_t(b)};
    start = comma + 1;
  }
  // The rest is cleared so that nothing the table held before stays behind the given entries.
  for (std::size_t i = count; i < state.table.size(); ++i) state.table[i] = {};
  // count is at least 1 here, since an empty text has failed above; three entries give lastIndex
  // 2.
  state.lastIndex = std::uint16_t(count - 1);
  return true;
}

// Hex digits in pairs, nothing else: "0A0100000000".
bool ParseHexBytes(const std::string &text, std::vector<std::uint8_t> &bytes) {
  // At most 1021 bytes. An empty text passes and gives no bytes, so ParseStream has to refuse that
  // case itself.
  if (text.size() % 2 != 0 || text.size() > 2 * 1021) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    long value = 0;
    // ToLong alone would also take a sign or a leading space, as in "+5", so both characters are
    // tested first. The casts are needed because isxdigit is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !ToLong(text.substr(i, 2).c_str(), value, 16))
      return false;
    bytes.push_back(std::uint8_t(value));
  }
  return true;
}

// "MS" or "MS:HEX": a stream of frames every MS ms, of the payload HEX or live readings.
bool ParseStream(const std::string &text, SimDeviceState &state) {
  const std::size_t colon = text.find(':');
  long every = 0;
  std::vector<std::uint8_t> payload;
  // Without a colon substr takes the whole text. The interval runs from 1 ms to one hour; 0 is
  // kept out because it is what stops a stream in setStream.
  if (!ToLong(text.substr(0, colon).c_str(), every) || every <= 0 || every > 3'600'000) return false;
  // "500:" is refused: after a colon there must be a payload, since an empty one stands for live
  // readings.
  if (colon != std::string::npos && (!ParseHexBytes(text.substr(colon + 1), payload) || payload.empty())) return false;
  // state changes only once everything has been read: "500:0A01" gives 500 ms and the bytes 0A 01.
  state.streamEvery = std::chrono::milliseconds(every);
  state.streamPayload = std::move(payload);
  return true;
}

// Reads the command line from left to right, each device option going to the latest --port.
// Success means that error stayed empty, so the caller must pass it in empty; on failure options
// may be half filled.
bool ParseOptions(int argc, char **argv, Options &options, std::string &error) {
  // The environment gives the default, which a later --folder replaces.
  options.folder = qEnvironmentVariable("SERIALCOMM_DIR");
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
    long number = 0;
    // To be called before devices.back(), which is undefined on an empty vector; only --port,
    // which adds an element itself, does without.
    auto needDevice = [&] {
      if (!options.devices.empty()) return true;
      error = name + " must follow --port";
      return false;
    };
    // The options without a value come first, so that one of them may stand last on the command
    // line without being reported for a missing value.
    if (name == "--verbose" || name == "-v") {
      options.verbose = true;
      continue;
    }
    if (name == "--demo-memory") {
      if (!needDevice()) return false;
      options.devices.back().demoMemory = true;
      continue;
    }
    if (name == "--test-mode") {
      if (!needDevice()) return false;
      options.devices.back().state.testMode = true;
      continue;
    }
    if (value == nullptr) {
      error = "missing value after " + name;
      return false;
    }
    // From here on the next argument is used up as the value, even if it looks like an option
    // itself.
    ++i;
    // Number and range tests are part of the conditions, so a known option with an unfit number
    // falls through to the last branch and is reported as a bad option.
    if (name == "--folder") {
      options.folder = QString::fromLocal8Bit(value);
    } else if (name == "--baud" && ToLong(value, number) && number >= 0 && number <= INT_MAX) {
      options.baud = int(number);
    } else if (name == "--port" && ToLong(value, number) && number > 0 && number < 1000) {
      options.devices.push_back({int(number), {}, {}, false});
      options.devices.back().state.calibration.sendsFrames = true; // as a real device does
    } else if (name == "--kind" && ToLong(value, number) && number >= -128 && number <= 127) {
      if (!needDevice()) return false;
      options.devices.back().state.kind = int(number);
    } else if (name == "--number" && ToLong(value, number) && number >= 0 && number <= 0xFFFFFF) {
      if (!needDevice()) return false;
      options.devices.back().state.number = std::uint32_t(number);
    } else if (name == "--calib" && ToLong(value, number) && number >= 0 && number <= 0xFFFF) {
      if (!needDevice()) return false;
      options.devices.back().state.calibCode = std::uint16_t(number);
    } else if (name == "--version") {
      if (!needDevice()) return false;
      options.devices.back().state.versionText = value;
    } else if (name == "--sub") {
      if (!needDevice()) return false;
      std::string text = value;
      const std::size_t colon = text.find(':');
      // Used when no status is given. The number is read as decimal and the status as hex: "5:C0"
      // gives device 5 with status 0xC0.
      long status = 0x80;
      if (!ToLong(text.substr(0, colon).c_str(), number) || number < 0 || number > 0xFFFFFF ||
          (colon != std::string::npos && (!ToLong(text.substr(colon + 1).c_str(), status, 16) || status < 0 || status > 0xFF))) {
        error = "bad --sub " + text;
        return false;
      }
      options.devices.back().state.subDevices.push_back({std::uint32_t(number), std::uint8_t(status)});
    } else if (name == "--memory") {
      if (!needDevice()) return false;
      SimMemoryImage image;
      if (!LoadSimMemoryImage(value, image, error)) return false;
      // Images are appended, so the order of the --memory options decides which place each one
      // takes.
      options.devices.back().state.memory.images.push_back(std::move(image));
    } else if (name == "--clock") {
      if (!needDevice()) return false;
      QDateTime clock = QDateTime::fromString(QString::fromLocal8Bit(value), "yyyy-MM-dd hh:mm:ss");
      // The second try takes the ISO form, with a T between date and time.
      if (!clock.isValid()) clock = QDateTime::fromString(QString::fromLocal8Bit(value), Qt::ISODate);
      if (!clock.isValid()) {
        error = std::string("bad --clock ") + value;
        return false;
      }
      SetSimDeviceClock(options.devices.back().state, FromQDateTime(clock));
    } else if ((name == "--save-interval" || name == "--output-interval" || name == "--relay") &&
               ToLong(value, number) && number >= 0 && number <= 0xFFFF) {
      if (!needDevice()) return false;
      // The conditional below yields the field itself, not a copy of its value, so the assignment
      // writes to the chosen field.
      SimDeviceState &state = options.devices.back().state;
      (name == "--relay" ? state.relayCode : name == "--save-interval" ? state.saveInterval : state.outputInterval) =
          std::uint16_t(number);
    } else if (name == "--table") {
      if (!needDevice()) return false;
      if (!ParseTable(value, options.devices.back().state)) {
        error = std::string("bad --table ") + value;
        return false;
      }
    } else if ((name == "--load" || name == "--ramp") && ToLong(value, number) && number >= -32768 &&
               number <= 32767) {
      if (!needDevice()) return false;
      (name == "--load" ? options.devices.back().state.load : options.devices.back().state.loadStep) =
          std::int16_t(number);
    } else if (name == "--live-every" && ToLong(value, number) && number > 0 && number <= 3'600'000) {
      if (!needDevice()) return false;
      options.devices.back().state.liveEvery = std::chrono::milliseconds(number);
    } else if (name == "--live-command" && ToLong(value, number, 16) && number >= 0 && number <= 0xFF) {
      if (!needDevice()) return false;
      options.devices.back().state.liveCommand = std::uint8_t(number);
    } else if (name == "--live-split" && ToLong(value, number) && number > 0 && number <= 60'000) {
      if (!needDevice()) return false;
      options.devices.back().state.liveSplitGap = std::chrono::milliseconds(number);
    } else if (name == "--live-bad-checksum" && ToLong(value, number) && number >= 0 && number <= 1'000'000) {
      if (!needDevice()) return false;
      options.devices.back().state.liveBadChecksumEvery = int(number);
    } else if (name == "--stream") {
      if (!needDevice()) return false;
      if (!ParseStream(value, options.devices.back().state)) {
        error = std::string("bad --stream ") + value;
        return false;
      }
    } else if (name == "--reading" && ToLong(value, number) && number >= 0 && number <= 32767) {
      if (!needDevice()) return false;
      options.devices.back().state.calibration.reading = std::int16_t(number);
    } else if (name == "--fault") {
      if (!needDevice()) return false;
      const std::optional<SimFault> fault = ParseSimFault(value);
      if (!fault) {
        error = std::string("unknown fault ") + value;
        return false;
      }
      options.devices.back().faults.push_back(*fault);
    } else {
      error = "bad option " + name + " " + value;
      return false;
    }
  }
  // Left until all options are read, because --sub, --number, --kind and --memory may follow
  // --demo-memory and change what has to be filled.
  for (DeviceOptions &device : options.devices)
    if (device.demoMemory) FillDemoMemory(device.state);
  if (options.devices.empty()) error = "no --port given";
  else if (options.folder.isEmpty()) error = "no --folder given and SERIALCOMM_DIR is not set";
  return error.empty();
}

// Each byte gives two digits and a space, the last one too, which parts the text from what main
// prints after it. piece holds those three characters and the terminating zero.
std::string Hex(const std::vector<std::uint8_t> &bytes) {
  std::string text;
  char piece[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(piece, sizeof piece, "%02X ", b);
    text += piece;
  }
  return text;
}

using Simulators = std::vector<std::unique_ptr<DeviceSimulator>>;

// One command line from standard input; answers on standard output.
void RunCommand(const std::string &line, Simulators &simulators) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // The carriage return counts as a separator, so lines ending in CR LF work. At the last word end
  // may be npos: substr then takes the rest and the next search finds nothing.
  while ((start = line.find_first_not_of(" \t\r", start)) != std::string::npos) {
    const std::size_t end = line.find_first_of(" \t\r", start);
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  if (words.empty()) return;
  DeviceSimulator *target = simulators.size() == 1 ? simulators.front().get() : nullptr;
  if (words[0].rfind("COM", 0) == 0) {
    // A port name overrides the default of a lone simulator, so a wrong name ends in the question
    // below instead of reaching the only device.
    target = nullptr;
    for (auto &sim : simulators)
      if (sim->portName().toStdString() == words[0]) target = sim.get();
    // With the port name gone, words[0] is the command in both forms. A port name alone leaves no
    // words and gets the question too.
    words.erase(words.begin());
  }
  if (target == nullptr || words.empty()) {
    std::printf("which port? (COMn command)\n");
    std::fflush(stdout);
    return;
  }
  const std::string &command = words[0];
  // A fault without a count is queued once.
  long count = 1;
  // A scratch state: ParseStream fills its two stream fields, which then go to setStream, so
  // parsing does not touch the device's own state.
  SimDeviceState streamState;
  // The branches that take arguments test them in the condition, so a wrong argument is answered
  // as an unknown command and nothing reaches the simulator.
  if (command == "unplug") {
    target->unpublish();
  } else if (command == "plug") {
    target->publish();
  } else if (command == "hangup") {
    target->hangUp();
  } else if (command == "reopen") {
    target->reopen();
  } else if (command == "clear") {
    target->clearReplies();
  } else if (command == "reading" && words.size() == 2 && ToLong(words[1].c_str(), count) && count >= 0 &&
             count <= 32767) {
    target->updateState([code = std::int16_t(count)](SimDeviceState &state) { state.calibration.reading = code; });
  } else if ((command == "fault" || command == "always") && words.size() >= 2 && ParseSimFault(words[1]) &&
             (words.size() == 2 || (command == "fault" && words.size() == 3 && ToLong(words[2].c_str(), count) &&
                                    count > 0 && count <= 1'000'000))) {
    // The condition above has already parsed this word with success, so the optional holds a
    // value.
    const SimFault fault = *ParseSimFault(words[1]);
    // A span of 365 days stands for always, as for --fault at the start. The fault command works
    // by count instead, queued for one command byte if the fault names it.
    if (command == "always") target->setReplyFor(fault.reply, std::chrono::hours(24 * 365), fault.command);
    else if (fault.command) target->queueReplyTo(*fault.command, fault.reply, int(count));
    else target->queueReply(fault.reply, int(count));
  } else if (command == "stream" && words.size() == 2 && words[1] == "off") {
    // An interval of 0 stops the stream. ParseStream refuses both 0 and the word off, so this
    // needs a branch of its own.
    target->setStream(std::chrono::milliseconds(0));
  } else if (command == "stream" && (words.size() == 2 || words.size() == 3) &&
             ParseStream(words.size() == 2 ? words[1] : words[1] + ":" + words[2], streamState)) {
    // The condition joins the words 500 and 0A01 to "500:0A01", so this command and --stream share
    // one parser and its limits.
    target->setStream(streamState.streamEvery, streamState.streamPayload);
  } else {
    std::printf("unknown command: %s\n", line.c_str());
    std::fflush(stdout);
    return;
  }
  std::printf("%s %s: done\n", target->portName().toStdString().c_str(), command.c_str());
  // stdout is fully buffered when it is a pipe, so without the flush a program waiting for this
  // line would not see it yet.
  std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv) {
  // The signals that end us are taken through a signalfd, so every thread started
  // from here on must have them blocked.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endSignals, sig);
  sigprocmask(SIG_BLOCK, &endSignals, nullptr);
  // By default SIGPIPE ends the process at once; a reader of our output that goes away would then
  // leave the COMn entries behind.
  std::signal(SIGPIPE, SIG_IGN);

  // A test that starts us and dies must not leave us (and our COMn entries) behind.
  const pid_t parent = getppid();
  // SIGTERM is blocked by now, so the parent's death reaches the signalfd and takes the same way
  // out as the other signals.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // If the parent died before prctl took effect, no signal will come, but the parent id has
  // changed. No simulator exists yet, so returning is enough.
  if (getppid() != parent) return 0;

  Options options;
  std::string error;
  // Exit code 2 means a bad command line, 1 a pseudo-terminal that could not be opened.
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "devsim: %s\n%s", error.c_str(), Usage);
    return 2;
  }

  Simulators simulators;
  for (const DeviceOptions &device : options.devices) {
    auto sim = std::make_unique<DeviceSimulator>(options.folder, device.port, device.state, SimOptions{options.baud});
    if (!sim->isValid()) {
      std::fprintf(stderr, "devsim: cannot open a pseudo-terminal for COM%d\n", device.port);
      // Returning destroys simulators too, so the devices started before this one go through their
      // destructors.
      return 1;
    }
    InstallMemoryHandlers(*sim);
    InstallTestCommandHandlers(*sim);
    InstallDeviceTestHandlers(*sim);
    InstallAdcTestHandlers(*sim);
    InstallMemoryTestHandlers(*sim);
    if (device.state.kind == 1) InstallCalibrationHandlers(*sim);
    // Without a command in the fault it applies to every request, as the usage text says.
    for (const SimFault &fault : device.faults)
      sim->setReplyFor(fault.reply, std::chrono::hours(24 * 365), fault.command);
    if (options.verbose) {
      // The observer outlives this pass of the loop, so it captures its own copy of the name.
      const std::string port = sim->portName().toStdString();
      sim->setRequestObserver([port](const SimRequest &request) {
        std::fprintf(stderr, "%s <- %s%s\n", port.c_str(), Hex(request.payload).c_str(),
                     request.checksumOk ? "" : "(bad checksum)");
      });
    }
    std::printf("%s %s kind %d number %u\n", sim->linkPath().toStdString().c_str(),
                sim->slavePath().toStdString().c_str(), device.state.kind, unsigned(device.state.number));
    simulators.push_back(std::move(sim));
  }
  // A program that starts us can read one line per device up to this one; the flush sends out all
  // of them.
  std::printf("ready\n");
  std::fflush(stdout);

  // A signal that came during the setup is still pending, because it is blocked, and shows up here
  // at the first poll.
  const int endFd = signalfd(-1, &endSignals, SFD_CLOEXEC);
  bool readStdin = true;
  std::string pending;
  for (;;) {
    // poll skips an entry with a negative descriptor, which is how standard input is left out
    // after its end.
    pollfd fds[2] = {{endFd, POLLIN, 0}, {readStdin ? STDIN_FILENO : -1, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Signals are looked at first, so a command that arrives together with one is not run. The
    // descriptor need not be read, as the loop ends here.
    if (fds[0].revents & POLLIN) break;
    // A closed pipe can report POLLHUP without POLLIN. The read then returns 0 and turns standard
    // input off; if the event were ignored, poll would return at once again and again.
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[512];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        readStdin = false;  // no more commands; run on until a signal
        continue;
      }
      // A read may end inside a line or bring several, so pending keeps the unfinished rest: after
      // "plug", a newline and "unpl", plug runs and "unpl" waits for more.
      pending.append(buffer, std::size_t(n));
      std::size_t newline;
      while ((newline = pending.find('\n')) != std::string::npos) {
        RunCommand(pending.substr(0, newline), simulators);
        pending.erase(0, newline + 1);
      }
    }
  }
  simulators.clear();  // removes the COMn entries
  return 0;
}
