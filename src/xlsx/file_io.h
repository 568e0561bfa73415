// Whole-file reading and the atomic replacement of a file: the new bytes go to a temporary
// file in the same folder, reach the disk, and only then take the old file's name. A failure
// at any step leaves the old file exactly as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::xlsx {

// Throws Error naming the file when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The temporary file WriteFileAtomically uses for `target`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Throws Error naming `target` when any step fails; the temporary file is then removed.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same with the bytes handed over in pieces: `produce` calls the writer it is given for
// each piece in order. What `produce` throws leaves the old file as it was (the temporary
// file is removed) and goes on to the caller.
using PieceWriter = std::function<void(std::string_view)>;
void WriteFileAtomically(const std::filesystem::path& target, const std::function<void(const PieceWriter&)>& produce);

}  // namespace corvane::xlsx
