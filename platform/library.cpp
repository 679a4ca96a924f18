/*
 * Finds the program folder and binds one routine of a shared library at its first use. Call goes
 * through Bind, which joins folder and file name, loads the library, looks the routine up and
 * keeps its pointer. Either outcome sticks to the object.
 */
#include "platform/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace platform {

std::string ProgramFolder() {
    char buf[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return "./";
    // readlink writes no terminating zero, so the length it returns bounds the string.
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

DoubleRoutine::DoubleRoutine(std::string libraryFile, std::string routineName, std::string folder)
    : m_file(std::move(libraryFile)), m_name(std::move(routineName)), m_folder(std::move(folder)) {
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
}

DoubleRoutine::~DoubleRoutine() {
    if (m_handle)
        dlclose(m_handle);
}

bool DoubleRoutine::Bind() {
    if (m_fn)
        return true;
    // A failed bind is final: the stored message stops later calls before they load anything.
    if (!m_error.empty())
        return false;
    const std::string path = LibraryPath();
    if (path.empty() || path.front() != '/') {
        m_error = "The library " + path + " must be given by an absolute path.";
        return false;
    }
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = "The library " + m_file + " could not be loaded from the folder " + m_folder + " (" +
                  (why ? why : "unknown error") + ").";
        return false;
    }
    void* sym = dlsym(m_handle, m_name.c_str());
    if (!sym) {
        m_error = "The routine " + m_name + " was not found in the library " + path + ".";
        dlclose(m_handle);
        // Cleared so that the destructor does not close the library a second time.
        m_handle = nullptr;
        return false;
    }
    m_fn = reinterpret_cast<void (*)(double*, double*)>(sym);
    return true;
}

bool DoubleRoutine::Call(double in, double& out) {
    if (!Bind())
        return false;
    // The routine works on local copies; out keeps its old value when binding fails.
    double a = in;
    double b = 0;
    m_fn(&a, &b);
    out = b;
    return true;
}

} // namespace platform
