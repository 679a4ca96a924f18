// Writes the demonstration growth reference (demo_reference.cpp) into the program folder: bhtb.dat, bwtb.dat,
// bhtg.dat and bwtg.dat, each only where it is missing.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/refgen/demo_reference.h"

namespace {

// A file that is there already may be the user's own reference: it is never replaced. A new one is
// written beside its place and renamed there only when complete.
bool WriteFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    const std::string partial = path + ".partial";
    std::FILE* f = std::fopen(partial.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n(writes the reference files that are missing there)\n",
                     argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    for (const std::string& name : refgen::DemonstrationFileNames()) {
        if (!WriteFile(dir + name, refgen::DemonstrationReference(name))) {
            std::fprintf(stderr, "cannot write the reference files into %s\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}
