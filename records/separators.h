#pragma once
// Which separator a delimited text file uses, told from its first lines and the layout it is read in. The
// import finds it so, and the export checks by the same rule that what it writes is told as blanks.
#include <string>
#include <string_view>
#include <vector>

#include "records/file_state.h"

namespace records {

// The number of lines a file's separator is told from: its first lines that are not blank.
inline constexpr int SeparatorLines = 3;

// Whether a line is one the separator is told from: the import skips blank lines, and so does the rule.
bool ExaminedLine(std::string_view line);

// What the examined lines say.
enum class SeparatorFinding {
    Found,       // `delimiter` separates the fields
    NoSeparator, // nothing splits the lines into more than one field
    Semicolons,  // semicolons separate them, a separator the import does not have
    Ambiguous,   // the lines read as well with each of `tied`
};

struct SeparatorVerdict {
    SeparatorFinding finding = SeparatorFinding::NoSeparator;
    DelimiterKind delimiter = DelimNone;
    std::vector<DelimiterKind> tied;
};

// The fields the layout reads from each line: its number, and which variable each holds.
std::vector<int> LayoutVariables(const FileState& fs);

// The rule, one for every file. Blank, tab and comma each split the examined lines as the import would (runs
// of blanks as one; a tab or comma field in quotes whole), and the separator is the one that gives them the
// most of the layout's fields, in all (fields beyond the layout's count as none). Of those that give equally
// many, the one under which the most fields hold what their column asks for: a number or nothing in a number
// column, a date or nothing in a date column, a gender (M, F, 1, 2...) or nothing in the gender column, no
// piece of a text in quotes, no tab unless tabs separate them. So a comma file keeps the blanks inside its
// fields, a blank-separated file the commas inside its own, and a tab file its decimal commas. Two still
// equal: Ambiguous. Semicolons that split the lines better still (a decimal comma counting as a point) make a
// semicolon file. A layout of fewer than two fields needs no separator.
SeparatorVerdict FindSeparator(const std::vector<std::string>& lines, const FileState& fs);

// The message of a finding other than Found, for the file at path.
std::string SeparatorMessage(const SeparatorVerdict& verdict, const std::string& path);

} // namespace records
