#pragma once
// The raw-data window's work, apart from its widgets: showing an individual, committing a cell, and the
// commands of its buttons and its grid. The window hands in its grid and its three label captions and turns
// what these routines leave there into what the user sees.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/types.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "records/fields.h"

namespace norms {

struct Workspace;

// The captions of the window's ID, gender and date-of-birth labels.
struct DataLabels {
    std::string Id;
    std::string Gender;
    std::string Dob;
};

inline constexpr const char* AgeHeader = "    Age";
inline constexpr const char* DateHeader = "   Date";
inline constexpr int MaxShownOccasions = 50;

// The sex a gender text names (records::GenderOf).
using records::GenderOf;

// Fills the table, the grid and the labels from individual k of the database and scores it; the caller has
// reset the workspace and loaded the window empty. False when the user cancelled the question for more
// than 50 occasions: then nothing is shown.
bool ShowIndividual(Workspace& ws, platform::Grid& grid, DataLabels& labels, platform::Dialogs& dialogs,
                    std::int16_t k);

// Commits text typed into grid cell (row, col), col 1 to 3, which still shows what is stored: checks it,
// stores it in the table (an age also sets the date of measurement, a date the age), scores the row and
// redraws the charts of the column. A text that is no number (no date in date mode) is refused with its
// message: nothing changes and the cell keeps showing the stored value. With nobody shown nothing is taken
// either (a merge would drop it); the window has told the user before it let anything be typed. False when
// nothing was stored.
bool StoreCellValue(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs, std::int16_t row,
                    std::int16_t col, const std::string& typed);

// The check of the ID and gender labels before a grid click or a value-box key acts; false after its message.
bool LabelsCheck(const DataLabels& labels, platform::Dialogs& dialogs);

// The check before a key types into a cell: the grid takes values only while an individual is shown, as only
// the shown individual's rows reach the database. False after its message, the labels check's own.
bool ShownCheck(const Workspace& ws, const DataLabels& labels, platform::Dialogs& dialogs);

// Grid events.
void GridMouseDown(Workspace& ws, platform::Grid& grid, int y);
// The click after the press: false when the labels check failed (the value box is then left alone).
bool GridClick(Workspace& ws, platform::Grid& grid, const DataLabels& labels, platform::Dialogs& dialogs);
void GridDblClick(Workspace& ws, platform::Grid& grid);

// The buttons.
void DeleteCell(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs);
void DeleteRow(Workspace& ws, platform::Grid& grid);
void DeleteAll(Workspace& ws, platform::Grid& grid);
void SwitchAgeDate(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs);
void EnterDateOfBirth(Workspace& ws, platform::Grid& grid, DataLabels& labels, platform::Dialogs& dialogs);
// Applies a sex chosen in the gender dialog (1 or 2; anything else changes nothing): scores every row
// against its reference and stores it as the individual's gender.
void ApplyGender(Workspace& ws, platform::Grid& grid, DataLabels& labels, platform::Dialogs& dialogs,
                 engine::Gender chosen);

// Orders the shown occasions by age and removes those without an age (below -0.13 years). Rows without an
// age that hold nothing else go silently; before rows that hold a height, a weight or a date go, the user is
// asked, and Cancel leaves the table as it was (result false). Marks the data as changed when it sorted.
bool SortOccasionsByAge(Workspace& ws, platform::Grid& grid, platform::Dialogs& dialogs);

// Remove ID: removes individual k with its occasion rows. Removing the individual that CurrentIndividual
// names resets the workspace (its window and every results and norm window close); after the removal of
// an earlier one, the shown individual and its kept entry keep their individual. False when k is not in use.
bool RemoveIndividual(Workspace& ws, int k);

// The scratch merge: writes the database with the shown individual's rows taken from the window and reads
// it back, so the edits reach the database. False after telling the user it failed; the database is then
// as it was.
bool MergeShownIndividual(Workspace& ws, platform::Dialogs& dialogs);

// Before the shown individual goes (another is shown, or its window closes): when an individual is shown and
// has unmerged edits, asks "Save changes for individual '<ID>'?". Yes runs `merge` (the scratch merge, under
// the caller's hourglass), No drops the edits, the gender and date of birth typed with them too. False when
// the caller must stop: Cancel, or a merge that failed and has told the user.
bool SettleShownEdits(Workspace& ws, platform::Dialogs& dialogs, const std::string& idCaption,
                      const std::function<bool()>& merge);

} // namespace norms
