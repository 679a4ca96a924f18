/*
 * Fills and edits the settings that decide which centile lines are drawn. The start-up values
 * include an active set of nine evenly spaced lines, whose percentiles come from the XK routine.
 * The dialog's edit table is later packed into the unequal list, which leaves the active set as it
 * was.
 */
#include "norms/centile_settings.h"

#include "engine/types.h"
#include "platform/library.h"

namespace norms {

bool InitCentileDefaults(CentileSettings& s, platform::DoubleRoutine& xk) {
    // The list's SD scores are stored constants, not computed from the percentiles.
    s.CentListScale = 1;
    s.CentListCount = 7;
    s.CentListZ = {0.0f, -1.881f, -1.2816f, -0.6745f, 0.0f, 0.6745f, 1.2816f, 1.881f};
    s.CentListP = {0.0f, 3.0f, 10.0f, 25.0f, 50.0f, 75.0f, 90.0f, 97.0f};
    for (int i = 1; i <= 30; ++i) {
        s.CentGridZ[static_cast<size_t>(i)] = engine::EmptyEntry;
        s.CentGridP[static_cast<size_t>(i)] = engine::EmptyEntry;
    }
    s.CentEqualCount = 9;
    s.CentEqualMode = 1;
    s.CentileCount = 9;
    s.CentSpacing = 0.6667;
    const int n = s.CentileCount;
    s.CentileZ.assign(static_cast<size_t>(n) + 1, 0.0f);
    s.CentileP.assign(static_cast<size_t>(n) + 1, 0.0f);
    s.CentileLegend.assign(static_cast<size_t>(n) + 1, 0.0f);
    const double sp = s.CentSpacing;
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        s.CentileZ[k] = static_cast<float>((-sp * (n - 1)) / 2 + (i - 1) * sp);
        double p = 0;
        if (!xk.Call(static_cast<double>(s.CentileZ[k]), p))
            return false;
        s.CentileP[k] = static_cast<float>(100 * p);
        s.CentileLegend[k] = s.CentileP[k];
    }
    // Only the legend is reordered; CentileZ and CentileP stay ascending and keep matching each
    // other by index.
    SortDescending(s.CentileLegend);
    return true;
}

void ApplyCentileTable(CentileSettings& s) {
    int count = 0;
    // The percentile alone decides whether a row is empty; its SD score is not looked at.
    for (int i = 1; i <= 30; ++i)
        if (s.CentGridP[static_cast<size_t>(i)] != engine::EmptyEntry)
            ++count;
    s.CentListCount = static_cast<std::int16_t>(count);
    s.CentListZ.assign(static_cast<size_t>(count) + 1, 0.0f);
    s.CentListP.assign(static_cast<size_t>(count) + 1, 0.0f);
    size_t next = 1;
    for (size_t i = 1; i <= 30; ++i) {
        if (s.CentGridP[i] == engine::EmptyEntry)
            continue;
        s.CentListZ[next] = s.CentGridZ[i];
        s.CentListP[next] = s.CentGridP[i];
        ++next;
    }
}

void SortDescending(std::vector<float>& a) {
    if (a.size() < 3)
        return;
    const size_t upper = a.size() - 1;
    for (size_t i = 1; i < upper; ++i)
        for (size_t j = i + 1; j <= upper; ++j)
            if (!(a[i] >= a[j]))
                std::swap(a[i], a[j]);
}

} // namespace norms
