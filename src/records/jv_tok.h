// JvTok: one TK record (the horses registered for a special race before its entries): the
// race's names and conditions and up to 300 registered horses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/record_reader.h"

namespace corvane {

class JvTok : public RecordReader {
 public:
  static constexpr std::size_t kLength = 21657;
  static constexpr int kHorses = 300;
  // Of the five race-condition codes (by age group), the one of the youngest group.
  static constexpr int kYoungestCondition = 5;

  static const RecordLayout& TypeLayout();

  JvTok() : RecordReader(TypeLayout()) {}

  std::string LuckeyNumber() const { return Get("LuckeyNumber"); }
  std::string Hondai() const { return Get("Hondai"); }
  std::string Fukudai() const { return Get("Fukudai"); }
  std::string Ryakusyo6() const { return Get("Ryakusyo6"); }
  std::string Grade() const { return Get("Grade"); }
  std::string Sara() const { return Get("Sara"); }
  std::string Kigo() const { return Get("Kigo"); }
  std::string Juryo() const { return Get("Juryo"); }
  std::string JyokenCD(int i) const { return Get("JyokenCD", i); }  // 1 to 5, raw
  std::string Class() const { return Get("Class"); }
  std::string Kyori() const { return Get("Kyori"); }
  std::string TrackRyaku() const { return Get("TrackRyaku"); }
  std::string TrackRL() const { return Get("TrackRL"); }
  std::string Course() const { return Get("Course"); }
  std::string Tosu() const { return Get("Tosu"); }  // three digits

  // Registered horse n (1 to 300); slots beyond Tosu hold blanks.
  std::string UmaNo(int n) const { return Get("UmaNo", n); }
  std::string UmaKetto(int n) const { return Get("UmaKetto", n); }
  std::string UmaBamei(int n) const { return Get("UmaBamei", n); }
  std::string UmaKigo(int n) const { return Get("UmaKigo", n); }
  std::string UmaSex(int n) const { return Get("UmaSex", n); }
  std::string UmaTozai(int n) const { return Get("UmaTozai", n); }
  std::string UmaChokCode(int n) const { return Get("UmaChokCode", n); }
  std::string UmaChok(int n) const { return Get("UmaChok", n); }
  std::string UmaFutan(int n) const { return Get("UmaFutan", n); }  // 57.0
  std::string UmaKoryu(int n) const { return Get("UmaKoryu", n); }  // 地, 外 or ""

  // Number of registered horses as read with the record (Tosu as a number).
  std::int16_t TosuCount() const { return tosu_; }

 protected:
  void AfterRead() override;

 private:
  std::int16_t tosu_ = 0;
};

}  // namespace corvane
