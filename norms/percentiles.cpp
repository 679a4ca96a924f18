/*
 * Turns what the user enters for the centile lines into the active set that the charts draw. In
 * list mode the grid is read into the edit table by getkx or getxk, depending on CentListScale,
 * then condensed into the list and copied to the active set; in equal-spacing mode the lines are
 * computed from a count and a spacing. FinishCentileLines must follow either one, as it sorts the
 * legend and rebuilds the curves. The settings' line arrays are used from index 1, so they hold
 * one entry more than there are lines.
 */
#include "norms/percentiles.h"

#include <cfloat>
#include <cmath>

#include "engine/types.h"
#include "norms/chart_windows.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/library.h"
#include "platform/text.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

// The number of a cell, or nothing; a number beyond single precision is no line the charts can draw.
std::optional<float> CellNumber(const std::string& text) {
    return text::ParseSingle(text);
}

// Calls a routine; a library that cannot be bound is reported once per reading.
bool Convert(platform::DoubleRoutine& routine, double in, double& out, bool& reported,
             platform::Dialogs& dialogs) {
    // Later failures in the same reading return false as well, but without a second message.
    if (routine.Call(in, out))
        return true;
    if (!reported)
        dialogs.Warn(routine.Error());
    reported = true;
    return false;
}

// Resizes the active arrays together and zeroes them, so no line of a longer earlier set survives.
// The caller fills entries 1 to n.
void SetActive(CentileSettings& s, int n) {
    s.CentileCount = static_cast<std::int16_t>(n);
    s.CentileZ.assign(static_cast<size_t>(n) + 1, 0.0f);
    s.CentileP.assign(static_cast<size_t>(n) + 1, 0.0f);
    s.CentileLegend.assign(static_cast<size_t>(n) + 1, 0.0f);
}

} // namespace

double CountFieldValue(const std::string& t) {
    const std::optional<double> v = text::ParseNumber(t);
    // Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
    return v ? std::nearbyint(*v) : 1.0;
}

bool PercentileRefused(float p) {
    if (!std::isfinite(p))
        return true;
    // The test is made on the rounded display text and not on the value: 99.996 shows as 100 and
    // is refused, 0.004 shows as 0 and is refused, while 99.99 passes.
    const std::optional<double> shown = text::ParseNumber(text::Format(p, "#0.##"));
    return !shown || !(*shown > 0 && *shown < 100);
}

bool TypedValueRefused(const CentileSettings& s, const std::string& t, platform::DoubleRoutine& xk) {
    const std::optional<double> v = text::ParseNumber(t);
    if (!v)
        return false;
    // Beyond single precision the value is infinite, and refused.
    const auto value = static_cast<float>(*v);
    if (s.CentListScale != 2)
        return PercentileRefused(value);
    // XK returns a proportion, so it is scaled to a percentile first: 0.99999 becomes 99.999,
    // which shows as 100 and is refused.
    double prob = 0;
    // A library that cannot be bound is reported by the reading.
    return xk.Call(static_cast<double>(value), prob) && PercentileRefused(static_cast<float>(100 * prob));
}

void getkx(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& kx,
           platform::Dialogs& dialogs) {
    bool reported = false;
    bool refused = false;
    grid.SetCol(1);
    for (int i = 1; i <= PercentileRows; ++i) {
        grid.SetRow(static_cast<std::int16_t>(i));
        std::optional<float> p = CellNumber(grid.Text());
        if (p && PercentileRefused(*p)) {
            // A refused percentile is handled as an empty row from here on; the message waits
            // until the loop ends, so several bad rows give one warning.
            refused = true;
            p.reset();
        }
        double z = 0;
        const auto k = static_cast<size_t>(i);
        // KX takes a proportion, so 50 goes in as 0.5. Percentile and score are stored together or
        // both left empty, which keeps the two views of a row in step.
        if (p && Convert(kx, static_cast<double>(*p) / 100, z, reported, dialogs)) {
            s.CentGridP[k] = *p;
            s.CentGridZ[k] = static_cast<float>(z);
        } else {
            s.CentGridP[k] = engine::EmptyEntry;
            s.CentGridZ[k] = engine::EmptyEntry;
        }
    }
    if (refused)
        dialogs.Warn(InvalidPercentileMessage);
    records::SetGridCell(grid, 1, 1);
}

void getxk(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& xk,
           platform::Dialogs& dialogs) {
    bool reported = false;
    bool refused = false;
    // Reading moves the current cell, so the user's cell is noted here and restored at the end;
    // getkx goes to the first cell instead.
    const std::int16_t row = grid.Row();
    const std::int16_t col = grid.Col();
    grid.SetCol(1);
    for (int i = 1; i <= PercentileRows; ++i) {
        grid.SetRow(static_cast<std::int16_t>(i));
        const std::optional<float> z = CellNumber(grid.Text());
        double p = 0;
        const auto k = static_cast<size_t>(i);
        const bool read = z && Convert(xk, static_cast<double>(*z), p, reported, dialogs);
        const auto percentile = static_cast<float>(100 * p);
        const bool kept = read && !PercentileRefused(percentile);
        // Rows that are blank or could not be converted do not raise the message; it is for scores
        // whose percentile falls outside the permitted range.
        refused = refused || (read && !kept);
        if (kept) {
            s.CentGridZ[k] = *z;
            s.CentGridP[k] = percentile;
        } else {
            s.CentGridZ[k] = engine::EmptyEntry;
            s.CentGridP[k] = engine::EmptyEntry;
        }
    }
    if (refused)
        dialogs.Warn(InvalidPercentileMessage);
    records::SetGridCell(grid, row, col);
}

void ShowGridView(const CentileSettings& s, platform::Grid& grid) {
    // Values come from the edit table alone, so text typed in the grid must have been read by
    // getkx or getxk before, or it is overwritten here.
    const bool percent = s.CentListScale != 2;
    grid.SetRow(0);
    grid.SetCol(1);
    grid.SetText(percent ? "Percentile" : "SD scores");
    for (int i = 1; i <= PercentileRows; ++i) {
        const auto k = static_cast<size_t>(i);
        grid.SetRow(static_cast<std::int16_t>(i));
        const float v = percent ? s.CentGridP[k] : s.CentGridZ[k];
        grid.SetText(v == engine::EmptyEntry ? std::string()
                                             : text::Format(v, percent ? "#0.##" : "#0.0000"));
    }
    records::SetGridCell(grid, 1, 1);
}

void ShowList(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& xk,
              platform::Dialogs& dialogs) {
    // The typed scores are read before the scale changes, since getxk expects scores in the grid.
    // ShowGridView then rewrites all rows as percentiles, and the list is laid over the first
    // ones.
    if (s.CentListScale == 2) {
        getxk(s, grid, xk, dialogs);
        s.CentListScale = 1;
        ShowGridView(s, grid);
    }
    s.CentListScale = 1;
    grid.SetRow(0);
    grid.SetCol(1);
    grid.SetText("Percentile");
    // Entry 0 of CentListP is unused, hence the size less one. An empty vector gives -1 and the
    // loop does not run.
    const int n = std::min<int>({s.CentListCount, PercentileRows, static_cast<int>(s.CentListP.size()) - 1});
    for (int i = 1; i <= n; ++i) {
        grid.SetRow(static_cast<std::int16_t>(i));
        grid.SetText(text::Format(s.CentListP[static_cast<size_t>(i)], "#0.##"));
    }
    records::SetGridCell(grid, 1, 1);
}

void ApplyListLines(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& kx,
                    platform::DoubleRoutine& xk, platform::Dialogs& dialogs) {
    if (s.CentListScale == 2)
        getxk(s, grid, xk, dialogs);
    else
        getkx(s, grid, kx, dialogs);
    ApplyCentileTable(s);
    // The fallback line is put into row 1 of the edit table as well as into the list, so that a
    // later showing of the grid agrees with the line drawn.
    if (s.CentListCount == 0) {
        dialogs.Warn(MinimumPercentilesMessage);
        s.CentGridZ[1] = 0.0f;
        s.CentGridP[1] = 50.0f;
        s.CentListCount = 1;
        s.CentListZ = {0.0f, 0.0f};
        s.CentListP = {0.0f, 50.0f};
    }
    const int n = s.CentListCount;
    SetActive(s, n);
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        s.CentileZ[i] = s.CentListZ[i];
        s.CentileP[i] = s.CentListP[i];
        s.CentileLegend[i] = s.CentListP[i];
    }
}

bool ApplyEqualLines(CentileSettings& s, const std::string& countText, const std::string& spacingText,
                     platform::DoubleRoutine& xk, platform::Dialogs& dialogs) {
    if (!text::IsNumber(countText)) {
        dialogs.Warn(EnterCountMessage);
        return false;
    }
    // The count field keeps its text within 1 to 30.
    s.CentEqualCount = static_cast<std::int16_t>(std::clamp(CountFieldValue(countText), 1.0, 30.0));
    const std::optional<double> spacing = text::ParseNumber(spacingText);
    if (!spacing) {
        dialogs.Warn(EnterSpacingMessage);
        return false;
    }
    // A spacing of 0 or below (typed and confirmed with Enter, so the field never lost the focus) would
    // draw the lines on top of each other or upside down.
    if (!(*spacing > 0) || *spacing > FLT_MAX) {
        dialogs.Warn(PositiveSpacingMessage);
        return false;
    }
    s.CentSpacing = *spacing;
    const int n = s.CentEqualCount;
    // The lines are built in local arrays and handed over after the last conversion has succeeded.
    // If XK fails on the way, the previous active set remains whole.
    std::vector<float> z(static_cast<size_t>(n) + 1, 0.0f);
    std::vector<float> p(static_cast<size_t>(n) + 1, 0.0f);
    // One line is the median: score 0, percentile 50, with no library call.
    if (n == 1) {
        p[1] = 50.0f;
    } else {
        bool reported = false;
        const double sp = s.CentSpacing;
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<size_t>(i);
            // Scores lie symmetrically around 0. Five lines with a spacing of 0.5 start at -0.5 *
            // 4 / 2 = -1 and go on to -0.5, 0, 0.5 and 1.
            z[k] = static_cast<float>((-sp * (n - 1)) / 2 + (i - 1) * sp);
            double prob = 0;
            if (!Convert(xk, static_cast<double>(z[k]), prob, reported, dialogs))
                return false;
            p[k] = static_cast<float>(100 * prob);
        }
    }
    SetActive(s, n);
    s.CentileZ = z;
    s.CentileP = p;
    s.CentileLegend = p;
    return true;
}

void FinishCentileLines(Workspace& ws) {
    // The legend alone is sorted; CentileZ and CentileP keep their order, so an index into the
    // legend need not name the same line as in those two.
    SortDescending(ws.Centiles.CentileLegend);
    if (ws.CurrentGender > 0) {
        engine::BuildCentileTables(ws.Reference, ws.Centiles.CentileCount, ws.Centiles.CentileZ,
                                   ws.HeightCentileCurves, ws.WeightCentileCurves);
        RefreshCentileCharts(ws);
    }
}

} // namespace norms
