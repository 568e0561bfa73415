// The payout sheet "払戻": every entry of the day's list in its row whatever its tick, payout
// slots in their columns, returned horses packed from ER, race details only for final
// results, and the sheet's headers and formats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sheets/model/excel_constants.h"
#include "sheets/template/payout_sheet.h"
#include "sheets/template/payout_sheet_layout.h"
#include "tests/sheets/support/template_store.h"
#include "xlsx/cell_address.h"

namespace corvane {
namespace {

using testing::ReadBack;
using testing::RaceSheetStore;
using testing::TemplateStore;

class PayoutSheet : public ::testing::Test {
 protected:
  static constexpr const char* kTwoWins = "202612120501";
  static constexpr const char* kNoPayouts = "202612120502";
  static constexpr const char* kEntriesOnly = "202612120503";

  void SetUp() override {
    // Race 1: a dead heat for the win, three places, horses 3 and 12 returned, four exactas.
    store_.Save(testing::Race(kTwoWins, '7', 14).Set("LapTime", 1, 123).Set("LapTime", 25, 119));
    RecordBuilder hr = testing::RaceRecord("HR", kTwoWins, '2');
    hr.Set("Tan", 1, 5).Set("TanPay", 1, 350).Set("TanNinki", 1, 2);
    hr.Set("Tan", 2, 7).Set("TanPay", 2, 1230).Set("TanNinki", 2, 4);
    for (int n = 1; n <= 3; ++n) hr.Set("Fuk", n, n + 4).Set("FukPay", n, 110 * n).Set("FukNinki", n, n);
    hr.Set("Wak1", 1, 3).Set("Wak2", 1, 4).Set("WakPay", 1, 870).Set("WakNinki", 1, 3);
    for (int n = 1; n <= 4; ++n)
      hr.Set("Tan2_Uma1", n, n).Set("Tan2_Uma2", n, n + 5).Set("Tan2Pay", n, 10000 + n).Set("Tan2Ninki", n, 10 + n);
    hr.Set("Tan3_Uma1", 1, 5).Set("Tan3_Uma2", 1, 7).Set("Tan3_Uma3", 1, 1).Set("Tan3Pay", 1, 1234560LL).Set("Tan3Ninki", 1, 321);
    for (int h = 1; h <= 28; ++h) hr.Set("HenkanUma", h, h == 3 || h == 12 || h == 20 ? "1" : "0");
    store_.Save(hr);
    // Race 2: final result, no payouts. Race 3: entries only, payouts there.
    store_.Save(testing::Race(kNoPayouts, '7', 12));
    store_.Save(testing::Race(kEntriesOnly, '2', 12));
    RecordBuilder third = testing::RaceRecord("HR", kEntriesOnly, '1');
    third.Set("Tan", 1, 2).Set("TanPay", 1, 500).Set("TanNinki", 1, 1);
    store_.Save(third);

    auto& rows = store_.window.rows;
    rows = {RaceSheetStore::Row(kTwoWins, "東京", 14), RaceSheetStore::Row(kNoPayouts, "東京", 12),
            RaceSheetStore::Row(kEntriesOnly, "東京", 12)};
    rows[2].ticked = false;  // the sheet takes every entry, ticked or not
    // A key the store refuses: its files count as missing.
    rows.push_back(RaceSheetStore::Row("2026121205..", "東京", 12));
  }

  TemplateStore store_;
};

TEST_F(PayoutSheet, EveryEntryGoesToItsRowWithItsSlotsAndReturnedHorses) {
  const ExportResult result = store_.Run(WritePayoutSheet);
  ASSERT_TRUE(result.ok) << (store_.window.messages.empty() ? "" : store_.window.messages[0].text);
  EXPECT_TRUE(store_.window.messages.empty());
  for (const RaceRow& row : store_.window.rows) EXPECT_FALSE(row.ticked);
  EXPECT_EQ(store_.window.progressMax, 4 + 148);
  EXPECT_EQ(store_.window.progressValue, 147 + 4);
  EXPECT_THAT(store_.window.status[2], ::testing::EndsWith(" 秒"));

  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("払戻");
  auto text = [&](const char* cell) { return ReadBack::Text(sheet, cell); };

  // Race 1: both win slots (no horse column), the places, the bracket, four exactas.
  EXPECT_EQ(text("A2"), "46368");  // 2026/12/12 as a date
  EXPECT_EQ(sheet.Range("A2").NumberFormatLocal(), "yyyy/m/d");  // the typed date's own format
  for (auto [cell, value] : {std::pair{"B2", "東京"}, {"C2", "1"}, {"F2", "5"}, {"G2", "6"}, {"H2", "7"},
                            {"I2", ""}, {"K2", "350"}, {"L2", "2"}, {"M2", "1230"}, {"N2", "4"}, {"O2", ""},
                            {"P2", ""}, {"Q2", "110"}, {"V2", "3"}, {"W2", ""}, {"AA2", "3"}, {"AD2", "3"},
                            {"AE2", ""}, {"CM2", "4"}, {"CN2", "9"}, {"CO2", "10004"}, {"CP2", "14"},
                            {"CQ2", ""}, {"DN2", "5"}, {"DQ2", "1234560"}, {"DR2", "321"}, {"DS2", ""}})
    EXPECT_EQ(text(cell), value) << cell;
  // Returned horses 3 and 12 packed from ER; horse 20 lies beyond the eighteen looked at.
  EXPECT_EQ(text("ER2"), "3");
  EXPECT_EQ(text("ES2"), "12");
  EXPECT_EQ(text("ET2"), "");
  EXPECT_EQ(sheet.Range("ER2").Value().kind, CellContent::Kind::Number);
  // Race details and laps of a final result.
  EXPECT_EQ(text("FK2"), "東京");
  EXPECT_EQ(text("FO2"), "1540");
  EXPECT_EQ(text("GG2"), "12.3");
  EXPECT_EQ(text("HE2"), "11.9");

  // Race 2: no HR, so A to FI stay empty; its details are there.
  for (int column = 1; column <= Col("FI"); ++column)
    EXPECT_EQ(ReadBack::Text(sheet, xlsx::CellName(3, column)), "") << xlsx::CellName(3, column);
  EXPECT_EQ(text("FL3"), "2");
  // Race 3: entries only, so payouts without details.
  EXPECT_EQ(text("K4"), "500");
  EXPECT_EQ(text("FJ4"), "");
  // The refused key: nothing.
  EXPECT_EQ(text("A5"), "");
  EXPECT_EQ(text("FJ5"), "");
}

TEST_F(PayoutSheet, HeadersWidthsAndFormats) {
  ASSERT_TRUE(store_.Run(WritePayoutSheet).ok);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  Worksheet& sheet = back.Sheet("払戻");
  for (auto [cell, value] : {std::pair{"A1", "開催日"}, {"E1", "日"}, {"F1", "馬番"}, {"J1", "馬番"},
                            {"K1", "単勝"}, {"P1", "人気"}, {"AA1", "枠１"}, {"AO1", "馬連"}, {"BZ1", "人気"},
                            {"CC1", "馬単"}, {"DB1", "３連複"}, {"DQ1", "３連単"}, {"EQ1", "人気"},
                            {"ER1", "返還"}, {"FI1", "返還"}, {"FJ1", "開催日"}, {"FX1", "ｺｰｽ"},
                            {"GB1", "前3F"}, {"GF1", "障害1600m"}, {"GG1", "F1"}, {"HE1", "F25"}, {"HF1", ""}})
    EXPECT_EQ(ReadBack::Text(sheet, cell), value) << cell;
  for (auto [column, width] : {std::pair{"A", 12.0}, {"B", 5.0}, {"K", 6.0}, {"AO", 8.0}, {"CC", 10.0},
                              {"DQ", 10.0}, {"DR", 5.0}, {"EQ", 5.0}, {"ER", 4.0}, {"FJ", 10.0}, {"FP", 12.0},
                              {"GF", 8.0}, {"HE", 4.0}, {"ZZ", 4.0}})
    EXPECT_DOUBLE_EQ(sheet.Range(std::string(column) + "1").ColumnWidth(), width) << column;
  for (const char* cell : {"K2", "M7", "BW3", "EP2", "DQ9"}) EXPECT_EQ(sheet.Range(cell).NumberFormatLocal(), "#,##0") << cell;
  EXPECT_NE(sheet.Range("L2").NumberFormatLocal(), "#,##0");
  for (const char* cell : {"A5", "J2", "L2", "AB2", "ER2", "FJ1", "HE1"})
    EXPECT_EQ(sheet.Range(cell).HorizontalAlignment(), xlCenter) << cell;
  for (const char* cell : {"K2", "AC2", "FJ2"}) EXPECT_NE(sheet.Range(cell).HorizontalAlignment(), xlCenter) << cell;
}

TEST_F(PayoutSheet, ARerunShowsOnlyTheLastRunsRaces) {
  ASSERT_TRUE(store_.Run(WritePayoutSheet).ok);
  store_.window.rows.resize(1);
  ASSERT_TRUE(store_.Run(WritePayoutSheet).ok);
  ReadBack back(store_.TemplatePath());
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(ReadBack::Text(back.Sheet("払戻"), "K2"), "350");
  EXPECT_EQ(ReadBack::Text(back.Sheet("払戻"), "K4"), "");
  EXPECT_EQ(ReadBack::Text(back.Sheet("払戻"), "FJ3"), "");
}

TEST_F(PayoutSheet, AnEmptyListWritesNothing) {
  store_.window.rows.clear();
  const std::string before = testing::ReadBytes(store_.TemplatePath());
  const ExportResult result = store_.Run(WritePayoutSheet);
  EXPECT_TRUE(result.saved.empty());
  EXPECT_TRUE(store_.window.messages.empty());
  EXPECT_EQ(testing::ReadBytes(store_.TemplatePath()), before);
}

}  // namespace
}  // namespace corvane
