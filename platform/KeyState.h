#pragma once
// The keyboard as the shortcut handlers see it: which modifier keys are held at this
// moment, and the key of a key event named by its place on the keyboard.

#include <cstdint>
#include <initializer_list>

class QKeyEvent;

// The class library's set of held modifiers.
enum TShiftStateMember { ssShift, ssAlt, ssCtrl };

class TShiftState {
public:
  constexpr TShiftState() = default;
  constexpr TShiftState(std::initializer_list<TShiftStateMember> members) {
    for (TShiftStateMember m : members) bits_ |= Bit(m);
  }
  constexpr TShiftState &operator<<(TShiftStateMember m) {
    bits_ |= Bit(m);
    return *this;
  }
  constexpr bool Contains(TShiftStateMember m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool operator==(const TShiftState &) const = default;

private:
  static constexpr unsigned Bit(TShiftStateMember m) { return 1u << unsigned(m); }
  unsigned bits_ = 0;
};

// The modifier keys by their virtual-key codes.
enum TModifierKey { VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12 };

// True while the key is held down (the high bit of its key state).
bool KeyIsDown(TModifierKey key);

// The key of a key event as a Qt::Key, letters and digits named by their place on a
// standard keyboard whatever layout is active: Ctrl+O stays Ctrl+O under a Cyrillic
// layout, and Alt+Shift+1 is still the key 1.
int VirtualKeyOf(const QKeyEvent &event);

// The Latin letter or digit key (Qt::Key_A .. Qt::Key_Z, Qt::Key_0 .. Qt::Key_9) at an
// X11/evdev key code (evdev code + 8) of a standard keyboard; 0 for any other key.
int LatinKeyAtKeyCode(std::uint32_t keyCode);
