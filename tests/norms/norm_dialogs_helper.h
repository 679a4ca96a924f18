#pragma once
// A workspace with one boy of n occasions and a results host without windows, for the norm dialogs' tests.
#include <string>
#include <vector>

#include "norms/norm_dialogs.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/memory_grid.h"

namespace testing_norms {

struct Occasion {
    float age, height, weight, zHeight, zWeight;
};

// Ages 2, 3, 4, ... with smooth SD scores; every value present.
std::vector<Occasion> Series(int n);

void ShowIndividual(norms::Workspace& ws, const std::vector<Occasion>& occasions,
                    engine::Gender gender = engine::GenderMale);

// Records what a Run asks of the windows: the results grids, how often a window was shown, and whether the
// hourglass was on when each message appeared.
class FakeHost : public norms::NormRunHost, public platform::ScriptedDialogs {
public:
    platform::Grid& ShowResults(norms::WindowId results) override;
    void ShowResultRow(norms::WindowId, std::int16_t row) override { RowsShown.push_back(row); }
    void Hourglass(bool on) override { m_hourglass = on; }
    void Warn(const std::string& text) override {
        WarnedUnderHourglass.push_back(m_hourglass);
        ScriptedDialogs::Warn(text);
    }

    platform::MemoryGrid& Grid(norms::WindowId results);
    int Shown = 0;
    // The rows brought into view at the end of each Run that added rows.
    std::vector<std::int16_t> RowsShown;
    bool HourglassOn() const { return m_hourglass; }
    std::vector<bool> WarnedUnderHourglass;

private:
    bool m_hourglass = false;
    platform::MemoryGrid m_grids[3] = {{501, 11}, {501, 11}, {501, 11}};
};

} // namespace testing_norms
