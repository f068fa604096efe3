#pragma once
// The frames a device sends on its own (live readings, calibration-mode frames, the
// frames of the device tests), taken from the main window's port by the receive
// handlers of the programs, across receive events.
//
// The port raises two receive events: one when it reports received characters (at
// times before its reader has stored them) and one once they are stored; bytes stored
// after the first looked would otherwise wait for the next frame, so both take what
// the port holds.

#include "DateTime.h"
#include "Frame.h"

#include <cstdint>
#include <functional>

class TLinkPort;

// Takes one received byte into Frame: bytes are stored from whatever arrives first
// (no opening C0 is looked for), and a C0 that is not the first byte completes the
// frame. Returns true then, with the frame left in place for the caller, who clears
// it after handling. Otherwise a frame that has reached the buffer's size without
// ending starts again at its beginning.
bool CollectLiveByte(TFrameBuffer &Frame, std::uint8_t byte);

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

  // The program leaves the port alone for now (the viewer while its parameter window
  // is open); empty: never.
  std::function<bool()> Paused;
  // A frame is complete: the bytes from the first to the closing C0, counted in its
  // Length; the handler may change it, it is emptied afterwards.
  std::function<void(TFrameBuffer &Frame)> FrameComplete;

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
