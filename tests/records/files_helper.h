#pragma once
// Temporary folders and whole-file reads and writes for the records tests.
#include <string>

namespace records_test {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Number of entries in a folder (to see that no temporary file was left behind).
int CountEntries(const std::string& folder);

} // namespace records_test
