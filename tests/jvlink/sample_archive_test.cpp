#include "tools/sample_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "jvlink/archive_jv_link.h"
#include "jvlink/line_file.h"
#include "jvlink/record_lengths.h"
#include "records/sjis.h"
#include "tests/support/temp_folder.h"
#include "tools/record_builder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// A Wednesday: the week's meetings are Saturday 25 and Sunday 26 May.
constexpr const char* kToday = "20240522";
constexpr const char* kSaturday = "20240525";
constexpr const char* kSunday = "20240526";

std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> out;
  LineFile f;
  std::string line;
  if (f.Open(path))
    while (f.Next(line)) out.push_back(line);
  return out;
}

// A record's member through the reader layout of its type.
std::string Member(const std::string& record, const std::string& name, int index = 0) {
  RecordReader r(BuilderLayout(record.substr(0, 2), record.size()));
  r.SetRecord(record);
  return r.Get(name, index);
}

class SampleArchive : public ::testing::Test {
 protected:
  // One archive for the suite: writing it takes a while. Each test process makes its own.
  static void SetUpTestSuite() {
    folder_ = new testing::TempFolder();
    SampleOptions o;
    o.archive = Archive();
    o.today = kToday;
    o.companion = Master();
    summary_ = new SampleSummary(WriteSampleArchive(o));
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete summary_;
    folder_ = nullptr;
    summary_ = nullptr;
  }
  static fs::path Archive() { return folder_->path() / "archive"; }
  static fs::path Master() { return folder_->path() / "master"; }

  // Every record JVOpen of a dataspec delivers, read as the downloads read.
  static std::vector<std::string> Download(const std::string& dataspec) {
    ArchiveJvLink link(Archive());
    EXPECT_EQ(link.JVInit("UNKNOWN"), 0);
    int reads = 0, downloads = 0;
    std::string last;
    EXPECT_EQ(link.JVOpen(dataspec, "20240101000000", 2, reads, downloads, last), 0) << dataspec;
    while (link.JVStatus() < downloads) {
    }
    std::vector<std::string> out;
    std::string buffer(JvLink::kReadBufferSize, '\0'), file;
    for (;;) {
      const int r = link.JVRead(buffer, buffer.size(), file);
      if (r > 0) out.push_back(buffer.substr(0, static_cast<std::size_t>(r)));
      else if (r != -1) {
        EXPECT_EQ(r, 0) << dataspec << " " << file;
        break;
      }
    }
    link.JVClose();
    return out;
  }
  static std::vector<std::string> Realtime(const std::string& dataspec, const std::string& key) {
    return Lines(Archive() / "realtime" / dataspec / (key + ".txt"));
  }

  static testing::TempFolder* folder_;
  static SampleSummary* summary_;
};
testing::TempFolder* SampleArchive::folder_ = nullptr;
SampleSummary* SampleArchive::summary_ = nullptr;

TEST_F(SampleArchive, EveryLineHasItsTypesLengthAndDecodes) {
  std::map<std::string, int> types;
  long long lines = 0;
  for (const fs::path& top : {Archive(), Master()})
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
      for (const std::string& line : Lines(e.path())) {
        ++lines;
        const std::string type = line.substr(0, 2);
        ASSERT_GE(line.size(), 4u) << e.path();
        ASSERT_EQ(line.substr(line.size() - 2), "\r\n") << e.path();
        ASSERT_NE(CurrentRecordLength(type), 0u) << type << " in " << e.path();
        // The companion's market records come in both layouts; everything else in the current one.
        if (type == "HS") ASSERT_TRUE(RecordLengthFits(type, line.size())) << line.size() << " in " << e.path();
        else ASSERT_EQ(line.size(), CurrentRecordLength(type)) << type << " in " << e.path();
        ASSERT_EQ(Cp932ToUtf8(line).find("\xEF\xBF\xBD"), std::string::npos) << type << " in " << e.path();
        ++types[type];
      }
    }
  EXPECT_EQ(lines, summary_->records);
  for (const char* t : {"RA", "SE", "UM", "RC", "WH", "DM", "JC", "HR", "H1", "H6", "O1", "O2", "O3", "O4", "O5",
                        "O6", "KS", "CH", "BR", "BN", "TK", "YS", "HS", "HY", "WE", "AV", "TC", "CC"})
    EXPECT_GT(types[t], 0) << t;
}

TEST_F(SampleArchive, TheSameDateGivesIdenticalFiles) {
  SampleOptions o;
  o.archive = folder_->path() / "again";
  o.today = kToday;
  o.companion = folder_->path() / "again-master";
  WriteSampleArchive(o);
  for (const auto& [first, second] : {std::pair{Archive(), o.archive}, std::pair{Master(), *o.companion}}) {
    std::set<std::string> a, b;
    for (const auto& e : fs::recursive_directory_iterator(first))
      if (e.is_regular_file()) a.insert(fs::relative(e.path(), first).generic_string());
    for (const auto& e : fs::recursive_directory_iterator(second))
      if (e.is_regular_file()) b.insert(fs::relative(e.path(), second).generic_string());
    ASSERT_EQ(a, b);
    for (const std::string& rel : a) {
      std::ifstream x(first / rel, std::ios::binary), y(second / rel, std::ios::binary);
      const std::string sx((std::istreambuf_iterator<char>(x)), {}), sy((std::istreambuf_iterator<char>(y)), {});
      ASSERT_TRUE(sx == sy) << rel;
    }
  }
  fs::remove_all(o.archive);
  fs::remove_all(*o.companion);
}

TEST_F(SampleArchive, AnswersWhatTheDownloadsAsk) {
  // This week's race list: 3 courses, 12 races, both days, each race once, in date order.
  std::vector<std::string> keys;
  for (const std::string& r : Download("RACE"))
    if (r.starts_with("RA")) keys.push_back(r.substr(11, 8) + r.substr(19, 2) + r.substr(25, 2));
  ASSERT_EQ(keys.size(), 72u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, 8) < b.substr(0, 8);
  }));
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 72u);
  for (const std::string& k : keys) EXPECT_TRUE(k.starts_with(kSaturday) || k.starts_with(kSunday)) << k;

  // Real-time requests of the buttons: odds per race, the rest per date.
  ArchiveJvLink link(Archive());
  ASSERT_EQ(link.JVInit("UNKNOWN"), 0);
  for (const std::string& k : keys) {
    EXPECT_EQ(link.JVRTOpen("0B30", k), 0) << k;
    link.JVClose();
  }
  for (const char* date : {kSaturday, kSunday})
    for (const char* dataspec : {"0B11", "0B12", "0B13", "0B14"}) {
      EXPECT_EQ(link.JVRTOpen(dataspec, date), 0) << dataspec << " " << date;
      link.JVClose();
    }
  EXPECT_EQ(link.JVRTOpen("0B30", "202406010511"), -1);

  // Special registrations of this week and the next, before and after the handicaps.
  std::set<std::string> tkDates;
  for (const std::string& r : Download("TOKU")) tkDates.insert(r.substr(11, 8));
  EXPECT_EQ(tkDates, (std::set<std::string>{kSaturday, kSunday, "20240601", "20240602"}));

  // The horse-data dataspecs: every type they deliver; jockeys only in RCVN.
  for (const char* dataspec : {"TCVN", "RCVN"}) {
    std::set<std::string> types;
    for (const std::string& r : Download(dataspec)) types.insert(r.substr(0, 2));
    std::set<std::string> expected = {"UM", "CH", "BR", "BN", "RC", "RA", "SE"};
    if (std::string(dataspec) == "RCVN") expected.insert("KS");
    EXPECT_EQ(types, expected) << dataspec;
  }
}

TEST_F(SampleArchive, HoldsTheWeeksNotableThings) {
  const std::vector<std::string> race = Download("RACE");
  const auto find = [&](const std::string& type, const std::string& key, char kubun, int uma = 0) {
    for (const std::string& r : race)
      if (r.substr(0, 2) == type && r[2] == kubun && r.substr(11, 8) + r.substr(19, 2) + r.substr(25, 2) == key &&
          (uma == 0 || r.substr(28, 2) == (uma < 10 ? "0" : "") + std::to_string(uma)))
        return r;
    return std::string();
  };
  // G1 races on Sunday.
  int g1 = 0;
  for (const std::string& r : race)
    if (r.starts_with("RA") && Member(r, "Grade") == "G1") ++g1;
  EXPECT_EQ(g1, 2);

  // The scratched horse: Saturday, Tokyo 10R, number 5; refunded in the payouts.
  const std::string scratchKey = std::string(kSaturday) + "0510";
  EXPECT_EQ(Member(find("SE", scratchKey, '7', 5), "Ijo"), "取消");
  const std::string hr = find("HR", scratchKey, '2');
  EXPECT_EQ(Member(hr, "HenkanUma", 5), "1");
  bool announced = false;
  for (const std::string& r : Realtime("0B14", kSaturday)) announced = announced || r.starts_with("AV");
  EXPECT_TRUE(announced);

  // The jockey change: Sunday, Kyoto 9R, number 7.
  const std::string changeKey = std::string(kSunday) + "0809";
  std::string jc;
  for (const std::string& r : Realtime("0B14", kSunday))
    if (r.starts_with("JC")) jc = r;
  ASSERT_FALSE(jc.empty());
  EXPECT_EQ(Member(jc, "UmaNo"), "07");
  EXPECT_EQ(Member(find("SE", changeKey, '7', 7), "KisiCode"), Member(jc, "KisiCode"));
  EXPECT_NE(Member(find("SE", changeKey, '2', 7), "KisiCode"), Member(jc, "KisiCode"));

  // Dead heats: for first (two win payouts) and for third (four place payouts).
  const std::string win = find("HR", std::string(kSunday) + "0308", '2');
  EXPECT_NE(Member(win, "Tan", 2), "");
  EXPECT_NE(Member(win, "Tan2_Uma1", 2), "");
  const std::string third = find("HR", std::string(kSaturday) + "0807", '2');
  EXPECT_EQ(Member(third, "Tan", 2), "");
  EXPECT_NE(Member(third, "Fuk", 4), "");
  EXPECT_NE(Member(third, "Wide1", 5), "");
  EXPECT_NE(Member(third, "Tan3_Uma1", 2), "");

  // Odds through the morning: intermediate snapshots with their times, then the final odds.
  int intermediate = 0, final = 0;
  for (const std::string& r : Realtime("0B30", std::string(kSunday) + "0511")) {
    if (!r.starts_with("O1")) continue;
    if (r[2] == '1') {
      ++intermediate;
      EXPECT_NE(r.substr(27, 8), "00000000");
    } else {
      ++final;
      EXPECT_EQ(r.substr(27, 8), "00000000");
    }
  }
  EXPECT_GE(intermediate, 3);
  EXPECT_EQ(final, 1);

  // A runner of this week with five earlier runs delivered for its horse folder.
  const std::string se = find("SE", std::string(kSunday) + "0511", '7', 1);
  const std::string ketto = se.substr(30, 10);
  int past = 0;
  for (const std::string& r : Download("RCVN"))
    if (r.starts_with("SE") && r.substr(30, 10) == ketto && r[2] == '7') ++past;
  EXPECT_EQ(past, 5);

  // The companion's files for that horse and the week's schedule.
  EXPECT_TRUE(fs::exists(Master() / "UM" / ketto.substr(0, 4) / ketto / ("HY" + ketto + ".txt")));
  EXPECT_TRUE(fs::exists(Master() / "YS" / "2024" / (std::string("YS") + kSunday + "05.txt")));
}

}  // namespace
}  // namespace corvane
