// Every record reader on arbitrary bytes: the first byte picks the reader (one past the
// registry's types picks the common race-key reader of an unknown type), the rest is the
// record file. The file is opened as the program opens it and every member is read, then the
// same bytes are read again as one record set directly. Odds readers also read the file as
// a series of slots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_file.h"
#include "records/odds_common.h"
#include "records/reader_registry.h"
#include "records/record_reader.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const auto types = ReaderTypes();
  const std::size_t choice = data[0] % (types.size() + 1);
  const std::string_view type = choice < types.size() ? types[choice] : std::string_view("ZZ");
  ++data;
  --size;

  const auto path = fuzz::WriteScratch("record.txt", data, size);
  auto reader = MakeReaderFor(type, FirstLineLength(path));
  reader->Jv_Open(path);
  for (const auto& line : reader->Inspect()) (void)line;
  // A second open of the same reader must reset what the first left behind.
  reader->Jv_Open(path);

  // Odds readers also read a file as a series, slot by slot.
  if (auto* odds = dynamic_cast<OddsReader*>(reader.get())) {
    if (odds->Jv_REAL_TIME(path)) {
      const std::int64_t count = odds->Count();
      // Listing every member of a big odds record costs far more than reading it: only the
      // first slot that loads is listed, so the fuzzer spends its time on new inputs.
      bool listed = false;
      for (std::int64_t n : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, count - 1, count,
                             count + 1}) {
        odds->Jv_Read(n);
        if (odds->Loaded() && !listed) {
          odds->Inspect();
          listed = true;
        }
      }
    }
    odds->Jv_Close();
    odds->Jv_Read(1);  // nothing open: nothing happens
  }

  auto direct = MakeReaderFor(type, size);
  direct->SetRecord(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& line : direct->Inspect()) (void)line;
  for (const auto& member : direct->Layout().Members()) {
    if (!member.Indexed()) continue;
    // Indexes just outside the range must read as blank, never past the record.
    direct->Get(member, member.first - 1);
    direct->Get(member, member.last + 1);
  }
  return 0;
}
