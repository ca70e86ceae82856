// The run time's pseudo-random generator, reseeded from the system timer.
#pragma once

#include <cstdint>
#include <functional>

namespace forms {

// Microseconds from a steady clock.
std::uint64_t systemTimer();

class RandomGenerator {
 public:
  explicit RandomGenerator(std::function<std::uint64_t()> timer = systemTimer);

  // Mixes a timer reading into the current state: two reseeds with the same reading still give
  // different draws, since the state has moved on in between.
  void reseedFromTimer();
  // A value in [0, 1) with 24 random bits.
  float next();

 private:
  std::function<std::uint64_t()> timer_;
  std::uint64_t state_;
};

// What the program draws from; tests put a scripted source in place of the generator.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void reseedFromTimer() = 0;
  virtual float next() = 0;
};

// The source the program draws from now: the run time's generator unless a test put another in place.
RandomSource& randomSource();

// Randomize and Rnd of the program: they go through the current source.
void Randomize();
float Rnd();

// Replaces the source for as long as the object lives.
class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(RandomSource& source);
  ~ScopedRandomSource();
  ScopedRandomSource(const ScopedRandomSource&) = delete;
  ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

 private:
  RandomSource* previous_;
};

}  // namespace forms
