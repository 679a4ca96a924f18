#include "records/separators.h"

#include <algorithm>
#include <array>

#include "platform/dates.h"
#include "records/fields.h"

namespace records {

namespace {

constexpr std::array<DelimiterKind, 3> kCandidates = {DelimSpace, DelimTab, DelimComma};

// How one separator splits a line: the first `wanted` fields, and how many there are, counted up to
// `wanted` + 1 (enough to tell "more than the layout reads", and a line is read in time proportional to
// its length).
struct Split {
    std::vector<std::string> fields;
    int count = 0;
};

Split SplitLine(std::string_view line, DelimiterKind delimiter, int wanted) {
    Split split;
    FieldCursor cursor(line, delimiter, FieldStyle::Spreadsheet);
    while (split.count <= wanted) {
        std::string field = cursor.Next();
        if (split.count < wanted)
            split.fields.push_back(std::move(field));
        ++split.count;
        if (cursor.AtEnd())
            break;
    }
    return split;
}

// A semicolon file as a spreadsheet with a decimal comma writes it, split at its semicolons.
Split SplitAtSemicolons(std::string_view line, int wanted) {
    Split split;
    size_t from = 0;
    while (split.count <= wanted) {
        const size_t p = line.find(';', from);
        if (split.count < wanted)
            split.fields.emplace_back(line.substr(from, p == std::string_view::npos ? p : p - from));
        ++split.count;
        if (p == std::string_view::npos)
            break;
        from = p + 1;
    }
    return split;
}

// How many of the fields hold what the layout's column asks for: a number (or nothing) in a number column,
// a date (or nothing) in a date column, and in any column no piece cut out of a text in quotes. With
// `decimalComma`, a comma may stand for the point.
int FieldsRead(const Split& split, const std::vector<int>& variables, bool decimalComma) {
    int read = 0;
    for (size_t i = 0; i < split.fields.size() && i < variables.size(); ++i) {
        const int v = variables[i];
        const std::string t = TrimBlanks(split.fields[i]);
        // An enclosed field has lost its quotes: one that still opens a quote that a later field closes
        // was cut out of a text in quotes.
        const auto closedLater = [&] {
            return std::any_of(split.fields.begin() + static_cast<std::ptrdiff_t>(i) + 1, split.fields.end(),
                               [](const std::string& f) { return f.find('"') != std::string::npos; });
        };
        if (t.starts_with('"') && (t.size() < 2 || !t.ends_with('"')) && closedLater())
            continue;
        if (v == VarAge || v == VarHeight || v == VarWeight) {
            std::string number = t;
            if (const size_t comma = number.find(','); decimalComma && comma != std::string::npos)
                number[comma] = '.';
            float value = 0;
            if (ReadNumber(number, value) == NumberField::NotNumber)
                continue;
        } else if (v == VarDob || v == VarDom) {
            if (!t.empty() && t != "-9" && !dates::ParseDate(t))
                continue;
        }
        ++read;
    }
    return read;
}

std::string Plural(DelimiterKind d) { return d == DelimSpace ? "blanks" : d == DelimTab ? "tabs" : "commas"; }

} // namespace

bool ExaminedLine(std::string_view line) { return line.find_first_not_of(' ') != std::string_view::npos; }

std::vector<int> LayoutVariables(const FileState& fs) {
    switch (fs.LayoutCode) {
    case LayoutHtWt:
        return {VarId, VarGender, VarAge, VarHeight, VarWeight};
    case LayoutWtHt:
        return {VarId, VarGender, VarAge, VarWeight, VarHeight};
    case LayoutHt:
        return {VarId, VarGender, VarAge, VarHeight};
    case LayoutWt:
        return {VarId, VarGender, VarAge, VarWeight};
    case LayoutLabelled: {
        const int count = std::clamp<int>(fs.ColumnCount, 0, 7);
        return std::vector<int>(fs.ColumnVariable.begin(), fs.ColumnVariable.begin() + count);
    }
    default:
        return {};
    }
}

SeparatorVerdict FindSeparator(const std::vector<std::string>& lines, const FileState& fs) {
    SeparatorVerdict verdict;
    const std::vector<int> variables = LayoutVariables(fs);
    const int wanted = static_cast<int>(variables.size());
    if (wanted < 2 || lines.empty())
        return verdict;
    struct Score {
        long fields = 0; // the layout's fields that the lines give, in all
        long reading = 0; // the fields that hold what their columns ask for, in all
        void Add(const Split& split, const std::vector<int>& variables, bool decimalComma) {
            fields += std::min(split.count, static_cast<int>(variables.size()));
            reading += FieldsRead(split, variables, decimalComma);
        }
        bool Beats(const Score& other) const {
            return fields != other.fields ? fields > other.fields : reading > other.reading;
        }
    };
    std::array<Score, kCandidates.size()> scores;
    Score semicolons;
    for (const std::string& line : lines) {
        for (size_t c = 0; c < kCandidates.size(); ++c)
            scores[c].Add(SplitLine(line, kCandidates[c], wanted), variables, false);
        semicolons.Add(SplitAtSemicolons(line, wanted), variables, true);
    }
    Score best = scores[0];
    for (const Score& s : scores)
        if (s.Beats(best))
            best = s;
    // Only a file that semicolons split better than any separator the import has is a semicolon file.
    // One field a line is no split at all.
    const long unsplit = static_cast<long>(lines.size());
    if (semicolons.Beats(best) && semicolons.fields > unsplit) {
        verdict.finding = SeparatorFinding::Semicolons;
        return verdict;
    }
    if (best.fields <= unsplit)
        return verdict;
    for (size_t c = 0; c < kCandidates.size(); ++c)
        if (!best.Beats(scores[c]))
            verdict.tied.push_back(kCandidates[c]);
    if (verdict.tied.size() > 1) {
        verdict.finding = SeparatorFinding::Ambiguous;
        return verdict;
    }
    verdict.finding = SeparatorFinding::Found;
    verdict.delimiter = verdict.tied.front();
    verdict.tied.clear();
    return verdict;
}

std::string SeparatorMessage(const SeparatorVerdict& verdict, const std::string& path) {
    if (verdict.finding == SeparatorFinding::Semicolons)
        return "The file " + path +
               " has semicolons between its fields, which QAVRO does not read, so it was not imported. Save it "
               "with commas or tabs between the fields and a point as the decimal mark (1.5, not 1,5), then "
               "import it again.";
    if (verdict.finding != SeparatorFinding::Ambiguous)
        return std::string();
    std::string which;
    for (size_t i = 0; i < verdict.tied.size(); ++i)
        which += (i == 0 ? "" : i + 1 == verdict.tied.size() ? " or " : ", ") + Plural(verdict.tied[i]);
    const auto tied = [&](DelimiterKind d) {
        return std::find(verdict.tied.begin(), verdict.tied.end(), d) != verdict.tied.end();
    };
    const std::string advice = !tied(DelimTab) ? "tabs between its fields"
                                               : "commas between its fields and no blank or tab inside them";
    return "The first lines of the file " + path + " read as well with " + which +
           " between their fields, so QAVRO cannot tell which separate them and did not import it. Save it with " +
           advice + ", then import it again.";
}

} // namespace records
