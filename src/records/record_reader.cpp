/*
 * Implements the reader base. A RecordLayout indexes its members by name, and a RecordReader reads
 * one fixed-length slot of a record file into its current record. Get turns a member into text in
 * one of two ways: it slices the record bytes at the member's 1-based position, decodes them from
 * CP932 and applies the member's conversion, or it calls the member's derive function. Opening
 * runs Jv_Open, then Jv_Open_Loop, OpenFile and ReadSlot. ReadSlot may switch layout from the
 * file's first line, then swaps the chosen complete slot into the record. AfterRead runs only
 * after a successful read, so subclass caches follow the record.
 */
#include "records/record_reader.h"

#include <system_error>

#include "records/code_tables.h"
#include "records/record_file.h"
#include "records/sjis.h"
#include "records/text_routines.h"

namespace corvane {

std::string Raw(std::string_view field) { return std::string(field); }
std::string Trimmed(std::string_view field) { return std::string(TrimBlanks(field)); }
std::string Number(std::string_view field) { return LeadingNumber(field); }
// A field of at least 8 bytes is cut as 4, 2 and 2 characters, and anything past the eighth byte
// is dropped; a shorter field is returned unchanged.
std::string SlashedDate(std::string_view field) {
  if (field.size() < 8) return std::string(field);
  return std::string(field.substr(0, 4)) + "/" + std::string(field.substr(4, 2)) + "/" +
         std::string(field.substr(6, 2));
}

// The index keys are the members' own name views, and emplace keeps the first entry for a name, so
// if a name repeats, Find returns the earliest member with it.
RecordLayout::RecordLayout(std::string_view type, std::size_t length, std::vector<Member> members)
    : type_(type), length_(length), members_(std::move(members)) {
  for (std::size_t i = 0; i < members_.size(); ++i) index_.emplace(members_[i].name, i);
}

// The pointer points into members_ and stays valid as long as the layout does; an unknown name
// gives null.
const Member* RecordLayout::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &members_[it->second];
}

// Positions are 1-based, and offset shifts only Year through Race, so id, DataKubun and MakeDate
// stay in bytes 1 to 11; with offset 1, Year moves from byte 12 to byte 13.
std::vector<Member> RaceKeyMembers(std::size_t offset) {
  return {
      Field("id", 1, 2),
      Field("DataKubun", 3, 1),
      Field("MakeDate", 4, 8, SlashedDate),
      Field("Year", 12 + offset, 4),
      Field("Month", 16 + offset, 2),
      Field("Day", 18 + offset, 2),
      Field("BabaNo", 20 + offset, 2),
      Field("Kaiji", 22 + offset, 2),
      Field("Nichi", 24 + offset, 2),
      Field("Race", 26 + offset, 2),
  };
}

namespace {

// Concatenates the Year, Month and Day members as the current layout reads them, giving yyyymmdd
// when those fields hold digits.
std::string DateDigits(const RecordReader& r) { return r.Year() + r.Month() + r.Day(); }

}  // namespace

// The computed members call the reader's named getters, so they work for any layout that defines
// Year, Month, Day, BabaNo and Race, shifted or not.
std::vector<Member> RaceDateMembers(bool withRace, bool weekInParens) {
  std::vector<Member> out = {
      Computed("Baba", [](const RecordReader& r, int) { return CourseName(r.BabaNo()); }),
      Computed("JvDate", [](const RecordReader& r, int) {
        return r.Year() + "/" + r.Month() + "/" + r.Day();
      }),
      Computed("xDate", [](const RecordReader& r, int) { return DateDigits(r); }),
  };
  // Each variant is a separate capture-less lambda, because Derive is a plain function pointer and
  // cannot carry the flag; the choice is made once, when the list is built, and both variants
  // share a name so Find resolves either one.
  out.push_back(withRace ? Computed("DateBabaRace",
                                    [](const RecordReader& r, int) {
                                      return DateDigits(r) + r.BabaNo() + r.Race();
                                    })
                         : Computed("DateBabaRace", [](const RecordReader& r, int) {
                             return DateDigits(r) + r.BabaNo();
                           }));
  out.push_back(weekInParens ? Computed("Week",
                                        [](const RecordReader& r, int) {
                                          std::string w = WeekdayName(DateDigits(r));
                                          // A date that does not parse gives an empty weekday, and
                                          // then no parentheses are added.
                                          return w.empty() ? w : "(" + w + ")";
                                        })
                             : Computed("Week", [](const RecordReader& r, int) {
                                 return WeekdayName(DateDigits(r));
                               }));
  return out;
}

// Copies the lists in order without removing duplicates; a repeated name then resolves to its
// first occurrence through RecordLayout's index.
std::vector<Member> Join(std::initializer_list<std::vector<Member>> parts) {
  std::vector<Member> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The record starts as Length() NUL bytes, so Get before any read slices a full-length buffer
// rather than an empty one, while File() still reports 0.
RecordReader::RecordReader(const RecordLayout& layout, SlotChoice choice)
    : layout_(&layout), choice_(choice), record_(layout.Length(), '\0') {}

// The length of bytes is not checked against the layout; Bytes clips every slice to whatever was
// given.
void RecordReader::SetRecord(std::string bytes) {
  record_ = std::move(bytes);
  loaded_ = true;
  AfterRead();
}

// Rounds to the nearest slot count, with ties going to even. For example, 150 bytes in 100-byte
// slots gives 2, 250 bytes gives 2, and 149 gives 1; a zero slot length gives 0.
std::size_t RecordReader::SlotCount(std::uintmax_t fileSize, std::size_t slotLength) {
  if (slotLength == 0) return 0;
  std::uintmax_t whole = fileSize / slotLength;
  std::uintmax_t rest = fileSize % slotLength;
  // Round to nearest; an exact half goes to the even neighbour.
  if (rest * 2 > slotLength || (rest * 2 == slotLength && whole % 2 == 1)) ++whole;
  return static_cast<std::size_t>(whole);
}

// The default ignores the line length and keeps the layout the reader was constructed with.
const RecordLayout* RecordReader::LayoutForLineLength(std::size_t) const { return layout_; }

namespace {

// Reads 4 KB chunks from offset 0 and carries a pending CR across chunk boundaries, so "AB\r\n"
// gives 4 even when the CR ends one chunk. A lone LF does not end a line. The result is 0 when no
// CR LF turns up before limit or when a read fails.
std::size_t FirstLineLength(const RecordFile& file, std::size_t limit) {
  char buf[4096];
  std::size_t total = 0;
  bool cr = false;
  while (total < limit) {
    const std::size_t n = file.ReadAt(total, buf, sizeof buf);
    if (n == 0) break;
    for (std::size_t i = 0; i < n; ++i) {
      if (cr && buf[i] == '\n') return total + i + 1;
      cr = buf[i] == '\r';
    }
    total += n;
  }
  return 0;
}

}  // namespace

// Opens its own file; a path that is not a regular file gives 0.
std::size_t FirstLineLength(const std::filesystem::path& path, std::size_t limit) {
  const RecordFile file(path);
  return file.Ok() ? FirstLineLength(file, limit) : 0;
}

bool RecordReader::ReadSlot(const std::filesystem::path& path) {
  // One open per file and its size from the open file: exports read thousands of one-record
  // files in a row.
  return ReadSlot(RecordFile(path));
}

bool RecordReader::ReadSlot(const RecordFile& file) {
  if (!file.Ok()) return false;
  const std::uint64_t size = file.Size();
  if (HasLayoutVariants()) {
    // The first line is scanned on the same open file, and the layout changes only when the
    // subclass returns non-null.
    if (const RecordLayout* chosen = LayoutForLineLength(FirstLineLength(file, 200000)); chosen) layout_ = chosen;
  }
  const std::size_t length = layout_->Length();
  // The count rounds but complete floors. With 100-byte slots, 150 bytes gives count 2 and
  // complete 1, so Last reads slot 1; 60 bytes gives count 1 and complete 0, so the read ends
  // without a record.
  const std::size_t count = SlotCount(size, length);
  // count_ is updated even when the read that follows fails.
  count_ = static_cast<std::int64_t>(count);
  if (count == 0) return false;  // shorter than half a slot: nothing to read
  // Slots are numbered from 1.
  std::size_t slot = choice_ == SlotChoice::First ? 1 : count;
  // A torn append leaves a last slot that is not complete: read the last complete one.
  const std::size_t complete = static_cast<std::size_t>(size / length);
  if (slot > complete) slot = complete;
  if (slot == 0) return false;
  // The previous record's buffer takes the next read: no allocation per file, and a failed
  // read leaves the current record as it was.
  spare_.resize(length);
  // Slot s starts at byte (s - 1) * length. A short read returns false before the swap, so record_
  // is left as it was.
  if (file.ReadAt(static_cast<std::uint64_t>(slot - 1) * length, spare_.data(), length) != length) return false;
  // The swap turns the previous record into the buffer for the next read.
  record_.swap(spare_);
  return true;
}

// Clearing loaded_ first makes a failed open report File() as 0 while the previous bytes stay in
// record_; the call goes through the virtual Jv_Open_Loop, so a subclass override runs here too.
bool RecordReader::Jv_Open(const std::filesystem::path& path) {
  loaded_ = false;
  // Every read refuses a missing file or a folder on its own (the slot read on the open file):
  // a test beforehand would look the path up twice for each of a race's many files.
  return Jv_Open_Loop(path);
}

bool RecordReader::Jv_Open_Loop(const std::filesystem::path& path) {
  // The temporary RecordFile lives until OpenFile returns, and only then is it closed.
  return OpenFile(RecordFile(path));
}

// AfterRead runs only when ReadSlot succeeds.
bool RecordReader::OpenFile(const RecordFile& file) {
  loaded_ = false;
  if (!ReadSlot(file)) return false;
  loaded_ = true;
  AfterRead();
  return true;
}

// Positions are 1-based; position 0 or a position past the end gives an empty view, and substr
// clips the length, so on a 10-byte record Bytes(9, 5) returns 2 bytes.
std::string_view RecordReader::Bytes(std::size_t pos, std::size_t len) const {
  if (pos == 0 || pos > record_.size()) return {};
  return std::string_view(record_).substr(pos - 1, len);
}

std::string RecordReader::Text(std::size_t pos, std::size_t len) const {
  // Each call decodes on its own, so a slice that cuts through a double-byte character decodes
  // that half as U+FFFD.
  return Cp932ToUtf8(Bytes(pos, len));
}

std::string RecordReader::Get(const Member& m, int index) const {
  // The range check comes before derive, so indexed computed members are limited to [first, last]
  // as well.
  if (m.Indexed() && (index < m.first || index > m.last)) return {};
  if (m.derive) return m.derive(*this, index);
  std::size_t pos = m.pos;
  // For a member at byte 30 with first 1 and stride 5, index 3 reads from byte 30 + 5 * 2 = 40.
  if (m.Indexed()) pos += m.stride * static_cast<std::size_t>(index - m.first);
  std::string text = Text(pos, m.len);
  // The conversion receives the decoded UTF-8 text, not the raw CP932 bytes.
  return m.convert ? m.convert(text) : text;
}

std::string RecordReader::Get(std::string_view name, int index) const {
  const Member* m = layout_->Find(name);
  // An unknown name gives an empty string rather than an error.
  return m ? Get(*m, index) : std::string();
}

std::int16_t RecordReader::Flag(std::string_view name) const {
  std::string v = Get(name);
  // Only "-1" and "true" count as set; empty or any other text gives 0.
  return (v == "-1" || v == "true") ? -1 : 0;
}

// Lists File and Count first, then the members in layout order. Computed members are included, and
// an indexed member expands to one "name(i)" line per index.
std::vector<std::pair<std::string, std::string>> RecordReader::Inspect() const {
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("File", std::to_string(File()));
  out.emplace_back("Count", std::to_string(Count()));
  for (const Member& m : layout_->Members()) {
    if (!m.Indexed()) {
      out.emplace_back(std::string(m.name), Get(m));
      continue;
    }
    for (int i = m.first; i <= m.last; ++i)
      out.emplace_back(std::string(m.name) + "(" + std::to_string(i) + ")", Get(m, i));
  }
  return out;
}

}  // namespace corvane
