/*
 * Runs the inspect verb on record files written to a temporary folder and checks the exit code and
 * both output streams. Inspect builds the CommandLine by hand instead of parsing arguments, and it
 * captures stdout and stderr in string streams.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/command_line.h"
#include "tests/support/file_bytes.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace corvane {
namespace {

struct InspectRun {
  int code;
  std::string out, err;
};

InspectRun Inspect(const std::filesystem::path& file) {
  CommandLine cl;
  cl.verb = "inspect";
  cl.args = {file.string()};
  std::ostringstream out, err;
  const int code = RunVerb(cl, out, err);
  return {code, out.str(), err.str()};
}

TEST(InspectVerb, ReadsATypeItHasAReaderForAndRefusesOneItHasNot) {
  testing::TempFolder folder;
  const auto weather = folder.path() / "WH.txt";
  // A WH record of 847 bytes with fields put at positions 3 and 12 is read; the output starts with
  // a File line.
  testing::WriteBytes(weather, testing::RecordBytes("WH", 847).Put(3, "1").Put(12, "20240526").Bytes());
  const InspectRun read = Inspect(weather);
  EXPECT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out.rfind("File\t", 0), 0u) << read.out;

  // Bloodline records are stored but never read: cutting them at race-key positions would
  // print members that are not there.
  const auto bloodline = folder.path() / "BN.txt";
  testing::WriteBytes(bloodline, testing::RecordBytes("BN", 477).Put(3, "1").Bytes());
  const InspectRun refused = Inspect(bloodline);
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "corvane: no reader for record type BN\n");

  testing::WriteBytes(bloodline, std::string("\x01\xff", 2) + "rest\r\n");
  EXPECT_EQ(Inspect(bloodline).err, "corvane: no reader for record type ??\n");
}

}  // namespace
}  // namespace corvane
