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

constexpr int kLast = AnswerTable::upper;      // the answers are indexed 1 to kLast
constexpr double kHalves = 2.0 * (kLast - 1);  // the half intervals

// The index that the interval rule gives for r, in exact arithmetic, with n = kHalves: 1
// below 1/n, the last above (n-1)/n, k for (2k-3)/n < r < (2k-1)/n; on a boundary (2k-1)/n the value
// k + 0.5 goes to the even side.
int intervalIndex(float r) {
  const double x = static_cast<double>(r) * kHalves;  // exact: r has 24 significant bits
  if (x == std::floor(x) && static_cast<long>(x) % 2 == 1) {
    const long k = (static_cast<long>(x) + 1) / 2;  // between k and k + 1
    return static_cast<int>(k % 2 == 0 ? k : k + 1);
  }
  if (x < 1.0) return 1;
  if (x > kHalves - 1.0) return kLast;
  return static_cast<int>(std::floor((x + 1.0) / 2.0)) + 1;
}

// Every entry of the table is some draw's answer: the middle of its interval gives it, and the
// largest float below 1 gives the last.
TEST(DrawScaling, EveryEntryOfTheTableCanBeDrawn) {
  for (int i = AnswerTable::lower; i < AnswerTable::upper; ++i) {
    const float middle = static_cast<float>(i - 1) / static_cast<float>(kLast - 1);
    EXPECT_EQ(answerIndexFor(middle), i) << "r = " << middle;
  }
  EXPECT_EQ(answerIndexFor(std::nextafter(1.0f, 0.0f)), AnswerTable::upper);
}

TEST(DrawScaling, EveryFloatInUnitIntervalGivesItsIntervalIndex) {
  constexpr std::uint32_t end = 0x3F800000u;  // the bit pattern of 1.0f; all below are in [0, 1)
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::array<std::uint64_t, kLast + 1>> counts(workers);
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
        ++tally[static_cast<std::size_t>(std::clamp(index, 0, kLast))];  // a wrong index counts as a mismatch below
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

  std::array<std::uint64_t, kLast + 1> total{};
  std::uint64_t wrong = 0;
  for (unsigned w = 0; w < workers; ++w) {
    for (std::size_t i = 0; i < total.size(); ++i) total[i] += counts[w][i];
    wrong += mismatches[w];
  }
  std::printf("%u floats in [0, 1) in %.2f s on %u threads\n", end, seconds, workers);
  // Floats are dense near 0, so counts per index follow the floats, not the probability of a draw.
  for (int i = 1; i <= kLast; ++i) {
    std::printf("  index %2d: %10llu floats\n", i, static_cast<unsigned long long>(total[static_cast<std::size_t>(i)]));
  }
  EXPECT_EQ(wrong, 0u) << "first mismatch at r = " << std::bit_cast<float>(firstMismatch.load());
}

// The share of draws each index gets: the generator gives 24-bit multiples of 2^-24, equally likely;
// the ends get one half interval (1/kHalves) each and the inner entries two.
TEST(DrawScaling, SharesOfTwentyFourBitDrawsAreOneHalfStepAtTheEndsAndOneStepInside) {
  std::array<std::uint32_t, kLast + 1> hits{};
  constexpr std::uint32_t draws = 1u << 24;
  for (std::uint32_t n = 0; n < draws; ++n) {
    const float r = static_cast<float>(n) * 0x1p-24f;
    ++hits[static_cast<std::size_t>(answerIndexFor(r))];
  }
  for (int i = 1; i <= kLast; ++i) {
    const double share = static_cast<double>(hits[static_cast<std::size_t>(i)]) / draws;
    const double expected = (i == 1 || i == kLast) ? 1.0 / kHalves : 2.0 / kHalves;
    std::printf("  index %2d: share %.6f, expected %.6f\n", i, share, expected);
    EXPECT_NEAR(share, expected, 1e-6) << "index " << i;
  }
}

}  // namespace
