#include "jvlink/jvlink_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A written SavePath reads back, whatever the file held; the file's UTF-8 mark is kept.
TEST(JvLinkSettingsTest, WrittenSavePathReadsBack) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain", "[JVLink]\r\nSavePath=old\r\n"},
      {"marked", "\xEF\xBB\xBF[JVLink]\r\nSavePath=old\r\n"},
      // Found by fuzzing: two marks. Dropping the first on rewrite brought the second to the
      // front, turned the first line into a JVLink section, and its old SavePath was read in
      // place of the one written into the later section.
      {"two marks",
       std::string("\xEF""\xBB""\xBF""\xEF""\xBB""\xBF""[JVLink]\r\nSavePath =\x80""\"sample-arce\x00""\n \r\n[JVsnTop=\n[JVLink]\r\nSaFr \r\n[JVLi\xD8""k]\r\nSavePath\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""\xBB""==\n[JV.0",
                   110)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteBytes(JvLinkIniPath(folder.path()), c.bytes);
    ASSERT_TRUE(WriteSavePathSetting(folder.path(), "new-archive"));
    EXPECT_EQ(ReadSavePathSetting(folder.path()), "new-archive");
    const std::string after = ReadBytes(JvLinkIniPath(folder.path()));
    EXPECT_EQ(after.starts_with("\xEF\xBB\xBF"), c.bytes.starts_with("\xEF\xBB\xBF"));
  }
}

}  // namespace
}  // namespace corvane
