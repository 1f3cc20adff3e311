#pragma once
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

// A new folder under the system's temporary one for a benchmark's profile;
// a benchmark cannot go on without it, so it stops with the reason.
inline std::string scratchDir(const std::string& name) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "%s: no scratch folder: %s\n", name.c_str(), std::strerror(errno));
        std::exit(1);
    }
    return tmpl;
}
