#pragma once
// What the norm dialogs share: the results window a Run writes to, the snapshot of the shown individual that
// a Run must still find, and the host that opens results windows and sets the pointer for a Run.
#include <cstdint>
#include <string>

#include "engine/types.h"
#include "norms/window_registry.h"
#include "platform/grid.h"
#include "records/current_occasions.h"

namespace platform {
class Dialogs;
}

namespace norms {

struct Workspace;
struct ResultTable;

// The results table of a results window (HeightResultsWindow, WeightResultsWindow, WhResultsWindow).
ResultTable& ResultsOf(Workspace& ws, WindowId results);

// What a dialog's working copy or slots were taken from: the individual shown, its gender, its date of
// birth and its occasions. A Run that no longer finds the same refuses: otherwise SD scores of one sex
// could be normed with the other sex's model, or scores of an edited occasion reported as current.
struct IndividualBasis {
    bool Taken = false;
    // The individual by its ID, not its place in the list: the removal of one listed before it moves it up.
    std::string Id;
    engine::Gender Gender = engine::GenderNone;
    std::string BirthDate;
    std::int16_t Count = 0;
    records::OccasionValues Occasions{};
    std::array<std::string, records::CurrentOccasionCapacity> Dates;

    static IndividualBasis Of(const Workspace& ws);
    bool Matches(const Workspace& ws) const;
};

inline constexpr const char* DataChangedSinceTakenMessage =
    "The individual's data changed after this dialog took its occasions. Please open the dialog again.";

// The side of a Run that belongs to the windows.
class NormRunHost {
public:
    virtual ~NormRunHost() = default;
    // Gives the results window the focus when it is open, loads it otherwise; returns its grid.
    virtual platform::Grid& ShowResults(WindowId results) = 0;
    // Makes grid row `row` of the results window its current row, at the top of its view.
    virtual void ShowResultRow(WindowId results, std::int16_t row) = 0;
    // The hourglass pointer (true) and back to the default (false).
    virtual void Hourglass(bool on) = 0;
};

// The hourglass from here to the end of the scope, however the Run ends.
class RunHourglass {
public:
    explicit RunHourglass(NormRunHost& host) : m_host(host) { m_host.Hourglass(true); }
    ~RunHourglass() { m_host.Hourglass(false); }
    RunHourglass(const RunHourglass&) = delete;
    RunHourglass& operator=(const RunHourglass&) = delete;

private:
    NormRunHost& m_host;
};

// A Run into a results window, from its start to its end: the window is shown as the Run starts, and as it
// ends the first row that the Run added becomes the window's current row, at the top of its view. The rows
// are appended below the earlier ones, where a window of a few rows' height would otherwise add them out of
// sight.
class ResultsRun {
public:
    ResultsRun(Workspace& ws, NormRunHost& host, WindowId results);
    ~ResultsRun();
    ResultsRun(const ResultsRun&) = delete;
    ResultsRun& operator=(const ResultsRun&) = delete;
    platform::Grid& Grid() const { return m_grid; }

private:
    Workspace& m_ws;
    NormRunHost& m_host;
    WindowId m_results;
    platform::Grid& m_grid;
    std::int16_t m_firstRow; // the grid row of the first row the Run adds
};

// One accepted request of a dialog whose kind is `kind` (3, 4 or 7): the check, then, when it passes, the
// run step into the results table of `results`. False when the check refused or the engine stopped the Run
// (StopRun is then back at 0). The dialog's own kind, never ActiveNormKind, reaches the check and the
// engine: the raw-data window's Delete All sets ActiveNormKind to 0 while a dialog stays open.
bool CheckAndRun(Workspace& ws, engine::NormKind kind, WindowId results, platform::Grid& resultsGrid,
                 platform::Dialogs& dialogs);

} // namespace norms
