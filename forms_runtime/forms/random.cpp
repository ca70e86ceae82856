// The pseudo-random generator and the program's current source of draws.
#include "forms/random.h"

#include <chrono>
#include <utility>

namespace forms {

namespace {

// Produces draws by stepping a 64-bit state by a constant and scrambling the result, while
// Randomize and Rnd reach the generator through one replaceable pointer.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

class GeneratorSource final : public RandomSource {
 public:
  void reseedFromTimer() override { generator_.reseedFromTimer(); }
  float next() override { return generator_.next(); }

 private:
  RandomGenerator generator_;
};

// Returns the pointer by reference so that ScopedRandomSource can swap it; both statics are made
// on first use.
RandomSource*& currentSource() {
  static GeneratorSource generator;
  static RandomSource* current = &generator;
  return current;
}

}  // namespace

std::uint64_t systemTimer() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The starting state is fixed, so without a reseed every run draws the same sequence.
RandomGenerator::RandomGenerator(std::function<std::uint64_t()> timer)
    : timer_(std::move(timer)), state_(mix(kGolden)) {}

void RandomGenerator::reseedFromTimer() { state_ = mix(state_ ^ mix(timer_() + kGolden)); }

float RandomGenerator::next() {
  state_ += kGolden;
  const std::uint64_t bits = mix(state_) >> 40;  // 24 bits: every value is exact as a float
  // The largest value, 16777215 / 16777216, stays below 1.
  return static_cast<float>(bits) * 0x1p-24f;
}

RandomSource& randomSource() { return *currentSource(); }
void Randomize() { currentSource()->reseedFromTimer(); }
float Rnd() { return currentSource()->next(); }

// Keeps only pointers: the source must outlive this object, and nested scopes must end in reverse
// order to restore correctly.
ScopedRandomSource::ScopedRandomSource(RandomSource& source) : previous_(std::exchange(currentSource(), &source)) {}
ScopedRandomSource::~ScopedRandomSource() { currentSource() = previous_; }

}  // namespace forms
