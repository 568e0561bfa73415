// Which reader class reads which record type, for tools that meet a file of any type.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "records/record_reader.h"

namespace corvane {

// A new reader for a record type ID ("RA", "SE", ...). Types without a reader class get a
// reader of the common race-key members sized by `lineLength` (the file's first line).
std::unique_ptr<RecordReader> MakeReaderFor(std::string_view recordType, std::size_t lineLength);
// True when a reader class reads the record type.
bool HasReaderFor(std::string_view recordType);
// Every record type a reader class reads, in a fixed order.
std::vector<std::string_view> ReaderTypes();

}  // namespace corvane
