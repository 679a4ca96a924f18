#pragma once
// The database of individuals and their measurement occasions.
#include <cstdint>
#include <string>
#include <vector>

namespace records {

// Reading a file fills the tables to their full size; adding by hand stops one short of it.
inline constexpr int IndividualCapacity = 201;
inline constexpr int OccasionCapacity = 10001;
inline constexpr int MaxAddedIndividuals = 200;
inline constexpr int MaxAddedOccasions = 10000;

// Entries 0 to 200; "-9" and -9 mark a free entry.
struct IndividualTable {
    IndividualTable();
    std::vector<std::string> IndId;
    std::vector<std::string> IndGender; // first character M, m, 1 (boy) or F, f, 2 (girl)
    std::vector<std::int16_t> IndFirstRow;
    std::vector<std::int16_t> IndRowCount;
    std::vector<std::string> IndBirthDate; // "dd/mm/yyyy"
};

// Rows 0 to 10000, one per measurement occasion; each individual's rows are contiguous.
struct OccasionTable {
    OccasionTable();
    std::vector<std::string> OccId;
    std::vector<std::string> OccGender;
    std::vector<float> OccAge;    // decimal years
    std::vector<float> OccHeight; // cm
    std::vector<float> OccWeight; // kg
    std::vector<std::string> OccBirthDate;
    std::vector<std::string> OccMeasureDate;
};

struct Database {
    records::IndividualTable IndividualTable;
    records::OccasionTable OccasionTable;
    std::int16_t IndividualCount = 0;
    std::int16_t OccasionRowCount = 0;
    std::int16_t CurrentIndividual = 0;
};

// Every entry and row gets its missing value; the counters are the callers' to set.
void ClearDatabase(Database& db);

void ClearIndividual(IndividualTable& t, int k);
void ClearOccasionRow(OccasionTable& t, int row);

// Age in decimal years from two "dd/mm/yyyy" dates, rounded to two decimals in single precision, or
// nothing when either text is not a date.
bool AgeFromDates(const std::string& birthDate, const std::string& measureDate, float& age);

} // namespace records
