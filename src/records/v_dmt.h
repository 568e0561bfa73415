// vDmt: one DM record (data-mining forecast times per horse number 1 to 18) and the ranks the
// race sheet derives from those times.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class vDmt : public RecordReader {
 public:
  static constexpr std::size_t kLength = 303;
  static constexpr int kEntries = 18;

  static const RecordLayout& TypeLayout();

  vDmt() : RecordReader(TypeLayout()) {}

  // Entry n (1 to 18).
  std::string UmaNo(int n) const { return Get("UmaNo", n); }
  std::string DataMiningTime(int n) const { return Get("DataMiningTime", n); }  // 1.34.56
  std::string GosaP(int n) const { return Get("GosaP", n); }
  std::string GosaM(int n) const { return Get("GosaM", n); }
  // The rank set by Time_Ninki, or two blanks when there is none.
  std::string DataMiningRank(int n) const { return Get("DataMiningRank", n); }

  // Ranks entries 1 to `runners` by forecast time: equal times share a rank, an entry without
  // a forecast is placed last. Does nothing when no record is loaded.
  void Time_Ninki(int runners);
  std::int16_t Rank(int n) const;

 protected:
  void AfterRead() override { ranks_.fill(0); }

 private:
  std::array<std::int16_t, kEntries + 1> ranks_{};
};

}  // namespace corvane
