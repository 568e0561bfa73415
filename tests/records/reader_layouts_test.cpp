// Checks that hold for every layout of the supplement, registration, schedule, market and
// name-origin readers: fields inside the record, the registry's reader per type, and the
// shape of what inspect prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/jv_rec.h"
#include "records/jv_sch.h"
#include "records/jv_tok.h"
#include "records/reader_registry.h"
#include "records/record_fields.h"
#include "records/v_dmt.h"
#include "records/v_jokey.h"
#include "records/v_shijyo.h"
#include "records/v_tkg.h"
#include "records/v_yurai.h"

namespace corvane {
namespace {

// Both vSHIJYO layouts, the current and the older one, are listed, so every check below runs on
// all nine.
const RecordLayout* const kLayouts[] = {
    &JvRec::TypeLayout(),   &vTkg::TypeLayout(),      &vDmt::TypeLayout(),
    &vJokey::TypeLayout(),  &JvTok::TypeLayout(),     &vSHIJYO::TypeLayout(),
    &vSHIJYO::OlderLayout(), &vYURAI::TypeLayout(),   &JvSch::TypeLayout(),
};

// Derived members have no bytes and are skipped. An indexed member's last element starts stride ×
// (last - first) bytes after pos: with pos 10, len 2, stride 3 and indexes 1 to 4 it ends at byte
// 10 + 9 + 2 - 1 = 20, which must stay clear of the final two bytes. A stride below len would make
// elements overlap.
TEST(ReaderLayouts, EveryFieldLiesBeforeTheClosingCrLf) {
  for (const RecordLayout* layout : kLayouts) {
    for (const Member& m : layout->Members()) {
      if (m.derive) continue;
      const std::size_t span =
          m.Indexed() ? m.stride * static_cast<std::size_t>(m.last - m.first) : 0;
      EXPECT_GE(m.pos, 1u) << layout->Type() << " " << m.name;
      EXPECT_LE(m.pos + span + m.len - 1, layout->Length() - 2) << layout->Type() << " " << m.name;
      if (m.Indexed()) {
        EXPECT_GE(m.stride, m.len) << layout->Type() << " " << m.name;
      }
    }
  }
}

// Only the type is compared, not the length, so the test passes as long as the returned reader's
// layout has the same type.
TEST(ReaderLayouts, RegistryGivesEachTypeItsReader) {
  for (const RecordLayout* layout : kLayouts) {
    auto reader = MakeReaderFor(layout->Type(), layout->Length());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Layout().Type(), layout->Type());
  }
}

// No file is opened here. Indexed members get one line per index, so Zogen(1) and Zogen(18) must
// appear and Zogen(19) must not, which pins the range's end at 18.
TEST(ReaderLayouts, InspectListsFileCountAndEveryIndex) {
  vTkg w;
  const auto lines = w.Inspect();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "File");
  EXPECT_EQ(lines[1].first, "Count");
  std::vector<std::string> names;
  for (const auto& [name, value] : lines) names.push_back(name);
  for (const char* name : {"Zogen(1)", "Zogen(18)", "Batai(18)", "DateBabaRace", "Week"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_EQ(std::find(names.begin(), names.end(), "Zogen(19)"), names.end());
}

// WeightCarried puts a point before the last digit, so 565 gives 56.5. PackedTime splits five
// digits as 1, 2 and 2. Without must drop exactly two members, so each named member occurs once in
// the key.
TEST(ReaderLayouts, SharedFieldForms) {
  EXPECT_EQ(WeightCarried("570"), "57.0");
  EXPECT_EQ(WeightCarried("565"), "56.5");
  EXPECT_EQ(PackedTime("13456"), "1.34.56");
  EXPECT_EQ(PackedTime("05959"), "0.59.59");
  std::vector<Member> key = Without(RaceKeyMembers(), {"Race", "Nichi"});
  EXPECT_EQ(key.size(), RaceKeyMembers().size() - 2);
  EXPECT_TRUE(std::none_of(key.begin(), key.end(),
                           [](const Member& m) { return m.name == "Race" || m.name == "Nichi"; }));
  const std::vector<Member> header = HeaderMembers();
  ASSERT_EQ(header.size(), 3u);
  EXPECT_EQ(header[2].name, "MakeDate");
}

}  // namespace
}  // namespace corvane
