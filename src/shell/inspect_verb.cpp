#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "records/reader_registry.h"
#include "shell/command_line.h"

namespace corvane {
namespace {

// The two type bytes as printable text: a damaged file may start with anything.
std::string SafeTypeText(const char (&type)[2]) {
  std::string text;
  for (char c : type) text += (c >= 0x21 && c <= 0x7e) ? c : '?';
  return text;
}

}  // namespace

int InspectVerb(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  if (cl.args.size() != 1) {
    err << "usage: corvane inspect FILE\n";
    return 2;
  }
  const std::filesystem::path path(cl.args[0]);
  std::ifstream in(path, std::ios::binary);
  char type[2] = {};
  if (!in || !in.read(type, 2)) {
    err << "corvane: cannot read " << path.string() << "\n";
    return 1;
  }
  in.close();
  // Cutting another type's bytes at race-key positions would only print nonsense.
  if (!HasReaderFor(std::string_view(type, 2))) {
    err << "corvane: no reader for record type " << SafeTypeText(type) << "\n";
    return 1;
  }
  auto reader = MakeReaderFor(std::string_view(type, 2), FirstLineLength(path));
  reader->Jv_Open(path);
  for (const auto& [name, value] : reader->Inspect()) out << name << '\t' << value << '\n';
  if (!reader->Loaded()) {
    err << "corvane: " << path.string() << " holds no complete record\n";
    return 1;
  }
  return 0;
}

}  // namespace corvane
