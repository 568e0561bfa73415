/*
 * Builds the KS jockey master layout and the parts it shares with trainer masters. The shared
 * parts are three graded-win slots and three statistics blocks (this year, last year, career),
 * each placed from a start offset so every master type can put them where its record holds them.
 * Each block's racecourse and distance count grids are single indexed members. ChakuKaisuJyo and
 * ChakuKaisuKyori turn (block, entry, place) into an index, and Inspect lists the grids in that
 * form. Readers take the first record of their file.
 */
#include "records/jv_kisi.h"

#include <array>

#include "records/code_table.h"
#include "records/code_tables.h"
#include "records/text_routines.h"

namespace corvane {

namespace {

// Distance between the starts of the three statistics blocks: a block-y field sits at its
// this-year position plus (y - 1) * 1052.
constexpr std::size_t kBlockLen = 1052;
// Stride of the graded-win slots; the last field ends at p + 127 + 36 = p + 163, so the slots lie
// back to back.
constexpr std::size_t kGradedLen = 163;
constexpr int kCounts = 6;       // first .. fifth, then worse
constexpr int kCourses = 20;     // flat and jump of ten racecourses
constexpr int kDistances = 6;
constexpr std::size_t kCountLen = 6;
// Offsets inside a block: year 4 + four prizes of 10 = 44; flat counts 44-79; jump counts 80-115;
// racecourse grid 116 + 120 * 6 = 836; distance grid 836 + 36 * 6 = 1052, which is kBlockLen.
constexpr std::size_t kJyoOffset = 116, kKyoriOffset = 836;

std::string Count6(std::string_view field) { return AlignNumber(field, 6); }

constexpr CodeLabel kQualifications[] = {
    {"0", "地外"}, {"1", "平障"}, {"2", "平地"}, {"3", "障害"}};
std::string QualificationLabel(std::string_view code) { return LookUp(kQualifications, code); }

// The per-block count grids are kept in the table as one run per block (counts in order of
// entry, then place), so the record builder sees their bytes; callers and inspect address
// them by (block, entry, place).
constexpr std::array<std::string_view, 3> kJyoNames = {
    "ChakuKaisuJyo_Honnen", "ChakuKaisuJyo_Zennen", "ChakuKaisuJyo_Ruikei"};
// Index y - 1 selects the block. The name functions, the grid getters and Inspect all depend on
// these orders matching the push order in StatisticsMembers.
constexpr std::array<std::string_view, 3> kKyoriNames = {
    "ChakuKaisuKyori_Honnen", "ChakuKaisuKyori_Zennen", "ChakuKaisuKyori_Ruikei"};

}  // namespace

StaffMasterReader::StaffMasterReader(const RecordLayout& layout)
    : RecordReader(layout, SlotChoice::First) {}

// Every field is indexed 1 to 3 with stride 163, so slot 2 of a field lies 163 bytes after slot 1.
std::vector<Member> StaffMasterReader::GradedWinMembers(std::size_t p) {
  const std::size_t s = kGradedLen;
  return {
      Indexed("Jusyo_Year", p, 4, 1, 3, s),
      Indexed("Jusyo_Month", p + 4, 2, 1, 3, s),
      Indexed("Jusyo_Day", p + 6, 2, 1, 3, s),
      Indexed("Jusyo_Baba", p + 8, 2, 1, 3, s, CourseName),
      Indexed("Jusyo_Kaiji", p + 10, 2, 1, 3, s),
      Indexed("Jusyo_Nichi", p + 12, 2, 1, 3, s),
      Indexed("Jusyo_Race", p + 14, 2, 1, 3, s),
      Indexed("Jusyo_Hondai", p + 16, 60, 1, 3, s, Trimmed),
      Indexed("Jusyo_Ryaku10", p + 76, 20, 1, 3, s, Trimmed),
      Indexed("Jusyo_Ryaku6", p + 96, 12, 1, 3, s, Trimmed),
      Indexed("Jusyo_Ryaku3", p + 108, 6, 1, 3, s, Trimmed),
      Indexed("Jusyo_Grade", p + 114, 1, 1, 3, s, GradeLabel),
      Indexed("Jusyo_Tosu", p + 115, 2, 1, 3, s),
      Indexed("Jusyo_Ketto", p + 117, 10, 1, 3, s),
      Indexed("Jusyo_Bamei", p + 127, 36, 1, 3, s, Trimmed),
      Computed(
          "Jusyo_Date",
          [](const RecordReader& r, int n) {
            // All three parts are read from the same slot n, by name.
            return r.Get("Jusyo_Year", n) + "/" + r.Get("Jusyo_Month", n) + "/" +
                   r.Get("Jusyo_Day", n);
          },
          1, 3),
  };
}

// Prize members are indexed by block with stride 1052. Each count member instead covers one block,
// is indexed by place with stride 6, and has the block offset added into its start.
std::vector<Member> StaffMasterReader::StatisticsMembers(std::size_t p) {
  const std::size_t b = kBlockLen;
  std::vector<Member> m = {
      Indexed("HonZenRuikei_SetYear", p, 4, 1, 3, b),
      Indexed("SyokinHeichiHon", p + 4, 10, 1, 3, b),
      Indexed("SyokinSyogaiHon", p + 14, 10, 1, 3, b),
      Indexed("SyokinHeichiFuka", p + 24, 10, 1, 3, b),
      Indexed("SyokinSyogaiFuka", p + 34, 10, 1, 3, b),
      Indexed("ChakuKaisuHeichi_Honnen", p + 44, kCountLen, 1, kCounts, kCountLen, Count6),
      Indexed("ChakuKaisuHeichi_Zennen", p + b + 44, kCountLen, 1, kCounts, kCountLen, Count6),
      Indexed("ChakuKaisuHeichi_Ruikei", p + 2 * b + 44, kCountLen, 1, kCounts, kCountLen, Count6),
      Indexed("ChakuKaisuSyogai_Honnen", p + 80, kCountLen, 1, kCounts, kCountLen, Count6),
      Indexed("ChakuKaisuSyogai_Zennen", p + b + 80, kCountLen, 1, kCounts, kCountLen, Count6),
      Indexed("ChakuKaisuSyogai_Ruikei", p + 2 * b + 80, kCountLen, 1, kCounts, kCountLen, Count6),
  };
  // One racecourse member per block holds 20 * 6 = 120 counts in entry-then-place order.
  for (std::size_t y = 0; y < 3; ++y)
    m.push_back(Indexed(kJyoNames[y], p + y * b + kJyoOffset, kCountLen, 1, kCourses * kCounts,
                        kCountLen, Count6));
  for (std::size_t y = 0; y < 3; ++y)
    m.push_back(Indexed(kKyoriNames[y], p + y * b + kKyoriOffset, kCountLen, 1,
                        kDistances * kCounts, kCountLen, Count6));
  return m;
}

std::string_view StaffMasterReader::JyoMemberName(int y) {
  // The views point at string literals, so they stay valid for the whole run.
  return y >= 1 && y <= 3 ? kJyoNames[static_cast<std::size_t>(y - 1)] : std::string_view();
}

std::string_view StaffMasterReader::KyoriMemberName(int y) {
  return y >= 1 && y <= 3 ? kKyoriNames[static_cast<std::size_t>(y - 1)] : std::string_view();
}

std::string StaffMasterReader::ChakuKaisuJyo(int y, int j, int k) const {
  // Arguments out of range give empty text without touching the record. For example, y = 2, j = 3,
  // k = 1 reads index (3 - 1) * 6 + 1 = 13 of ChakuKaisuJyo_Zennen.
  if (y < 1 || y > 3 || j < 1 || j > kCourses || k < 1 || k > kCounts) return {};
  return Get(kJyoNames[static_cast<std::size_t>(y - 1)], (j - 1) * kCounts + k);
}

std::string StaffMasterReader::ChakuKaisuKyori(int y, int d, int k) const {
  if (y < 1 || y > 3 || d < 1 || d > kDistances || k < 1 || k > kCounts) return {};
  // For example, d = 4, k = 6 gives index 3 * 6 + 6 = 24.
  return Get(kKyoriNames[static_cast<std::size_t>(y - 1)], (d - 1) * kCounts + k);
}

// Starts with File and Count, then walks the layout in order. Indexed members are listed from
// first to last index, and plain ones once.
std::vector<std::pair<std::string, std::string>> StaffMasterReader::Inspect() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("File", std::to_string(File()));
  out.emplace_back("Count", std::to_string(Count()));
  // member is a pointer to a member function called for each row and place, so one racecourse
  // block yields 120 entries.
  auto grid = [&](std::string_view name, int y, int rows, auto member) {
    for (int r = 1; r <= rows; ++r)
      for (int k = 1; k <= kCounts; ++k)
        out.emplace_back(std::string(name) + "(" + std::to_string(y) + "," + std::to_string(r) +
                             "," + std::to_string(k) + ")",
                         (this->*member)(y, r, k));
  };
  for (const Member& m : Layout().Members()) {
    // At the this-year racecourse member, all three blocks' grids are listed as name(y,j,k); the
    // distance grids are handled the same way.
    if (m.name == kJyoNames[0]) {
      for (int y = 1; y <= 3; ++y) grid("ChakuKaisuJyo", y, kCourses, &StaffMasterReader::ChakuKaisuJyo);
      continue;
    }
    if (m.name == kKyoriNames[0]) {
      for (int y = 1; y <= 3; ++y)
        grid("ChakuKaisuKyori", y, kDistances, &StaffMasterReader::ChakuKaisuKyori);
      continue;
    }
    // Last-year and career grid members are skipped so their counts are not listed a second time
    // as flat indexes.
    if (m.name == kJyoNames[1] || m.name == kJyoNames[2] || m.name == kKyoriNames[1] ||
        m.name == kKyoriNames[2])
      continue;
    if (!m.Indexed()) {
      out.emplace_back(std::string(m.name), Get(m));
      continue;
    }
    for (int i = m.first; i <= m.last; ++i)
      out.emplace_back(std::string(m.name) + "(" + std::to_string(i) + ")", Get(m, i));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

const RecordLayout& JvKisi::RecordLayoutKS() {
  // The first-ride slots span 67 bytes from 265, so the first wins start at 265 + 2 * 67 = 399.
  // The first wins end at 399 + 2 * 64 - 1 = 526, the graded wins start at 527, and 527 + 3 * 163
  // = 1016 starts the statistics.
  static const RecordLayout layout(
      "KS", kLength,
      Join({
          {
              Field("RecordSpec", 1, 2),
              Field("DataKubun", 3, 1),
              Field("MakeDate", 4, 8, SlashedDate),
              Field("KisiCode", 12, 5),
              Field("DelKubun", 17, 1),
              Field("LisenceDay", 18, 8, SlashedDate),
              Field("LisenceDel", 26, 8, SlashedDate),
              Field("BirthDay", 34, 8, SlashedDate),
              Field("Kisi", 42, 34, Trimmed),
              Field("KisiKanaMyoji", 110, 15, Trimmed),
              Field("KisiKanaName", 125, 15, Trimmed),
              Field("KisiRyaku", 140, 8, Trimmed),
              Field("KisiEng", 148, 80, Trimmed),
              Field("Sex", 228, 1, SexLabel),
              Field("Sikaku", 229, 1, QualificationLabel),
              Field("Minarai", 230, 1, ApprenticeMark),
              Field("Tozai", 231, 1, AffiliationLabel),
              Field("Syotai", 232, 20, Trimmed),
              Field("ChokCode", 252, 5),
              Field("Chok", 257, 8, Trimmed),
              // First rides (two slots of 67 bytes) and first wins (two of 64).
              Indexed("Hatu_Year", 265, 4, 1, 2, 67),
              Indexed("Hatu_Month", 269, 2, 1, 2, 67),
              Indexed("Hatu_Day", 271, 2, 1, 2, 67),
              Indexed("Hatu_Baba", 273, 2, 1, 2, 67),
              Indexed("Hatu_Kaiji", 275, 2, 1, 2, 67),
              Indexed("Hatu_Nichi", 277, 2, 1, 2, 67),
              Indexed("Hatu_Race", 279, 2, 1, 2, 67),
              Indexed("Hatu_Tosu", 281, 2, 1, 2, 67),
              Indexed("Hatu_KettoNo", 283, 10, 1, 2, 67),
              Indexed("Hatu_Bamei", 293, 36, 1, 2, 67, Trimmed),
              Indexed("Hatu_Kakutei", 329, 2, 1, 2, 67),
              Indexed("Hatu_Ijo", 331, 1, 1, 2, 67),
              Indexed("Hatu_Kachi_Year", 399, 4, 1, 2, 64),
              Indexed("Hatu_Kachi_Month", 403, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_Day", 405, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_Baba", 407, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_Kaiji", 409, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_Nichi", 411, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_Race", 413, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_Tosu", 415, 2, 1, 2, 64),
              Indexed("Hatu_Kachi_KettoNo", 417, 10, 1, 2, 64),
              Indexed("Hatu_Kachi_Bamei", 427, 36, 1, 2, 64, Trimmed),
          },
          GradedWinMembers(527),
          StatisticsMembers(1016),
      }));
  return layout;
}

JvKisi::JvKisi() : StaffMasterReader(RecordLayoutKS()) {}

}  // namespace corvane
