#include "records/popularity_sort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <utility>

namespace corvane {
namespace {

int CompareNumbers(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareTexts(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned bytes; on UTF-8 that is the order of the code points.
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Compare(const std::string& a, const std::string& b) { return CompareTexts(a, b); }
int Compare(const SortValue& a, const SortValue& b) { return CompareSortValues(a, b); }

// Selection sort as the sheets expect it: for each position the first strictly best element
// at or after it is exchanged into place. Not stable: 2(a) 2(b) 1(c) becomes c b a.
template <typename Better, typename Swap>
void SelectionSort(int n, Better better, Swap swap) {
  for (int i = 0; i < n; ++i) {
    int m = i;
    for (int j = i + 1; j < n; ++j)
      if (better(j, m)) m = j;
    swap(i, m);
  }
}

// Long lists (file names) usually hold distinct keys, and then every correct sort gives the
// selection sort's order. Sort an index quickly and fall back to the selection sort only when
// two keys compare equal, where its particular order of ties matters.
template <typename T>
void SortList(std::vector<T>& list, std::int32_t n, bool descending) {
  if (n <= 0) return;
  const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), list.size()));
  auto better = [&](const T& a, const T& b) {
    int c = Compare(a, b);
    return descending ? c > 0 : c < 0;
  };
  constexpr int kQuickFrom = 32;
  if (count >= kQuickFrom) {
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return better(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]); });
    bool ties = false;
    for (std::size_t k = 1; k < order.size() && !ties; ++k)
      ties = Compare(list[static_cast<std::size_t>(order[k - 1])], list[static_cast<std::size_t>(order[k])]) == 0;
    if (!ties) {
      std::vector<T> sorted;
      sorted.reserve(order.size());
      for (int k : order) sorted.push_back(std::move(list[static_cast<std::size_t>(k)]));
      std::move(sorted.begin(), sorted.end(), list.begin());
      return;
    }
  }
  SelectionSort(
      count,
      [&](int j, int m) { return better(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(m)]); },
      [&](int i, int m) {
        if (i != m) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(m)]);
      });
}

}  // namespace

int CompareSortValues(const SortValue& a, const SortValue& b) {
  const bool aEmpty = std::holds_alternative<std::monostate>(a);
  const bool bEmpty = std::holds_alternative<std::monostate>(b);
  if (aEmpty && bEmpty) return 0;
  const double* an = std::get_if<double>(&a);
  const double* bn = std::get_if<double>(&b);
  const std::string* at = std::get_if<std::string>(&a);
  const std::string* bt = std::get_if<std::string>(&b);
  if (aEmpty) return bn ? CompareNumbers(0, *bn) : CompareTexts("", *bt);
  if (bEmpty) return an ? CompareNumbers(*an, 0) : CompareTexts(*at, "");
  if (an && bn) return CompareNumbers(*an, *bn);
  if (at && bt) return CompareTexts(*at, *bt);
  return an ? -1 : 1;  // a number is smaller than any text
}

double LeadingValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (first < last && *first == '+') ++first;
  double value = 0;
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
  (void)end;
  return ec == std::errc() ? value : 0.0;
}

std::string ShortNumberText(double value) {
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  if (ec != std::errc()) return "0";
  return std::string(buf.data(), end);
}

SortTable::SortTable(int columns, int rows)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

void SortTable::SwapRows(int a, int b, int columns) {
  if (a == b) return;
  for (int c = 1; c <= columns && c <= columns_; ++c) std::swap((*this)(c, a), (*this)(c, b));
}

void Sort::Sort_Min(SortTable& table, std::int16_t n, std::int16_t key,
                    std::int16_t columns) const {
  if (n <= 0 || key < 1 || key > table.Columns()) return;
  const int rows = std::min<int>(n, table.Rows());
  SelectionSort(
      rows,
      [&](int j, int m) { return CompareSortValues(table(key, j + 1), table(key, m + 1)) < 0; },
      [&](int i, int m) { table.SwapRows(i + 1, m + 1, columns); });
}

void Sort::Sort_Min_Single(std::vector<SortValue>& list, std::int32_t n) const {
  SortList(list, n, false);
}
void Sort::Sort_Max_Single(std::vector<SortValue>& list, std::int32_t n) const {
  SortList(list, n, true);
}
void Sort::Sort_Min_Single(std::vector<std::string>& list, std::int32_t n) const {
  SortList(list, n, false);
}
void Sort::Sort_Max_Single(std::vector<std::string>& list, std::int32_t n) const {
  SortList(list, n, true);
}

}  // namespace corvane
