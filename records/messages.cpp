/*
 * Builds the sentences shown to users from the counts, line numbers and texts that callers pass
 * in, and returns each as a new string. Nothing here shows a dialog or keeps state, so the caller
 * decides whether a text is a warning or a question. The size limits quoted come from the
 * program's own constants, so the wording follows when a limit changes.
 */
#include "records/messages.h"

#include "records/database.h"
#include "records/fields.h"

namespace records {

std::string MsgLineTooLong(long line) {
    return "Line " + std::to_string(line) + " of the file is longer than " + std::to_string(MaxLineLength) +
           " characters, check the data please.";
}

std::string MsgNotNumbers(int count, long line, const std::string& first) {
    const std::string where = std::to_string(line) + ": '" + first + "'.";
    if (count == 1)
        return "1 value is not a number and was read as missing, on line " + where;
    return std::to_string(count) + " values are not numbers and were read as missing, the first on line " + where;
}

std::string MsgExtraFields(int count, long line, const std::string& first) {
    const std::string where = std::to_string(line) + ": '" + first + "'.";
    if (count == 1)
        return "1 line holds more fields than the file type reads; its further fields were left out, on line " +
               where;
    return std::to_string(count) +
           " lines hold more fields than the file type reads; their further fields were left out, the first on "
           "line " +
           where;
}

// Both IDs are quoted as they stand in the database and `written` as the file would hold it: "AB1"
// and "AB2" in a two-character column would both show as 'AB'.
std::string MsgIdsWouldMerge(const std::string& first, const std::string& second, const std::string& written) {
    return "The IDs '" + first + "' and '" + second + "' are both written as '" + written +
           "' in this file, so they become one ID when it is read. Do you want to save anyway?";
}

std::string MsgBlankWritten(const std::string& what, const std::string& text, const std::string& written) {
    return "The " + what + " '" + text + "' is written as '" + written +
           "' in this file, as a blank inside it would split it into two fields when it is read. Do you want to "
           "save anyway?";
}

std::string MsgNeighboursWouldMerge(const std::string& first, const std::string& second) {
    return "The individuals '" + first + "' and '" + second +
           "' follow one another in this file, so they become one individual when it is read. Do you want to "
           "save anyway?";
}

std::string MsgCommaWritten(const std::string& what, const std::string& text) {
    return "The " + what + " '" + text +
           "' holds a comma, which in the first lines of this file can pass for the separator between fields, so "
           "the file may not be read back as saved. Do you want to save anyway?";
}

std::string MsgReadInPart(int individuals, int occasions) {
    // The parentheses round the choice are needed, as + binds tighter than ?: and the whole text
    // before it would otherwise become the condition.
    return "Only " + std::to_string(individuals) + (individuals == 1 ? " individual" : " individuals") + " with " +
           std::to_string(occasions) + " occasions could be read, as the database holds at most " +
           std::to_string(IndividualCapacity) + " individuals and " + std::to_string(OccasionCapacity) +
           " occasions. The rest of the file was left out.";
}

// The value arrives as text and stands without quotes, so the caller settles how a number looks
// here.
std::string MsgValueNotWritable(const std::string& what, const std::string& id, const std::string& value) {
    return "The " + what + " " + value + " of individual '" + id +
           "' cannot be written to the file, please check. The file was not saved.";
}

} // namespace records
