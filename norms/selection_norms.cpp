#include "norms/selection_norms.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "records/grid_routines.h"

namespace norms {

namespace {

using engine::MissingValue;
using records::ColAge;
using records::ColZHeight;
using records::ColZWeight;

// Leaves the current cell on the written one, so a handler that must not disturb the user's
// position creates a KeepCell first.
void WriteCell(platform::Grid& grid, int row, int col, const std::string& text) {
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(text);
}

// Puts the grid's current cell back when the handler ends.
class KeepCell {
public:
    // Row and column are read at construction, so the object must exist before the first
    // WriteCell, and the grid must outlive it.
    explicit KeepCell(platform::Grid& g) : m_grid(g), m_row(g.Row()), m_col(g.Col()) {}
    // Runs on every way out of the handler, early returns included.
    ~KeepCell() { records::SetGridCell(m_grid, m_row, m_col); }
    KeepCell(const KeepCell&) = delete;
    KeepCell& operator=(const KeepCell&) = delete;

private:
    platform::Grid& m_grid;
    std::int16_t m_row, m_col;
};

auto& Slot(NormWorkTable& work, int s) {
    return work.WorkOccasions[static_cast<std::size_t>(s)];
}
std::string& Label(NormWorkTable& work, int s) {
    return work.WorkLabels[static_cast<std::size_t>(s)];
}

// The empty label is what later checks read as unused; the scores are reset too, so that a
// measurement placed later does not sit beside an old one.
void ClearSlot(NormWorkTable& work, int s) {
    Label(work, s).clear();
    Slot(work, s).fill(MissingValue);
}

// Labels are compared as numbers, so that 10 sorts after 9. An unreadable label gives 0, which
// PickStillShown rejects because it leads to row -1.
int OccasionNumber(const std::string& label) {
    const auto v = text::ParseNumber(label);
    return v ? static_cast<int>(*v) : 0;
}

// The pointer refers to the text held inside p, so it is good only while that text stays
// unchanged.
const char* MeasureText(const PickedMeasurement& p, PickType kind) {
    return (kind == PickHeight ? p.PickHeightText : p.PickWeightText).c_str();
}
// Any kind but PickHeight reads the weight side, so PickNone has to be ruled out by the caller.
float MeasureZ(const PickedMeasurement& p, PickType kind) {
    return kind == PickHeight ? p.PickHeightZ : p.PickWeightZ;
}

// The occasion of the shown individual that the pick still names, or nullptr. A click, then another
// individual shown, the rows sorted or deleted, or the measurement or its SD score changed (a sex switched),
// would otherwise place a measurement of another occasion or child under this label, or a stale score.
const std::array<float, 7>* ShownOccasion(const Workspace& ws, const PickedMeasurement& p, PickType kind) {
    const int row = OccasionNumber(p.PickLabel) - 1;
    if (row < 0 || row >= std::min<int>(ws.Current.CurrentOccasionCount, records::CurrentOccasionCapacity))
        return nullptr;
    const auto& occ = ws.Current.CurrentOccasions[static_cast<std::size_t>(row)];
    const int value = kind == PickHeight ? records::ColHeight : records::ColWeight;
    const int z = kind == PickHeight ? ColZHeight : ColZWeight;
    // The cell shows the measurement rounded; its SD score was computed from the stored value. An emptied
    // age is published as "-9.00" and matches: such a pick is placed, and Run refuses it as missing.
    const auto shown = text::ParseSingle(MeasureText(p, kind));
    const bool same = text::Format(occ[ColAge], "##0.00#") == p.PickAgeText && shown &&
                      std::abs(*shown - occ[static_cast<std::size_t>(value)]) < 0.01f &&
                      occ[static_cast<std::size_t>(z)] == MeasureZ(p, kind);
    return same ? &occ : nullptr;
}

// The occasion of the pick that a placement of `kind` may take, or nullptr. A pick of the other kind stays
// armed for a cell that takes it; one that can never be placed (not a number, no longer shown) is dropped.
const std::array<float, 7>* Placeable(Workspace& ws, PickType kind) {
    const PickedMeasurement& p = ws.Pick;
    if (p.PickKind != kind)
        return nullptr;
    const auto* occ = text::IsNumber(MeasureText(p, kind)) ? ShownOccasion(ws, p, kind) : nullptr;
    if (!occ)
        ws.Pick.PickKind = PickNone;
    return occ;
}

bool AllSlotsEmpty(NormWorkTable& work) {
    for (int s = 0; s <= ResponseSlot; ++s)
        if (!Label(work, s).empty())
            return false;
    return true;
}

// The first measurement placed fixes what the slots are taken from.
void TakeBasisIfFirst(Workspace& ws, SelectionState& state) {
    // Has to run before PlaceInto, which sets a label and so ends the all-empty state. Once every
    // slot has been deleted, the next placement takes a new basis.
    if (AllSlotsEmpty(ws.Work))
        state.Basis = IndividualBasis::Of(ws);
}

std::uint8_t PlacedBit(PickType kind) {
    return kind == PickHeight ? PlacedHeight : PlacedWeight;
}

// One measurement of the pick into slot s shown in grid row `row`: its text in column `col`, its SD score
// in column `zColumn` of the slot, the label and age with it. The slot takes the age stored for the
// occasion, as the sequential dialogs do, not the age read back from its shortened text.
void PlaceInto(Workspace& ws, SelectionState& state, const std::array<float, 7>& occ, platform::Grid& grid,
               int row, int col, int s, PickType kind, int zColumn) {
    const PickedMeasurement& p = ws.Pick;
    TakeBasisIfFirst(ws, state);
    auto& placed = state.Placed[static_cast<std::size_t>(s)];
    // A slot of another occasion, or one emptied while the dialog kept its bits, starts afresh.
    placed = Label(ws.Work, s) == p.PickLabel ? static_cast<std::uint8_t>(placed | PlacedBit(kind))
                                              : PlacedBit(kind);
    WriteCell(grid, row, col, MeasureText(p, kind));
    Slot(ws.Work, s)[static_cast<std::size_t>(zColumn)] = MeasureZ(p, kind);
    WriteCell(grid, row, 0, p.PickLabel);
    Label(ws.Work, s) = p.PickLabel;
    WriteCell(grid, row, 1, p.PickAgeText);
    Slot(ws.Work, s)[ColAge] = occ[ColAge];
}

// What slot s holds; nothing once its label is gone, whoever emptied it.
std::uint8_t PlacedIn(NormWorkTable& work, const SelectionState& state, int s) {
    return Label(work, s).empty() ? 0 : state.Placed[static_cast<std::size_t>(s)];
}

// A slot in use whose age or a placed measurement's SD score is missing.
bool MissingPicked(NormWorkTable& work, const SelectionState& state) {
    for (int s = 0; s <= ResponseSlot; ++s) {
        if (Label(work, s).empty())
            continue;
        const auto& v = Slot(work, s);
        const std::uint8_t placed = PlacedIn(work, state, s);
        if (v[ColAge] == MissingValue || ((placed & PlacedHeight) && v[ColZHeight] == MissingValue) ||
            ((placed & PlacedWeight) && v[ColZWeight] == MissingValue))
            return true;
    }
    return false;
}

// One occasion on its way into the request, copied out of the work table so that sorting and
// merging leave the slots as the user filled them.
struct Entry {
    std::string label;
    float age = MissingValue, zHeight = MissingValue, zWeight = MissingValue;
};

Entry EntryOf(NormWorkTable& work, int s) {
    const auto& v = Slot(work, s);
    return {Label(work, s), v[ColAge], v[ColZHeight], v[ColZWeight]};
}

// Exchange sort by occasion number; equal numbers stay as they are.
void SortByOccasion(std::vector<Entry>& e, std::size_t count) {
    // count limits the sort to the front entries, so a caller can keep the response fixed at the
    // end. Numbers 3, 1, 2 become 1, 3, 2 after the first pass and 1, 2, 3 after the second.
    for (std::size_t j = 0; j + 1 < count; ++j)
        for (std::size_t k = j + 1; k < count; ++k)
            if (OccasionNumber(e[j].label) > OccasionNumber(e[k].label))
                std::swap(e[j], e[k]);
}

void WriteRequest(engine::NormRequest& request, const std::vector<Entry>& entries) {
    // Entries arrive in request order with the response last, the position from which the results
    // table counts back. The bound keeps the writes within the request's NormSlots rows.
    for (std::size_t i = 0; i < entries.size() && i < engine::NormSlots; ++i) {
        request.NormSelectionLabels[i] = entries[i].label;
        request.NormSelection[i][engine::SelAge] = entries[i].age;
        request.NormSelection[i][engine::SelZHeight] = entries[i].zHeight;
        request.NormSelection[i][engine::SelZWeight] = entries[i].zWeight;
    }
    request.NormSelectionCount = static_cast<std::int16_t>(entries.size());
}

// The request of frmSelectWh, or nothing after its message.
std::optional<std::vector<Entry>> WeightOnHeightEntries(const SelectionNormDef& def, NormWorkTable& work,
                                                        platform::Dialogs& dialogs) {
    // Holds one entry per occasion label. Rows with the height of 1, the weight of 1 and the
    // height of 3, plus a response weight of 3, end as two entries: 1 with both scores, and 3 with
    // its height and the response weight.
    std::vector<Entry> e;
    for (int s = 0; s < ResponseSlot; ++s) {
        if (Label(work, s).empty())
            continue;
        const Entry slot = EntryOf(work, s);
        auto same = std::find_if(e.begin(), e.end(), [&](const Entry& x) { return x.label == slot.label; });
        if (same == e.end()) {
            e.push_back(slot);
            continue;
        }
        // Only scores that are present are copied, so a height-only row does not wipe the weight
        // an earlier row gave the same occasion.
        if (slot.zHeight != MissingValue)
            same->zHeight = slot.zHeight;
        if (slot.zWeight != MissingValue)
            same->zWeight = slot.zWeight;
    }
    SortByOccasion(e, e.size());
    const Entry response = EntryOf(work, ResponseSlot);
    const int responseNumber = OccasionNumber(response.label);
    for (std::size_t i = 0; i < e.size(); ++i) {
        const int n = OccasionNumber(e[i].label);
        const bool last = i + 1 == e.size();
        // Only the last entry may share the response's occasion, so that a height measured then
        // can serve as predictor. With response 3, predictors 1 and 3 pass, while 1 and 4 are
        // refused.
        if ((!last && n >= responseNumber) || (last && n > responseNumber)) {
            dialogs.Warn(def.OrderMessage);
            return std::nullopt;
        }
    }
    // For a shared occasion the entry keeps its height and takes the response's weight; otherwise
    // the response joins as an entry of its own, without a height score.
    if (!e.empty() && e.back().label == response.label)
        e.back().zWeight = response.zWeight;
    else
        e.push_back({response.label, response.age, MissingValue, response.zWeight});
    return e;
}

std::optional<std::vector<Entry>> SingleKindEntries(const SelectionNormDef& def, NormWorkTable& work,
                                                    platform::Dialogs& dialogs) {
    std::vector<Entry> e;
    // ResponseSlot is visited last, so e.back() is the response. This needs its label to be set,
    // which RunSelectionNorm checks beforehand.
    for (int s = 0; s <= ResponseSlot; ++s)
        if (!Label(work, s).empty())
            e.push_back(EntryOf(work, s));
    // The response is left out of the sort and stays last; on an empty list the size minus 1 would
    // wrap around.
    SortByOccasion(e, e.size() - 1);
    const float responseAge = e.back().age;
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        if (e[i].age > responseAge) {
            dialogs.Warn(def.OrderMessage);
            return std::nullopt;
        }
    }
    return e;
}

} // namespace

// clang-format off
const std::array<SelectionNormDef, SelectionNormCount> SelectionNorms = {{
    {SelectHtWindow, "frmSelectHt", "Height on selected height", 0, engine::NormKindHeight, false,
     "Click on the height measurement you want in raw data and click into one",
     "  cell of the tables below and repeat for response and predictors.",
     "Height", PickHeight, ColZHeight, HeightResultsWindow,
     "You must select one height measurement as response.",
     "You must select only height measurement(s) as predictors.",
     "The age associated with the response must be greater than those of predictors.",
     6480, 6135, 3, 2415, 1095, {240, 1680, 3120, 4560}},
    {SelectWtWindow, "frmSelectWt", "Weight on selected weight", 1, engine::NormKindWeight, false,
     "Click on the weight measurement you want in raw data and click into",
     "  one cell of the tables below and repeat for response and predictors.",
     "Weight", PickWeight, ColZWeight, WeightResultsWindow,
     "You must select one weight measurement as response.",
     "You must select weight measurement(s) as predictors.",
     "The age associated with the response must be greater than those of the predictors.",
     6480, 6135, 3, 2415, 1095, {240, 1680, 3120, 4560}},
    {SelectWhWindow, "frmSelectWh", "Weight on selected weight and height", 2, engine::NormKindWeightOnHeight,
     true,
     "Click on the weight measurement you want in raw data and click into one",
     "  cell of the tables below and repeat for response and predictors.",
     "Weight", PickWeight, ColZWeight, WhResultsWindow,
     "You must select one weight measurement for response value.",
     "You must select at least one height and/or weight measurements as predictors.",
     "The age associated with the response must be greater than or equal to those of the predictors.",
     6900, 6615, 4, 3255, 1215, {240, 1920, 3600, 5280}},
}};
// clang-format on

const SelectionNormDef* FindSelectionNorm(WindowId window) {
    for (const auto& d : SelectionNorms)
        if (d.Window == window)
            return &d;
    // Null tells the caller that the window has no selection norm, so the result must be tested
    // before use.
    return nullptr;
}

// Touches the work table alone; blanking the grid cells is a separate step, as in
// DeleteAllSelections.
void ClearSelectionSlots(NormWorkTable& work) {
    for (int s = 0; s <= ResponseSlot; ++s)
        ClearSlot(work, s);
}

void InitSelectionGrids(const SelectionNormDef& def, NormWorkTable& work, platform::Grid& resp,
                        platform::Grid& pred) {
    const char* respHeaders[] = {"Occ.", "Age", def.Measure};
    for (int c = 0; c < 3; ++c)
        WriteCell(resp, 0, c, respHeaders[c]);
    ClearSelectionSlots(work);
    // The fourth header is reached only with four predictor columns, as in frmSelectWh; the other
    // two windows stop after their own measure in column 2.
    const char* predHeaders[] = {"Occ.", "Age", def.WeightOnHeight ? "Height" : def.Measure, "Weight"};
    for (int c = 0; c < def.PredictorCols; ++c)
        WriteCell(pred, 0, c, predHeaders[c]);
    // Parks the predictor grid on its header row, which placing and deleting both ignore until the
    // user selects a row below it.
    records::SetGridCell(pred, 0, 0);
    resp.SetCol(1);
    resp.SetRow(1);
}

void PlaceResponse(const SelectionNormDef& def, Workspace& ws, SelectionState& state, platform::Grid& resp) {
    KeepCell keep(resp);
    const auto* occ = Placeable(ws, def.ResponsePick);
    if (!occ)
        return;
    PlaceInto(ws, state, *occ, resp, 1, 2, ResponseSlot, def.ResponsePick, def.ZColumn);
    // frmSelectWh leaves the weight armed: it may go into a predictor row too.
    if (!def.WeightOnHeight)
        ws.Pick.PickKind = PickNone;
}

void PlacePredictor(const SelectionNormDef& def, Workspace& ws, SelectionState& state, platform::Grid& pred) {
    KeepCell keep(pred);
    const int r = pred.Row();
    const int c = pred.Col();
    if (r < 1 || r > ResponseSlot)
        return;
    const int s = r - 1;
    // The cell's column names the kind it takes; any other cell takes nothing.
    const PickType kind = !def.WeightOnHeight ? (c == 2 ? def.ResponsePick : PickNone)
                          : c == 2            ? PickHeight
                          : c == 3            ? PickWeight
                                              : PickNone;
    if (kind == PickNone)
        return;
    const auto* occ = Placeable(ws, kind);
    if (!occ)
        return;
    const int z = kind == PickHeight ? ColZHeight : ColZWeight;
    if (def.WeightOnHeight) {
        // A row holds one occasion: a measurement of another occasion takes the row over.
        const std::string& held = Label(ws.Work, s);
        if (!held.empty() && held != ws.Pick.PickLabel) {
            Slot(ws.Work, s)[static_cast<std::size_t>(kind == PickHeight ? ColZWeight : ColZHeight)] =
                MissingValue;
            WriteCell(pred, r, kind == PickHeight ? 3 : 2, std::string());
        }
    }
    PlaceInto(ws, state, *occ, pred, r, c, s, kind, z);
    ws.Pick.PickKind = PickNone;
}

void DeleteSelectionCell(const SelectionNormDef& def, NormWorkTable& work, SelectionState& state,
                         platform::Grid& resp, platform::Grid& pred, platform::Dialogs& dialogs) {
    if (state.LastFocusedGrid == FocusResponse) {
        if (resp.Row() != 1)
            return;
        for (int c = 0; c < 3; ++c)
            WriteCell(resp, 1, c, std::string());
        Label(work, ResponseSlot).clear();
        Slot(work, ResponseSlot)[ColAge] = MissingValue;
        Slot(work, ResponseSlot)[static_cast<std::size_t>(def.ZColumn)] = MissingValue;
        return;
    }
    if (state.LastFocusedGrid != FocusPredictors) {
        dialogs.Warn(DeleteCellMessage);
        return;
    }
    const int r = pred.Row();
    const int c = pred.Col();
    if (r < 1 || r > ResponseSlot)
        return;
    const int s = r - 1;
    auto& slot = Slot(work, s);
    // The occasion column stands for the whole row: emptying only its cell would leave the slot in the
    // next Run while the row looks cleared.
    const bool wholeRow = !def.WeightOnHeight || c <= 1 || (c == 2 && slot[ColZWeight] == MissingValue) ||
                          (c == 3 && slot[ColZHeight] == MissingValue);
    if (wholeRow) {
        for (int col = 0; col < def.PredictorCols; ++col)
            WriteCell(pred, r, col, std::string());
        ClearSlot(work, s);
        return;
    }
    WriteCell(pred, r, c, std::string());
    slot[c == 2 ? ColZHeight : ColZWeight] = MissingValue;
    // The row keeps only the other kind.
    state.Placed[static_cast<std::size_t>(s)] &= c == 2 ? PlacedWeight : PlacedHeight;
}

void DeleteAllSelections(const SelectionNormDef& def, NormWorkTable& work, platform::Grid& resp,
                         platform::Grid& pred) {
    // Emptying every label also means that the next placement records a fresh basis.
    ClearSelectionSlots(work);
    resp.SetRow(1);
    for (int c = 0; c < 3; ++c)
        WriteCell(resp, 1, c, std::string());
    for (int r = 1; r <= ResponseSlot; ++r)
        for (int c = 0; c < def.PredictorCols; ++c)
            WriteCell(pred, r, c, std::string());
    pred.SetRow(1);
}

void RunSelectionNorm(const SelectionNormDef& def, Workspace& ws, const SelectionState& state,
                      platform::Grid& pred, NormRunHost& host, platform::Dialogs& dialogs) {
    NormWorkTable& work = ws.Work;
    pred.SetCol(0);
    // Before the other checks: an equal -9 would pass a missing response for its own occasion's predictor,
    // and frmSelectWh would norm without a missing predictor.
    if (MissingPicked(work, state)) {
        dialogs.Warn(MissingPickedMessage);
        return;
    }
    if (Label(work, ResponseSlot).empty()) {
        dialogs.Warn(def.MissingResponseMessage);
        return;
    }
    if (Label(work, 0).empty() && Label(work, 1).empty() && Label(work, 2).empty()) {
        dialogs.Warn(def.MissingPredictorsMessage);
        return;
    }
    const std::size_t z = static_cast<std::size_t>(def.ZColumn);
    for (int i = 0; i < ResponseSlot; ++i) {
        if (Label(work, i) == Label(work, ResponseSlot) && Slot(work, i)[z] == Slot(work, ResponseSlot)[z]) {
            dialogs.Warn(PredictorIsResponseMessage);
            return;
        }
    }
    auto bothEqual = [](float a, float b) { return a != MissingValue && b != MissingValue && a == b; };
    for (int i = 0; i < ResponseSlot; ++i) {
        for (int j = i + 1; j < ResponseSlot; ++j) {
            if (Label(work, i) != Label(work, j))
                continue;
            const auto& a = Slot(work, i);
            const auto& b = Slot(work, j);
            const bool same = def.WeightOnHeight ? bothEqual(a[ColZHeight], b[ColZHeight]) ||
                                                       bothEqual(a[ColZWeight], b[ColZWeight])
                                                 : bothEqual(a[z], b[z]);
            if (same) {
                dialogs.Warn(SamePredictorsMessage);
                return;
            }
        }
    }
    ws.Request.Clear();
    const auto entries = def.WeightOnHeight ? WeightOnHeightEntries(def, work, dialogs)
                                            : SingleKindEntries(def, work, dialogs);
    if (!entries)
        return;
    if (!state.Basis.Matches(ws)) {
        dialogs.Warn(DataChangedSinceTakenMessage);
        return;
    }
    WriteRequest(ws.Request, *entries);
    ResultsRun run(ws, host, def.Results);
    RunHourglass hourglass(host);
    if (CheckAndRun(ws, def.Kind, def.Results, run.Grid(), dialogs))
        ws.ResultCharts.RefreshAll(def.Results);
}

} // namespace norms
