// HR payouts of one race: per bet type the winning horses or brackets of each payout slot
// (several where horses dead-heated), the amount and its popularity, and the flags of the
// bet types and horses whose stakes were returned.
#pragma once

#include <string>

#include "records/record_reader.h"

namespace corvane {

class JvPay : public RecordReader {
 public:
  static constexpr std::size_t kLength = 719;
  static const RecordLayout& RecordLayoutHR();

  JvPay();

  // The cached number of runners (Tosu of the current record).
  int Runners() const { return runners_; }
  std::string Tosu() const { return Get("Tosu"); }
  std::string SyussoTosu() const { return Get("SyussoTosu"); }

  // Slot members: horse numbers right-aligned in two characters (empty for a vacant slot),
  // brackets as one digit, amounts right-aligned in nine characters, popularity without
  // leading zeros (empty when 0).
  std::string Tan(int n) const { return Get("Tan", n); }
  std::string TanPay(int n) const { return Get("TanPay", n); }
  std::string TanNinki(int n) const { return Get("TanNinki", n); }
  std::string Fuk(int n) const { return Get("Fuk", n); }
  std::string FukPay(int n) const { return Get("FukPay", n); }
  std::string FukNinki(int n) const { return Get("FukNinki", n); }
  std::string Wak1(int n) const { return Get("Wak1", n); }
  std::string Wak2(int n) const { return Get("Wak2", n); }
  std::string WakPay(int n) const { return Get("WakPay", n); }
  std::string WakNinki(int n) const { return Get("WakNinki", n); }
  std::string Uma1(int n) const { return Get("Uma1", n); }
  std::string Uma2(int n) const { return Get("Uma2", n); }
  std::string UmaPay(int n) const { return Get("UmaPay", n); }
  std::string UmaNinki(int n) const { return Get("UmaNinki", n); }
  std::string Wide1(int n) const { return Get("Wide1", n); }
  std::string Wide2(int n) const { return Get("Wide2", n); }
  std::string WidePay(int n) const { return Get("WidePay", n); }
  std::string WideNinki(int n) const { return Get("WideNinki", n); }
  std::string Tan2_Uma1(int n) const { return Get("Tan2_Uma1", n); }
  std::string Tan2_Uma2(int n) const { return Get("Tan2_Uma2", n); }
  std::string Tan2Pay(int n) const { return Get("Tan2Pay", n); }
  std::string Tan2Ninki(int n) const { return Get("Tan2Ninki", n); }
  std::string Fuk3_Uma1(int n) const { return Get("Fuk3_Uma1", n); }
  std::string Fuk3_Uma2(int n) const { return Get("Fuk3_Uma2", n); }
  std::string Fuk3_Uma3(int n) const { return Get("Fuk3_Uma3", n); }
  std::string Fuk3Pay(int n) const { return Get("Fuk3Pay", n); }
  std::string Fuk3Ninki(int n) const { return Get("Fuk3Ninki", n); }
  std::string Tan3_Uma1(int n) const { return Get("Tan3_Uma1", n); }
  std::string Tan3_Uma2(int n) const { return Get("Tan3_Uma2", n); }
  std::string Tan3_Uma3(int n) const { return Get("Tan3_Uma3", n); }
  std::string Tan3Pay(int n) const { return Get("Tan3Pay", n); }
  std::string Tan3Ninki(int n) const { return Get("Tan3Ninki", n); }

  // Raw returned flag of horse i (1 to 28); "1" means returned.
  std::string HenkanUma(int i) const { return Get("HenkanUma", i); }
  // Raw returned flag of bet type i (1 to 9: win, place, bracket quinella, quinella,
  // quinella place, reserved, exacta, trio, trifecta).
  std::string Henkan(int i) const { return Get("Henkan", i); }

 protected:
  void AfterRead() override;

 private:
  int runners_ = 0;
};

}  // namespace corvane
