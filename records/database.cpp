/*
 * Builds the tables at full capacity with each entry marked missing, returns entries to that state
 * in place, and derives an age from two dates. The constructors size the vectors and clearing only
 * overwrites elements, so the clear routines index without a bounds check and need an index from 0
 * to one below the capacity.
 */
#include "records/database.h"

#include <cmath>

#include "engine/types.h"
#include "platform/dates.h"
#include "platform/text.h"

namespace records {

namespace {
const std::string kMissingText = "-9";
constexpr std::int16_t kMissingIndex = -9;
} // namespace

IndividualTable::IndividualTable()
    : IndId(IndividualCapacity, kMissingText), IndGender(IndividualCapacity, kMissingText),
      IndFirstRow(IndividualCapacity, kMissingIndex), IndRowCount(IndividualCapacity, kMissingIndex),
      IndBirthDate(IndividualCapacity, kMissingText) {}

OccasionTable::OccasionTable()
    : OccId(OccasionCapacity, kMissingText), OccGender(OccasionCapacity, kMissingText),
      OccAge(OccasionCapacity, engine::MissingValue), OccHeight(OccasionCapacity, engine::MissingValue),
      OccWeight(OccasionCapacity, engine::MissingValue), OccBirthDate(OccasionCapacity, kMissingText),
      OccMeasureDate(OccasionCapacity, kMissingText) {}

void ClearIndividual(IndividualTable& t, int k) {
    t.IndId[k] = kMissingText;
    t.IndGender[k] = kMissingText;
    t.IndFirstRow[k] = kMissingIndex;
    t.IndRowCount[k] = kMissingIndex;
    t.IndBirthDate[k] = kMissingText;
}

void ClearOccasionRow(OccasionTable& t, int row) {
    t.OccId[row] = kMissingText;
    t.OccGender[row] = kMissingText;
    t.OccAge[row] = engine::MissingValue;
    t.OccHeight[row] = engine::MissingValue;
    t.OccWeight[row] = engine::MissingValue;
    t.OccBirthDate[row] = kMissingText;
    t.OccMeasureDate[row] = kMissingText;
}

void ClearDatabase(Database& db) {
    // Walks the whole capacity rather than the counters, so entries beyond the current counts are
    // cleared too.
    for (int k = 0; k < IndividualCapacity; ++k)
        ClearIndividual(db.IndividualTable, k);
    for (int r = 0; r < OccasionCapacity; ++r)
        ClearOccasionRow(db.OccasionTable, r);
}

bool AgeFromDates(const std::string& birthDate, const std::string& measureDate, float& age) {
    const auto dob = dates::ParseDate(text::Trim(birthDate));
    const auto dom = dates::ParseDate(text::Trim(measureDate));
    // On failure age keeps whatever the caller had in it.
    if (!dob || !dom)
        return false;
    // Each step is held in single precision, so an age just under a whole number can round up to it.
    const float years = static_cast<float>(static_cast<double>(dates::DaysBetween(*dob, *dom)) / 365.25);
    // Adding 0.5 before the floor rounds to the nearest hundredth: 1000 days are about 2.73785
    // years, scaled becomes about 274.285, the floor 274, and the age 2.74.
    const float scaled = years * 100.0f + 0.5f;
    age = std::floor(scaled) / 100.0f;
    return true;
}

} // namespace records
