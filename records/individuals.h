#pragma once
// Adding and removing individuals by hand, as the individuals dialog does.
#include <string>

#include "records/database.h"

namespace records {

inline constexpr const char* MsgTooManyIndividuals = "Total number of individuals is limited to 200.";
inline constexpr const char* MsgTooManyOccasions = "Total number of occasions is limited to 10000.";
inline constexpr const char* MsgIdExists = "This ID already exists. Please use another ID.";
inline constexpr const char* MsgIdEmpty = "Please type an ID.";
inline constexpr const char* MsgIdMissingCode = "'-9' stands for a missing ID. Please use another ID.";
inline constexpr const char* MsgIdBlank = "An ID may not contain blanks. Please use another ID.";
inline constexpr const char* MsgIdTooLong = "An ID may have at most 11 characters. Please use another ID.";

// The longest ID that fits the system file's ID column (12 wide, ending in a blank).
inline constexpr int MaxIdCharacters = 11;

// Why an ID cannot be added, or nullptr when it can. The limits come first, then the ID itself, then the
// duplicate check (exact, case-sensitive) over the individuals in use. `id` is taken trimmed.
const char* AddRefusal(const Database& db, const std::string& id);

// Appends individual `id` (trimmed) with one reserved occasion row of missing values at the end of the
// rows in use. The caller has checked AddRefusal. Returns the new individual's index.
int AddIndividual(Database& db, const std::string& id);

// Removes individual k together with its occasion rows: the later rows and individuals move down, so
// that every row in use belongs to exactly one individual. CurrentIndividual keeps naming the same
// individual when a earlier one is removed. False when k is not in use.
bool RemoveIndividual(Database& db, int k);

} // namespace records
