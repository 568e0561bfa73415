// UTF-8 text and Windows wide strings (UTF-16), for the COM link. Windows only.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace corvane {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// UTF-16 as JV-Link hands out a record, back to the CP932 bytes it came from.
std::string WideToCp932(std::wstring_view text);

}  // namespace corvane

#endif
