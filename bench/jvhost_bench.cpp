// Downloading the sample archive's week (buttons 0-9 into an empty store) through the JV-Link
// host, over a pipe (a child corvane-jvhost) and over loopback TCP, against the direct archive
// link in the same run. The argument is how many buttons run (2: a small download, 10: the
// whole week), so the memory counters show whether memory grows with the download: the
// client's resident growth, and the host's peak resident size. Rates are by the clock: the
// host's work happens in another process.
//
//   jvhost_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifdef __linux__
#include <unistd.h>
#endif

#include "acquire/download_commands.h"
#include "core/recording_window.h"
#include "jvlink/archive_jv_link.h"
#include "jvlink/child_process.h"
#include "jvlink/host_jv_link.h"
#include "tools/sample_archive.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToday = "20240522";
constexpr const char* kToken = "bench-token";

#ifdef _WIN32
constexpr const char* kExe = ".exe";
#else
constexpr const char* kExe = "";
#endif

fs::path BinDir() {
#ifdef __linux__
  return fs::read_symlink("/proc/self/exe").parent_path();
#else
  return fs::current_path();
#endif
}

// The archive, a program folder with the host and its jvlink.ini, and a token, made once.
struct BenchSetup {
  BenchSetup() {
    root = fs::temp_directory_path() / ("corvane_jvhost_bench_" +
#ifdef __linux__
                                        std::to_string(::getpid())
#else
                                        std::string("run")
#endif
                                       );
    fs::remove_all(root);
    fs::create_directories(root / "program");
    WriteSampleArchive({root / "archive", kToday, std::nullopt});
    const std::string host = std::string("corvane-jvhost") + kExe;
    fs::copy_file(BinDir() / host, root / "program" / host);
    std::ofstream(root / "program" / "jvlink.ini", std::ios::binary)
        << "[JVLink]\r\nSavePath=" << (root / "archive").string() << "\r\n";
    std::ofstream(root / "token.txt", std::ios::binary) << kToken << "\n";
  }
  ~BenchSetup() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  Settings StoreSettings() const {
    Settings s;
    const std::string store = (root / "store").string() + "/";
    s.DirDen = store + "RACE/";
    s.DirUma = store + "MASTER/";
    s.DirStf = store + "STAFF/";
    s.DirOdz = store + "ODDS/";
    return s;
  }
  void EmptyStore() const {
    fs::remove_all(root / "store");
    fs::create_directories(root / "store");
  }
  std::size_t StoredFiles() const {
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "store")) n += e.is_regular_file();
    return n;
  }

  fs::path root;
};

const BenchSetup& Setup() {
  static const BenchSetup setup;
  return setup;
}

// A value in kB from /proc/PID/status ("VmRSS", "VmHWM"); 0 where there is none.
long StatusKb(const std::string& pid, const std::string& key) {
#ifdef __linux__
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
#endif
  (void)pid;
  (void)key;
  return 0;
}

// The peak resident size of this process's corvane-jvhost children.
long HostPeakKb() {
  long peak = 0;
#ifdef __linux__
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string pid, comm, state;
    long ppid = 0;
    if (stat >> pid >> comm >> state >> ppid && ppid == ::getpid() && comm == "(corvane-jvhost)")
      peak = std::max(peak, StatusKb(pid, "VmHWM"));
  }
#endif
  return peak;
}

// Runs the first `buttons` download buttons with the link `make` gives, timing only them.
template <typename MakeLink>
void Download(benchmark::State& state, MakeLink make) {
  const BenchSetup& setup = Setup();
  const Settings settings = setup.StoreSettings();
  const int buttons = static_cast<int>(state.range(0));
  long growth = 0, hostPeak = 0;
  std::size_t files = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    setup.EmptyStore();
    const long before = StatusKb("self", "VmRSS");
    state.ResumeTiming();
    {
      std::unique_ptr<JvLink> link = make();
      RecordingWindow window;
      WeekRaceList weekRaces;
      for (int b = 0; b < buttons; ++b)
        ok = RunDownloadCommand(b, *link, settings, window, weekRaces, "sid", kToday) && ok;
      state.PauseTiming();
      hostPeak = std::max(hostPeak, HostPeakKb());
      growth = std::max(growth, StatusKb("self", "VmRSS") - before);
      state.ResumeTiming();
    }
    state.PauseTiming();
    files = setup.StoredFiles();
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("a download failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * files));
  state.counters["files"] = static_cast<double>(files);
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
  state.counters["host_peak_kB"] = static_cast<double>(hostPeak);
}

void BM_DirectArchive(benchmark::State& state) {
  Download(state, [] { return std::make_unique<ArchiveJvLink>(Setup().root / "archive"); });
}

void BM_HostPipe(benchmark::State& state) {
  Download(state, [] { return std::make_unique<HostJvLink>(ChildHostTarget(Setup().root / "program")); });
}

void BM_HostTcp(benchmark::State& state) {
  const BenchSetup& setup = Setup();
  std::string error;
  const auto host = ChildProcess::Start(
      BinDir() / (std::string("corvane-jvhost") + kExe),
      {"--archive", (setup.root / "archive").string(), "--listen", "127.0.0.1:0", "--token-file",
       (setup.root / "token.txt").string()},
      error);
  std::string line;
  char c = 0;
  while (host && host->ReadSome(&c, 1) == 1 && c != '\n') line += c;
  if (line.rfind("listening on ", 0) != 0) {
    state.SkipWithError(("the host did not start: " + error + line).c_str());
    return;
  }
  const std::string address = line.substr(13);
  Download(state, [&] {
    return std::make_unique<HostJvLink>(RemoteHostTarget(address, setup.root / "token.txt"));
  });
  host->Kill();
}

BENCHMARK(BM_DirectArchive)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HostPipe)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HostTcp)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
