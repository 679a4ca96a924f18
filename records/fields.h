#pragma once
// The field routines every text reader and writer shares.
#include <optional>
#include <string>
#include <string_view>

#include "records/file_state.h"

namespace records {

// Positions count from 1 and are wide enough for any line a reader meets.
using FieldPos = long;

// How a field's text is taken. AsWritten: as it stands between its separators, as the program's own files
// hold it. Spreadsheet (the text import): with tab or comma separators a field enclosed in double quotes is
// its content, a doubled quote inside standing for one, and a separator inside the quotes does not split
// it; the blanks around a comma-separated field go.
enum class FieldStyle { AsWritten, Spreadsheet };

// Finds the next field of `line`: the `length` characters after position `start`. A caller starts a line
// with start = end = 0 and passes the same two variables to every later call. Blanks: runs count as one
// separator and leading blanks are skipped. Tab and comma: each separates one field. DelimNone: nothing
// moves. Past the end of the line every field is empty.
void NextToken(FieldPos& start, FieldPos& end, FieldPos& length, std::string_view line,
               DelimiterKind delimiter, FieldStyle style = FieldStyle::AsWritten);

// The field that starts at `open`, an opening double quote, when it is enclosed in quotes: the position
// just after its closing quote. Enclosed means that only blanks follow the closing quote up to the end of
// the line or one of `separators`.
std::optional<size_t> EnclosedFieldEnd(std::string_view line, size_t open, std::string_view separators);

// What a number column's field holds.
enum class NumberField { Number, Empty, NotNumber, TooLarge };

// Reads a number column's field: `value` is the number, or -9 for any other kind of field. A blank field
// is empty; a number beyond single precision is TooLarge, which makes a read fail.
NumberField ReadNumber(std::string_view field, float& value);

// The next field as a number; -9 when it is empty or not a number. False only for a number beyond single
// precision, which makes the read fail.
bool ReadNumericField(FieldPos& start, FieldPos& end, std::string_view line, float& value,
                      DelimiterKind delimiter, FieldStyle style = FieldStyle::AsWritten);

// Walks the fields of one line.
class FieldCursor {
public:
    // Walking all of a line's fields takes time proportional to its length.
    FieldCursor(std::string_view line, DelimiterKind delimiter, FieldStyle style = FieldStyle::AsWritten);
    std::string Next();
    // As ReadNumericField.
    bool NextNumber(float& value);
    FieldPos End() const { return m_end; }
    // True once the walk has passed the line's last character that is not a blank: every field from here
    // on is empty.
    bool AtEnd() const { return m_end > m_trimmedLength; }
    // The next field from here that is not empty or blank, or nothing when the rest of the line has none.
    std::optional<std::string> NextGiven();
    // True when every field from here to the end of the line is empty or blank.
    bool RestEmpty();

private:
    std::string_view m_line;
    DelimiterKind m_delimiter;
    FieldStyle m_style;
    FieldPos m_trimmedLength;
    FieldPos m_start = 0;
    FieldPos m_end = 0;
};

// Fits a text to a column of `width` characters: trimmed, cut to width - 1 characters (never inside a
// UTF-8 character) and padded with blanks, so every field is followed by at least one blank.
void FixWidth(std::string& text, int width);

// Appends the field fitted by FixWidth.
void AppendFixed(std::string& out, std::string field, int width);

// The number of characters of a UTF-8 text.
int CharacterCount(std::string_view s);

// Appends a number's or a text's characters padded to `width`; one that does not fit is written whole and
// followed by one blank, as cutting it would change it.
void AppendWhole(std::string& out, const std::string& field, int width);

// Leading and trailing blanks removed (blanks only).
std::string TrimBlanks(std::string_view s);

// Classifies a file's first line into LayoutCode, ColumnLabels, ColumnVariable and ColumnCount.
void ParseHeaderLine(std::string_view line, const LabelSet& standardLabels, FileState& fs);

// "dd/mm/yyyy" when the text reads as a date, otherwise "-9".
std::string DateFieldText(const std::string& s);

// A text that is empty (or blank) is written as "-9".
std::string MissingIfEmpty(const std::string& s);

// The longest line a reader takes, without its line end. No line of the program's files comes near it; a
// longer one is refused, so that a file without line ends cannot fill the memory.
inline constexpr size_t MaxLineLength = 65536;

// Reads a file line by line. A line ends in LF, CR LF or a CR alone (what older spreadsheet programs
// write); the last one may lack its end. Holds at most one line and one block of the file.
class LineReader {
public:
    // TooLong: the line (LineNumber()) is longer than MaxLineLength; the reader stops there.
    enum class Status { Line, End, Error, TooLong };
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False when the path is not a regular file that can be read.
    bool IsOpen() const { return m_fd >= 0; }
    Status Next(std::string& line);
    // The next line that is not "" (a line of blanks is not empty).
    Status NextNonEmpty(std::string& line);
    // The number of the line last read or refused, counting from 1.
    long LineNumber() const { return m_lineNumber; }

private:
    bool Fill();
    // After a line that ended in CR: an LF that follows belongs to that end. False on a read error.
    bool SkipLineFeedAfterCarriageReturn();
    int m_fd = -1;
    long m_lineNumber = 0;
    bool m_tooLong = false;
    std::string m_buffer;
    size_t m_pos = 0;
    bool m_eof = false;
    bool m_error = false;
    bool m_afterCarriageReturn = false;
};

} // namespace records
