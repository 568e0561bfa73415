#include "records/popularity_sort.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

// The selection sort written out step by step, as the reference for the order of ties.
template <typename T, typename Cmp>
void ReferenceSelection(std::vector<T>& v, int n, Cmp smaller) {
  for (int i = 0; i < n; ++i) {
    int m = i;
    T key = v[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < n; ++j)
      if (smaller(v[static_cast<std::size_t>(j)], key)) {
        key = v[static_cast<std::size_t>(j)];
        m = j;
      }
    std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(m)]);
  }
}

SortTable Rows(const std::vector<std::pair<double, std::string>>& rows) {
  SortTable t(2, static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    t(1, static_cast<int>(r + 1)) = rows[r].first;
    t(2, static_cast<int>(r + 1)) = rows[r].second;
  }
  return t;
}

std::string Labels(const SortTable& t) {
  std::string s;
  for (int r = 1; r <= t.Rows(); ++r) s += std::get<std::string>(t(2, r));
  return s;
}

TEST(Sort, TiesComeOutInTheSelectionSortsOrder) {
  Sort sort;
  // 2(a) 2(b) 1(c): c b a. The equal keys are not kept in their first order.
  SortTable t = Rows({{2, "a"}, {2, "b"}, {1, "c"}});
  sort.Sort_Min(t, 3, 1, 2);
  EXPECT_EQ(Labels(t), "cba");
  t = Rows({{5, "a"}, {2.3, "b"}, {5, "c"}});
  sort.Sort_Min(t, 3, 1, 2);
  EXPECT_EQ(Labels(t), "bac");
  t = Rows({{3, "a"}, {1, "b"}, {3, "c"}, {1, "d"}, {2, "e"}});
  sort.Sort_Min(t, 5, 1, 2);
  EXPECT_EQ(Labels(t), "bdeac");
}

TEST(Sort, CountsAndColumnsLimitWhatMoves) {
  Sort sort;
  for (std::int16_t n : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{1}}) {
    SortTable t = Rows({{3, "a"}, {1, "b"}});
    sort.Sort_Min(t, n, 1, 2);
    EXPECT_EQ(Labels(t), "ab") << n;
  }
  // Only rows 1 to n take part.
  SortTable t = Rows({{3, "a"}, {2, "b"}, {1, "c"}});
  sort.Sort_Min(t, 2, 1, 2);
  EXPECT_EQ(Labels(t), "bac");
  // Columns beyond `columns` stay where they were.
  t = Rows({{3, "a"}, {1, "b"}});
  sort.Sort_Min(t, 2, 1, 1);
  EXPECT_EQ(std::get<double>(t(1, 1)), 1);
  EXPECT_EQ(Labels(t), "ab");
}

TEST(Sort, ComparesNumbersTextsAndEmptyValues) {
  struct Case {
    SortValue a, b;
    int sign;
  } cases[] = {
      {2.0, 10.0, -1},
      {SortValue{std::string("10")}, SortValue{std::string("2")}, -1},  // texts by characters
      {5.0, SortValue{std::string("")}, -1},                             // number before text
      {SortValue{}, 0.0, 0},
      {SortValue{}, -1.0, 1},
      {SortValue{}, SortValue{std::string("")}, 0},
      {SortValue{}, SortValue{std::string("a")}, -1},
      {SortValue{std::string("ab")}, SortValue{std::string("abc")}, -1},
      {SortValue{std::string("ｱ")}, SortValue{std::string("ア")}, 1},  // U+FF71 after U+30A2
      {SortValue{}, SortValue{}, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const int got = CompareSortValues(cases[i].a, cases[i].b);
    EXPECT_EQ((got > 0) - (got < 0), cases[i].sign) << "case " << i;
    const int back = CompareSortValues(cases[i].b, cases[i].a);
    EXPECT_EQ((back > 0) - (back < 0), -cases[i].sign) << "case " << i << " reversed";
  }
  // An empty key sorts before non-empty texts and among numbers as 0.
  Sort sort;
  SortTable t(2, 4);
  t(1, 1) = std::string("b");
  t(1, 2) = SortValue{};
  t(1, 3) = -2.0;
  t(1, 4) = 1.0;
  for (int r = 1; r <= 4; ++r) t(2, r) = std::string(1, static_cast<char>('0' + r));
  sort.Sort_Min(t, 4, 1, 2);
  EXPECT_EQ(Labels(t), "3241");
}

TEST(Sort, SingleListsBothWays) {
  Sort sort;
  std::vector<std::string> dates = {"20230501", "20240107", "20231224"};
  sort.Sort_Max_Single(dates, 3);
  EXPECT_EQ(dates, (std::vector<std::string>{"20240107", "20231224", "20230501"}));
  std::vector<std::string> files = {"KS00010.txt", "KS00002.txt", "KS00100.txt"};
  sort.Sort_Min_Single(files, 3);
  EXPECT_EQ(files, (std::vector<std::string>{"KS00002.txt", "KS00010.txt", "KS00100.txt"}));
  std::vector<SortValue> mixed = {std::string("x"), 3.0, SortValue{}, 1.0};
  sort.Sort_Min_Single(mixed, 4);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(mixed[0]));
  EXPECT_EQ(std::get<double>(mixed[1]), 1.0);
  EXPECT_EQ(std::get<std::string>(mixed[3]), "x");
  std::vector<std::string> untouched = {"b", "a"};
  sort.Sort_Min_Single(untouched, 0);
  EXPECT_EQ(untouched, (std::vector<std::string>{"b", "a"}));
}

// Long lists take a faster road when their keys differ; with or without ties the result must
// be the selection sort's.
TEST(Sort, LongListsMatchTheSelectionSort) {
  std::mt19937 random(7);
  Sort sort;
  for (int round = 0; round < 40; ++round) {
    const int n = 20 + round * 5;
    const int spread = round % 2 ? n * 10 : 5;  // odd rounds mostly distinct, even rounds ties
    std::vector<SortValue> values;
    for (int i = 0; i < n; ++i) {
      const int v = static_cast<int>(random() % static_cast<unsigned>(spread));
      if (v % 3 == 0)
        values.emplace_back(std::to_string(v));
      else
        values.emplace_back(static_cast<double>(v));
    }
    // Tag equal keys so the order of ties is visible: compare on the key only.
    std::vector<std::pair<SortValue, int>> tagged;
    for (int i = 0; i < n; ++i) tagged.emplace_back(values[static_cast<std::size_t>(i)], i);
    for (bool descending : {false, true}) {
      auto want = tagged;
      ReferenceSelection(want, n, [&](const auto& a, const auto& b) {
        const int c = CompareSortValues(a.first, b.first);
        return descending ? c > 0 : c < 0;
      });
      std::vector<SortValue> got = values;
      if (descending)
        sort.Sort_Max_Single(got, n);
      else
        sort.Sort_Min_Single(got, n);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(CompareSortValues(got[static_cast<std::size_t>(i)],
                                    want[static_cast<std::size_t>(i)].first),
                  0)
            << "round " << round << " index " << i;
    }
    // The order of ties can only be seen on texts that compare equal yet differ: there are
    // none, so check tie order on a table, whose other column shows it.
    SortTable table(2, n);
    for (int i = 0; i < n; ++i) {
      table(1, i + 1) = values[static_cast<std::size_t>(i)];
      table(2, i + 1) = static_cast<double>(i);
    }
    auto want = tagged;
    ReferenceSelection(want, n, [](const auto& a, const auto& b) {
      return CompareSortValues(a.first, b.first) < 0;
    });
    sort.Sort_Min(table, static_cast<std::int16_t>(n), 1, 2);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(std::get<double>(table(2, i + 1)), want[static_cast<std::size_t>(i)].second)
          << "round " << round << " row " << i + 1;
  }
}

TEST(Sort, NumberTextsBothWays) {
  EXPECT_EQ(LeadingValue("  2.3"), 2.3);
  EXPECT_EQ(LeadingValue(" ﾄﾘｹｼ"), 0);
  EXPECT_EQ(LeadingValue("     "), 0);
  EXPECT_EQ(LeadingValue(" 15.0"), 15);
  EXPECT_EQ(ShortNumberText(2.3), "2.3");
  EXPECT_EQ(ShortNumberText(15), "15");
  EXPECT_EQ(ShortNumberText(9999), "9999");
  EXPECT_EQ(ShortNumberText(1234.5), "1234.5");
}

}  // namespace
}  // namespace corvane
