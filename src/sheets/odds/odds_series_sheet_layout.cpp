#include "sheets/odds/odds_series_sheet_layout.h"

#include "records/text_routines.h"

namespace corvane {
namespace {

// Data kubun of an odds record and the header of a record without an announcement time.
struct KindHeader {
  char kubun;
  std::string_view header;
};
constexpr KindHeader kKindHeaders[] = {
    {'2', " 前日最終"}, {'3', " 最終"}, {'4', " 確定"}, {'5', " 確定"}};

}  // namespace

std::string AnnouncementHeader(std::string_view dataKubun, std::string_view oddsTime) {
  if (dataKubun.size() == 1)
    for (const KindHeader& kind : kKindHeaders)
      if (kind.kubun == dataKubun[0]) return std::string(kind.header);
  std::string header = " ";
  header += oddsTime;
  return header;
}

std::string SlotStatus(std::string_view text, int k, int shown) {
  std::string status(text);
  status += AlignRight(k, 3);
  status += " / ";
  status += AlignRight(shown, 3);
  return status;
}

}  // namespace corvane
