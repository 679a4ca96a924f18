/*
 * Builds the seven column labels by filling each name with blanks on the right, so "ID" gets ten
 * of them.
 */
#include "records/labels.h"

namespace records {

void InitColumnLabels(LabelSet& standardLabels) {
    static constexpr const char* kNames[7] = {"ID", "GENDER", "AGE", "HEIGHT", "WEIGHT", "DOB", "DOM"};
    for (int i = 0; i < 7; ++i) {
        std::string label = kNames[i];
        label.resize(static_cast<size_t>(StandardWidths[i]), ' ');
        standardLabels[i] = label;
    }
}

} // namespace records
