/*
 * Keeps the raw-data window's grid, the current occasions and the stored individual in step while
 * the user views and edits them. ShowIndividual loads one individual's rows into ws.Current and
 * the grid; cell, row, sorting and date edits then change both and set DataChanged. Sex and date
 * of birth are written straight into the database, while occasions reach it through
 * MergeShownIndividual. SettleShownEdits asks what to do with pending edits before the shown
 * individual is left. Mouse handlers leave the pressed row and the selected cell in ws.DataForm,
 * where the later double-click and deletion handlers find them.
 */
#include "norms/raw_data.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "norms/data_links.h"
#include "norms/reset_workspace.h"
#include "norms/single_norms.h"
#include "norms/workspace.h"
#include "platform/dates.h"
#include "platform/text.h"
#include "records/current_occasions.h"
#include "records/grid_routines.h"
#include "records/individuals.h"
#include "records/merge_file.h"
#include "records/safe_write.h"

namespace norms {

namespace {

using records::ColAge;
using records::SetGridCell;

// In years. The missing value -9 lies below this limit too, so one comparison finds both missing
// ages and ages that are too low.
constexpr float kYoungestAge = -0.13f;

// The trailing "*" is a mark on a cell and not part of its value. It has to come off before the
// text is parsed or handed to a dialog.
bool EndsWithMark(const std::string& s) {
    return !s.empty() && s.back() == '*';
}

// Leaves the written cell as the grid's current one. Callers that must keep the user's selection
// restore it themselves.
void WriteCell(platform::Grid& grid, int row, int col, const std::string& text) {
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    grid.SetText(text);
}

// Also moves the current cell, which GridDblClick relies on: a SetText right after it writes into
// the cell just read.
std::string ReadCell(platform::Grid& grid, int row, int col) {
    SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    return grid.Text();
}

std::string AgeCellText(float age) {
    return "    " + text::Format(age, "##0.00");
}

records::ValueTable Values(Workspace& ws) {
    return records::ValueTable(ws.Current.CurrentOccasions);
}

std::optional<dates::Date> DateIn(const std::string& s) {
    return dates::ParseDate(text::Trim(s));
}

// A date of measurement that is no date at all: "-9", or nothing.
bool NoDate(const std::string& s) {
    const std::string t = text::Trim(s);
    return t.empty() || t == "-9";
}

// The count limited to the capacity of the table, so loops over the shown rows stay inside the
// arrays.
int ShownCount(const Workspace& ws) {
    return std::clamp<int>(ws.Current.CurrentOccasionCount, 0, records::CurrentOccasionCapacity);
}

// An index of -1 becomes 0, the first stored individual. The result is usable as a subscript but
// does not tell whether anyone is shown; IndividualShown does.
int IndividualIndex(const Workspace& ws) {
    return std::clamp<int>(ws.Database.CurrentIndividual, 0, records::IndividualCapacity - 1);
}

std::string& BirthDateOfCurrent(Workspace& ws) {
    return ws.Database.IndividualTable.IndBirthDate[static_cast<std::size_t>(IndividualIndex(ws))];
}

// The date of birth the window works with. With nobody shown, CurrentIndividual names some stored
// individual that the window does not show: the window then has none.
std::string ShownBirthDate(Workspace& ws) {
    return ws.Current.IndividualShown ? BirthDateOfCurrent(ws) : std::string("-9");
}

// Columns 1 to 3 take input: age or date, height and weight. The scores to their right are derived
// from them.
bool IsDataColumn(int col) {
    return col >= 1 && col <= 3;
}

} // namespace


bool ShowIndividual(Workspace& ws, platform::Grid& grid, DataLabels& labels, platform::Dialogs& dialogs,
                    std::int16_t k) {
    // An index out of range changes nothing, not even the labels.
    if (k < 0 || k >= records::IndividualCapacity)
        return false;
    const records::IndividualTable& ind = ws.Database.IndividualTable;
    const records::OccasionTable& occ = ws.Database.OccasionTable;
    const auto kk = static_cast<std::size_t>(k);
    const int first = std::max<int>(ind.IndFirstRow[kk], 0);
    int n = std::max<int>(ind.IndRowCount[kk], 0);
    if (n > MaxShownOccasions) {
        if (dialogs.Ask("Maximum number of occasions for an individual is " +
                            std::to_string(MaxShownOccasions) + ".",
                        platform::Buttons::OkCancel) == platform::Answer::Cancel) {
            // Nothing is shown, so a later merge keeps the individual's rows as they are.
            ws.Current.IndividualShown = false;
            return false;
        }
        n = MaxShownOccasions;
    }
    // Rows that would run past the end of the occasion table are cut off: an individual that
    // starts 3 rows before the end with a count of 5 has 3 stored rows.
    const int stored = std::min(std::max<int>(ind.IndRowCount[kk], 0), records::OccasionCapacity - first);
    n = std::min(n, stored);
    ws.Current.Unshown.clear();
    // Rows that do not fit in the window are set aside so that they are not lost to a merge. With
    // 53 stored rows and 50 shown, the last 3 go here.
    for (int r = first + n; r < first + stored; ++r)
        ws.Current.Unshown.push_back(records::UnshownOccasion{
            occ.OccAge[static_cast<std::size_t>(r)], occ.OccHeight[static_cast<std::size_t>(r)],
            occ.OccWeight[static_cast<std::size_t>(r)], occ.OccMeasureDate[static_cast<std::size_t>(r)]});

    const std::string& id = ind.IndId[kk];
    // An ID stored as -9 counts as none. The label is then empty, which LabelsCheck reads as a
    // missing ID.
    labels.Id = id.empty() || id == "-9" ? std::string() : " " + id;
    const engine::Gender g = GenderOf(ind.IndGender[kk]);
    labels.Gender = GenderCaption(g);
    // An individual without a known sex leaves CurrentGender at its earlier value, although the
    // label is set from the individual's own entry.
    if (g != engine::GenderNone)
        ws.CurrentGender = g;

    // Every row is loaded, also the one reserved row of an individual without a known sex: a row that holds
    // values keeps them through the next merge.
    const std::string dob = text::Trim(ind.IndBirthDate[kk]);
    for (int i = 0; i < n; ++i) {
        const auto r = static_cast<std::size_t>(first + i);
        auto& values = ws.Current.CurrentOccasions[static_cast<std::size_t>(i)];
        const int gridRow = i + 1;
        // Missing values write nothing here, so slots and cells keep what they held. The loading
        // depends on an empty table and an empty grid on entry.
        if (occ.OccAge[r] != engine::MissingValue) {
            values[ColAge] = occ.OccAge[r];
            WriteCell(grid, gridRow, 1, "    " + text::Format(occ.OccAge[r], "##0.00#"));
        }
        const float measures[2] = {occ.OccHeight[r], occ.OccWeight[r]};
        // Height and weight lie next to each other both in the table and in the grid, so m selects
        // the measure in both: 0 gives grid column 2, 1 gives column 3.
        for (int m = 0; m < 2; ++m) {
            if (measures[m] == engine::MissingValue)
                continue;
            values[static_cast<std::size_t>(records::ColHeight + m)] = measures[m];
            WriteCell(grid, gridRow, 2 + m, text::Format(measures[m], "##0.00#"));
        }
        // Done with the first row so that an invalid date of birth is reported once and not for
        // each occasion. The text is shown even when it is no valid date.
        if (i == 0 && !dob.empty() && dob != "-9") {
            labels.Dob = " " + dob;
            if (!dates::IsDate(dob))
                dialogs.Warn("The date of birth is not a valid date, please check.");
        }
        ws.Current.CurrentDates[static_cast<std::size_t>(i)] = occ.OccMeasureDate[r];
        float age = 0;
        // When both dates are usable, the age they give replaces the stored one, in the table and
        // in the cell. Otherwise the stored age stands.
        if (records::AgeFromDates(dob, occ.OccMeasureDate[r], age)) {
            values[ColAge] = age;
            WriteCell(grid, gridRow, 1, AgeCellText(age));
        }
    }
    ws.Current.CurrentOccasionCount = static_cast<std::int16_t>(n);
    ws.Current.IndividualShown = true;
    // Called when the values, the count and the shown flag already belong to the new individual,
    // since it works on the same workspace and grid.
    LoadReference(ws, grid, labels.Gender, dialogs);
    SetGridCell(grid, 1, 1);
    return true;
}

bool StoreCellValue(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs, std::int16_t row,
                    std::int16_t col, const std::string& typed) {
    // Returns false when nothing was stored. The row check also protects the subscripts below,
    // which are one less than the grid row.
    if (row < 1 || row > records::CurrentOccasionCapacity || !IsDataColumn(col))
        return false;
    // Only the shown individual's rows go back into the database: with nobody shown a value would stand in
    // the grid and be gone at the next merge.
    if (!ws.Current.IndividualShown)
        return false;

    std::string t = typed;
    std::string mark;
    // The mark is taken off for parsing and put back when the cell is written, so editing a value
    // does not unmark it.
    if (EndsWithMark(t)) {
        mark = "*";
        t = text::Trim(t.substr(0, t.size() - 1));
    }
    auto& values = ws.Current.CurrentOccasions[static_cast<std::size_t>(row - 1)];
    std::string& date = ws.Current.CurrentDates[static_cast<std::size_t>(row - 1)];
    const std::optional<dates::Date> dob = DateIn(ShownBirthDate(ws));
    // Column 1 holds a date or an age depending on DateColumnMode, so the same text is parsed
    // differently in the two modes.
    const bool dateMode = col == 1 && ws.DateColumnMode == 1;
    std::optional<dates::Date> measured;
    std::optional<float> number;
    if (dateMode)
        measured = DateIn(t);
    else
        number = text::ParseSingle(t);
    // A refused text changes nothing: the cell goes on showing what the table holds, and so the file.
    // An emptied cell is no refusal; it empties the value.
    const bool empty = text::Trim(t).empty();
    if (dateMode && !empty && !measured) {
        dialogs.Warn("Invalid date, please try again.");
        return false;
    }
    // A date of measurement is of use only with a date of birth, since the age is the distance
    // between them. Emptying the cell needs none and passes.
    if (dateMode && measured && !dob) {
        dialogs.Warn("The date of birth is not a valid date, please check it.");
        return false;
    }
    if (!dateMode && !empty && !number) {
        dialogs.Warn("This is not a numeric value. Please try again.");
        return false;
    }

    const std::int16_t savedRow = grid.Row();
    const std::int16_t savedCol = grid.Col();
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetText(t + mark);
    // A value typed below the last row extends the table to that row: with 3 occasions, typing in
    // row 5 makes the count 5, and row 4 counts as an occasion without values of its own.
    if (ws.Current.CurrentOccasionCount < row)
        ws.Current.CurrentOccasionCount = row;
    if (dateMode) {
        if (measured) {
            const float years =
                static_cast<float>(static_cast<double>(dates::DaysBetween(*dob, *measured)) / 365.25);
            // Rounds to two decimals, halves upward. 1000 days are 2.7379 years; adding 0.005 and
            // multiplying by 100 gives 274.29, and the floor makes it 2.74.
            values[ColAge] = static_cast<float>(std::floor((static_cast<double>(years) + 0.005) * 100.0) / 100.0);
            date = text::Trim(t);
        } else {
            // An emptied date is no date: the age goes with it.
            dialogs.Warn("Invalid date, please try again.");
            values[ColAge] = engine::MissingValue;
            date = "-9";
        }
    } else if (number) {
        if (col == 1) {
            grid.SetText(AgeCellText(*number) + mark);
            // A typed age moves the date of measurement along, so that the two agree: age 2 lies
            // 730.5 days after birth. Without a valid date of birth the stored date is left as it
            // is.
            if (dob)
                date = dates::FormatDate(dates::AddDays(*dob, static_cast<double>(*number) * 365.25));
        } else {
            grid.SetText(text::Format(*number, "##0.00") + mark);
        }
        // The table takes the number as typed, while the cell shows two decimals: 12.346 is kept
        // and appears as 12.35.
        values[static_cast<std::size_t>(col - 1)] = *number;
    } else {
        // An emptied age takes the date with it; otherwise the next loading would work the age out
        // again from that date.
        if (col == 1)
            date = "-9";
        values[static_cast<std::size_t>(col - 1)] = engine::MissingValue;
    }
    ws.DataChanged = 1;
    // The row's scores are renewed before the charts, which would otherwise be redrawn from the
    // old ones. Both steps may move the current cell, so the selection is restored last.
    RecalcRowNorms(ws, grid, dialogs, row, col);
    RefreshDataChartsForColumn(ws, grid.Col());
    grid.SetRow(savedRow);
    grid.SetCol(savedCol);
    return true;
}

// One message names what is missing, and the result is true when both labels hold text.
bool LabelsCheck(const DataLabels& labels, platform::Dialogs& dialogs) {
    const bool noId = labels.Id.empty();
    const bool noGender = labels.Gender.empty();
    if (noId && noGender)
        dialogs.Warn("Please enter 'ID' and 'Gender' first!");
    else if (noId)
        dialogs.Warn("Please enter 'ID' first!");
    else if (noGender)
        dialogs.Warn("Please enter 'Gender' first!");
    return !noId && !noGender;
}

bool ShownCheck(const Workspace& ws, const DataLabels& labels, platform::Dialogs& dialogs) {
    if (ws.Current.IndividualShown)
        return true;
    // Nobody is shown until an ID is selected; the window shows no ID then, so the labels check says so.
    if (LabelsCheck(labels, dialogs))
        dialogs.Warn("Please enter 'ID' and 'Gender' first!");
    return false;
}

void GridMouseDown(Workspace& ws, platform::Grid& grid, int y) {
    DataFormState& f = ws.DataForm;
    const std::int16_t top = grid.TopRow();
    // A press above the top visible data row is on the header and is recorded as row 0. Grid.Row()
    // cannot tell this, as it names the current cell; GridDblClick and DeleteRow depend on the
    // difference.
    f.PressedRow = y >= grid.RowPos(top) ? grid.Row() : 0;
    f.SavedRow = grid.Row();
    f.SavedCol = grid.Col();
}

bool GridClick(Workspace& ws, platform::Grid& grid, const DataLabels& labels, platform::Dialogs& dialogs) {
    DataFormState& f = ws.DataForm;
    // Noted before the label check, so the double-click and deletion handlers know the cell even
    // when the click is refused.
    f.SavedRow = grid.Row();
    f.SavedCol = grid.Col();
    if (!LabelsCheck(labels, dialogs))
        return false;
    if (ws.SelectDialogOpen == 1 && IsDataColumn(f.SavedCol) && f.SavedRow >= 1) {
        PickedMeasurement& pick = ws.Pick;
        // The old pick goes first. A click in the age column stops there and leaves the pick
        // reset, so an earlier height or weight cannot be taken by mistake.
        pick.Reset();
        const auto& values = ws.Current.CurrentOccasions[static_cast<std::size_t>(f.SavedRow - 1)];
        if (f.SavedCol == 2 || f.SavedCol == 3) {
            std::string cell = grid.Text();
            if (EndsWithMark(cell))
                cell.pop_back();
            if (f.SavedCol == 2) {
                pick.PickHeightText = cell;
                // The score comes from the table and not from the grid, so it has its full
                // precision and is -9 when missing.
                pick.PickHeightZ = values[records::ColZHeight];
                pick.PickKind = PickHeight;
            } else {
                pick.PickWeightText = cell;
                pick.PickWeightZ = values[records::ColZWeight];
                pick.PickKind = PickWeight;
            }
            pick.PickAgeText = text::Format(values[ColAge], "##0.00#");
            pick.PickLabel = ReadCell(grid, f.SavedRow, 0);
            // Reading the row label moved the current cell to column 0; this brings it back to the
            // clicked measurement.
            SetGridCell(grid, f.SavedRow, f.SavedCol);
        }
    }
    grid.SetCol(f.SavedCol);
    return true;
}

void GridDblClick(Workspace& ws, platform::Grid& grid) {
    DataFormState& f = ws.DataForm;
    const int count = ShownCount(ws);
    // Marks can be set in the two measurement columns and the two score columns beside them, and
    // in rows that hold an occasion. A header press has row 0 and passes.
    if (f.SavedCol < 2 || f.SavedCol > 5 || f.PressedRow > count)
        return;
    const int col = f.SavedCol;
    if (f.PressedRow == 0) {
        std::string header = ReadCell(grid, 0, col);
        // The header decides for the whole column: without a mark everything gets one, with a mark
        // everything loses it. Cells already in the wanted state are skipped, so no cell ends up
        // with two.
        const bool mark = !EndsWithMark(header);
        WriteCell(grid, 0, col, mark ? header + "*" : header.substr(0, header.size() - 1));
        for (int r = 1; r <= count; ++r) {
            std::string cell = ReadCell(grid, r, col);
            if (mark && !EndsWithMark(cell))
                grid.SetText(cell + "*");
            else if (!mark && EndsWithMark(cell))
                grid.SetText(cell.substr(0, cell.size() - 1));
        }
        grid.SetRow(0);
    } else {
        std::string cell = grid.Text();
        if (!EndsWithMark(cell)) {
            grid.SetText(cell + "*");
        } else {
            grid.SetText(cell.substr(0, cell.size() - 1));
            const std::int16_t row = grid.Row();
            // The header's mark stands for a fully marked column. Once one cell is unmarked the
            // header loses its mark too, and the next double-click on it marks the column again.
            const std::string header = ReadCell(grid, 0, col);
            if (EndsWithMark(header))
                grid.SetText(header.substr(0, header.size() - 1));
            SetGridCell(grid, row, static_cast<std::int16_t>(col));
        }
    }
    // The chart kind is the grid column, which also indexes DataChartOpen. The kind is set even
    // when that chart is closed; the redraw happens when it is open.
    ws.DataCharts.DataChartKind = static_cast<std::int16_t>(col);
    if (ws.DataCharts.DataChartOpen[static_cast<std::size_t>(col)] != 0)
        RefreshDataChart(ws);
    SetGridCell(grid, f.SavedRow, f.SavedCol);
}

void DeleteCell(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs) {
    DataFormState& f = ws.DataForm;
    f.SavedCol = grid.Col();
    f.SavedRow = grid.Row();
    if (f.SavedRow < 1 || !IsDataColumn(f.SavedCol)) {
        dialogs.Warn("Please click on the cell containing the measurement.");
        return;
    }
    // With nobody shown the grid holds no one's values: there is nothing to delete, and nothing to save.
    if (!ws.Current.IndividualShown)
        return;
    const int row = f.SavedRow;
    const int col = f.SavedCol;
    auto& values = ws.Current.CurrentOccasions[static_cast<std::size_t>(row - 1)];
    grid.SetText(std::string());
    // Grid columns count from 1 behind the label column and table columns from 0, hence the
    // subtraction here and in clearScore.
    values[static_cast<std::size_t>(col - 1)] = engine::MissingValue;
    auto clearScore = [&](int scoreCol) {
        values[static_cast<std::size_t>(scoreCol - 1)] = engine::MissingValue;
        WriteCell(grid, row, scoreCol, std::string());
    };
    // Each measurement takes its own scores with it: height those in columns 4 and 6, weight those
    // in 5 and 7. The other measurement of the row keeps its scores, and the row itself stays in
    // the table.
    if (col == 2) {
        clearScore(4);
        clearScore(6);
    } else if (col == 3) {
        clearScore(5);
        clearScore(7);
    } else {
        // All four scores depend on the age, so they go with it. The date goes as well, since the
        // age could be worked out from it again.
        ws.Current.CurrentDates[static_cast<std::size_t>(row - 1)] = "-9";
        for (int c = 4; c <= 7; ++c)
            clearScore(c);
    }
    ws.DataChanged = 1;
    RefreshAllDataCharts(ws);
    SetGridCell(grid, f.SavedRow, f.SavedCol);
}

void DeleteRow(Workspace& ws, platform::Grid& grid) {
    DataFormState& f = ws.DataForm;
    records::CurrentOccasionTable& cur = ws.Current;
    if (cur.CurrentOccasionCount <= 0)
        return;
    // A press on the header leaves the selection in the first row, which must not be deleted on
    // that account.
    if (f.PressedRow == 0 && f.SavedRow == 1)
        return;
    // Read anew, because the current row may have changed since the mouse press was recorded.
    f.SavedRow = grid.Row();
    const std::int16_t r = f.SavedRow;
    if (r < 1 || r > cur.CurrentOccasionCount)
        return;
    // Labels, values, dates and grid are passed together so that an occasion's parts stay in one
    // row. The count passed is the one before the removal; it is lowered afterwards.
    records::DeleteTableRow(r, cur.CurrentLabels, Values(ws), cur.CurrentOccasionCount,
                            records::RawDataLastColumn, grid, cur.CurrentDates);
    ws.DataChanged = 1;
    cur.CurrentOccasionCount = static_cast<std::int16_t>(cur.CurrentOccasionCount - 1);
    RefreshAllDataCharts(ws);
}

void DeleteAll(Workspace& ws, platform::Grid& grid) {
    ws.ActiveNormKind = engine::NormKindNone;
    records::CurrentOccasionTable& cur = ws.Current;
    records::ClearTableRows(cur.CurrentLabels, Values(ws), records::CurrentOccasionCapacity - 1,
                            records::RawDataLastColumn, grid);
    cur.CurrentOccasionCount = 0;
    // The charts and results windows close before their tables are cleared, so none is left open
    // over rows that are gone.
    UnloadDataCharts(ws);
    ws.Windows.Unload(HeightResultsWindow);
    ws.Windows.Unload(WeightResultsWindow);
    ws.Windows.Unload(WhResultsWindow);
    // The occasions beyond the 50th were never shown, so Delete All has not deleted them.
    const bool shown = cur.IndividualShown;
    std::vector<records::UnshownOccasion> unshown = std::move(cur.Unshown);
    // Reset covers the whole table, so the shown flag and the rows set aside are put back after
    // it. Without the flag, later edits for the same individual would be refused by
    // StoreCellValue.
    cur.Reset();
    cur.IndividualShown = shown;
    cur.Unshown = std::move(unshown);
    ws.Work.Clear();
    ws.HeightResults.Clear();
    ws.WeightResults.Clear();
    ws.WhResults.Clear();
    grid.SetCol(1);
    grid.SetRow(1);
    // Only a shown individual's rows were deleted; an empty window that shows nobody leaves nothing to save.
    if (shown)
        ws.DataChanged = 1;
}

void SwitchAgeDate(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs) {
    DataFormState& f = ws.DataForm;
    records::CurrentOccasionTable& cur = ws.Current;
    f.SavedCol = grid.Col();
    f.SavedRow = grid.Row();
    const std::string dobText = text::Trim(ShownBirthDate(ws));
    const int count = ShownCount(ws);
    // Going back to ages needs no date of birth, as the ages are in the table. Rows without one
    // become blank.
    if (ws.DateColumnMode == 1) {
        ws.DateColumnMode = 0;
        WriteCell(grid, 0, 1, AgeHeader);
        for (int r = 1; r <= count; ++r) {
            const float age = cur.CurrentOccasions[static_cast<std::size_t>(r - 1)][ColAge];
            WriteCell(grid, r, 1, age == engine::MissingValue ? std::string() : AgeCellText(age));
        }
    } else {
        // The mode changes after both checks, so a refusal leaves the column, its header and its
        // meaning as they were.
        if (dobText == "-9") {
            dialogs.Warn("Please click on the button 'Date of Birth'.");
            return;
        }
        const std::optional<dates::Date> dob = dates::ParseDate(dobText);
        if (!dob) {
            dialogs.Warn("The date of birth is not a valid date, please check it.");
            return;
        }
        ws.DateColumnMode = 1;
        WriteCell(grid, 0, 1, DateHeader);
        for (int r = 1; r <= count; ++r) {
            std::string& date = cur.CurrentDates[static_cast<std::size_t>(r - 1)];
            const float age = cur.CurrentOccasions[static_cast<std::size_t>(r - 1)][ColAge];
            // A stored date takes precedence over one derived from the age. It is shown even when
            // it is invalid, with a warning for that row.
            if (!NoDate(date)) {
                const std::string shown = text::Trim(date);
                WriteCell(grid, r, 1, shown);
                if (!dates::IsDate(shown))
                    dialogs.Warn("Invalid date of measurement, please try again.");
            } else if (age == engine::MissingValue) {
                WriteCell(grid, r, 1, std::string());
            } else {
                // A missing date is worked out from the age and stored, not merely displayed, so
                // the data count as changed. Age 10 gives a date 3652.5 days after birth.
                date = dates::FormatDate(dates::AddDays(*dob, static_cast<double>(age) * 365.25));
                WriteCell(grid, r, 1, date);
                ws.DataChanged = 1;
            }
        }
    }
    SetGridCell(grid, f.SavedRow, f.SavedCol);
}

void EnterDateOfBirth(Workspace& ws, platform::Grid& grid, DataLabels& labels, platform::Dialogs& dialogs) {
    DataFormState& f = ws.DataForm;
    if (labels.Gender.empty() || labels.Id.empty()) {
        dialogs.Warn("Please enter 'ID' and 'Gender'!");
        return;
    }
    f.SavedCol = grid.Col();
    f.SavedRow = grid.Row();
    const std::string answer = text::Trim(dialogs.InputBox("Enter date of birth (dd/mm/yyyy)", "QAVRO"));
    // An empty answer, as after a cancelled input, changes nothing and gives no message.
    if (answer.empty())
        return;
    if (!dates::IsDate(answer)) {
        dialogs.Warn("Invalid date, please enter again.");
        SetGridCell(grid, f.SavedRow, f.SavedCol);
        return;
    }
    // The question comes up when a valid date would be replaced. A missing or invalid one is
    // overwritten without asking.
    if (!labels.Dob.empty() && dates::IsDate(text::Trim(labels.Dob)) &&
        dialogs.Ask("Date of birth already exists. Do you want to replace it?",
                    platform::Buttons::OkCancel) == platform::Answer::Cancel)
        return;
    labels.Dob = answer;
    BirthDateOfCurrent(ws) = answer;
    grid.SetCol(1);
    records::CurrentOccasionTable& cur = ws.Current;
    const int count = ShownCount(ws);
    for (int i = 0; i < count; ++i) {
        float age = 0;
        // Occasions without a usable date keep the age they have, since there is nothing to work a
        // new one out from.
        if (!records::AgeFromDates(answer, cur.CurrentDates[static_cast<std::size_t>(i)], age))
            continue;
        cur.CurrentOccasions[static_cast<std::size_t>(i)][ColAge] = age;
        ws.DataChanged = 1;
        grid.SetRow(static_cast<std::int16_t>(i + 1));
        // In date mode the cell shows the date of measurement, which a new date of birth does not
        // alter. The age in the table changes in both modes.
        if (ws.DateColumnMode == 0)
            grid.SetText(AgeCellText(age));
        // Takes no row argument, so the grid must already stand on the row whose age has just
        // changed.
        RecalcCurrentRowNorms(ws, grid, dialogs);
    }
    RefreshDataChartsForColumn(ws, grid.Col());
    // Set even when no age was recalculated, because the date of birth itself is new.
    ws.DataChanged = 1;
    SetGridCell(grid, f.SavedRow, f.SavedCol);
}

void ApplyGender(Workspace& ws, platform::Grid& grid, DataLabels& labels, platform::Dialogs& dialogs,
                 engine::Gender chosen) {
    if (chosen != engine::GenderMale && chosen != engine::GenderFemale)
        return;
    ws.CurrentGender = chosen;
    LoadReference(ws, grid, labels.Gender, dialogs);
    // With nobody shown, CurrentIndividual names some stored individual that the window does not show:
    // the choice is the window's alone.
    if (ws.Current.IndividualShown) {
        std::string& stored =
            ws.Database.IndividualTable.IndGender[static_cast<std::size_t>(IndividualIndex(ws))];
        // The stored text is compared by its meaning, so another spelling of the same sex does not
        // count as an edit. The text is then brought to "M" or "F" either way.
        if (GenderOf(stored) != chosen)
            ws.DataChanged = 1;
        stored.assign(1, chosen == engine::GenderMale ? 'M' : 'F');
    }
    // The open charts show the curves and scores of the sex now set, not of the one before.
    RefreshAllDataCharts(ws);
}

bool SortOccasionsByAge(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs) {
    records::CurrentOccasionTable& cur = ws.Current;
    const int count = ShownCount(ws);
    int holding = 0;
    for (int i = 0; i < count; ++i) {
        const auto& v = cur.CurrentOccasions[static_cast<std::size_t>(i)];
        // Rows of a permitted age stay and are not counted. Of those to be removed, the ones that
        // hold a measurement or a date are counted, so entirely empty rows go without a question.
        if (!(v[ColAge] < kYoungestAge))
            continue;
        if (v[records::ColHeight] != engine::MissingValue || v[records::ColWeight] != engine::MissingValue ||
            !NoDate(cur.CurrentDates[static_cast<std::size_t>(i)]))
            ++holding;
    }
    // Asked before anything moves, so Cancel leaves the order and the rows untouched.
    if (holding > 0) {
        // Both kinds are named: an age typed as -1 shows as -1.00, which the user would not call missing.
        const std::string which = holding == 1 ? "1 such occasion holds"
                                               : std::to_string(holding) + " such occasions hold";
        if (dialogs.Ask("Sorting by age removes the occasions without an age and those aged below -0.13 years. " +
                            which + " a height, a weight or a date of measurement. Remove " +
                            (holding == 1 ? "it?" : "them?"),
                        platform::Buttons::OkCancel) == platform::Answer::Cancel)
            return false;
    }
    records::SortTableByAge(cur.CurrentLabels, Values(ws), cur.CurrentOccasionCount,
                            records::RawDataLastColumn, grid, cur.CurrentDates);
    ws.DataChanged = 1;
    // Each removal moves the later rows up, so the search starts again from the first row. The
    // count falls by one each time, which ends the loop.
    for (;;) {
        int found = -1;
        for (int i = 0; i < ShownCount(ws); ++i) {
            if (cur.CurrentOccasions[static_cast<std::size_t>(i)][ColAge] < kYoungestAge) {
                found = i;
                break;
            }
        }
        if (found < 0)
            break;
        records::DeleteTableRow(static_cast<std::int16_t>(found + 1), cur.CurrentLabels, Values(ws),
                                cur.CurrentOccasionCount, records::RawDataLastColumn, grid, cur.CurrentDates);
        cur.CurrentOccasionCount = static_cast<std::int16_t>(cur.CurrentOccasionCount - 1);
    }
    return true;
}

bool RemoveIndividual(Workspace& ws, int k) {
    // Read before the removal, which may itself change CurrentIndividual; the comparison below
    // needs the old index.
    const int current = ws.Database.CurrentIndividual;
    if (!records::RemoveIndividual(ws.Database, k))
        return false;
    ws.DatabaseChanged = 1;
    // The entry kept for the shown individual moves with it, as CurrentIndividual does.
    if (ws.Shown.Individual == k)
        ws.Shown.Individual = -1;
    else if (k < ws.Shown.Individual)
        --ws.Shown.Individual;
    // Removing the shown individual leaves nothing for the window to stand on, so the workspace
    // starts afresh.
    if (k == current)
        ResetWorkspace(ws);
    return true;
}

// The merge goes through a scratch file: the database and the current occasions are written out
// together and read back as the new database. A failure in either step returns false before
// DatabaseChanged is set.
bool MergeShownIndividual(Workspace& ws, platform::Dialogs& dialogs) {
    const std::string path = records::ScratchPath(records::PrivateScratchFolder().value_or(std::string()));
    if (!records::WriteMergeFile(path, ws.Database, ws.Current, dialogs))
        return false;
    // Set before the reading, which receives ws.Files, and left at this value afterwards.
    ws.Files.Delimiter = records::DelimSpace;
    if (!records::ReadMergeFile(path, ws.Database, ws.Files, dialogs))
        return false;
    ws.DatabaseChanged = 1;
    return true;
}

// True means that the caller may go on and leave the individual; false means that it must stay,
// after Cancel or a failed merge.
bool SettleShownEdits(Workspace& ws, platform::Dialogs& dialogs, const std::string& idCaption,
                      const std::function<bool()>& merge) {
    // An individual without an ID shows an empty label, yet its edits are as much the user's as any other's:
    // whether someone is shown decides, not the label.
    if (!ws.Current.IndividualShown || ws.DataChanged != 1)
        return true;
    // The label puts a blank before the ID; the question quotes the ID itself, and a missing one as the files
    // write it.
    std::string id = !idCaption.empty() && idCaption.front() == ' ' ? idCaption.substr(1) : idCaption;
    if (id.empty())
        id = "-9";
    const platform::Answer a =
        dialogs.Ask("Save changes for individual '" + id + "'?", platform::Buttons::YesNoCancel);
    if (a == platform::Answer::Cancel)
        return false;
    if (a == platform::Answer::Yes) {
        // A failed merge returns with DataChanged still 1, so the edits remain pending and the
        // question comes again. Without a merge function, Yes goes straight on.
        if (merge && !merge())
            return false;
        ws.DatabaseChanged = 1;
    } else {
        records::IndividualTable& ind = ws.Database.IndividualTable;
        const int c = ws.Database.CurrentIndividual;
        // Sex and date of birth were written into the database as they were entered, so No has to
        // put the earlier ones back. The occasions need no such step, as they reach the database
        // through a merge. The kept entry is used when it belongs to the current individual.
        if (c >= 0 && c < ws.Database.IndividualCount && ws.Shown.Individual == c) {
            ind.IndGender[static_cast<std::size_t>(c)] = ws.Shown.Gender;
            ind.IndBirthDate[static_cast<std::size_t>(c)] = ws.Shown.BirthDate;
        }
    }
    ws.DataChanged = 0;
    return true;
}

} // namespace norms
