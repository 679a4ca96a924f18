#pragma once
// Keys as the windows' key handlers see them: the old platform's virtual-key codes and shift state.
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace platform {

// The virtual-key code of a key (13 Enter, 37 to 40 the arrows, 65 to 90 the letters, ...); 0 for a key
// without one.
std::int16_t VirtualKey(const QKeyEvent& e);

// 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t ShiftState(Qt::KeyboardModifiers m);

} // namespace platform
