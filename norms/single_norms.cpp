/*
 * Scores height and weight against the reference of the current sex and writes each SD score and
 * percentile to both the occasion table and the grid. All scoring goes through ScoreCell, which
 * moves the grid's current cell, so its callers hold a KeepCell around it. ReferenceGender has to
 * match CurrentGender before a score is computed; LoadReference brings the two together and then
 * rescores the occasions. A single-cell call warns of an extreme score itself, while the pass over
 * the occasions counts them and gives one message.
 */
#include "norms/single_norms.h"

#include <cmath>

#include "engine/centile_curves.h"
#include "engine/reference.h"
#include "norms/workspace.h"
#include "platform/library.h"
#include "platform/text.h"
#include "records/current_occasions.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

using records::SetGridCell;

bool EndsWithMark(const std::string& s) {
    return !s.empty() && s.back() == '*';
}

std::string WithoutMark(std::string s) {
    if (EndsWithMark(s))
        s.pop_back();
    return s;
}

// Empties a score cell, or leaves its plot mark alone in it.
void ClearScoreCell(platform::Grid& grid, int row, int col) {
    // The move comes first because Text and SetText below work on the current cell.
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(EndsWithMark(grid.Text()) ? "*" : "");
}

void WriteScoreCell(platform::Grid& grid, int row, int col, float v) {
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(FormatCellKeepMark(grid, v));
}

// ScoreCell hands over the rounded score, so a raw 3.996 has become 4.00 here and counts as
// extreme. Both limits are included.
bool IsExtreme(float z) {
    return z <= -4.0f || z >= 4.0f;
}

// A folder set in the workspace wins over the program's own. "/data" becomes "/data/", so a file
// name can be appended directly; if both are empty, the names stay relative to the working
// directory.
std::string ReferenceFolder(const Workspace& ws) {
    std::string folder = ws.ProgramFolder.empty() ? platform::ProgramFolder() : ws.ProgramFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Steps shared by the two cell routines: computes and writes; the rounded SD score, or nothing when no
// score was computed.
bool ScoreCell(Workspace& ws, platform::Grid& grid, int row, int m, float& zOut, float& pOut) {
    if (ws.CurrentGender == engine::GenderNone)
        return false;
    // The row limit keeps the index row - 1 inside the table, and only m 2 and 3 have score
    // columns. A refusal here leaves table and grid untouched.
    if (row < 1 || row > records::CurrentOccasionCapacity || (m != 2 && m != 3))
        return false;
    auto& values = ws.Current.CurrentOccasions[static_cast<std::size_t>(row - 1)];
    // Its own sex's files were refused: a score against the other sex's reference would be wrong, and one
    // left standing from before the change of sex would be read as this child's.
    if (ws.ReferenceGender != ws.CurrentGender) {
        // Table columns count from 0 and grid columns from 1, so each table index is one less than
        // its grid column. For height, m = 2: measurement 1, SD score 3, percentile 5 in the
        // table; 2, 4 and 6 in the grid.
        values[static_cast<std::size_t>(m + 1)] = engine::MissingValue;
        values[static_cast<std::size_t>(m + 3)] = engine::MissingValue;
        ClearScoreCell(grid, row, m + 2);
        ClearScoreCell(grid, row, m + 4);
        return false;
    }
    const float t = values[records::ColAge];
    // Height and weight share the age, so an age out of range empties all four scores of the row,
    // whichever m was asked for. Ages of exactly -0.13 and 23 are still scored.
    if (t < -0.13f || t > 23.0f) {
        for (int c = records::ColZHeight; c <= records::ColPWeight; ++c)
            values[static_cast<std::size_t>(c)] = engine::MissingValue;
        for (int col = 4; col <= 7; ++col)
            ClearScoreCell(grid, row, col);
        return false;
    }
    if (values[static_cast<std::size_t>(m - 1)] == engine::MissingValue) {
        values[static_cast<std::size_t>(m + 1)] = engine::MissingValue;
        values[static_cast<std::size_t>(m + 3)] = engine::MissingValue;
        ClearScoreCell(grid, row, m + 2);
        ClearScoreCell(grid, row, m + 4);
        return false;
    }
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(m));
    // The number scored is the one in the cell's text, without its plot mark; the table value only
    // served for the missing test above. Both must therefore be up to date before the call.
    const std::optional<float> x = text::ParseSingle(WithoutMark(grid.Text()));
    if (!x)
        return false;
    const engine::LmsTable& table = m == 2 ? ws.Reference.HeightReference : ws.Reference.WeightReference;
    float zRaw = engine::LMSZScore(table, t, *x);
    // A measurement far beyond the reference can overflow single precision: it is scored as the reference's
    // own no-value case, never as an infinite score.
    if (!std::isfinite(zRaw))
        zRaw = engine::MissingValue;
    // The percentile comes from the unrounded score, so rounding z to two decimals does not shift
    // it.
    const float p = engine::ZToPercentile(zRaw);
    // Adding half a hundredth before floor rounds to the nearest hundredth for either sign: 1.236
    // gives floor(124.1) and 1.24, -1.236 gives floor(-123.1) and -1.24.
    const float z = static_cast<float>(std::floor((static_cast<double>(zRaw) + 0.005) * 100.0) / 100.0);
    values[static_cast<std::size_t>(m + 3)] = p;
    values[static_cast<std::size_t>(m + 1)] = z;
    WriteScoreCell(grid, row, m + 4, p);
    WriteScoreCell(grid, row, m + 2, z);
    zOut = z;
    pOut = p;
    return true;
}

// Remembers the current cell when constructed and goes back to it when the scope ends, on every
// return path. It is not copyable, so the cell is put back once; the grid must outlive it.
class KeepCell {
public:
    explicit KeepCell(platform::Grid& grid) : m_grid(grid), m_row(grid.Row()), m_col(grid.Col()) {}
    ~KeepCell() { SetGridCell(m_grid, m_row, m_col); }
    KeepCell(const KeepCell&) = delete;
    KeepCell& operator=(const KeepCell&) = delete;

private:
    platform::Grid& m_grid;
    std::int16_t m_row;
    std::int16_t m_col;
};

} // namespace

std::string GenderCaption(std::int16_t gender) {
    if (gender == engine::GenderMale)
        return " Male";
    if (gender == engine::GenderFemale)
        return " Female";
    return std::string();
}

// The mark is taken from the text the cell still holds, so call this after moving to the cell and
// before SetText. With "1.10*" in the cell, 1.24 gives "1.24*".
std::string FormatCellKeepMark(const platform::Grid& grid, float v) {
    std::string s = text::Format(v, "##0.00");
    if (EndsWithMark(grid.Text()))
        s += '*';
    return s;
}

void LoadReference(Workspace& ws, platform::Grid& grid, std::string& genderLabel,
                   platform::Dialogs& dialogs) {
    const engine::Gender g = ws.CurrentGender;
    // Without a sex, the label, tables and scores stay as they are.
    if (g != engine::GenderMale && g != engine::GenderFemale)
        return;
    genderLabel = GenderCaption(g);
    const std::string folder = ReferenceFolder(ws);
    ws.Reference.HeightReferenceFile = folder + (g == engine::GenderMale ? "bhtb.dat" : "bhtg.dat");
    ws.Reference.WeightReferenceFile = folder + (g == engine::GenderMale ? "bwtb.dat" : "bwtg.dat");
    if (!engine::ReadReferenceFiles(ws.Reference, dialogs)) {
        // The tables may still hold the other sex's reference: no score is computed against them.
        if (ws.ReferenceGender != g)
            ws.ReferenceGender = engine::GenderNone;
    } else {
        // Set before the scoring loop, because ScoreCell compares it with CurrentGender. The
        // centile curves are rebuilt only after a successful read.
        ws.ReferenceGender = g;
        engine::BuildCentileTables(ws.Reference, ws.Centiles.CentileCount, ws.Centiles.CentileZ,
                                   ws.HeightCentileCurves, ws.WeightCentileCurves);
    }
    std::int16_t counter = 0;
    const std::int16_t count = ws.Current.CurrentOccasionCount;
    // The loop also runs after a refused file. If ReferenceGender was set to none above, ScoreCell
    // empties the scores of each occasion and the counter stays 0, so no extreme message follows.
    for (std::int16_t r = 1; r <= count; ++r) {
        RecalcCellNormCount(ws, grid, r, 2, 4, counter);
        RecalcCellNormCount(ws, grid, r, 3, 5, counter);
    }
    // The counter counts scores, not occasions: one occasion with both height and weight extreme
    // gives 2 and the plural message.
    if (counter == 1)
        dialogs.Warn("This individual contains an extreme value. Please check the data.");
    else if (counter >= 2)
        dialogs.Warn("This individual contains extreme values. Please check the data.");
}

void RecalcCellNorm(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs, std::int16_t row,
                    std::int16_t m, std::int16_t /*scoreCol*/) {
    float z = 0, p = 0;
    bool extreme = false;
    {
        // This inner scope ends before the warning, so the current cell is already back in place
        // when the box appears.
        KeepCell keep(grid);
        extreme = ScoreCell(ws, grid, row, m, z, p) && IsExtreme(z);
    }
    if (!extreme)
        return;
    // The index is valid here because extreme is true only when ScoreCell has accepted the row.
    const float t = ws.Current.CurrentOccasions[static_cast<std::size_t>(row - 1)][records::ColAge];
    dialogs.Warn(std::string("Extreme value of ") + (m == 2 ? "height" : "weight") + " at age of year " +
                 text::ShortestSingle(t) + ".\nz = " + text::Format(z, "###0.0") +
                 "; p = " + text::Format(p, "###0.0") + ".");
}

void RecalcCellNormCount(Workspace& ws, platform::Grid& grid, std::int16_t row, std::int16_t m,
                         std::int16_t /*scoreCol*/, std::int16_t& counter) {
    KeepCell keep(grid);
    float z = 0, p = 0;
    if (ScoreCell(ws, grid, row, m, z, p) && IsExtreme(z))
        ++counter;
}

void RecalcRowNorms(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs, std::int16_t row,
                    std::int16_t col) {
    switch (col) {
    // A changed age affects both measurements, so this can give two messages, height first.
    // ScoreCell reads the age from the table, which must already hold the new one.
    case 1:
        if (ws.CurrentGender != engine::GenderNone) {
            RecalcCellNorm(ws, grid, dialogs, row, 2, 4);
            RecalcCellNorm(ws, grid, dialogs, row, 3, 5);
        }
        break;
    case 2:
        RecalcCellNorm(ws, grid, dialogs, row, 2, 4);
        break;
    case 3:
        RecalcCellNorm(ws, grid, dialogs, row, 3, 5);
        break;
    default:
        break;
    }
}

// Row and column are read before any scoring moves the current cell.
void RecalcCurrentRowNorms(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs) {
    RecalcRowNorms(ws, grid, dialogs, grid.Row(), grid.Col());
}

} // namespace norms
