/*
 * Carries one norm run from a dialog's request to its results window. CheckAndRun has the
 * occasions checked first and calls the run step when the check passes, with the table that
 * ResultsOf picks. A ResultsRun shows the window, notes where new rows will begin and brings them
 * into view at the end. IndividualBasis lets a dialog compare the individual it started from with
 * the one now in the workspace.
 */
#include "norms/norm_dialogs.h"

#include <algorithm>

#include "engine/occasion_checks.h"
#include "norms/run_step.h"
#include "norms/workspace.h"

namespace norms {

ResultTable& ResultsOf(Workspace& ws, WindowId results) {
    switch (results) {
    case HeightResultsWindow:
        return ws.HeightResults;
    case WeightResultsWindow:
        return ws.WeightResults;
    default:
        return ws.WhResults;
    }
}

// Members are set in the order of their declaration, so the window is shown before the row count
// is read. With 12 rows in the table, m_firstRow becomes 13.
ResultsRun::ResultsRun(Workspace& ws, NormRunHost& host, WindowId results)
    : m_ws(ws), m_host(host), m_results(results), m_grid(host.ShowResults(results)),
      m_firstRow(static_cast<std::int16_t>(ResultsOf(ws, results).ResultRowCount + 1)) {}

ResultsRun::~ResultsRun() {
    // A run that added no row leaves the count at m_firstRow - 1, and the view stays where it was.
    if (ResultsOf(m_ws, m_results).ResultRowCount >= m_firstRow)
        m_host.ShowResultRow(m_results, m_firstRow);
}

IndividualBasis IndividualBasis::Of(const Workspace& ws) {
    IndividualBasis b;
    b.Taken = true;
    b.Gender = ws.CurrentGender;
    const records::IndividualTable& ind = ws.Database.IndividualTable;
    const int k = ws.Database.CurrentIndividual;
    if (k >= 0 && static_cast<std::size_t>(k) < ind.IndId.size()) {
        b.Id = ind.IndId[static_cast<std::size_t>(k)];
        b.BirthDate = ind.IndBirthDate[static_cast<std::size_t>(k)];
    }
    b.Count = ws.Current.CurrentOccasionCount;
    // Count keeps the workspace's own number, while the copy stays inside the arrays. Slots beyond
    // it hold their defaults in both snapshots, so Matches can compare whole arrays.
    const int n = std::clamp<int>(b.Count, 0, records::CurrentOccasionCapacity);
    for (int r = 0; r < n; ++r) {
        b.Occasions[static_cast<std::size_t>(r)] = ws.Current.CurrentOccasions[static_cast<std::size_t>(r)];
        b.Dates[static_cast<std::size_t>(r)] = ws.Current.CurrentDates[static_cast<std::size_t>(r)];
    }
    return b;
}

bool IndividualBasis::Matches(const Workspace& ws) const {
    const IndividualBasis now = Of(ws);
    // Values compare bit for bit in meaning: -9 against -9, a score against the same score.
    return Taken && now.Id == Id && now.Gender == Gender && now.BirthDate == BirthDate &&
           now.Count == Count && now.Occasions == Occasions && now.Dates == Dates;
}

bool CheckAndRun(Workspace& ws, engine::NormKind kind, WindowId results, platform::Grid& resultsGrid,
                 platform::Dialogs& dialogs) {
    std::int16_t failFlag = 0;
    const bool wh = kind == engine::NormKindWeightOnHeight;
    if (wh) {
        std::int16_t weights = 0;
        std::int16_t heights = 0;
        engine::CheckOccasionsWh(ws.Request, kind, ws.CurrentGender, ws.Flags.AdolescentModel, failFlag,
                                 weights, heights, dialogs);
    } else {
        engine::CheckOccasions(ws.Request, kind, ws.CurrentGender, ws.Flags.AdolescentModel, failFlag,
                               dialogs);
    }
    if (failFlag == 1)
        return false;
    // Both are cleared before the run, because StopRun is tested after it and a 1 from earlier
    // must not count as this run's.
    ws.Result.NormStatus = 0;
    ws.Flags.StopRun = 0;
    ResultTable& table = ResultsOf(ws, results);
    if (wh)
        RunLongNormWh(ws.Request, kind, ws.CurrentGender, ws.Result, ws.Flags, table, resultsGrid, dialogs);
    else
        RunLongNorm(ws.Request, kind, ws.CurrentGender, ws.Result, ws.Flags, table, resultsGrid, ws.Random,
                    dialogs);
    if (ws.Flags.StopRun == 1) {
        ws.Flags.StopRun = 0;
        return false;
    }
    return true;
}

} // namespace norms
