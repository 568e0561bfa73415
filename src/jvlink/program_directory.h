// The folder of the running executable: where jvlink.ini, the settings file and the host
// program live.
#pragma once

#include <filesystem>

namespace corvane {

// Falls back to the current folder when unknown.
std::filesystem::path ProgramDirectory();

}  // namespace corvane
