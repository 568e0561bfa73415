// The sample's own pseudo-random numbers: the same on every platform and compiler (the
// standard distributions are not), seeded from names so each piece of the sample is stable
// on its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvane {

class SampleRandom {
 public:
  explicit SampleRandom(std::uint64_t start) : state_(start) {}
  // A generator seeded from a text (FNV-1a of its bytes).
  static SampleRandom For(std::string_view key) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return SampleRandom(h);
  }

  // SplitMix64.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [lo, hi].
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

}  // namespace corvane
