// The reader base every record reader stands on: a record file read as fixed-length slots,
// one slot held as the current record (its CP932 bytes), and members described as data
// (position, length, conversion) so that a reader class is its layout, not a copy of code.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvane {

class RecordFile;

class RecordReader;

// Turns a member's decoded field text into the value the member returns.
using Convert = std::string (*)(std::string_view field);
// A member computed from the reader (other members, cached state); index is the member's
// argument (0 for plain members).
using Derive = std::string (*)(const RecordReader& reader, int index);

struct Member {
  std::string_view name;
  std::size_t pos = 0;         // 1-based byte position (of index `first` for indexed members)
  std::size_t len = 0;         // bytes
  Convert convert = nullptr;   // nullptr: the field raw
  int first = 0;               // indexed members: valid index range [first, last]
  int last = 0;
  std::size_t stride = 0;      // bytes between consecutive indexes
  Derive derive = nullptr;     // set for computed members (pos/len then unused)
  bool flag = false;           // a -1/0 flag rather than text (for display)

  bool Indexed() const { return last != 0 || first != 0; }
};

// Helpers to declare members compactly.
constexpr Member Field(std::string_view name, std::size_t pos, std::size_t len,
                       Convert convert = nullptr) {
  return Member{name, pos, len, convert};
}
constexpr Member Indexed(std::string_view name, std::size_t pos, std::size_t len, int first,
                         int last, std::size_t stride, Convert convert = nullptr) {
  return Member{name, pos, len, convert, first, last, stride};
}
constexpr Member Computed(std::string_view name, Derive derive, int first = 0, int last = 0) {
  return Member{name, 0, 0, nullptr, first, last, 0, derive};
}
constexpr Member FlagMember(std::string_view name, Derive derive) {
  return Member{name, 0, 0, nullptr, 0, 0, 0, derive, true};
}

// Common conversions.
std::string Raw(std::string_view field);
std::string Trimmed(std::string_view field);
std::string Number(std::string_view field);           // shortest form, blank reads 0
std::string SlashedDate(std::string_view field);      // yyyymmdd -> yyyy/mm/dd

// One record type's layout: its slot length and its members, in display order.
class RecordLayout {
 public:
  RecordLayout(std::string_view type, std::size_t length, std::vector<Member> members);

  std::string_view Type() const { return type_; }
  std::size_t Length() const { return length_; }
  const std::vector<Member>& Members() const { return members_; }
  const Member* Find(std::string_view name) const;

 private:
  std::string type_;
  std::size_t length_;
  std::vector<Member> members_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

// The members shared by race-keyed records: id, DataKubun, MakeDate, Year, Month, Day,
// BabaNo, Kaiji, Nichi, Race at their standard places, shifted by `offset` bytes after
// DataKubun/MakeDate (the RC record has one extra byte before its race key).
std::vector<Member> RaceKeyMembers(std::size_t offset = 0);
// Baba, JvDate, xDate, DateBabaRace (12 characters, or 10 without Race) and Week in
// parentheses, computed from the race-key members.
std::vector<Member> RaceDateMembers(bool withRace = true, bool weekInParens = true);
// Concatenates member lists.
std::vector<Member> Join(std::initializer_list<std::vector<Member>> parts);

enum class SlotChoice { Last, First };

class RecordReader {
 public:
  RecordReader(const RecordLayout& layout, SlotChoice choice = SlotChoice::Last);
  virtual ~RecordReader() = default;
  RecordReader(const RecordReader&) = default;
  RecordReader& operator=(const RecordReader&) = default;

  // Standard read: the last (or first) complete slot of the file. Missing file: File() false,
  // the previous record kept.
  virtual bool Jv_Open(const std::filesystem::path& path);
  // The same read, for a file just found by listing a folder (readers of other files'
  // shapes override it; a missing file or a folder reads nothing).
  virtual bool Jv_Open_Loop(const std::filesystem::path& path);
  // Jv_Open_Loop's read of a file already opened, or already read by a thread reading ahead.
  // Only for readers that read a file the standard way (those that override Jv_Open_Loop read
  // their own).
  bool OpenFile(const RecordFile& file);

  // -1 when the last open loaded a record, 0 otherwise.
  std::int16_t File() const { return loaded_ ? -1 : 0; }
  bool Loaded() const { return loaded_; }
  // Slot count of the last open (file length / record length, halves to even); 64-bit, as a
  // file of short records can hold more than 2^31 of them.
  std::int64_t Count() const { return count_; }

  const RecordLayout& Layout() const { return *layout_; }
  // The current record's bytes (CP932, CR LF included).
  const std::string& RecordBytes() const { return record_; }
  // Replaces the current record (for tests and sequential reads); File() becomes true.
  void SetRecord(std::string bytes);

  // Raw bytes at a 1-based position, clipped to the record.
  std::string_view Bytes(std::size_t pos, std::size_t len) const;
  // Decoded text at a 1-based position, clipped to the record.
  std::string Text(std::size_t pos, std::size_t len) const;

  // A member's value; indexed members take their 1-based index, out of range gives "".
  std::string Get(const Member& m, int index = 0) const;
  std::string Get(std::string_view name, int index = 0) const;
  // Flag members as -1/0.
  std::int16_t Flag(std::string_view name) const;

  // Every member as (name, value) lines, indexed members over their whole range; File and
  // Count first. Readers with members outside the table extend it.
  virtual std::vector<std::pair<std::string, std::string>> Inspect() const;

  // Common race-key members and their derived texts.
  std::string id() const { return Get("id"); }
  std::string DataKubun() const { return Get("DataKubun"); }
  std::string MakeDate() const { return Get("MakeDate"); }
  std::string Year() const { return Get("Year"); }
  std::string Month() const { return Get("Month"); }
  std::string Day() const { return Get("Day"); }
  std::string BabaNo() const { return Get("BabaNo"); }
  std::string Kaiji() const { return Get("Kaiji"); }
  std::string Nichi() const { return Get("Nichi"); }
  std::string Race() const { return Get("Race"); }
  std::string Baba() const { return Get("Baba"); }
  std::string JvDate() const { return Get("JvDate"); }
  std::string xDate() const { return Get("xDate"); }
  std::string DateBabaRace() const { return Get("DateBabaRace"); }
  std::string Week() const { return Get("Week"); }

  // Slot count for a file of `fileSize` bytes with slots of `slotLength` (halves to even).
  static std::size_t SlotCount(std::uintmax_t fileSize, std::size_t slotLength);

 protected:
  // Called after every successful read (readers that cache the number of runners).
  virtual void AfterRead() {}
  // Readers with several layouts pick theirs from the length of the file's first line
  // (bytes up to and including the first CR LF); the default keeps the one given.
  virtual const RecordLayout* LayoutForLineLength(std::size_t lineLength) const;
  // Only readers with several layouts pay for looking at the first line.
  virtual bool HasLayoutVariants() const { return false; }
  void UseLayout(const RecordLayout& layout) { layout_ = &layout; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void SetCount(std::int64_t count) { count_ = count; }
  std::string& MutableRecord() { return record_; }

  // Reads the chosen slot of an existing file into the record; false when it holds none.
  bool ReadSlot(const std::filesystem::path& path);
  bool ReadSlot(const RecordFile& file);

 private:
  const RecordLayout* layout_;
  SlotChoice choice_;
  std::string record_;
  std::string spare_;  // the buffer the next read fills
  bool loaded_ = false;
  std::int64_t count_ = 0;
};

// Length of the first line (through its CR LF) of a file; 0 when there is none within limit.
std::size_t FirstLineLength(const std::filesystem::path& path, std::size_t limit = 200000);

}  // namespace corvane
