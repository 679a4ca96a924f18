#pragma once
// What a sequential dialog's Run does (every height on the previous one or two) over a boy measured 50
// times from 0.3 to 17 years, without the dialog: shared by the engine's benchmarks with and without Qt
// in the process.
#include <string>

#include "engine/norm_request.h"
#include "norms/result_table.h"
#include "platform/dialogs.h"
#include "platform/memory_grid.h"
#include "platform/uniform.h"

namespace bench {

class SequentialRun {
public:
    // Windows of `window` consecutive occasions: 51 - window of them.
    explicit SequentialRun(int window);
    // One Run: each window checked, normed and appended to the results table. False when a window was
    // refused or a norm stopped the Run before every window was in the table.
    bool Run();

private:
    int m_window;
    float m_age[50];
    float m_z[50];
    std::string m_label[50];
    engine::NormResult m_result;
    engine::NormFlags m_flags;
    norms::ResultTable m_table;
    platform::MemoryGrid m_grid;
    platform::Uniform m_uniform;
    platform::ScriptedDialogs m_dialogs;
};

} // namespace bench
