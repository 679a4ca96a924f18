#pragma once
// The demonstration growth reference that the build writes into the program folder where a file is missing.
// Synthetic values, not a clinical reference.
#include <array>
#include <filesystem>
#include <string>

namespace refgen {

// bhtb.dat, bhtg.dat, bwtb.dat, bwtg.dat.
const std::array<std::string, 4>& DemonstrationFileNames();

// The bytes of the demonstration file of that name; "" for another name.
std::string DemonstrationReference(const std::string& fileName);

// True when a reference file in folder (ending in "/") is byte for byte the demonstration one: the program
// then runs on synthetic values. A file of the user's own, however close, is not.
bool UsesDemonstrationReference(const std::string& folder);

} // namespace refgen
