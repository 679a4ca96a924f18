#pragma once
// The windows that other code must be able to close: each has an open flag (1 while it is loaded), set by
// its own load and unload, and registers the unload that closes it. The reset closes them in this order.
#include <array>
#include <cstdint>
#include <functional>

namespace norms {

enum WindowId : int {
    DataWindow = 0,      // frmData, DataWindowOpen
    HeightResultsWindow, // frmHb, HeightResultsOpen
    WeightResultsWindow, // frmWb, WeightResultsOpen
    WhResultsWindow,     // frmWh, WhResultsOpen
    NormHt1Window,       // frmNormHt1, NormHt1Open
    NormHt2Window,       // frmNormHt2, NormHt2Open
    NormWhWindow,        // frmNormWh, NormWhOpen
    NormWt1Window,       // frmNormWt1, NormWt1Open
    NormWt2Window,       // frmNormWt2, NormWt2Open
    SelectHtWindow,      // frmSelectHt, SelectHtOpen
    SelectWhWindow,      // frmSelectWh, SelectWhOpen
    SelectWtWindow,      // frmSelectWt, SelectWtOpen
    WindowCount
};

class WindowRegistry {
public:
    // The window's open flag.
    std::int16_t& Open(WindowId window) { return m_open[static_cast<std::size_t>(window)]; }
    std::int16_t Open(WindowId window) const { return m_open[static_cast<std::size_t>(window)]; }

    // The unload that closes the window (its own unload handler runs and clears the flag); a window that is
    // destroyed registers an empty function.
    void Register(WindowId window, std::function<void()> unload) {
        m_unload[static_cast<std::size_t>(window)] = std::move(unload);
    }

    // Unloads the window when its flag is 1.
    void Unload(WindowId window) {
        if (Open(window) != 1)
            return;
        const std::function<void()> unload = m_unload[static_cast<std::size_t>(window)];
        if (unload)
            unload();
    }

    // Unloads, in the order of WindowId, each window whose flag is 1 at its turn; an unload may close other
    // windows or register anew.
    void UnloadOpenWindows() {
        for (int w = 0; w < WindowCount; ++w) {
            if (Open(static_cast<WindowId>(w)) != 1)
                continue;
            const std::function<void()> unload = m_unload[static_cast<std::size_t>(w)];
            if (unload)
                unload();
        }
    }

private:
    std::array<std::int16_t, WindowCount> m_open{};
    std::array<std::function<void()>, WindowCount> m_unload;
};

// Counters that place each new chart window a step below and right of the previous one.
struct ChartCascades {
    std::int16_t DataChartCascade = 0;
    std::int16_t HeightChartCascade = 0;
    std::int16_t WeightChartCascade = 0;
    std::int16_t WhChartCascade = 0;
};

} // namespace norms
