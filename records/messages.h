#pragma once
// The warnings and questions of the file readers and writers, as the user sees them.
#include <string>

namespace records {

inline constexpr const char* MsgOpenError = "Error encountered while trying to open file, please retry.";
inline constexpr const char* MsgCloseError = "Error occurred trying to close file, please retry.";
inline constexpr const char* MsgFileEmpty = "The file is empty!";
inline constexpr const char* MsgNotSystemFile = "The file is not a system file, check the data please.";
inline constexpr const char* MsgNoId = "There is no ID. Please check your data.";
inline constexpr const char* MsgNotText =
    "The file holds NUL bytes, so it is not a text file of the kind QAVRO reads (plain text or UTF-8). "
    "Save it as plain text or UTF-8 and try again.";

// A line that no file of the program holds; the reader stops there.
std::string MsgLineTooLong(long line);

// After an import: `count` fields of number columns were not numbers, the first `first` on line `line`.
std::string MsgNotNumbers(int count, long line, const std::string& first);

// After an import: `count` lines held fields beyond the columns of the chosen file type, which were not
// read; the first such field `first`, on line `line`.
std::string MsgExtraFields(int count, long line, const std::string& first);

// The question before a save whose column width makes two different IDs one.
std::string MsgIdsWouldMerge(const std::string& first, const std::string& second, const std::string& written);

// The question before a save that writes a blank inside an ID or gender (`what`) as "_".
std::string MsgBlankWritten(const std::string& what, const std::string& text, const std::string& written);

// The question before a save whose reader would take two neighbouring individuals for one.
std::string MsgNeighboursWouldMerge(const std::string& first, const std::string& second);

// The question before an export whose first lines, through the comma in the `what` (ID or gender)
// `text`, would not be read as blank-separated.
std::string MsgCommaWritten(const std::string& what, const std::string& text);

// A read that filled the tables before the end of the file.
std::string MsgReadInPart(int individuals, int occasions);

// A save refused because a value cannot be written so that it reads back.
std::string MsgValueNotWritable(const std::string& what, const std::string& id, const std::string& value);

} // namespace records
