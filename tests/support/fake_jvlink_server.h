// The fake JV-Link COM server of the Windows tests (fake_jvlink.dll beside the test programs):
// registered under JV-Link's ProgID as regsvr32 registers a server, and told which archive to
// serve. Programs started afterwards inherit the archive through the environment.
#pragma once

#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

namespace corvane::testing {

inline void SetEnv(const wchar_t* name, const std::wstring& value) {
  SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
}

inline ::testing::AssertionResult RegisterFakeJvLink(const std::filesystem::path& archive) {
  const std::filesystem::path dll = std::filesystem::path(CORVANE_BINARY_DIR) / "bin" / "fake_jvlink.dll";
  // Loaded for the rest of the run, as COM keeps an in-process server.
  static const HMODULE server = LoadLibraryW(dll.c_str());
  if (server == nullptr) return ::testing::AssertionFailure() << "cannot load " << dll;
  const auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
      reinterpret_cast<void (*)()>(GetProcAddress(server, "DllRegisterServer")));
  if (registerServer == nullptr) return ::testing::AssertionFailure() << "no DllRegisterServer";
  if (const HRESULT hr = registerServer(); hr != S_OK)
    return ::testing::AssertionFailure() << "DllRegisterServer: " << std::hex << hr;
  SetEnv(L"CORVANE_FAKE_JVLINK_ARCHIVE", archive.wstring());
  SetEnv(L"CORVANE_FAKE_JVLINK_TEXT_ONLY", L"");
  SetEnv(L"CORVANE_FAKE_JVLINK_FAIL", L"");
  return ::testing::AssertionSuccess();
}

}  // namespace corvane::testing
#endif
