/*
 * Builds 50 made-up occasions and slides a window of consecutive ones over them, putting each
 * window through the check and then the norm. One request, result and set of flags serve all
 * windows, so the status and stop flag are reset before each norm. The first refusal or stop ends
 * the Run.
 */
#include "bench/sequential_run.h"

#include <cmath>
#include <cstdio>

#include "engine/occasion_checks.h"
#include "norms/run_step.h"

namespace bench {

SequentialRun::SequentialRun(int window)
    : m_window(window), m_grid(norms::ResultCapacity + 1, norms::ResultColumns + 1) {
    // The last windows go to the adolescent model.
    for (int k = 0; k < 50; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, " %d", k + 1);
        m_label[k] = text;
        m_age[k] = 0.3f + 0.34f * static_cast<float>(k);
        m_z[k] = static_cast<float>(0.4 * std::sin(0.3 * k) + 0.05 * (k % 3));
    }
}

bool SequentialRun::Run() {
    const int w = m_window;
    m_table.ResultRowCount = 0;
    engine::NormRequest request;
    for (int i = w - 1; i < 50; ++i) {
        for (int k = 0; k < w; ++k) {
            // The window ends at occasion i: with w = 3, i = 2 takes 0, 1, 2 and i = 49 takes 47,
            // 48, 49, which makes 48 windows, the 51 - w tested at the end.
            const int j = i - w + 1 + k;
            request.NormSelection[static_cast<size_t>(k)][engine::SelAge] = m_age[j];
            request.NormSelection[static_cast<size_t>(k)][engine::SelZHeight] = m_z[j];
            request.NormSelectionLabels[static_cast<size_t>(k)] = m_label[j];
        }
        request.NormSelectionCount = static_cast<std::int16_t>(w);
        std::int16_t fail = 0;
        engine::CheckOccasions(request, engine::NormKindHeight, engine::GenderMale, m_flags.AdolescentModel,
                               fail, m_dialogs);
        if (fail != 0)
            return false;
        m_result.NormStatus = 0;
        m_flags.StopRun = 0;
        norms::RunLongNorm(request, engine::NormKindHeight, engine::GenderMale, m_result, m_flags, m_table,
                           m_grid, m_uniform, m_dialogs);
        if (m_flags.StopRun == 1)
            return false;
    }
    return m_table.ResultRowCount == 51 - w;
}

} // namespace bench
