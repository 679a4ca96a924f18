#pragma once
// Shared libraries loaded from the program folder by absolute path (never the search path or the current
// directory), bound at the first call of a routine; the routine is looked up once.
#include <string>

namespace platform {

// The folder of the running executable, with a trailing "/".
std::string ProgramFolder();

// A routine of the form void R(double* in, double* out), as both normal-deviate libraries export.
class DoubleRoutine {
public:
    DoubleRoutine(std::string libraryFile, std::string routineName, std::string folder = ProgramFolder());
    ~DoubleRoutine();
    DoubleRoutine(const DoubleRoutine&) = delete;
    DoubleRoutine& operator=(const DoubleRoutine&) = delete;

    // Loads and binds on the first call. False when the library or routine cannot be found; Error() then
    // names the file and what is missing.
    bool Bind();
    bool Call(double in, double& out);
    const std::string& Error() const { return m_error; }
    std::string LibraryPath() const { return m_folder + m_file; }

private:
    std::string m_file;
    std::string m_name;
    std::string m_folder;
    std::string m_error;
    void* m_handle = nullptr;
    void (*m_fn)(double*, double*) = nullptr;
};

} // namespace platform
