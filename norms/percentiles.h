#pragma once
// The percentiles dialog's work on the centile settings, without its controls: reading its list grid as
// percentiles (through kx's KX) or as SD scores (through xk's XK), showing the list, and OK.
#include <string>

#include "norms/centile_settings.h"

namespace platform {
class Dialogs;
class DoubleRoutine;
class Grid;
} // namespace platform

namespace norms {

struct Workspace;

inline constexpr const char* MinimumPercentilesMessage = "The minimum number of percentiles is 1.";
inline constexpr const char* MaximumPercentilesMessage = "The maxmum number of percentiles is 30.";
inline constexpr const char* PositiveSpacingMessage = "Please enter a positive value for 'spacing'.";
inline constexpr const char* EnterCountMessage = "Please enter 'number of centiles'.";
inline constexpr const char* EnterSpacingMessage = "Please enter 'spacing'";
inline constexpr const char* InvalidPercentileMessage =
    "Invalid value(s) for percentile(s), please try again.";

inline constexpr int PercentileRows = 30;

// The count field's number: the text rounded to a whole number, halves to even; 1 when it is no number.
double CountFieldValue(const std::string& text);

// The one check of every value that enters the list: a percentile is refused unless it lies strictly between
// 0 and 100 as the percentile view shows it ("#0.##"). KX has no deviate for 0 or 100, and a value shown as
// 0 or 100 would be read back as one after a switch of view or a new opening.
bool PercentileRefused(float percentile);
// A value typed into the list grid in the view of CentListScale, by its percentile (through XK in the
// SD-score view). Text that is no number is not refused here: the reading takes it for an empty row.
bool TypedValueRefused(const CentileSettings& s, const std::string& text, platform::DoubleRoutine& xk);

// Column 1 of rows 1 to 30 read as percentiles into CentGridP, with CentGridZ from KX; rows without a number
// become empty (-99), and so do refused percentiles, with the message once. A KX that cannot be bound is
// reported once and leaves the rows empty.
void getkx(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& kx, platform::Dialogs& dialogs);
// The same read as SD scores, CentGridP from XK.
void getxk(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& xk, platform::Dialogs& dialogs);

// Writes the list grid in the view of CentListScale: the header, and every row of the edit table (empty rows
// blank). ShowList writes the unequal list into the percentile view instead; the rows below it keep their
// values, converted to percentiles when the grid held SD scores, so that it never holds both.
void ShowGridView(const CentileSettings& s, platform::Grid& grid);
void ShowList(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& xk,
              platform::Dialogs& dialogs);

// OK in list mode: reads the grid in its view, rebuilds the list (an empty one becomes the 50th percentile,
// with its message) and makes it the active set.
void ApplyListLines(CentileSettings& s, platform::Grid& grid, platform::DoubleRoutine& kx,
                    platform::DoubleRoutine& xk, platform::Dialogs& dialogs);
// OK in equal-spacing mode. False, with the message, when the dialog must stay open.
bool ApplyEqualLines(CentileSettings& s, const std::string& countText, const std::string& spacingText,
                     platform::DoubleRoutine& xk, platform::Dialogs& dialogs);
// After either: the legend sorted, and with a sex set the curve tables rebuilt and the centile charts
// redrawn.
void FinishCentileLines(Workspace& ws);

} // namespace norms
