#pragma once
// The seven variables of every file layout and their column labels, padded to the system file's widths.
#include <array>
#include <cstdint>
#include <string>

namespace records {

enum StandardVariable : std::int16_t { VarId = 0, VarGender, VarAge, VarHeight, VarWeight, VarDob, VarDom };

using LabelSet = std::array<std::string, 7>;

// Width of each system-file column, by StandardVariable.
inline constexpr std::array<int, 7> StandardWidths = {12, 8, 7, 8, 8, 12, 12};

void InitColumnLabels(LabelSet& standardLabels);

} // namespace records
