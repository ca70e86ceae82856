// The draw of a consultation: an index from the generator, avoiding the one on display where it can.
#include "forms/numeric.h"
#include "oracle/oracle.h"

std::int16_t drawAnswer(std::int16_t onDisplay, forms::RandomSource& generator) {
  auto draw = [&generator] {
    generator.reseedFromTimer();
    return answerIndexFor(generator.next());
  };
  // Draw again, at most twice, while the draw equals the answer on display; the third stands.
  std::int16_t index = draw();
  if (index == onDisplay) {
    index = draw();
    if (index == onDisplay) index = draw();
  }
  return index;
}

std::int16_t answerIndexFor(float r) {
  // r * (count - 1) + 1 is exact in double for every float r. In single precision a few values of r lie
  // so close to an interval's edge, on either side of it, that the sum rounds onto the half itself, which
  // then goes to the even neighbour: the answer on the other side of the edge.
  constexpr double scale = kAnswerCount - 1;
  return forms::toInt16(static_cast<double>(r) * scale + AnswerTable::lower);
}
