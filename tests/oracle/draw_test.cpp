// The draw's scaling checked against the interval rule over every float in [0, 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "oracle/oracle.h"

namespace {

// The index that the interval rule gives for r, in exact arithmetic: 1 below 1/48, 25 above 47/48,
// k for (2k-3)/48 < r < (2k-1)/48; on a boundary (2k-1)/48 the value k + 0.5 goes to the even side.
int intervalIndex(float r) {
  const double x = static_cast<double>(r) * 48.0;  // exact: r has 24 significant bits
  if (x == std::floor(x) && static_cast<long>(x) % 2 == 1) {
    const long k = (static_cast<long>(x) + 1) / 2;  // between k and k + 1
    return static_cast<int>(k % 2 == 0 ? k : k + 1);
  }
  if (x < 1.0) return 1;
  if (x > 47.0) return 25;
  return static_cast<int>(std::floor((x + 1.0) / 2.0)) + 1;
}

TEST(DrawScaling, EveryFloatInUnitIntervalGivesItsIntervalIndex) {
  constexpr std::uint32_t end = 0x3F800000u;  // the bit pattern of 1.0f; all below are in [0, 1)
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::array<std::uint64_t, 26>> counts(workers);
  std::vector<std::uint64_t> mismatches(workers, 0);
  std::atomic<std::uint32_t> firstMismatch{end};

  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      const std::uint32_t from = static_cast<std::uint32_t>(std::uint64_t{end} * w / workers);
      const std::uint32_t to = static_cast<std::uint32_t>(std::uint64_t{end} * (w + 1) / workers);
      auto& tally = counts[w];
      tally.fill(0);
      for (std::uint32_t bits = from; bits < to; ++bits) {
        const float r = std::bit_cast<float>(bits);
        const int index = answerIndexFor(r);
        ++tally[static_cast<std::size_t>(std::clamp(index, 0, 25))];  // a wrong index counts as a mismatch below
        if (index != intervalIndex(r)) {
          ++mismatches[w];
          std::uint32_t seen = firstMismatch.load();
          while (bits < seen && !firstMismatch.compare_exchange_weak(seen, bits)) {
          }
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::array<std::uint64_t, 26> total{};
  std::uint64_t wrong = 0;
  for (unsigned w = 0; w < workers; ++w) {
    for (std::size_t i = 0; i < total.size(); ++i) total[i] += counts[w][i];
    wrong += mismatches[w];
  }
  std::printf("%u floats in [0, 1) in %.2f s on %u threads\n", end, seconds, workers);
  // Floats are dense near 0, so counts per index follow the floats, not the probability of a draw.
  for (int i = 1; i <= 25; ++i) {
    std::printf("  index %2d: %10llu floats\n", i, static_cast<unsigned long long>(total[static_cast<std::size_t>(i)]));
  }
  EXPECT_EQ(wrong, 0u) << "first mismatch at r = " << std::bit_cast<float>(firstMismatch.load());
}

// The share of draws each index gets: the generator gives 24-bit multiples of 2^-24, equally likely.
TEST(DrawScaling, SharesOfTwentyFourBitDrawsAreOneIn48AndOneIn24) {
  std::array<std::uint32_t, 26> hits{};
  constexpr std::uint32_t draws = 1u << 24;
  for (std::uint32_t n = 0; n < draws; ++n) {
    const float r = static_cast<float>(n) * 0x1p-24f;
    ++hits[static_cast<std::size_t>(answerIndexFor(r))];
  }
  for (int i = 1; i <= 25; ++i) {
    const double share = static_cast<double>(hits[static_cast<std::size_t>(i)]) / draws;
    const double expected = (i == 1 || i == 25) ? 1.0 / 48 : 1.0 / 24;
    std::printf("  index %2d: share %.6f, expected %.6f\n", i, share, expected);
    EXPECT_NEAR(share, expected, 1e-6) << "index " << i;
  }
}

}  // namespace
