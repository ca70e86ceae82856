// A source of draws that returns the values a test scripts, and counts reseeds and draws.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "forms/random.h"
#include "oracle/oracle.h"

class ScriptedDraws : public forms::RandomSource {
 public:
  // The values are returned in order, then again from the start.
  explicit ScriptedDraws(std::vector<float> values) : values_(std::move(values)), scope_(*this) {}

  void reseedFromTimer() override { ++reseeds; }
  float next() override {
    const float value = values_[draws % values_.size()];
    ++draws;
    return value;
  }

  std::size_t reseeds = 0;
  std::size_t draws = 0;

 private:
  std::vector<float> values_;
  forms::ScopedRandomSource scope_;
};

// A value r whose draw gives the index k: the middle of k's interval, and for the last entry the
// largest r below 1.
inline float drawFor(int k) {
  if (k == AnswerTable::upper) return std::nextafter(1.0f, 0.0f);
  return static_cast<float>(k - 1) / static_cast<float>(kAnswerCount - 1);
}
