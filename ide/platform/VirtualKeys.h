#pragma once
// Key notifications carry Windows virtual-key codes and shift bits, so that the key names of
// shortcut files keep their meaning.

#include <Qt>

enum ShiftBit : int { ShiftBitShift = 1, ShiftBitCtrl = 2, ShiftBitAlt = 4 };

// 0 for a key that has no virtual-key code.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int ShiftBits(Qt::KeyboardModifiers modifiers);
