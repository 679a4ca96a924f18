#include "records/fields.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/types.h"
#include "platform/dates.h"
#include "platform/text.h"

namespace records {

std::optional<size_t> EnclosedFieldEnd(std::string_view line, size_t open, std::string_view separators) {
    if (open >= line.size() || line[open] != '"')
        return std::nullopt;
    size_t close = open + 1;
    for (;;) {
        close = line.find('"', close);
        if (close == std::string_view::npos)
            return std::nullopt;
        // A doubled quote stands for one and does not close the field.
        if (close + 1 < line.size() && line[close + 1] == '"') {
            close += 2;
            continue;
        }
        break;
    }
    const size_t after = close + 1;
    const size_t next = line.find_first_not_of(' ', after);
    if (next == std::string_view::npos || separators.find(line[next]) != std::string_view::npos)
        return after;
    return std::nullopt;
}

namespace {

// The length of the line without its trailing blanks: only blanks are cut off, a trailing tab or comma
// still ends a field.
FieldPos TrimmedLength(std::string_view line) {
    const size_t last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<FieldPos>(last) + 1;
}

// NextToken on a line whose trimmed length is known, so that a walk over the line's fields looks at each
// character a bounded number of times.
void NextTokenTrimmed(FieldPos& start, FieldPos& end, FieldPos& length, std::string_view line,
                      FieldPos trimmedLength, DelimiterKind delimiter, FieldStyle style) {
    char separator = 0;
    switch (delimiter) {
    case DelimSpace:
        separator = ' ';
        break;
    case DelimTab:
        separator = '\t';
        break;
    case DelimComma:
        separator = ',';
        break;
    default:
        length = end - start - 1;
        return;
    }
    const bool quotes = style == FieldStyle::Spreadsheet && delimiter != DelimSpace;
    for (;;) {
        start = end;
        if (start > trimmedLength) {
            end = start + 1;
            break;
        }
        // A separator inside an enclosed field is part of its text.
        size_t from = static_cast<size_t>(start);
        if (quotes) {
            const size_t open = line.find_first_not_of(' ', from);
            if (const auto after = EnclosedFieldEnd(line, open, std::string_view(&separator, 1)))
                from = *after;
        }
        const size_t p = line.find(separator, from);
        if (p == std::string_view::npos) {
            end = trimmedLength + 1;
            break;
        }
        end = static_cast<FieldPos>(p) + 1;
        // Runs of blanks are one separator; every tab or comma counts.
        if (delimiter != DelimSpace || end - start > 1)
            break;
    }
    length = end - start - 1;
}

} // namespace

void NextToken(FieldPos& start, FieldPos& end, FieldPos& length, std::string_view line,
               DelimiterKind delimiter, FieldStyle style) {
    NextTokenTrimmed(start, end, length, line, TrimmedLength(line), delimiter, style);
}

namespace {

// The text of an enclosed field without its quotes, a doubled quote read as one.
std::string QuotedContent(std::string_view enclosed) {
    std::string out;
    out.reserve(enclosed.size());
    for (size_t i = 1; i + 1 < enclosed.size(); ++i) {
        out += enclosed[i];
        if (enclosed[i] == '"')
            ++i;
    }
    return out;
}

std::string FieldText(std::string_view line, FieldPos start, FieldPos length, DelimiterKind delimiter,
                      FieldStyle style) {
    if (length <= 0 || start < 0 || static_cast<size_t>(start) >= line.size())
        return std::string();
    const std::string_view raw = line.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    if (style != FieldStyle::Spreadsheet || (delimiter != DelimTab && delimiter != DelimComma))
        return std::string(raw);
    const size_t b = raw.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return delimiter == DelimComma ? std::string() : std::string(raw);
    const std::string_view trimmed = raw.substr(b, raw.find_last_not_of(' ') - b + 1);
    if (EnclosedFieldEnd(trimmed, 0, std::string_view()) == trimmed.size())
        return QuotedContent(trimmed);
    return std::string(delimiter == DelimComma ? trimmed : raw);
}

} // namespace

NumberField ReadNumber(std::string_view field, float& value) {
    value = engine::MissingValue;
    if (field.find_first_not_of(' ') == std::string_view::npos)
        return NumberField::Empty;
    if (const auto v = text::ParseSingle(field)) {
        value = *v;
        return NumberField::Number;
    }
    // A number the table cannot hold is a broken file, not a missing value.
    return text::IsNumber(field) ? NumberField::TooLarge : NumberField::NotNumber;
}

bool ReadNumericField(FieldPos& start, FieldPos& end, std::string_view line, float& value,
                      DelimiterKind delimiter, FieldStyle style) {
    FieldPos length = 0;
    NextToken(start, end, length, line, delimiter, style);
    return ReadNumber(FieldText(line, start, length, delimiter, style), value) != NumberField::TooLarge;
}

FieldCursor::FieldCursor(std::string_view line, DelimiterKind delimiter, FieldStyle style)
    : m_line(line), m_delimiter(delimiter), m_style(style), m_trimmedLength(TrimmedLength(line)) {}

std::string FieldCursor::Next() {
    FieldPos length = 0;
    NextTokenTrimmed(m_start, m_end, length, m_line, m_trimmedLength, m_delimiter, m_style);
    return FieldText(m_line, m_start, length, m_delimiter, m_style);
}

bool FieldCursor::NextNumber(float& value) {
    return ReadNumber(Next(), value) != NumberField::TooLarge;
}

std::optional<std::string> FieldCursor::NextGiven() {
    // Without a separator no field moves on: what is left is the rest of the line.
    if (m_delimiter != DelimSpace && m_delimiter != DelimTab && m_delimiter != DelimComma) {
        std::string rest = TrimBlanks(m_line.substr(std::min(static_cast<size_t>(m_end), m_line.size())));
        return rest.empty() ? std::nullopt : std::optional<std::string>(std::move(rest));
    }
    // Beyond the line's last character that is not a blank every field is empty: the walk stops there
    // instead of stepping through the trailing blanks one field at a time.
    while (!AtEnd()) {
        std::string field = Next();
        if (field.find_first_not_of(' ') != std::string::npos)
            return field;
    }
    return std::nullopt;
}

bool FieldCursor::RestEmpty() { return !NextGiven(); }

std::string TrimBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return std::string();
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

void FixWidth(std::string& text, int width) {
    text = TrimBlanks(text);
    // One column is reserved for the closing blank: with width 5, "abcdef" becomes "abcd" and one
    // blank. A width of 0 gives an empty text.
    const int keep = width - 1 > 0 ? width - 1 : 0;
    // Widths count characters: a UTF-8 continuation byte (10xxxxxx) belongs to the character before it.
    int chars = 0;
    size_t cut = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Tested only at the first byte of a character, so the cut falls after all the bytes of
        // the last one kept.
        if (chars == keep) {
            cut = i;
            break;
        }
        ++chars;
    }
    text.resize(cut);
    if (chars < width)
        text.append(static_cast<size_t>(width - chars), ' ');
}

void AppendFixed(std::string& out, std::string field, int width) {
    FixWidth(field, width);
    out += field;
}

int CharacterCount(std::string_view s) {
    // UTF-8 continuation bytes (10xxxxxx) belong to the character before them.
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void AppendWhole(std::string& out, const std::string& field, int width) {
    out += field;
    const int chars = CharacterCount(field);
    out.append(chars < width ? static_cast<size_t>(width - chars) : 1, ' ');
}

void ParseHeaderLine(std::string_view line, const LabelSet& standardLabels, FileState& fs) {
    for (auto& label : fs.ColumnLabels)
        label.clear();
    FieldCursor cursor(line, fs.Delimiter);
    for (int i = 0; i < 7; ++i) {
        fs.ColumnLabels[i] = cursor.Next();
        // Nothing follows the last separator, so the remaining labels stay empty from the clearing
        // above.
        if (cursor.End() >= static_cast<FieldPos>(line.size()))
            break;
    }
    std::array<std::string, 7> labels;
    std::array<std::string, 7> standard;
    for (int i = 0; i < 7; ++i) {
        labels[i] = TrimBlanks(fs.ColumnLabels[i]);
        standard[i] = TrimBlanks(standardLabels[i]);
    }
    // Only a match of all seven labels in order takes this exit, and it leaves ColumnVariable as
    // it was.
    if (labels == standard) {
        fs.LayoutCode = LayoutSystem;
        fs.ColumnCount = 7;
        return;
    }
    fs.LayoutCode = LayoutUnknown;
    for (int i = 0; i < 7; ++i) {
        fs.ColumnVariable[i] = Unassigned;
        if (fs.ColumnLabels[i].empty())
            continue;
        for (int m = 0; m < 7; ++m) {
            // One recognised label is enough to leave LayoutUnknown; columns that match nothing
            // stay Unassigned.
            if (labels[i] == standard[m]) {
                fs.ColumnVariable[i] = static_cast<std::int16_t>(m);
                fs.LayoutCode = LayoutLabelled;
            }
        }
    }
    // Counting stops at the first empty label, so "ID,,AGE" split at commas gives a count of 1.
    fs.ColumnCount = 0;
    while (fs.ColumnCount < 7 && !fs.ColumnLabels[fs.ColumnCount].empty())
        ++fs.ColumnCount;
    // Runs last because these exact layouts override LayoutLabelled; the column assignments made
    // above stay in place.
    if (labels[0] == "ID" && labels[1] == "GENDER" && labels[2] == "AGE" && fs.ColumnLabels[5].empty() &&
        fs.ColumnLabels[6].empty()) {
        const bool noFifth = fs.ColumnLabels[4].empty();
        if (labels[3] == "HEIGHT" && noFifth)
            fs.LayoutCode = LayoutHt;
        else if (labels[3] == "HEIGHT" && labels[4] == "WEIGHT")
            fs.LayoutCode = LayoutHtWt;
        else if (labels[3] == "WEIGHT" && noFifth)
            fs.LayoutCode = LayoutWt;
        else if (labels[3] == "WEIGHT" && labels[4] == "HEIGHT")
            fs.LayoutCode = LayoutWtHt;
    }
}

std::string DateFieldText(const std::string& s) {
    if (const auto d = dates::ParseDate(TrimBlanks(s)))
        return dates::FormatDate(*d);
    return "-9";
}

std::string MissingIfEmpty(const std::string& s) {
    // Only the test is trimmed; a text that is not blank is returned with its own blanks.
    return TrimBlanks(s).empty() ? std::string("-9") : s;
}

LineReader::LineReader(const std::string& path) {
    // Non-blocking open so that a named pipe cannot hang the program; only regular files are read.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    struct stat st {};
    // The check uses the open descriptor, so it judges the very file that will be read. Resetting
    // m_fd makes IsOpen false and Next return Error.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

LineReader::~LineReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// Moves the unread bytes to the front of the buffer, so offsets held by the caller must be worked
// out again from m_pos. The end of the file also returns true and is reported through m_eof.
bool LineReader::Fill() {
    if (m_pos > 0) {
        m_buffer.erase(0, m_pos);
        m_pos = 0;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got > 0) {
            m_buffer.append(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got == 0) {
            m_eof = true;
            return true;
        }
        // A read interrupted by a signal is simply tried again; other failures are final.
        if (errno != EINTR) {
            m_error = true;
            return false;
        }
    }
}

namespace {

// The first CR or LF at or after `from`. Eight bytes at a time, as find_first_of would look each byte up
// in the set of two: a word is looked into only when one of its bytes lies below 14 (a tab, say).
size_t FindLineEnd(const std::string& buffer, size_t from) {
    const char* const data = buffer.data();
    const size_t size = buffer.size();
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    size_t i = std::min(from, size);
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (((word - 14 * kOnes) & ~word & kHighs) == 0)
            continue;
        for (size_t k = i; k < i + 8; ++k)
            if (data[k] == '\n' || data[k] == '\r')
                return k;
    }
    for (; i < size; ++i)
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    return std::string::npos;
}

} // namespace

bool LineReader::SkipLineFeedAfterCarriageReturn() {
    if (!m_afterCarriageReturn)
        return true;
    // The LF of a CR LF end may come in the next block.
    while (m_pos >= m_buffer.size() && !m_eof)
        if (!Fill())
            return false;
    if (m_pos < m_buffer.size() && m_buffer[m_pos] == '\n')
        ++m_pos;
    m_afterCarriageReturn = false;
    return true;
}

LineReader::Status LineReader::Next(std::string& line) {
    if (m_fd < 0 || m_error)
        return Status::Error;
    if (m_tooLong)
        return Status::TooLong;
    const auto refuse = [&] {
        m_tooLong = true;
        m_buffer.clear();
        m_buffer.shrink_to_fit();
        m_pos = 0;
        ++m_lineNumber;
        return Status::TooLong;
    };
    if (!SkipLineFeedAfterCarriageReturn())
        return Status::Error;
    // Each byte is looked at once, however the line arrives in blocks.
    size_t scanned = m_pos;
    size_t end = 0;
    for (;;) {
        const size_t found = FindLineEnd(m_buffer, scanned);
        if (found != std::string::npos) {
            end = found;
            break;
        }
        if (m_eof) {
            if (m_pos >= m_buffer.size())
                return Status::End;
            end = m_buffer.size();
            break;
        }
        const size_t seen = m_buffer.size() - m_pos;
        if (seen > MaxLineLength)
            return refuse();
        if (!Fill())
            return Status::Error;
        scanned = m_pos + seen;
    }
    const size_t length = end - m_pos;
    if (length > MaxLineLength)
        return refuse();
    ++m_lineNumber;
    line.assign(m_buffer, m_pos, length);
    m_afterCarriageReturn = end < m_buffer.size() && m_buffer[end] == '\r';
    m_pos = end < m_buffer.size() ? end + 1 : end;
    return Status::Line;
}

LineReader::Status LineReader::NextNonEmpty(std::string& line) {
    for (;;) {
        // Skipped empty lines still count, so LineNumber keeps matching the file.
        const Status status = Next(line);
        if (status != Status::Line || !line.empty())
            return status;
    }
}

} // namespace records
