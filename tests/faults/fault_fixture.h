// Helpers of the fault tests: a folder's files as a snapshot, the check that every file after
// a failed or killed run is either as it was or as a clean run makes it (never torn), and a
// small archive of one race day in two versions (an earlier and a later download).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/acquire/acquire_fixture.h"
#include "xlsx/zip_package.h"

namespace corvane::testing {

namespace fs = std::filesystem;

inline bool IsTemporaryName(const std::string& name) {
  return name.ends_with(".tmp") || name.ends_with(".corvane-tmp");
}

// A workbook by what it holds: its parts in order with their bytes. The zip's own entry
// times change with every save; a workbook that is not a readable zip keeps its raw bytes,
// which match no readable one.
inline std::string WorkbookContent(const fs::path& file) {
  try {
    const xlsx::ZipPackage package = xlsx::ZipPackage::Open(file);
    std::string content = "workbook\n";
    for (const std::string& part : package.Names()) {
      const std::string bytes = package.Read(part);
      content += part + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    }
    return content;
  } catch (const std::exception&) {
    return ReadBytes(file);
  }
}

// Every regular file under a folder by relative path ("/" separators): what it holds (for a
// workbook its content, see WorkbookContent) and its raw bytes to put it back. The store's
// lock file and temporary files are left out (see TemporaryLeftovers).
struct Snapshot {
  std::map<std::string, std::string> files;  // compared
  std::map<std::string, std::string> raw;    // restored

  bool operator==(const Snapshot& other) const { return files == other.files; }
  std::size_t size() const { return files.size(); }
  auto begin() const { return files.begin(); }
  void erase(const std::string& name) {
    files.erase(name);
    raw.erase(name);
  }
};

inline Snapshot Snap(const fs::path& root) {
  Snapshot snap;
  if (!fs::exists(root)) return snap;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == kStoreLockName || IsTemporaryName(name)) continue;
    const std::string relative = fs::relative(entry.path(), root).generic_string();
    snap.raw[relative] = ReadBytes(entry.path());
    const bool workbook = name.ends_with(".xlsx") || name.ends_with(".xlsm");
    snap.files[relative] = workbook ? WorkbookContent(entry.path()) : snap.raw[relative];
  }
  return snap;
}

inline std::vector<std::string> TemporaryLeftovers(const fs::path& root) {
  std::vector<std::string> found;
  if (!fs::exists(root)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && IsTemporaryName(entry.path().filename().string()))
      found.push_back(fs::relative(entry.path(), root).generic_string());
  return found;
}

// Makes `root` hold exactly the files of `snapshot` (root itself stays: it may be a mount).
inline void Restore(const fs::path& root, const Snapshot& snapshot) {
  fs::create_directories(root);
  for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : snapshot.raw) WriteBytes(root / name, bytes);
}

// What is wrong with `now` when every file must be as in `before` or as in `after` (a file of
// `before` may not vanish, no other file may appear); empty when nothing is.
inline std::string TornFiles(const Snapshot& beforeSnap, const Snapshot& afterSnap, const Snapshot& nowSnap) {
  const auto& before = beforeSnap.files;
  const auto& after = afterSnap.files;
  const auto& now = nowSnap.files;
  std::string problems;
  for (const auto& [name, bytes] : now) {
    const auto old = before.find(name);
    const auto fresh = after.find(name);
    if ((old != before.end() && old->second == bytes) || (fresh != after.end() && fresh->second == bytes))
      continue;
    problems += name + (old == before.end() && fresh == after.end() ? " appeared\n" : " is torn\n");
  }
  for (const auto& [name, bytes] : before)
    if (!now.contains(name)) problems += name + " vanished\n";
  return problems;
}

// Names of the files whose bytes differ between two snapshots, or that only one holds.
inline std::string Differences(const Snapshot& expectedSnap, const Snapshot& actualSnap) {
  const auto& expected = expectedSnap.files;
  const auto& actual = actualSnap.files;
  std::string out;
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) out += name + " missing\n";
    else if (it->second != bytes) out += name + " differs\n";
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.contains(name)) out += name + " extra\n";
  return out;
}

// One race day (2024-05-26, three races at course 05) as JV-Data in an archive. The later
// version has later creation dates, horse records, results, weights, weather and more odds
// snapshots, so that a download of it rewrites files of the earlier one and adds new ones.
inline void WriteDayArchive(const fs::path& archive, bool later) {
  const std::string made = later ? "20240524" : "20240520";
  const std::string stamp = later ? "20240524120000_" : "20240520120000_";
  auto lines = [](const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += r + "\r\n";
    return text;
  };
  auto stored = [&](const std::string& dataspec, const std::string& name, const std::vector<std::string>& records) {
    WriteBytes(archive / "stored" / dataspec / (stamp + name + ".txt"), lines(records));
  };
  auto realtime = [&](const std::string& dataspec, const std::string& key, const std::vector<std::string>& records) {
    WriteBytes(archive / "realtime" / dataspec / (key + ".txt"), lines(records));
  };
  std::vector<std::string> ra, se;
  for (const char* race : {"01", "02", "11"}) {
    ra.push_back(RaceRec("RA", "2", made, "20240526", "05", race).At(882, "02"));  // two runners
    for (const char* horse : {"01", "02"}) {
      Rec entry = RaceRec("SE", later ? "7" : "2", made, "20240526", "05", race);
      entry.At(29, horse).At(31, std::string("20211") + race + horse + "0");
      se.push_back(entry);
    }
  }
  stored("RACE", "RA", ra);
  stored("RACE", "SE", se);
  if (later) stored("RCVN", "SE", se);
  stored("RCVN", "KS", {Rec("KS").Kubun("1").Made(made).At(12, "01234")});
  for (const char* race : {"01", "02", "11"}) {
    const std::string key = std::string("2024052605") + race;
    std::vector<std::string> odds = {OddsRec("O1", "1", "05260900", race, made)};
    if (later) {
      odds = {OddsRec("O1", "1", "05261000", race, made), OddsRec("O1", "1", "05261030", race, made),
              OddsRec("O2", "1", "05261030", race, made)};
    }
    realtime("0B30", key, odds);
  }
  if (later) {
    realtime("0B11", "20240526", {RaceRec("WH", "1", made, "20240526", "05", "11")});
    realtime("0B12", "20240526", {RaceRec("HR", "1", made, "20240526", "05", "11")});
    realtime("0B14", "20240526",
             {RaceRec("WE", "1", made).At(28, "05260900"), RaceRec("WE", "1", made).At(28, "05261000"),
              RaceRec("AV", "1", made).At(36, "04")});
  }
}

}  // namespace corvane::testing
