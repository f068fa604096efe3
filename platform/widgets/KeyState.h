#pragma once
// The keyboard as the shortcut handlers see it: which modifier keys are held at this
// moment, and the key of a key event named by its place on the keyboard.

#include "platform/core/ShiftStateSet.h"

#include <cstdint>

class QKeyEvent;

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
