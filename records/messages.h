#pragma once
// The warnings of the file readers and writers, as the user sees them.

namespace records {

inline constexpr const char* MsgOpenError = "Error encountered while trying to open file, please retry.";
inline constexpr const char* MsgCloseError = "Error occurred trying to close file, please retry.";
inline constexpr const char* MsgFileEmpty = "The file is empty!";
inline constexpr const char* MsgNotSystemFile = "The file is not a system file, check the data please.";
inline constexpr const char* MsgNoId = "There is no ID. Please check your data.";

} // namespace records
