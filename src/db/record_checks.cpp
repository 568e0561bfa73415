/*
 * Validates a record line before it is loaded: a byte-level CP932 scan, then checks of the line
 * end, the length and the type prefix, each failure reported as a fixed message.
 */
#include "db/record_checks.h"

#include "records/sjis.h"

namespace corvane {

bool IsValidCp932(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF)) continue;
    // A lead byte in the last position has no trail byte, so the text fails.
    if (!IsCp932LeadByte(b) || i + 1 == bytes.size()) return false;
    const auto t = static_cast<unsigned char>(bytes[++i]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
  }
  return true;
}

const char* RecordLineFault(std::string_view line, std::string_view type, std::size_t length) {
  if (line.size() < 4 || !line.ends_with("\r\n")) return "行が途中で切れています";
  if (length != 0 && line.size() != length) return "レコード長が合いません";
  if (line.substr(0, 2) != type) return "ファイル名とレコード種別が違います";
  if (!IsValidCp932(line)) return "Shift_JIS として読めません";
  return nullptr;
}

}  // namespace corvane
