/*
 * Writes one fixed-width JV-Data-style record per call for each record type the sample produces.
 * Inputs are the sample world w_ and, for betting records, a RaceBook. Each method starts from
 * Header (type, data kubun, make date), usually adds the race key, sets named or positioned fields
 * on a RecordBuilder and returns its bytes. The kubun passed in decides whether result fields are
 * filled (see ResultKubun) or left at zeros and blanks; several record types always use a fixed
 * kubun. History the world does not hold, such as earlier careers, course records, statistics and
 * older graded wins, is invented with a SampleRandom seeded from the record's own code or key, so
 * it does not depend on the order of calls.
 */
#include "tools/sample_records.h"

#include <algorithm>
#include <numeric>

#include "records/jv_den.h"
#include "records/odds_common.h"
#include "tools/record_builder.h"
#include "tools/sample_calendar.h"
#include "tools/sample_names.h"
#include "tools/sample_random.h"

namespace corvane {
namespace {

// Zero-pads to two digits: 7 gives "07".
std::string Two(int v) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

// Characters of a UTF-8 text.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: below 0x80 one byte, 0xE0–0xEF three, 0xF0 and
    // above four, and anything else two. Japanese text here is three bytes per character.
    const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

RecordBuilder Header(std::string_view type, char kubun, const std::string& makeDate,
                     std::size_t length = 0) {
  // Only UM passes a length; every other record uses the default 0.
  RecordBuilder b(type, length);
  b.Set("DataKubun", std::string(1, kubun)).Set("MakeDate", makeDate);
  return b;
}

void RaceKey(RecordBuilder& b, const std::string& date, const std::string& course, int kaiji,
             int nichi, int number) {
  b.Set("Year", date.substr(0, 4)).Set("Month", date.substr(4, 2)).Set("Day", date.substr(6, 2));
  b.Set("BabaNo", course).Set("Kaiji", kaiji).Set("Nichi", nichi);
  // Number 0 leaves the race number unset, as the weather and schedule records need.
  if (number > 0) b.Set("Race", number);
}

void RaceKey(RecordBuilder& b, const SampleRace& r) {
  RaceKey(b, r.date, r.course, r.kaiji, r.nichi, r.number);
}

// Running time in tenths as JV-Data writes it: minutes, seconds (two digits), tenths.
std::string TimeField(int tenths) {
  // Example: 1234 tenths is 2 minutes 3.4 seconds, written "2" + "03" + "4" = "2034".
  return std::to_string(tenths / 600) + Two(tenths % 600 / 10) + std::to_string(tenths % 10);
}

// A number in a field of `width` digits; all nines when it does not fit.
std::string Digits(long long v, std::size_t width) {
  std::string s = std::to_string(v);
  // Example: 42 in width 3 gives "042", and 1234 in width 3 gives "999".
  if (s.size() > width) return std::string(width, '9');
  return std::string(width - s.size(), '0') + s;
}

// Weekday code of a date: 1 Saturday, 2 Sunday, otherwise by weekday.
std::string WeekdayCode(const std::string& date) {
  // Saturday and Sunday get 1 and 2. The weekday values 1 to 4 map to 4 to 7, and anything else to
  // 8.
  switch (SampleWeekday(SampleDay(date))) {
    case 6: return "1";
    case 0: return "2";
    case 1: return "4";
    case 2: return "5";
    case 3: return "6";
    case 4: return "7";
    default: return "8";
  }
}

// Brackets whose bracket-quinella tickets are refunded: a bracket none of whose horses starts,
// and a same-bracket pair when fewer than two of its horses start.
struct BracketRefunds {
  // Indexed by bracket number 1 to 8; entry 0 is unused.
  std::array<bool, 9> bracket{}, sameBracket{};
};
BracketRefunds BracketRefundsOf(const RaceBook& book) {
  BracketRefunds out;
  for (int w = 1; w <= 8; ++w) {
    int horses = 0, starters = 0;
    for (int i = 0; i < book.runners; ++i)
      if (book.brackets[static_cast<std::size_t>(i)] == w) {
        ++horses;
        starters += book.starts[static_cast<std::size_t>(i)] ? 1 : 0;
      }
    // A bracket with no horses at all is not refunded, but one whose horses are all scratched is.
    // A same-bracket pair needs at least two registered horses and is refunded when fewer than two
    // of them start.
    out.bracket[static_cast<std::size_t>(w)] = horses > 0 && starters == 0;
    out.sameBracket[static_cast<std::size_t>(w)] = horses >= 2 && starters < 2;
  }
  return out;
}

// Kubun '3' to '7' carry results; with any other kubun, result fields stay zero or blank.
bool ResultKubun(char kubun) { return kubun >= '3' && kubun <= '7'; }

// Rows of the horse master's count grids for one run.
int TrackRow(const SampleRaceSpec& s) {
  // Rows 1–3 are turf and 4–6 dirt, each split into straight (1), the `left` track codes (3) or
  // the rest (2). Every jump race goes to row 7.
  if (s.jump) return 7;
  const std::string& t = s.track;
  const bool straight = t == "10" || t == "29";
  const bool left = t == "11" || t == "12" || t == "13" || t == "14" || t == "15" || t == "16" ||
                    t == "23" || t == "25" || t == "27";
  const int turn = straight ? 1 : left ? 3 : 2;
  return (s.turf ? 0 : 3) + turn;
}

}  // namespace

std::string ShortRaceName(const std::string& name, std::size_t chars) {
  std::string s = name;
  const std::string stakes = "ステークス";
  // Only the first "ステークス" becomes "Ｓ" before the cut. Example: "若草ステークス" cut to 3 characters
  // gives "若草Ｓ".
  if (auto p = s.find(stakes); p != std::string::npos) s.replace(p, stakes.size(), "Ｓ");
  const auto c = Characters(s);
  std::string out;
  // Cuts by characters, not bytes, so a multi-byte character is never split.
  for (std::size_t i = 0; i < c.size() && i < chars; ++i) out += c[i];
  return out;
}

std::string SampleRecords::RA(const SampleRace& r, char kubun, const std::string& makeDate) const {
  RecordBuilder b = Header("RA", kubun, makeDate);
  RaceKey(b, r);
  const SampleRaceSpec& s = r.plan;
  b.SetAt(28, 1, WeekdayCode(r.date));
  b.Set("G1_Number", s.tokuNo);
  b.SetKanji("Hondai", s.name).SetKanji("Fukudai", "");
  b.SetKanji("Ryakusyo10", ShortRaceName(s.name, 10)).SetKanji("Ryakusyo6", ShortRaceName(s.name, 6));
  b.SetKanji("Ryakusyo3", ShortRaceName(s.name, 3));
  if (s.grade != ' ') b.Set("Grade", std::string(1, s.grade));
  b.Set("Sara", s.sara).Set("Kigo", s.kigo).Set("Juryo", std::string(1, s.juryo));
  // Conditions by age group (2, 3, 4, 5 and over, youngest): this race's code where it applies.
  const bool threeOnly = s.sara == "12";
  // The first age group always gets "000". A race with sara "12" (threeOnly) also blanks the last
  // two groups, and the remaining groups carry the race's condition code.
  for (int g = 0; g < 4; ++g)
    b.SetAt(623 + 3 * static_cast<std::size_t>(g), 3, g == 0 || (threeOnly && g > 1) ? std::string("000") : s.condition);
  b.SetAt(JvDen::kConditionCode.pos, JvDen::kConditionCode.len, s.condition);
  b.Set("Kyori", s.distance).Set("TrackCD", s.track).Set("Course", s.jump ? "  " : "A ");
  // Prizes of the first five; the sixth and seventh places are unpaid here.
  const int shares[7] = {100, 40, 25, 15, 10, 0, 0};
  // Each place gets the race prize times its share. Example: prize 550 writes 55000, 22000, 13750,
  // 8250 and 5500, then zeros.
  for (int p = 0; p < 7; ++p) b.SetAt(714 + 8 * static_cast<std::size_t>(p), 8, static_cast<long long>(s.prize) * shares[p]);
  b.Set("HassoTime", r.start);
  const int runners = static_cast<int>(r.runners.size());
  b.Set("Tosu", runners);
  // Without results, these two fields hold the registered count and zero. Result kubun write the
  // real number of starters in both.
  b.SetAt(884, 2, ResultKubun(kubun) ? r.Starters() : runners);
  b.SetAt(886, 2, ResultKubun(kubun) ? r.Starters() : 0);
  const bool result = ResultKubun(kubun);
  b.Set("Tenki", result ? std::to_string(r.weather) : "0");
  b.Set("JotaiSiba", result && s.turf ? std::to_string(r.goingTurf) : "0");
  b.Set("JotaiDirt", result && !s.turf ? std::to_string(r.goingDirt) : "0");
  // All 25 lap slots are written, with zeros past the race's laps or when there are no results.
  for (int n = 1; n <= 25; ++n) {
    const bool lap = result && n <= static_cast<int>(r.laps.size());
    b.Set("LapTime", n, lap ? r.laps[static_cast<std::size_t>(n - 1)] : 0);
  }
  b.Set("SyogaiMileTime", "0000");
  const auto sum = [&](std::size_t from, std::size_t count) {
    return std::accumulate(r.laps.begin() + static_cast<std::ptrdiff_t>(from),
                           r.laps.begin() + static_cast<std::ptrdiff_t>(from + count), 0);
  };
  // The at-least-four guard also keeps n - 4 from wrapping below zero. Example: laps 120, 110,
  // 115, 118, 121 give a first-three sum of 345 and a last-three sum of 354.
  const bool laps = result && r.laps.size() >= 4;
  const std::size_t n = r.laps.size();
  b.Set("HaronTimeS3", laps ? sum(0, 3) : 0).Set("HaronTimeS4", laps ? sum(0, 4) : 0);
  b.Set("HaronTimeL3", laps ? sum(n - 3, 3) : 0).Set("HaronTimeL4", laps ? sum(n - 4, 4) : 0);
  return b.Bytes();
}

std::string SampleRecords::SE(const SampleRace& r, const SampleRunner& x, char kubun,
                              const std::string& makeDate) const {
  RecordBuilder b = Header("SE", kubun, makeDate);
  RaceKey(b, r);
  const SampleHorse& h = w_.horses[static_cast<std::size_t>(x.horse)];
  const SamplePerson& trainer = w_.trainers[static_cast<std::size_t>(h.trainer)];
  const SampleOwner& owner = w_.owners[static_cast<std::size_t>(h.owner)];
  const bool result = ResultKubun(kubun);
  // The jockey first announced rides in the entries; the change shows in the result.
  const bool changed = result && x.jockeyBefore >= 0;
  // In entries, the first-announced jockey rides and no change is shown. In results, the current
  // jockey rides and the earlier one fills the change fields.
  const int jockeyIndex = x.jockeyBefore >= 0 && !result ? x.jockeyBefore : x.jockey;
  const SamplePerson& jockey = w_.jockeys[static_cast<std::size_t>(jockeyIndex)];
  b.Set("Wak", x.wak).Set("UmaNo", x.uma).Set("KettoNo", h.ketto).Set("Bamei", h.name);
  b.SetAt(77, 2, "00").Set("Sex", std::to_string(h.sex)).SetAt(80, 1, "1");
  b.Set("Keiro", Two(h.coat));
  // Age is the year difference only: race year minus birth year.
  b.Set("Age", std::stoi(r.date.substr(0, 4)) - std::stoi(h.birth.substr(0, 4)));
  b.Set("Tozai", std::to_string(trainer.tozai)).Set("ChokCode", trainer.code);
  b.Set("Chok", trainer.ShortName());
  b.SetAt(99, 6, owner.code).SetKanji("Banusi", owner.name).SetAt(169, 60, owner.colours);
  b.Set("Futan", x.futan).SetAt(292, 3, "000");
  b.Set("Blinker", x.blinker ? "1" : "0");
  b.Set("KisiCode", jockey.code).Set("Kisi", jockey.ShortName());
  b.Set("Minarai", std::to_string(jockey.apprentice));
  if (changed) {
    const SamplePerson& before = w_.jockeys[static_cast<std::size_t>(x.jockeyBefore)];
    b.SetAt(302, 5, before.code).SetAt(315, 8, before.ShortName()).SetAt(324, 1, std::to_string(before.apprentice));
  } else {
    b.SetAt(302, 5, "00000").SetAt(324, 1, "0");
  }
  // ran holds only for result data of a runner with no abnormality. Otherwise finish, time,
  // margin, corners, odds, prize and style stay zero or blank.
  const bool ran = result && x.abnormality == 0;
  if (result) {
    b.Set("Batai", x.abnormality ? "000" : Digits(x.bodyWeight, 3));
    // The weight change shows only for a runner without abnormality that has a previous weight. A
    // zero change leaves the sign blank.
    const bool shown = !x.abnormality && !x.firstWeight;
    b.Set("ZogenFugo", !shown || x.change == 0 ? " " : x.change > 0 ? "+" : "-");
    b.Set("ZogenSa", shown ? Digits(std::abs(x.change), 3) : "   ");
  } else {
    b.Set("Batai", "000").Set("ZogenFugo", " ").Set("ZogenSa", "   ");
  }
  b.Set("Ijo", std::to_string(result ? x.abnormality : 0));
  b.Set("ChakuNyusen", ran ? x.finish : 0).Set("ChakuKakutei", ran ? x.finish : 0);
  b.SetAt(337, 1, ran && x.deadHeat ? "1" : "0").SetAt(338, 1, ran && x.deadHeat ? "1" : "0");
  b.Set("Time", ran ? TimeField(x.time) : "0000");
  b.Set("Chakusa", ran ? x.margin : "   ");
  for (int c = 1; c <= 4; ++c) b.Set("Corner", c, ran ? x.corners[static_cast<std::size_t>(c - 1)] : 0);
  b.Set("Odds", ran ? Digits(x.odds10, 4) : "0000").Set("Ninki", ran ? x.ninki : 0);
  b.SetAt(366, 8, ran ? x.prize : 0).SetAt(374, 8, 0LL);
  b.SetAt(388, 3, ran && x.last3f ? Digits(x.last3f + 120, 3) : "000");
  b.Set("HaronTimeL3", ran && x.last3f ? Digits(x.last3f, 3) : "000");
  // The opponent: the runner-up for the winner, the winner for everyone else.
  if (ran && r.order.size() >= 2) {
    // The runner at the head of race.order compares with the second in the order. Everyone else
    // compares with the head, including a horse that dead-heated for first.
    const SampleRunner& other =
        r.runners[static_cast<std::size_t>(x.finish == 1 && &x == &r.runners[static_cast<std::size_t>(r.order[0])] ? r.order[1] : r.order[0])];
    const SampleHorse& oh = w_.horses[static_cast<std::size_t>(other.horse)];
    b.SetAt(394, 10, oh.ketto).Set("ChakuWinName", 1, oh.name);
    const int diff = x.time - other.time;
    // Example: winner 1203 tenths and second 1205 give the winner "-002" and the second "+002". A
    // tie counts as "-" only for a horse placed first.
    b.Set("TimeDiff", std::string(diff < 0 || (diff == 0 && x.finish == 1) ? "-" : "+") + Digits(std::abs(diff), 3));
  } else {
    b.Set("TimeDiff", "    ");
  }
  // Data-mining predictions are written only for races of this week; other races get zeros.
  if (r.thisWeek) {
    b.SetAt(537, 1, "3");
    b.Set("DataMiningTime", Digits(x.dmTime, 5)).Set("DataMiningGosaP", x.dmPlus).Set("DataMiningGosaM", x.dmMinus);
    b.Set("DataMiningRank", x.dmRank);
  } else {
    b.SetAt(537, 1, "0").Set("DataMiningTime", "00000").Set("DataMiningGosaP", "0000");
    b.Set("DataMiningGosaM", "0000").Set("DataMiningRank", "00");
  }
  b.Set("Kyakusitu", ran ? std::to_string(x.judgedStyle) : "0");
  return b.Bytes();
}

std::string SampleRecords::HR(const SampleRace& r, const RaceBook& book, char kubun,
                              const std::string& makeDate) const {
  RecordBuilder b = Header("HR", kubun, makeDate);
  RaceKey(b, r);
  b.Set("Tosu", book.runners).Set("SyussoTosu", r.Starters());
  // Always "0": these records never mark a bet type as void or as specially paid.
  for (const char* f : {"FuseirituTan", "FuseirituFuk", "FuseirituWak", "FuseirituUma", "FuseirituWide",
                        "FuseirituTan2", "FuseirituFuk3", "FuseirituTan3", "TokubaraiTan", "TokubaraiFuk",
                        "TokubaraiWak", "TokubaraiUma", "TokubaraiWide", "TokubaraiTan2", "TokubaraiFuk3",
                        "TokubaraiTan3"})
    b.Set(f, "0");
  b.SetAt(37, 1, "0").SetAt(46, 1, "0");
  // Refunds are flagged when any registered horse did not start. In that case every flag except
  // the sixth is set.
  const bool refunds = r.Starters() < book.runners;
  for (int i = 1; i <= 9; ++i) b.Set("Henkan", i, refunds && i != 6 ? "1" : "0");
  for (int i = 1; i <= 28; ++i) {
    // All 28 horse slots are written, and those past the field size are "0".
    const bool gone = i <= book.runners && !book.starts[static_cast<std::size_t>(i - 1)];
    b.Set("HenkanUma", i, gone ? "1" : "0");
  }
  const BracketRefunds brackets = BracketRefundsOf(book);
  for (int w = 1; w <= 8; ++w) {
    b.Set("HenkanWak", w, brackets.bracket[static_cast<std::size_t>(w)] ? "1" : "0");
    b.Set("HenkanDoWak", w, brackets.sameBracket[static_cast<std::size_t>(w)] ? "1" : "0");
  }
  const auto payouts = RacePayouts(r, book);
  // Each bet type has a fixed number of payout slots. Payouts beyond them are not written, and
  // unused slots are zero. Example: a dead heat for third gives four place payouts and five
  // quinella-place pairs, which fit in 5 and 7 slots.
  struct Group {
    BetType type;
    std::vector<const char*> horses;
    const char* pay;
    const char* ninki;
    int slots;
  };
  const Group groups[] = {
      {kWin, {"Tan"}, "TanPay", "TanNinki", 3},
      {kPlace, {"Fuk"}, "FukPay", "FukNinki", 5},
      {kBracket, {"Wak1", "Wak2"}, "WakPay", "WakNinki", 3},
      {kQuinella, {"Uma1", "Uma2"}, "UmaPay", "UmaNinki", 3},
      {kWide, {"Wide1", "Wide2"}, "WidePay", "WideNinki", 7},
      {kExacta, {"Tan2_Uma1", "Tan2_Uma2"}, "Tan2Pay", "Tan2Ninki", 6},
      {kTrio, {"Fuk3_Uma1", "Fuk3_Uma2", "Fuk3_Uma3"}, "Fuk3Pay", "Fuk3Ninki", 3},
      {kTrifecta, {"Tan3_Uma1", "Tan3_Uma2", "Tan3_Uma3"}, "Tan3Pay", "Tan3Ninki", 6},
  };
  for (const Group& g : groups) {
    const auto& paid = payouts[g.type];
    for (int slot = 1; slot <= g.slots; ++slot) {
      const bool used = slot <= static_cast<int>(paid.size());
      for (std::size_t k = 0; k < g.horses.size(); ++k)
        b.Set(g.horses[k], slot, used ? paid[static_cast<std::size_t>(slot - 1)].horses[k] : 0);
      b.Set(g.pay, slot, used ? paid[static_cast<std::size_t>(slot - 1)].yen : 0LL);
      b.Set(g.ninki, slot, used ? paid[static_cast<std::size_t>(slot - 1)].popularity : 0);
    }
  }
  b.FillAt(406, 48, '0');
  return b.Bytes();
}

namespace {

// Odds or their cancelled form, in a field of `width`.
std::string OddsField(int odds10, std::size_t width, bool cancelled) {
  if (cancelled) return std::string(width, '-');
  return Digits(odds10, width);
}

}  // namespace

std::string SampleRecords::Odds(int type, const SampleRace& r, const RaceBook& book, char kubun,
                                const std::string& announced, const std::string& makeDate) const {
  RecordBuilder b = Header("O" + std::to_string(type), kubun, makeDate);
  RaceKey(b, r);
  // The announce time is written only for kubun '1'; every other kubun gets zeros.
  b.Set("HappyoTime", kubun == '1' ? announced : "00000000");
  const int n = book.runners;
  b.Set("Tosu", n).Set("SyussoTosu", r.Starters());
  // Read by horse number - 1, so book.starts must cover every number up to book.runners.
  const auto starts = [&](int h) { return book.starts[static_cast<std::size_t>(h - 1)]; };
  switch (type) {
    case 1: {
      b.Set("TanHatubai", "7").Set("FukHatubai", "7").Set("WakHatubai", "7").Set("FukChakubaraiKey", "3");
      for (int h = 1; h <= n; ++h) {
        // A scratched horse keeps its number but shows dashes for odds and popularity.
        const bool gone = !starts(h);
        b.Set("Uma", h, h).Set("Tan", h, OddsField(book.Odds10(kWin, h), 4, gone));
        b.Set("TanNinki", h, gone ? "--" : Digits(book.Popularity(kWin, h), 2));
        b.Set("FukUma", h, h).Set("FukL", h, OddsField(book.OddsLow10(kPlace, h), 4, gone));
        b.Set("FukH", h, OddsField(book.OddsHigh10(kPlace, h), 4, gone));
        b.Set("FukNinki", h, gone ? "--" : Digits(book.Popularity(kPlace, h), 2));
      }
      // A field of fewer than eight horses uses only as many brackets as horses.
      const int brackets = std::min(8, n);
      for (int a = 1; a <= brackets; ++a)
        for (int c = a; c <= brackets; ++c) {
          const int horsesInA = static_cast<int>(std::count(book.brackets.begin(), book.brackets.end(), a));
          // A same-bracket pair exists only when the bracket holds two or more horses; otherwise
          // its cell is not written.
          if (a == c && horsesInA < 2) continue;
          const int cell = BracketPairCell(a, c);
          // A bracket pair is cancelled when its chance is zero, meaning every combination behind
          // it involves a scratched horse.
          const bool gone = book.chance[kBracket][static_cast<std::size_t>(cell)] <= 0;
          b.Set("zWak1", cell, a).Set("zWak2", cell, c);
          b.Set("zOdds", cell, OddsField(book.Odds10(kBracket, cell), 5, gone));
          b.Set("zNinki", cell, gone ? "--" : Digits(book.Popularity(kBracket, cell), 2));
        }
      b.Set("HyoTan", Digits(book.pool[kWin], 11)).Set("HyoFuk", Digits(book.pool[kPlace], 11));
      b.Set("HyoWak", Digits(book.pool[kBracket], 11));
      break;
    }
    default: {
      // Combination cells of the other five types, each resolved once.
      const auto u1 = b.Ref("zUma1"), u2 = b.Ref("zUma2");
      // Ref resolves a field name once, and Put writes through that handle in the loops over
      // thousands of cells.
      const auto ninki = b.Ref("zNinki");
      // File types 2 to 6 are quinella, quinella place, exacta, trio and trifecta.
      const BetType bet = type == 2 ? kQuinella : type == 3 ? kWide : type == 4 ? kExacta : type == 5 ? kTrio : kTrifecta;
      // Widths: 5 for each end of the quinella-place range, 7 for trifecta and 6 otherwise. top is
      // the largest value each width holds.
      const std::size_t width = type == 3 ? 5 : type == 6 ? 7 : 6;
      const std::size_t ninkiWidth = type == 6 ? 4 : 3;
      const auto odds = type == 3 ? b.Ref("zWideL") : b.Ref("zOdds");
      const auto high = type == 3 ? b.Ref("zWideH") : odds;
      const bool triple = type >= 5;
      // Pair types have no third horse, so u3 is only a placeholder and is never written for them.
      const auto u3 = triple ? b.Ref("zUma3") : u1;
      const std::string_view dashes = "-------";
      const int top = width == 5 ? 99999 : width == 6 ? 999999 : 9999999;
      const auto cell = [&](int a, int c, int d) {
        const int k = type == 2 || type == 3 ? QuinellaCell(a, c)
                      : type == 4           ? ExactaCell(a, c)
                      : type == 5           ? TrioCellOf(a, c, d)
                                            : TrifectaCell(a, c, d);
        // A combination with any scratched horse is cancelled: every odds and popularity field of
        // its cell gets dashes.
        const bool gone = !starts(a) || !starts(c) || (triple && !starts(d));
        b.Put(u1, k, a).Put(u2, k, c);
        if (triple) b.Put(u3, k, d);
        if (gone) {
          b.Put(odds, k, dashes.substr(0, width)).Put(ninki, k, dashes.substr(0, ninkiWidth));
          if (type == 3) b.Put(high, k, dashes.substr(0, width));
          return;
        }
        if (type == 3) {
          b.Put(odds, k, std::min(book.OddsLow10(bet, k), top)).Put(high, k, std::min(book.OddsHigh10(bet, k), top));
        } else {
          b.Put(odds, k, std::min(book.Odds10(bet, k), top));
        }
        b.Put(ninki, k, book.Popularity(bet, k));
      };
      for (int a = 1; a <= n; ++a)
        for (int c = 1; c <= n; ++c) {
          // Quinella and quinella place are unordered, so each pair is visited once with a < c;
          // exacta visits both orders.
          if (a == c || ((type == 2 || type == 3) && c < a)) continue;
          if (!triple) {
            cell(a, c, 0);
            continue;
          }
          for (int d = 1; d <= n; ++d) {
            // Trio takes each a < c < d once; trifecta takes every ordered triple.
            if (d == a || d == c || (type == 5 && (c < a || d < c))) continue;
            cell(a, c, d);
          }
        }
      b.Set("Hatubai", "7").Set("HyoUma", Digits(book.pool[bet], 11));
      break;
    }
  }
  return b.Bytes();
}

std::string SampleRecords::H1(const SampleRace& r, const RaceBook& book, char kubun,
                              const std::string& makeDate) const {
  RecordBuilder b = Header("H1", kubun, makeDate);
  RaceKey(b, r);
  const int n = book.runners;
  b.Set("Tosu", n).Set("SyussoTosu", r.Starters()).Set("FukCount", "3");
  for (int i = 1; i <= 7; ++i) b.Set("Hatubai", i, "7");
  for (int i = 1; i <= 28; ++i)
    b.Set("HenkanUma", i, i <= n && !book.starts[static_cast<std::size_t>(i - 1)] ? "1" : "0");
  const BracketRefunds brackets = BracketRefundsOf(book);
  for (int w = 1; w <= 8; ++w) {
    b.Set("HenkanWak", w, brackets.bracket[static_cast<std::size_t>(w)] ? "1" : "0");
    b.Set("HenkanDoWak", w, brackets.sameBracket[static_cast<std::size_t>(w)] ? "1" : "0");
  }
  // Every slot names its combination; slots of horses that do not run count zero.
  const auto votes = [&](BetType t, int cell, bool exists) { return exists ? book.Votes(t, cell) : 0LL; };
  // Win and place always fill 28 slots; numbers above the field size count zero votes with
  // popularity 0. A scratched horse's cells count zero because its chance is zero.
  for (int h = 1; h <= 28; ++h) {
    const bool exists = h <= n;
    b.Set("HyoTan_Uma", h, h).Set("HyoTan", h, votes(kWin, h, exists)).Set("HyoTan_Ninki", h, exists ? book.Popularity(kWin, h) : 0);
    b.Set("HyoFuk_Uma", h, h).Set("HyoFuk", h, votes(kPlace, h, exists)).Set("HyoFuk_Ninki", h, exists ? book.Popularity(kPlace, h) : 0);
  }
  // All 36 bracket pairs are written however many brackets are used. Pairs without chance get zero
  // votes and popularity 0.
  for (int a = 1; a <= 8; ++a)
    for (int c = a; c <= 8; ++c) {
      const int cell = BracketPairCell(a, c);
      b.Set("HyoWak_Uma1", cell, a).Set("HyoWak_Uma2", cell, c);
      b.Set("HyoWak", cell, votes(kBracket, cell, true)).Set("HyoWak_Ninki", cell, book.Popularity(kBracket, cell));
    }
  // The big groups, each field resolved once.
  struct Group {
    BetType type;
    std::array<RecordBuilder::FieldRef, 3> horses;
    int horseCount;
    RecordBuilder::FieldRef count, ninki;
  };
  // Resolves a group's handles once: up to three horse fields plus its count and popularity
  // fields.
  const auto group = [&](BetType t, std::initializer_list<const char*> horses, const char* count, const char* ninki) {
    Group g{t, {}, 0, b.Ref(count), b.Ref(ninki)};
    for (const char* h : horses) g.horses[static_cast<std::size_t>(g.horseCount++)] = b.Ref(h);
    return g;
  };
  const auto fill = [&](const Group& g, int cell, std::array<int, 3> horses, bool exists) {
    for (int k = 0; k < g.horseCount; ++k) b.Put(g.horses[static_cast<std::size_t>(k)], cell, horses[static_cast<std::size_t>(k)]);
    b.Put(g.count, cell, votes(g.type, cell, exists)).Put(g.ninki, cell, exists ? book.Popularity(g.type, cell) : 0);
  };
  const Group quinella = group(kQuinella, {"HyoUma_Uma1", "HyoUma_Uma2"}, "HyoUma", "HyoUma_Ninki");
  const Group wide = group(kWide, {"HyoWide_Uma1", "HyoWide_Uma2"}, "HyoWide", "HyoWide_Ninki");
  const Group exacta = group(kExacta, {"HyoTan2_Uma1", "HyoTan2_Uma2"}, "HyoTan2", "HyoTan2_Ninki");
  const Group trio = group(kTrio, {"HyoFuk3_Uma1", "HyoFuk3_Uma2", "HyoFuk3_Uma3"}, "HyoFuk3", "HyoFuk3_Ninki");
  // Every cell up to kMaxHorses is written, registered or not. Exacta needs both numbers within
  // the field. For the ascending quinella, quinella-place and trio loops, the largest number (c,
  // or d) decides.
  for (int a = 1; a <= kMaxHorses; ++a)
    for (int c = 1; c <= kMaxHorses; ++c) {
      if (a == c) continue;
      fill(exacta, ExactaCell(a, c), {a, c, 0}, a <= n && c <= n);
      if (c < a) continue;
      fill(quinella, QuinellaCell(a, c), {a, c, 0}, c <= n);
      fill(wide, QuinellaCell(a, c), {a, c, 0}, c <= n);
      for (int d = c + 1; d <= kMaxHorses; ++d) fill(trio, TrioCellOf(a, c, d), {a, c, d}, d <= n);
    }
  // Seven totals here; the trifecta totals are written by H6.
  const BetType totals[7] = {kWin, kPlace, kBracket, kQuinella, kWide, kExacta, kTrio};
  for (int i = 1; i <= 7; ++i) {
    b.Set("HyoTotal", i, book.pool[totals[i - 1]]);
    b.Set("HyoTotalHenkan", i, book.returned[totals[i - 1]]);
  }
  return b.Bytes();
}

std::string SampleRecords::H6(const SampleRace& r, const RaceBook& book, char kubun,
                              const std::string& makeDate) const {
  RecordBuilder b = Header("H6", kubun, makeDate);
  RaceKey(b, r);
  const int n = book.runners;
  b.Set("Tosu", n).Set("SyussoTosu", r.Starters()).Set("Hatubai", "7");
  for (int i = 1; i <= 18; ++i)
    b.Set("HenkanUma", i, i <= n && !book.starts[static_cast<std::size_t>(i - 1)] ? "1" : "0");
  const auto u1 = b.Ref("HyoTan3_Uma1"), u2 = b.Ref("HyoTan3_Uma2"), u3 = b.Ref("HyoTan3_Uma3");
  const auto count = b.Ref("HyoTan3"), ninki = b.Ref("HyoTan3_Ninki");
  // Every ordered triple of different numbers up to kMaxHorses is written, with votes only when
  // all three numbers are registered.
  for (int a = 1; a <= kMaxHorses; ++a)
    for (int c = 1; c <= kMaxHorses; ++c)
      for (int d = 1; d <= kMaxHorses; ++d) {
        if (a == c || a == d || c == d) continue;
        const int cell = TrifectaCell(a, c, d);
        const bool exists = a <= n && c <= n && d <= n;
        b.Put(u1, cell, a).Put(u2, cell, c).Put(u3, cell, d);
        b.Put(count, cell, exists ? book.Votes(kTrifecta, cell) : 0LL);
        b.Put(ninki, cell, exists ? book.Popularity(kTrifecta, cell) : 0);
      }
  b.Set("HyoTotal", book.pool[kTrifecta]).Set("HyoTotalHenkan", book.returned[kTrifecta]);
  return b.Bytes();
}

namespace {

// mmddhhmm of a time `minutesBefore` the race's start.
std::string Announced(const SampleRace& r, int minutesBefore) {
  // Example: start "1540" and 70 minutes before give 15·60 + 40 - 70 = 870 minutes, written as the
  // date's mmdd followed by "1430".
  const int m = std::stoi(r.start.substr(0, 2)) * 60 + std::stoi(r.start.substr(2)) - minutesBefore;
  return r.date.substr(4) + Two(m / 60) + Two(m % 60);
}

}  // namespace

std::string SampleRecords::WH(const SampleRace& r, const std::string& makeDate) const {
  RecordBuilder b = Header("WH", '1', makeDate);
  RaceKey(b, r);
  b.Set("HappyoTime", Announced(r, 70));
  for (const SampleRunner& x : r.runners) {
    // Fields are indexed by horse number. A horse with an abnormality shows zero weight and a
    // blank change.
    const int i = x.uma;
    b.Set("UmaNo", i, x.uma).Set("Bamei", i, w_.horses[static_cast<std::size_t>(x.horse)].name);
    if (x.abnormality) {
      b.Set("Batai", i, "000").Set("ZogenFugo", i, " ").Set("ZogenSa", i, "   ");
    } else {
      b.Set("Batai", i, Digits(x.bodyWeight, 3));
      b.Set("ZogenFugo", i, x.change == 0 ? " " : x.change > 0 ? "+" : "-");
      b.Set("ZogenSa", i, Digits(std::abs(x.change), 3));
    }
  }
  return b.Bytes();
}

std::string SampleRecords::DM(const SampleRace& r, const std::string& makeDate) const {
  RecordBuilder b = Header("DM", '3', makeDate);
  RaceKey(b, r);
  // Keeps only the hhmm part of the time 60 minutes before the start.
  b.Set("MakeTime", Announced(r, 60).substr(4));
  for (const SampleRunner& x : r.runners) {
    const int i = x.uma;
    b.Set("UmaNo", i, x.uma).Set("DataMiningTime", i, Digits(x.dmTime, 5));
    b.Set("GosaP", i, x.dmPlus).Set("GosaM", i, x.dmMinus);
  }
  return b.Bytes();
}

std::string SampleRecords::JC(const SampleRace& r, const SampleRunner& x, const std::string& makeDate) const {
  RecordBuilder b = Header("JC", '1', makeDate);
  RaceKey(b, r);
  const SamplePerson& after = w_.jockeys[static_cast<std::size_t>(x.jockey)];
  // Needs a runner whose jockeyBefore is a valid jockey index.
  const SamplePerson& before = w_.jockeys[static_cast<std::size_t>(x.jockeyBefore)];
  b.Set("UmaNo", x.uma).Set("Bamei", w_.horses[static_cast<std::size_t>(x.horse)].name);
  // Announce times are fixed per record type: 09:30 here, 08:05 for scratches, 11:30 for
  // start-time changes and 12:25 for course changes.
  b.Set("HappyoTime", r.date.substr(4) + "0930");
  b.Set("Futan", x.futan).Set("KisiCode", after.code).SetKanji("Kisi", after.Name());
  b.Set("Minarai", std::to_string(after.apprentice));
  b.SetAt(117, 3, x.futan).SetAt(120, 5, before.code);
  // The earlier jockey's name is padded with twelve full-width spaces before going into the
  // 34-byte field.
  b.SetAt(125, 34, before.Name() + "　　　　　　　　　　　　").SetAt(159, 1, std::to_string(before.apprentice));
  return b.Bytes();
}

std::string SampleRecords::AV(const SampleRace& r, const SampleRunner& x, const std::string& makeDate) const {
  RecordBuilder b = Header("AV", '1', makeDate);
  RaceKey(b, r);
  b.Set("HappyoTime", r.date.substr(4) + "0805").Set("UmaNo", x.uma);
  b.Set("Bamei", w_.horses[static_cast<std::size_t>(x.horse)].name).Set("JiyuKubun", "001");
  return b.Bytes();
}

std::string SampleRecords::TC(const SampleRace& r, const std::string& makeDate) const {
  RecordBuilder b = Header("TC", '1', makeDate);
  RaceKey(b, r);
  b.Set("HappyoTime", r.date.substr(4) + "1130");
  // With no recorded earlier time, before and after show the same start.
  b.Set("HassoTimeAfter", r.start).Set("HassoTimeBefore", r.startBefore.empty() ? r.start : r.startBefore);
  return b.Bytes();
}

std::string SampleRecords::CC(const SampleRace& r, const std::string& makeDate) const {
  RecordBuilder b = Header("CC", '1', makeDate);
  RaceKey(b, r);
  // Without a course change, the before values repeat the current plan.
  const SampleRaceSpec& before = r.courseChanged ? r.specBefore : r.plan;
  b.Set("HappyoTime", r.date.substr(4) + "1225");
  b.Set("KyoriAfter", r.plan.distance).Set("TrackCDAfter", r.plan.track);
  b.Set("KyoriBefore", before.distance).Set("TrackCDBefore", before.track).Set("JiyuCD", "1");
  return b.Bytes();
}

std::string SampleRecords::WE(const SampleWeather& we, const std::string& makeDate) const {
  RecordBuilder b = Header("WE", '1', makeDate);
  RaceKey(b, we.date, we.course, we.kaiji, we.nichi, 0);
  // HenkoID is "2" when the weather entry is flagged as a change, "1" otherwise.
  b.Set("HappyoTime", we.time).Set("HenkoID", we.change ? "2" : "1");
  b.Set("TenkoCD", std::to_string(we.weather)).Set("SibaBabaCD", std::to_string(we.goingTurf));
  b.Set("DirtBabaCD", std::to_string(we.goingDirt));
  b.Set("TenkoCDBefore", std::to_string(we.weatherBefore));
  b.Set("SibaBabaCDBefore", std::to_string(we.goingTurfBefore));
  b.Set("DirtBabaCDBefore", std::to_string(we.goingDirtBefore));
  return b.Bytes();
}

std::string SampleRecords::TK(const SampleRegistration& reg, char kubun, const std::string& makeDate) const {
  RecordBuilder b = Header("TK", kubun, makeDate);
  RaceKey(b, reg.date, reg.course, reg.kaiji, reg.nichi, reg.number);
  const SampleRaceSpec& s = reg.plan;
  b.SetAt(28, 1, WeekdayCode(reg.date)).SetAt(29, 4, s.tokuNo);
  b.SetKanji("Hondai", s.name).SetKanji("Fukudai", "").SetKanji("Ryakusyo6", ShortRaceName(s.name, 6));
  if (s.grade != ' ') b.Set("Grade", std::string(1, s.grade));
  b.Set("Sara", s.sara).Set("Kigo", s.kigo).Set("Juryo", std::string(1, s.juryo));
  // Condition slot 1 is always "000"; slots 2–5 carry the race's condition.
  for (int g = 1; g <= 5; ++g) b.Set("JyokenCD", g, g == 1 ? std::string("000") : s.condition);
  b.Set("Kyori", s.distance).Set("TrackRyaku", s.track).Set("Course", "A ");
  b.Set("Tosu", static_cast<int>(reg.horses.size()));
  // Handicaps are announced after the first publication.
  const bool weights = !(kubun == '1' && s.juryo == '1');
  for (std::size_t i = 0; i < reg.horses.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const SampleHorse& h = w_.horses[static_cast<std::size_t>(reg.horses[i])];
    const SamplePerson& t = w_.trainers[static_cast<std::size_t>(h.trainer)];
    // Registered horses are numbered from 1 in registration order.
    b.Set("UmaNo", n, n).Set("UmaKetto", n, h.ketto).Set("UmaBamei", n, h.name).Set("UmaKigo", n, "00");
    b.Set("UmaSex", n, std::to_string(h.sex)).Set("UmaTozai", n, std::to_string(t.tozai));
    b.Set("UmaChokCode", n, t.code).Set("UmaChok", n, t.ShortName());
    // Weights are written as 0 only when kubun is '1' and juryo is '1'; every other case writes
    // each horse's weight.
    b.Set("UmaFutan", n, weights ? reg.futan[i] : 0).Set("UmaKoryu", n, "0");
  }
  return b.Bytes();
}

std::string SampleRecords::RC(const SampleRace& r, const std::string& makeDate) const {
  RecordBuilder b = Header("RC", '1', makeDate);
  b.Set("RecInfoKubun", "1");
  // The record was set some years ago at the same course.
  SampleRandom rng = SampleRandom::For("record" + r.course + r.plan.track + std::to_string(r.plan.distance));
  // Seeded by course, track and distance, so every race over the same course gets the same record.
  // The date is 1–9 years back, with month 4–11 and day 1–28.
  const int year = std::stoi(r.date.substr(0, 4)) - rng.Between(1, 9);
  RaceKey(b, std::to_string(year) + Two(rng.Between(4, 11)) + Two(rng.Between(1, 28)), r.course,
          rng.Between(1, 5), rng.Between(1, 8), rng.Between(1, 12));
  b.Set("G1_Number", "0000").Set("Kyori", r.plan.distance).Set("TrackCD", r.plan.track).Set("RecKubun", "2");
  const double perFurlong = r.plan.jump ? 13.6 : r.plan.turf ? 11.4 : 11.9;
  // The time is the distance in 200 m units times a per-unit pace, minus up to 0.8 s. Example:
  // turf 1600 m gives 8 × 11.4 × 10 ≈ 912 tenths before 0–8 tenths are taken off.
  b.Set("Time", TimeField(static_cast<int>(r.plan.distance / 200.0 * perFurlong * 10) - rng.Between(0, 8)));
  const SampleHorse& holder = w_.horses[static_cast<std::size_t>(rng.Between(0, static_cast<int>(w_.horses.size()) - 1))];
  const SamplePerson& jockey = w_.jockeys[static_cast<std::size_t>(rng.Between(0, static_cast<int>(w_.jockeys.size()) - 1))];
  b.SetAt(110, 10, holder.ketto).Set("Bamei", 1, holder.name).Set("Futan", 1, 570);
  b.SetKanji("Kisi", jockey.Name(), 1);
  return b.Bytes();
}

std::string SampleRecords::UM(int horse, const std::string& makeDate, std::size_t length) const {
  const SampleHorse& h = w_.horses[static_cast<std::size_t>(horse)];
  RecordBuilder b = Header("UM", '4', makeDate, length);
  b.Set("KettoNo", h.ketto).SetAt(22, 1, "0");
  b.Set("BirthDateYear", h.birth.substr(0, 4)).Set("BirthDateMonth", h.birth.substr(4, 2));
  b.Set("BirthDateDay", h.birth.substr(6, 2)).SetAt(47, 36, h.name);
  // Fourteen pedigree slots, in the order h.pedigree holds the names.
  for (int i = 1; i <= 14; ++i) b.SetKanji("KettoBamei", h.pedigree[static_cast<std::size_t>(i - 1)], i);
  b.SetKanji("Breeder", w_.breeders[static_cast<std::size_t>(h.breeder)].name);
  b.SetKanji("Sanchi", w_.breeders[static_cast<std::size_t>(h.breeder)].place);
  b.SetKanji("Banusi", w_.owners[static_cast<std::size_t>(h.owner)].name);

  // Counts from the runs in the sample plus a career before it.
  std::array<int, 6> total{}, tracks[7]{}, goings[12]{}, bands[6]{};
  std::array<int, 4> styles{};
  long long flatPrize = 0, jumpPrize = 0;
  // Grids count places 1–5, plus 6 for anything worse. Rows are 7 track rows, 12 going rows (turf
  // 1–4, dirt 5–8, jump 9–12) and 6 distance bands, with four running styles besides.
  const auto count = [&](const SampleRaceSpec& s, int going, int place, int style, long long prize) {
    // Places are clamped to 1..6, so a tenth place counts in the sixth column.
    const std::size_t p = static_cast<std::size_t>(std::clamp(place, 1, 6) - 1);
    ++total[p];
    ++tracks[TrackRow(s) - 1][p];
    const int goingRow = (s.jump ? 8 : s.turf ? 0 : 4) + std::clamp(going, 1, 4);
    ++goings[goingRow - 1][p];
    if (!s.jump) {
      // Bands split at 1600 and 2200 m, and dirt adds 3; a 2000 m dirt race goes to band 5. Jump
      // races get no band.
      const int band = (s.distance <= 1600 ? 1 : s.distance <= 2200 ? 2 : 3) + (s.turf ? 0 : 3);
      ++bands[band - 1][p];
    }
    if (style >= 1 && style <= 4) ++styles[static_cast<std::size_t>(style - 1)];
    (s.jump ? jumpPrize : flatPrize) += prize;
  };
  // Only runs without an abnormality count, and a finish past fifth counts as 6.
  for (int i : w_.PastRacesOf(horse)) {
    const SampleRace& r = w_.races[static_cast<std::size_t>(i)];
    for (const SampleRunner& x : r.runners)
      if (x.horse == horse && x.abnormality == 0)
        count(r.plan, r.plan.turf ? r.goingTurf : r.goingDirt, x.finish > 5 ? 6 : x.finish, x.judgedStyle, x.prize);
  }
  SampleRandom rng = SampleRandom::For("career" + h.ketto);
  // The number of made-up earlier runs is the year difference minus two, times 0–5. A difference
  // of 4 gives 0 to 10 runs, and a difference of 2 or less gives none.
  const int earlier = std::max(0, std::stoi(makeDate.substr(0, 4)) - std::stoi(h.birth.substr(0, 4)) - 2) * rng.Between(0, 5);
  for (int k = 0; k < earlier; ++k) {
    SampleRaceSpec s;
    s.turf = rng.Chance(0.55);
    s.distance = 1200 + 200 * rng.Between(0, 7);
    s.track = s.turf ? (rng.Chance(0.4) ? "11" : "17") : (rng.Chance(0.4) ? "23" : "24");
    const int place = rng.Between(1, 12);
    // Going is 1 in 80% of made-up runs. A made-up win earns 55000, and every made-up run uses the
    // horse's own style.
    count(s, rng.Chance(0.8) ? 1 : rng.Between(2, 4), place > 5 ? 6 : place, h.style, place == 1 ? 55000 : 0);
  }
  b.Set("RuikeiHonsyoHeiti", flatPrize).Set("RuikeiHonsyoSyogai", jumpPrize);
  // The Syutoku totals are half of the matching Honsyo totals.
  b.Set("RuikeiSyutokuHeichi", flatPrize / 2).Set("RuikeiSyutokuSyogai", jumpPrize / 2);
  for (int p = 1; p <= 6; ++p) {
    b.Set("ChakuSogo", p, total[static_cast<std::size_t>(p - 1)]);
    // ChakuSogo and ChakuChuo carry the same place totals.
    b.Set("ChakuChuo", p, total[static_cast<std::size_t>(p - 1)]);
    // Grid slots run row after row, six places each: row r, place p is slot (r - 1)·6 + p.
    for (int row = 1; row <= 7; ++row) b.Set("ChakuBaba", (row - 1) * 6 + p, tracks[row - 1][static_cast<std::size_t>(p - 1)]);
    for (int row = 1; row <= 12; ++row) b.Set("ChakuJotai", (row - 1) * 6 + p, goings[row - 1][static_cast<std::size_t>(p - 1)]);
    for (int row = 1; row <= 6; ++row) b.Set("ChakuKyori", (row - 1) * 6 + p, bands[row - 1][static_cast<std::size_t>(p - 1)]);
  }
  for (int s = 1; s <= 4; ++s) b.Set("Kyakusitu", s, styles[static_cast<std::size_t>(s - 1)]);
  return b.Bytes();
}

namespace {

// Statistics of a jockey or trainer: three blocks (this year, last year, career), each with
// flat and jump counts and the flat counts spread over courses and distances.
void StaffStatistics(RecordBuilder& b, const SamplePerson& p, const std::string& today, bool rider) {
  const int year = std::stoi(today.substr(0, 4));
  SampleRandom rng = SampleRandom::For("stats" + p.code + (rider ? "KS" : "CH"));
  const char* names[3] = {"Honnen", "Zennen", "Ruikei"};
  const int careerYears = std::max(1, year - std::stoi(p.licence.substr(0, 4)));
  for (int y = 1; y <= 3; ++y) {
    // This year's block gets 85% of a full year's rides and last year's a full year. The career
    // block gets a full year times the years since the licence, at least 1.
    const double scale = y == 1 ? 0.85 : y == 2 ? 1.0 : careerYears;
    // Example: a rider with skill 0.5 rides 380 × 1.5 = 570 times last year. A win rate of 0.14
    // gives 79 wins, 75 seconds, 71 thirds, 45 fourths, 45 fifths and 255 others.
    const int rides = static_cast<int>((rider ? 380 : 260) * scale * (1 + p.skill));
    // The win rate stays between 2% and 22% whatever the skill.
    const double winRate = std::clamp(0.08 + p.skill * 0.12, 0.02, 0.22);
    std::array<int, 6> flat{};
    flat[0] = static_cast<int>(rides * winRate);
    flat[1] = static_cast<int>(rides * winRate * 0.95);
    flat[2] = static_cast<int>(rides * winRate * 0.9);
    flat[3] = static_cast<int>(rides * 0.08);
    flat[4] = static_cast<int>(rides * 0.08);
    flat[5] = std::max(0, rides - flat[0] - flat[1] - flat[2] - flat[3] - flat[4]);
    std::array<int, 6> jump{};
    // Jump counts are drawn only for codes ending in '7'; everyone else has none.
    if (p.code.back() == '7') {
      for (int k = 0; k < 6; ++k) jump[static_cast<std::size_t>(k)] = rng.Between(0, 6) * (k == 5 ? 3 : 1);
    }
    // Year fields hold this year, last year, and 0 for the career block.
    b.Set("HonZenRuikei_SetYear", y, y == 3 ? 0 : year - y + 1);
    const long long prize = static_cast<long long>(flat[0]) * 1200000 + flat[1] * 480000LL + flat[2] * 300000LL;
    b.Set("SyokinHeichiHon", y, prize).Set("SyokinSyogaiHon", y, static_cast<long long>(jump[0]) * 900000);
    b.Set("SyokinHeichiFuka", y, prize / 20).Set("SyokinSyogaiFuka", y, 0LL);
    for (int k = 1; k <= 6; ++k) {
      b.Set(std::string("ChakuKaisuHeichi_") + names[y - 1], k, flat[static_cast<std::size_t>(k - 1)]);
      b.Set(std::string("ChakuKaisuSyogai_") + names[y - 1], k, jump[static_cast<std::size_t>(k - 1)]);
    }
    // Courses: flat counts spread over the ten courses, jump counts over three of them.
    const std::string jyo = std::string("ChakuKaisuJyo_") + names[y - 1];
    const std::string kyori = std::string("ChakuKaisuKyori_") + names[y - 1];
    for (int k = 1; k <= 6; ++k) {
      int left = flat[static_cast<std::size_t>(k - 1)];
      std::array<int, 10> courses{};
      // Nine courses each take a random part of what is left, up to a third plus one, and the
      // tenth takes the rest, so the course counts add up to the place count.
      for (int c = 0; c < 9 && left > 0; ++c) {
        const int part = rng.Between(0, left / 3 + 1);
        courses[static_cast<std::size_t>(c)] = std::min(part, left);
        left -= courses[static_cast<std::size_t>(c)];
      }
      courses[9] += left;
      // Jump rides all at one course (the sixth, whose jump course is the busiest).
      for (int c = 0; c < 10; ++c) {
        // Each course has a flat slot (2c) and a jump slot (2c + 1), six places each.
        b.Set(jyo, (2 * c) * 6 + k, courses[static_cast<std::size_t>(c)]);
        b.Set(jyo, (2 * c + 1) * 6 + k, c == 5 ? jump[static_cast<std::size_t>(k - 1)] : 0);
      }
      left = flat[static_cast<std::size_t>(k - 1)];
      for (int d = 0; d < 6; ++d) {
        // Distance bands split the same count with parts up to half of what is left plus one; the
        // sixth band takes the rest.
        const int part = d == 5 ? left : std::min(left, rng.Between(0, left / 2 + 1));
        b.Set(kyori, d * 6 + k, part);
        left -= part;
      }
    }
  }
}

// The latest graded wins: this week's graded races the person won, then earlier ones made up.
void GradedWins(RecordBuilder& b, const SampleWorld& w, int person, bool rider) {
  struct Win {
    std::string date, course;
    int kaiji, nichi, number, runners;
    std::string name;
    char grade;
    int horse;
  };
  std::vector<Win> wins;
  for (const SampleRace& r : w.races) {
    // Only races graded 'A' to 'C' with a finishing order count, and the winner is the first
    // runner in that order.
    if (r.plan.grade < 'A' || r.plan.grade > 'C' || r.order.empty()) continue;
    const SampleRunner& x = r.runners[static_cast<std::size_t>(r.order[0])];
    const int who = rider ? x.jockey : w.horses[static_cast<std::size_t>(x.horse)].trainer;
    if (who == person) wins.push_back({r.date, r.course, r.kaiji, r.nichi, r.number, static_cast<int>(r.runners.size()), r.plan.name, r.plan.grade, x.horse});
  }
  // Dates are yyyymmdd strings, so comparing them as text puts the latest first.
  std::sort(wins.begin(), wins.end(), [](const Win& a, const Win& z) { return a.date > z.date; });
  SampleRandom rng = SampleRandom::For(std::string("graded") + (rider ? "KS" : "CH") + std::to_string(person));
  const int year = std::stoi(w.today.substr(0, 4));
  static const char* kOld[] = {"青葉賞", "朝日杯", "若草ステークス", "白鷺記念", "初夏ステークス", "紅梅賞"};
  // Up to three wins in total. Each missing one is made up with 60% chance, and the first failed
  // draw stops. Each made-up win is dated one year further back per win already listed.
  while (wins.size() < 3 && rng.Chance(0.6)) {
    const int y = year - 1 - static_cast<int>(wins.size());
    wins.push_back({std::to_string(y) + Two(rng.Between(3, 11)) + Two(rng.Between(1, 28)),
                    w.courses[static_cast<std::size_t>(rng.Between(0, 2))], rng.Between(1, 5), rng.Between(1, 8), 11,
                    rng.Between(12, 18), kOld[rng.Between(0, 5)], "ABC"[rng.Between(0, 2)],
                    rng.Between(0, static_cast<int>(w.horses.size()) - 1)});
  }
  for (std::size_t s = 0; s < 3; ++s) {
    const int n = static_cast<int>(s) + 1;
    if (s >= wins.size()) {
      // Unused slots get zeros in their number fields.
      for (const char* f : {"Jusyo_Year", "Jusyo_Month", "Jusyo_Day", "Jusyo_Baba", "Jusyo_Kaiji", "Jusyo_Nichi",
                            "Jusyo_Race", "Jusyo_Tosu", "Jusyo_Ketto"})
        b.Fill(f, '0', n);
      continue;
    }
    const Win& v = wins[s];
    const SampleHorse& h = w.horses[static_cast<std::size_t>(v.horse)];
    b.Set("Jusyo_Year", n, v.date.substr(0, 4)).Set("Jusyo_Month", n, v.date.substr(4, 2));
    b.Set("Jusyo_Day", n, v.date.substr(6, 2)).Set("Jusyo_Baba", n, v.course);
    b.Set("Jusyo_Kaiji", n, v.kaiji).Set("Jusyo_Nichi", n, v.nichi).Set("Jusyo_Race", n, v.number);
    b.SetKanji("Jusyo_Hondai", v.name, n).SetKanji("Jusyo_Ryaku10", ShortRaceName(v.name, 10), n);
    b.SetKanji("Jusyo_Ryaku6", ShortRaceName(v.name, 6), n).SetKanji("Jusyo_Ryaku3", ShortRaceName(v.name, 3), n);
    b.Set("Jusyo_Grade", n, std::string(1, v.grade)).Set("Jusyo_Tosu", n, v.runners);
    b.Set("Jusyo_Ketto", n, h.ketto).Set("Jusyo_Bamei", n, h.name);
  }
}

}  // namespace

std::string SampleRecords::KS(int jockey, const std::string& makeDate) const {
  const SamplePerson& p = w_.jockeys[static_cast<std::size_t>(jockey)];
  RecordBuilder b = Header("KS", '2', makeDate);
  b.Set("KisiCode", p.code).Set("DelKubun", "0").Set("LisenceDay", p.licence).Set("LisenceDel", "00000000");
  b.Set("BirthDay", p.birth).SetKanji("Kisi", p.Name()).SetAt(76, 34, "");
  b.Set("KisiKanaMyoji", p.kanaFamily).Set("KisiKanaName", p.kanaGiven);
  b.SetKanji("KisiRyaku", p.ShortName()).Set("KisiEng", p.roman);
  // Sikaku uses the same last-character test that decides jump statistics.
  b.Set("Sex", "1").Set("Sikaku", p.code.back() == '7' ? "1" : "2");
  b.Set("Minarai", std::to_string(p.apprentice)).Set("Tozai", std::to_string(p.tozai)).SetKanji("Syotai", "");
  // A jockey with no stable (negative index) gets a zero trainer code and an empty name.
  if (p.stable >= 0) {
    const SamplePerson& t = w_.trainers[static_cast<std::size_t>(p.stable)];
    b.Set("ChokCode", t.code).SetKanji("Chok", t.ShortName());
  } else {
    b.Set("ChokCode", "00000").SetKanji("Chok", "");
  }
  // First ride and first win, flat only: the week the licence began.
  const long first = SampleDay(p.licence) + 5;
  // Counts five days past the licence date, then goes forward to weekday 6 of that week, which
  // WeekdayCode writes as Saturday.
  const std::string day = SampleDate(first - SampleWeekday(first) + 6);
  // The mount index is jockey × 7 modulo the number of horses, so it always names an existing
  // horse.
  const SampleHorse& mount = w_.horses[static_cast<std::size_t>(jockey * 7 % static_cast<int>(w_.horses.size()))];
  for (const char* prefix : {"Hatu_", "Hatu_Kachi_"}) {
    const std::string f = prefix;
    b.Set(f + "Year", 1, day.substr(0, 4)).Set(f + "Month", 1, day.substr(4, 2)).Set(f + "Day", 1, day.substr(6, 2));
    b.Set(f + "Baba", 1, w_.courses[static_cast<std::size_t>(jockey % 3)]).Set(f + "Kaiji", 1, 1).Set(f + "Nichi", 1, 1);
    // First ride and first win share the day and the horse: the ride is race 1 and the win race 5.
    // Slot 2 of each is zeroed.
    b.Set(f + "Race", 1, f == "Hatu_" ? 1 : 5).Set(f + "Tosu", 1, 16).Set(f + "KettoNo", 1, mount.ketto);
    b.Set(f + "Bamei", 1, mount.name);
    for (const char* part : {"Year", "Month", "Day", "Baba", "Kaiji", "Nichi", "Race", "Tosu", "KettoNo"})
      b.Fill(f + part, '0', 2);
    b.SetKanji(f + "Bamei", "", 2);
  }
  b.Set("Hatu_Kakutei", 1, 7).Set("Hatu_Ijo", 1, "0").Set("Hatu_Kakutei", 2, 0).Set("Hatu_Ijo", 2, "0");
  GradedWins(b, w_, jockey, true);
  StaffStatistics(b, p, w_.today, true);
  return b.Bytes();
}

std::string SampleRecords::CH(int trainer, const std::string& makeDate) const {
  const SamplePerson& p = w_.trainers[static_cast<std::size_t>(trainer)];
  RecordBuilder b = Header("CH", '2', makeDate);
  b.Set("ChokCode", p.code).Set("DelKubun", "0").Set("LisenceDay", p.licence).Set("LisenceDel", "00000000");
  b.Set("BirthDay", p.birth).SetKanji("Chok", p.Name());
  b.Set("ChokKanaMyoji", p.kanaFamily).Set("ChokKanaName", p.kanaGiven);
  b.SetKanji("ChokRyaku", p.ShortName()).Set("ChokEng", p.roman);
  b.Set("Sex", "1").Set("Tozai", std::to_string(p.tozai)).SetKanji("Syotai", "");
  // A trainer's graded wins are races won by horses whose trainer index is this one.
  GradedWins(b, w_, trainer, false);
  StaffStatistics(b, p, w_.today, false);
  return b.Bytes();
}

std::string SampleRecords::BR(int breeder, const std::string& makeDate) const {
  const SampleBreeder& br = w_.breeders[static_cast<std::size_t>(breeder)];
  RecordBuilder b = Header("BR", '2', makeDate);
  b.Set("BreederCode", br.code).SetKanji("BreederName", br.name).SetKanji("BreederNameBare", br.name);
  b.Set("BreederNameKana", "").Set("BreederNameRoman", "").SetKanji("Address", br.place);
  const int year = std::stoi(w_.today.substr(0, 4));
  // Prize and place counts are made up from the breeder's code, so they stay fixed for a breeder.
  // Year slot 2 gets year 0.
  SampleRandom rng = SampleRandom::For("breeder" + br.code);
  for (int y = 1; y <= 2; ++y) {
    b.Set("SetYear", y, y == 1 ? year : 0).Set("HonSyokinTotal", y, static_cast<long long>(rng.Between(100, 90000)) * 1000);
    b.Set("FukaSyokin", y, static_cast<long long>(rng.Between(0, 900)) * 1000);
  }
  for (int k = 1; k <= 6; ++k) b.Set("ChakuKaisu", k, rng.Between(0, k == 6 ? 300 : 40));
  return b.Bytes();
}

std::string SampleRecords::BN(int owner, const std::string& makeDate) const {
  const SampleOwner& o = w_.owners[static_cast<std::size_t>(owner)];
  RecordBuilder b = Header("BN", '2', makeDate);
  // Strips a leading company-form prefix for the bare name: "（株）青葉" gives "青葉". Person names pass
  // through unchanged.
  std::string bare = o.name;
  for (const char* form : {"（株）", "（有）"})
    if (bare.rfind(form, 0) == 0) bare = bare.substr(std::string(form).size());
  b.Set("BanusiCode", o.code).SetKanji("BanusiName", o.name).SetKanji("BanusiNameBare", bare);
  b.Set("BanusiNameKana", "").Set("BanusiNameRoman", "").SetKanji("Fukusyoku", o.colours);
  const int year = std::stoi(w_.today.substr(0, 4));
  SampleRandom rng = SampleRandom::For("owner" + o.code);
  for (int y = 1; y <= 2; ++y) {
    b.Set("SetYear", y, y == 1 ? year : 0).Set("HonSyokinTotal", y, static_cast<long long>(rng.Between(100, 50000)) * 1000);
    b.Set("FukaSyokin", y, static_cast<long long>(rng.Between(0, 500)) * 1000);
  }
  for (int k = 1; k <= 6; ++k) b.Set("ChakuKaisu", k, rng.Between(0, k == 6 ? 200 : 25));
  return b.Bytes();
}

std::string SampleRecords::HS(int horse, const std::string& makeDate) const {
  const SampleHorse& h = w_.horses[static_cast<std::size_t>(horse)];
  RecordBuilder b = Header("HS", '1', makeDate);
  b.Set("KettoNo", h.ketto).SetKanji("Syusai", SaleOrganiser(h.sale)).SetKanji("Sijyo", SaleMarket(h.sale));
  b.Set("GetMoney", h.price);
  return b.Bytes();
}

std::string SampleRecords::HY(int horse, const std::string& makeDate) const {
  const SampleHorse& h = w_.horses[static_cast<std::size_t>(horse)];
  RecordBuilder b = Header("HY", '1', makeDate);
  // The origin text comes from the horse's nameIndex, the same index that picks a name in
  // HorseName.
  b.Set("KettoNo", h.ketto).Set("Bamei", h.name).SetKanji("Yurai", NameOrigin(h.nameIndex));
  return b.Bytes();
}

std::string SampleRecords::YS(const std::string& date, const std::string& course, int kaiji, int nichi,
                              char kubun, const std::string& makeDate) const {
  RecordBuilder b = Header("YS", kubun, makeDate);
  RaceKey(b, date, course, kaiji, nichi, 0);
  b.Set("Youbi", WeekdayCode(date));
  // The day's graded races: this week's from the sample, other days' made up.
  struct Graded {
    SampleRaceSpec plan;
    int kai;
  };
  std::vector<Graded> graded;
  // Kai for a sample race is 40 plus its race number.
  for (const SampleRace& r : w_.races)
    if (r.thisWeek && r.date == date && r.course == course && r.plan.grade >= 'A' && r.plan.grade <= 'C')
      graded.push_back({r.plan, 40 + r.number});
  bool inSample = false;
  // A date with any race of this week, at any course, takes graded races only from the sample.
  // Other dates may get one made-up race.
  for (const SampleRace& r : w_.races) inSample = inSample || (r.thisWeek && r.date == date);
  if (!inSample) {
    SampleRandom rng = SampleRandom::For("schedule" + date + course);
    // 35% of other days get one graded race. Its name depends on the month, so months 11 and 12
    // reuse the first two names. Grade C is twice as likely as A or B. Its special number is 100 +
    // 7 × month, so month 4 gives "0128".
    if (rng.Chance(0.35)) {
      static const char* kNames[] = {"新春ステークス", "桜花記念", "青葉ステークス", "初夏賞", "七夕賞典",
                                     "夏空ステークス", "残暑特別", "菊月賞", "霜月ステークス", "師走記念"};
      SampleRaceSpec s;
      const int month = std::stoi(date.substr(4, 2));
      s.name = kNames[(month - 1) % 10];
      s.grade = "ABCC"[rng.Between(0, 3)];
      s.sara = "13";
      s.kigo = "N01";
      s.juryo = s.grade == 'A' ? '4' : '2';
      s.distance = 1200 + 200 * rng.Between(0, 9);
      s.track = rng.Chance(0.8) ? "17" : "24";
      s.tokuNo = "0" + std::to_string(100 + month * 7);
      graded.push_back({s, rng.Between(10, 80)});
    }
  }
  // Three slots: graded races past the third are not written, and missing ones are blanked.
  for (int slot = 1; slot <= 3; ++slot) {
    if (slot > static_cast<int>(graded.size())) {
      b.Set("TokuNo", slot, "0000").SetKanji("Hondai", "", slot).SetKanji("Ryakusyo10", "", slot);
      b.SetKanji("Ryakusyo6", "", slot).SetKanji("Ryakusyo3", "", slot).Set("Kai", slot, "000");
      b.Set("Grade", slot, " ").Set("Sara", slot, "00").Set("Kigo", slot, "000").Set("Juryo", slot, "0");
      b.Set("Kyori", slot, "0000").Set("Track", slot, "00");
      continue;
    }
    const Graded& g = graded[static_cast<std::size_t>(slot - 1)];
    b.Set("TokuNo", slot, g.plan.tokuNo).SetKanji("Hondai", g.plan.name, slot);
    b.SetKanji("Ryakusyo10", ShortRaceName(g.plan.name, 10), slot).SetKanji("Ryakusyo6", ShortRaceName(g.plan.name, 6), slot);
    b.SetKanji("Ryakusyo3", ShortRaceName(g.plan.name, 3), slot).Set("Kai", slot, g.kai);
    b.Set("Grade", slot, std::string(1, g.plan.grade)).Set("Sara", slot, g.plan.sara).Set("Kigo", slot, g.plan.kigo);
    b.Set("Juryo", slot, std::string(1, g.plan.juryo)).Set("Kyori", slot, g.plan.distance).Set("Track", slot, g.plan.track);
  }
  return b.Bytes();
}

}  // namespace corvane
