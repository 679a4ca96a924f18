/*
 * Parses filter strings of alternating descriptions and patterns separated by '|', and uses the
 * entries to build name filters and to complete a file name with the chosen filter's extension.
 * Both uses go through ParseFilterList, so entry order and defaults agree between them. The
 * scripted dialog at the end logs requests and returns queued paths.
 */
#include "platform/file_dialogs.h"

#include <unistd.h>

namespace platform {

namespace {

// Empty pieces are kept, so "a||b" gives three; dropping them would shift the pairing of
// descriptions and patterns. An empty string gives one empty piece.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t p = s.find(separator, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos)
            return out;
        start = p + 1;
    }
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

std::vector<FilterEntry> ParseFilterList(const std::string& filter) {
    std::vector<FilterEntry> out;
    if (filter.empty())
        return out;
    const std::vector<std::string> parts = Split(filter, '|');
    // Steps over pairs: "Data|*.dat; *.txt|All" gives Data with two patterns, then All, which has
    // no partner and falls back to "*".
    for (size_t i = 0; i < parts.size(); i += 2) {
        FilterEntry e;
        e.Description = parts[i];
        if (i + 1 < parts.size())
            for (const std::string& p : Split(parts[i + 1], ';'))
                if (!Trimmed(p).empty())
                    e.Patterns.push_back(Trimmed(p));
        if (e.Patterns.empty())
            e.Patterns.push_back("*");
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<std::string> NameFilters(const std::string& filter) {
    std::vector<std::string> out;
    for (const FilterEntry& e : ParseFilterList(filter)) {
        std::string patterns;
        std::string shown;
        for (const std::string& p : e.Patterns) {
            if (!shown.empty()) {
                shown += ';';
                patterns += ' ';
            }
            shown += p;
            // As a glob, "*.*" would hide names without a dot, so it becomes "*". The shown text
            // keeps the original spelling for the comparison below.
            patterns += p == "*.*" ? std::string("*") : p;
        }
        std::string description = Trimmed(e.Description);
        const std::string suffix = "(" + shown + ")";
        // Removes a pattern list the description already ends with: "All (*.*)" is cut to "All"
        // and comes out as "All (*)". The size test keeps the subtraction from wrapping below
        // zero.
        if (description.size() >= suffix.size() &&
            description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0)
            description = Trimmed(description.substr(0, description.size() - suffix.size()));
        out.push_back(description.empty() ? patterns : description + " (" + patterns + ")");
    }
    return out;
}

std::string WithFilterExtension(const std::string& path, const std::string& filter, int filterIndex) {
    const std::vector<FilterEntry> entries = ParseFilterList(filter);
    // The index counts from 1; one out of range returns the path unchanged.
    if (path.empty() || path.back() == '/' || filterIndex < 1 ||
        filterIndex > static_cast<int>(entries.size()))
        return path;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last path component is tested, so "/a.b/report" with "*.dat" still becomes
    // "/a.b/report.dat".
    if (name.find('.') != std::string::npos)
        return path;
    const std::vector<std::string>& patterns = entries[static_cast<size_t>(filterIndex - 1)].Patterns;
    if (patterns.size() != 1 || patterns[0].rfind("*.", 0) != 0)
        return path;
    const std::string extension = patterns[0].substr(2);
    // A wildcard is no usable extension: "*.*" leaves "*" here, and the path stays as it is.
    if (extension.empty() || extension.find_first_of("*?[]") != std::string::npos)
        return path;
    return path + "." + extension;
}

std::string ScriptedFileDialogs::Show(const FileDialogRequest& request) {
    m_log.push_back(request);
    // Changes the working directory of the whole process. The folder is kept for later calls
    // unless the change fails, which clears it.
    if (!m_chdir.empty() && chdir(m_chdir.c_str()) != 0)
        m_chdir.clear();
    if (m_paths.empty())
        return std::string();
    std::string path = std::move(m_paths.front());
    m_paths.pop_front();
    return path;
}

} // namespace platform
