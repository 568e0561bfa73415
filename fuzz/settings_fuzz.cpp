// The settings files on arbitrary bytes: the same bytes as Corvane2.ini and as jvlink.ini.
// Loading must not fail, a value written must read back as written, and a save followed by a
// load must read what memory held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_file.h"
#include "jvlink/jvlink_settings.h"
#include "shell/settings_file.h"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// Prints the values it compared and aborts, so the fuzzer keeps the input as a crash.
void Expect(bool ok, const char* what, const std::string& got, const std::string& want) {
  if (ok) return;
  std::fprintf(stderr, "%s: got '%s', want '%s'\n", what, got.c_str(), want.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fs::path programDir = fuzz::ScratchFolder() / "program";
  fs::create_directories(programDir);

  // Corvane2.ini
  const fs::path settingsFile = programDir / kSettingsFileName;
  fs::remove(settingsFile);
  fuzz::WriteScratch("program/Corvane2.ini", data, size);
  // The results are discarded. These calls only have to return without crashing on any bytes.
  const Settings settings = LoadSettings(settingsFile, programDir);
  (void)settings;
  ReadWindowPosition(settingsFile);
  LoadFolderTexts(settingsFile);

  IniFile ini = IniFile::Load(settingsFile);
  const std::string value = "fuzz/folder/";
  ini.Set("Dir Directory", "DirDen", value);
  // A value set in memory must read back at once, before any save.
  Expect(ini.Get("Dir Directory", "DirDen") == value, "value set", ini.Get("Dir Directory", "DirDen"), value);
  const fs::path saved = programDir / "saved.ini";
  // The round trip is checked only when Save reports success. Every folder key and OdzTime,
  // including values taken from the fuzzed input, must read back from disk as memory held them.
  if (ini.Save(saved)) {
    const IniFile back = IniFile::Load(saved);
    for (std::string_view key : kFolderKeys)
      Expect(back.Get("Dir Directory", key) == ini.Get("Dir Directory", key), "saved value",
             back.Get("Dir Directory", key), ini.Get("Dir Directory", key));
    Expect(back.Get("Option", "OdzTime") == ini.Get("Option", "OdzTime"), "saved option",
           back.Get("Option", "OdzTime"), ini.Get("Option", "OdzTime"));
  }

  // jvlink.ini
  fuzz::WriteScratch("program/jvlink.ini", data, size);
  ReadJvLinkSetting(programDir, "Host");
  ReadJvLinkSetting(programDir, "TokenFile");
  ResolveSavePath(programDir, ReadSavePathSetting(programDir));
  const std::string archive = "fuzz-archive";
  // The read-back is required only when the write reports success.
  if (WriteSavePathSetting(programDir, archive))
    Expect(ReadSavePathSetting(programDir) == archive, "SavePath written", ReadSavePathSetting(programDir), archive);
  return 0;
}
