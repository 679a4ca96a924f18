#pragma once
// What the window benchmarks share: the program folder, a child filled into the database, and the offscreen
// main of every window benchmark program (qbench_support.cpp).
#include <string>

#include <QWidget>

#include "norms/workspace.h"

namespace bench {

// The program folder, with its trailing slash.
std::string ProgramFolder();

// One individual of 50 occasions, firstAge + step * k years, at SD scores zHeight and zWeight of the
// reference read from the program folder's files of its sex; the database holds nothing else.
void FillChild(norms::Workspace& ws, const char* id, const char* gender, float firstAge, float step,
               float zHeight, float zWeight);

// A shown window of 800 by 600 whose painting (its background fill) leaves the upper halves of the vector
// registers in use, as the program's painting does before a user starts work.
class PaintedWindow {
public:
    PaintedWindow();
    // Paints it once; true when the processor then reports the upper halves in use.
    bool Paint();

private:
    QWidget m_window;
};

} // namespace bench
