#pragma once
// The frames a device sends on its own (live readings, calibration-mode frames, the
// frames of the device tests), taken from the main window's port by the receive
// handlers of the programs, across receive events.
//
// The port raises two receive events: one when it reports received characters (at
// times before its reader has stored them) and one once they are stored; bytes stored
// after the first looked would otherwise wait for the next frame, so both take what
// the port holds.

#include "devicelink/frame/Frame.h"
#include "platform/core/DateTime.h"

#include <cstdint>
#include <functional>

class TLinkPort;

// Takes one received byte into Frame: bytes are stored from whatever arrives first
// (no opening C0 is looked for), and a C0 that is not the first byte completes the
// frame. Returns true then, with the frame left in place for the caller, who clears
// it after handling. Otherwise a frame that has reached the buffer's size without
// ending starts again at its beginning.
bool CollectLiveByte(TFrameBuffer &Frame, std::uint8_t byte);

// What kind of frame arrived, as a receive handler that expects a payload of a size
// needs to know it.
enum class TFrameKind {
  Intact,      // the checksum is right, the payload long enough, no error reported
  Damaged,     // a wrong checksum, or a payload shorter than expected
  DeviceError, // an intact frame whose command carries the error bit 0x40
};

// A frame the device sent on its own, as the receive path hands it over: decoded, its
// checksum checked and taken off.
struct TReceivedFrame {
  TFrameBuffer Payload{};     // command, device number (3 bytes), data length (2), data
  bool ChecksumRight = false; // false also for a frame without a payload

  std::uint8_t Command() const { return Payload.Length > 0 ? Payload.Data[0] : 0; }
  // The command carries every one of the bits.
  bool Carries(std::uint8_t bits) const { return (Command() & bits) == bits; }
  // The command carries the error bit 0x40, whatever the checksum says.
  bool ReportsError() const { return (Command() & 0x40) != 0; }
  TFrameKind Kind(int payloadSize) const;
};

// The frame of the bytes collected from its first byte to its closing C0.
TReceivedFrame DecodeReceivedFrame(const TFrameBuffer &Collected);

enum class TReceiveEvent {
  CharactersReported, // the port reports received characters: a port no longer listed is told
  BytesStored,        // the reader has stored them: the port is only looked at
};

class TLiveFrameCollector {
public:
  // The collector is the program's receive path for frames a retried request held
  // (HeldFrames.h): it takes them when asked, and before the port's bytes.
  TLiveFrameCollector();
  ~TLiveFrameCollector();
  TLiveFrameCollector(const TLiveFrameCollector &) = delete;
  TLiveFrameCollector &operator=(const TLiveFrameCollector &) = delete;

  // The program leaves the port alone for now (while a window of its own reads the
  // device, say); empty: never.
  std::function<bool()> Paused;
  // A frame is complete.
  std::function<void(const TReceivedFrame &Frame)> FrameComplete;

  TFrameBuffer LiveFrame{};        // the bytes of the frame being assembled
  TDateTime LastLiveFrameTime = 0; // when the last frame was completed

  // The receive handler. Nothing while not connected, or while Paused; while a
  // request runs the frame under way is dropped and the bytes are left to the
  // request. A port the system no longer lists is told ("Отсутствует", one box at a
  // time however many events come meanwhile) on CharactersReported, only looked at on
  // BytesStored; its bytes are then left. Otherwise the frames a request held are
  // taken first, then every byte the port holds.
  void TakeReceivedBytes(TLinkPort &Port, TReceiveEvent Event);

  // The frames a retried request held, as the port would have handed them on after
  // it, unless a request runs or the program leaves the port alone (they wait then);
  // while not connected they are dropped.
  void TakeHeldFrames();

  // One byte as taken from the port: counted into CurrentDevice.BytesReceived; a
  // completed frame stamps LastLiveFrameTime, sets CurrentDevice.LinkState to 1, goes
  // into the trace in debug mode and to FrameComplete.
  void TakeByte(std::uint8_t byte);

private:
  // A received byte into the frame under way; a completed frame is handled.
  void CollectByte(std::uint8_t byte);

  bool portMissingBoxUp_ = false;
};
