#pragma once
// The class library's set of held modifier keys, as the shortcut tables name them.

#include <initializer_list>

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
