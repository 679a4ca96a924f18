/*
 * Builds sample occasions, loads them into a workspace as the current individual, and serves
 * in-memory grids where the norm dialogs expect results windows.
 */
#include "norm_dialogs_helper.h"

namespace testing_norms {

std::vector<Occasion> Series(int n) {
    std::vector<Occasion> out;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i);
        // For i = 2 this gives age 4, height 100, weight 16 and SD scores 0.16 and -0.1.
        out.push_back({2.0f + t, 86.0f + 7.0f * t, 12.0f + 2.0f * t, 0.3f - 0.07f * t, -0.2f + 0.05f * t});
    }
    return out;
}

void ShowIndividual(norms::Workspace& ws, const std::vector<Occasion>& occasions, engine::Gender gender) {
    // Resetting first keeps rows of an earlier, longer series from surviving behind the new ones.
    ws.Current.Reset();
    for (std::size_t i = 0; i < occasions.size(); ++i) {
        const Occasion& o = occasions[i];
        ws.Current.CurrentOccasions[i] = {o.age, o.height, o.weight, o.zHeight, o.zWeight, 50.0f, 50.0f};
    }
    ws.Current.CurrentOccasionCount = static_cast<std::int16_t>(occasions.size());
    ws.CurrentGender = gender;
}

platform::Grid& FakeHost::ShowResults(norms::WindowId results) {
    ++Shown;
    return Grid(results);
}

platform::MemoryGrid& FakeHost::Grid(norms::WindowId results) {
    return m_grids[results == norms::HeightResultsWindow ? 0 : results == norms::WeightResultsWindow ? 1 : 2];
}

} // namespace testing_norms
