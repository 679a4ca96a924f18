#pragma once
// The common file dialog: filter list, filter index, title and file name set by role before it is shown,
// the chosen path read back. Filters keep the program's own form, "Description|pattern|Description|pattern".
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    std::string Filter;  // "All Files (*.*)|*.*|System Files (*.qav)|*.qav"
    int FilterIndex = 1; // the filter selected, counted from 1
    std::string Title;
    std::string FileName;
    FileDialogMode Mode = FileDialogMode::Open;
    // Where the dialog opens when FileName names no folder; "" leaves it to the dialog.
    std::string Folder;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path; "" when the dialog was cancelled. The dialog asks no overwrite question of its own:
    // the program asks it.
    virtual std::string Show(const FileDialogRequest& request) = 0;
};

// A filter list as pairs of description and patterns ("*.qav" or "*.txt;*.dat").
struct FilterEntry {
    std::string Description;
    std::vector<std::string> Patterns;
};
std::vector<FilterEntry> ParseFilterList(const std::string& filter);

// One name filter per entry in the form a file dialog takes, "Description (patterns)". "*.*" means every
// file, also those without an extension, so it becomes "*"; a description that already ends in its
// patterns in parentheses loses them, so that they are not shown twice.
std::vector<std::string> NameFilters(const std::string& filter);

// A saved name without an extension takes the one of the filter chosen (counted from 1), as a file
// dialog gives it: "kids" with "System Files (*.qav)" becomes "kids.qav". A name with an extension, and a
// filter without one single extension ("*.*", "*.txt;*.dat"), leave the path as it is.
std::string WithFilterExtension(const std::string& path, const std::string& filter, int filterIndex);

// The test double: records every request and answers from a script.
class ScriptedFileDialogs : public FileDialogs {
public:
    // Takes the next scripted path; without one, "" (cancelled). A scripted action runs first (a test uses
    // it to move the current directory, as a real dialog may).
    std::string Show(const FileDialogRequest& request) override;

    void ScriptPath(std::string path) { m_paths.push_back(std::move(path)); }
    const std::vector<FileDialogRequest>& Log() const { return m_log; }
    void Clear() { m_log.clear(); }
    void SetDirectoryToSet(std::string dir) { m_chdir = std::move(dir); }

private:
    std::vector<FileDialogRequest> m_log;
    std::deque<std::string> m_paths;
    std::string m_chdir;
};

} // namespace platform
