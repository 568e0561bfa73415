#include "sheets/shared/record_paths.h"

#include <string>

#include "records/jv_sei.h"
#include "sheets/shared/sheet_text.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The store names a file from a record's bytes. The sheet knows the pieces, not the record,
// so it lays them at their record positions in a blank stub and lets the store name the file
// and check every piece. A piece of the wrong length is refused before that.
class KeyStub {
 public:
  KeyStub(std::string_view type, std::size_t length) : bytes_(length, ' ') {
    bytes_.replace(0, 2, type.substr(0, 2));
  }
  KeyStub& Put(std::size_t pos, std::size_t len, std::string_view piece) {
    if (piece.size() != len) ok_ = false;
    else bytes_.replace(pos - 1, len, piece);
    return *this;
  }
  KeyStub& Race(const RaceKeyPieces& key) {
    if (!key.Valid()) ok_ = false;
    return Put(12, 8, key.date).Put(20, 2, key.course).Put(26, 2, key.race);
  }

  fs::path Stored(const StoreFolders& folders) const {
    return ok_ ? Named(StoredRecordPath(bytes_, folders)) : fs::path();
  }
  fs::path Realtime(const StoreFolders& folders) const {
    return ok_ ? Named(RealtimeRecordPath(bytes_, folders)) : fs::path();
  }

 private:
  static fs::path Named(const StorePath& path) { return path.Built() ? path.file : fs::path(); }

  std::string bytes_;
  bool ok_ = true;
};

// Positions of the naming pieces in the records the sheet names files after.
constexpr std::size_t kRaceKeyedLength = 40;  // through the horse number of JC (36-37)
constexpr std::size_t kSeHorse = 29;
constexpr std::size_t kJcHorse = 36;
constexpr std::size_t kRcLength = 101;        // through the track code (100-101)
constexpr std::size_t kUmLength = 21;         // through the pedigree number (12-21)

}  // namespace

RaceKeyPieces SplitRaceKey(std::string_view key) {
  if (key.size() != 12) return {};
  return {key.substr(0, 8), key.substr(8, 2), key.substr(10, 2)};
}

fs::path RaceFilePath(const StoreFolders& folders, std::string_view type,
                      const RaceKeyPieces& key) {
  KeyStub stub(type, kRaceKeyedLength);
  stub.Race(key);
  // Results, payouts and vote counts come with the stored race data.
  const bool stored = type == "RA" || type == "TK" || type == "HR" || type == "H1" || type == "H6";
  return stored ? stub.Stored(folders) : stub.Realtime(folders);
}

fs::path RealtimeRaceFilePath(const StoreFolders& folders, std::string_view type,
                              const RaceKeyPieces& key) {
  KeyStub stub(type, kRaceKeyedLength);
  stub.Race(key);
  return stub.Realtime(folders);
}

fs::path RunnerFilePath(const StoreFolders& folders, const RaceKeyPieces& key,
                        std::string_view horse) {
  return KeyStub("SE", kRaceKeyedLength).Race(key).Put(kSeHorse, 2, horse).Stored(folders);
}

fs::path JockeyChangePath(const StoreFolders& folders, const RaceKeyPieces& key,
                          std::string_view horse) {
  return KeyStub("JC", kRaceKeyedLength).Race(key).Put(kJcHorse, 2, horse).Realtime(folders);
}

fs::path CourseRecordPath(const StoreFolders& folders, std::string_view course,
                          std::string_view distance, std::string_view trackCode) {
  return KeyStub("RC", kRcLength)
      .Put(21, 2, course)
      .Put(96, 4, distance)
      .Put(100, 2, trackCode)
      .Stored(folders);
}

fs::path HorseMasterPath(const StoreFolders& folders, std::string_view kettoNo) {
  return KeyStub("UM", kUmLength).Put(12, 10, kettoNo).Stored(folders);
}

fs::path HorseFolderPath(const StoreFolders& folders, std::string_view kettoNo) {
  const fs::path master = HorseMasterPath(folders, kettoNo);
  return master.empty() ? fs::path() : master.parent_path();
}

fs::path HorseCompanionPath(const StoreFolders& folders, std::string_view type,
                            std::string_view kettoNo) {
  const fs::path folder = HorseFolderPath(folders, kettoNo);
  if (folder.empty() || (type != "HS" && type != "HY")) return {};
  return folder / Joined(Joined(type, kettoNo), ".txt");
}

fs::path PastRacePath(const StoreFolders& folders, const JvSei& run) {
  const std::string date = run.xDate(), course = run.BabaNo(), race = run.Race();
  return RaceFilePath(folders, "RA", RaceKeyPieces{date, course, race});
}

}  // namespace corvane
