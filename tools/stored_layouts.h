// Layouts of the record types the program stores but never reads (BR, BN, CK, AV, TC, CC, WE):
// the header, the pieces the store names its files by, and the few fields the sample fills.
// Lengths are those of JV-Data's published layouts.
#pragma once

#include <cstddef>
#include <string_view>

#include "records/record_reader.h"

namespace corvane {

// The layout of a stored-only type; `length` 0 for the current one. nullptr when none.
const RecordLayout* StoredOnlyLayout(std::string_view type, std::size_t length = 0);

}  // namespace corvane
