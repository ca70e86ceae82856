// Random sequences of user actions on the headless backend, each step checked against a small model
// of the program: which windows exist, which is enabled, how many consultations ran, what is shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "headless.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

enum class Kind { Press, DoubleClick, Type, Back, CloseHelp, CloseMain };

struct Action {
  Kind kind;
  int x = 0, y = 0;
  std::int16_t button = forms::vbLeftButton;
  int menuAnswer = -1;  // for a press that opens the pop-up menu: -1 dismiss, 0 Help, 1 Exit

  std::string describe() const {
    std::ostringstream out;
    const char* names[] = {"press", "double-click", "type", "back", "close-help", "close-main"};
    out << names[static_cast<int>(kind)];
    if (kind == Kind::Press || kind == Kind::DoubleClick) {
      out << " button " << button << " at (" << x << "," << y << ")";
      if (button == forms::vbRightButton) out << " menu " << menuAnswer;
    }
    return out.str();
  }
};

// What a press at a pixel of Main reaches, as the layout places the controls.
enum class Region { Ball, Surface, Nothing };

Region regionAt(int x, int y) {
  auto in = [&](int l, int t, int w, int h) { return x >= l && x < l + w && y >= t && y < t + h; };
  if (x == 441) return Region::Surface;                                       // the strip right of Picture1
  if (in(184, 160, 81, 65) || in(328, 360, 105, 17)) return Region::Nothing;  // answer box, credit line
  if (in(0, 0, 442, 215) || in(72, 128, 304, 262)) return Region::Ball;       // Sign and the visible slices
  return Region::Nothing;                                                     // Picture1's bare background
}

// The index the interval rule gives for r, with the repeat avoidance on top: the model's own arithmetic.
// The first and last answers each take half an interval, the inner ones a whole one.
int intervalIndex(float r) {
  const double halves = 2.0 * (kAnswerCount - 1);
  const double x = static_cast<double>(r) * halves;
  if (x < 1.0) return 1;
  if (x > halves - 1.0) return kAnswerCount;
  return static_cast<int>((x + 1.0) / 2.0) + 1;
}

struct Model {
  bool helpOpen = false;
  bool ended = false;
  int consultations = 0;
  std::string shown;
  int lastIndex = 0;
  int menus = 0;
  std::size_t drawsUsed = 0;
};

class Run {
 public:
  explicit Run(std::vector<float> values) : values_(values), draws_(std::move(values)) {
    ft::reset();
    main_ = &forms::start<Main>();
    forms::headless::clearSteps();
  }
  ~Run() { ft::reset(); }

  // Performs one action on the program and on the model; returns what differs, if anything.
  std::optional<std::string> step(const Action& a) {
    if (model_.ended) return std::nullopt;
    apply(a);
    return compare();
  }

 private:
  void consult() {
    int index = 0;
    for (int draw = 0; draw < 3; ++draw) {
      index = intervalIndex(values_[model_.drawsUsed++ % values_.size()]);
      if (index != model_.lastIndex) break;
    }
    model_.lastIndex = index;
    model_.shown = main_->Answers(index);
    ++model_.consultations;
  }

  void apply(const Action& a) {
    switch (a.kind) {
      case Kind::Press:
      case Kind::DoubleClick: {
        const Region region = regionAt(a.x, a.y);
        const bool menuOpens = !model_.helpOpen && a.button == forms::vbRightButton && region != Region::Nothing;
        if (menuOpens) ft::answerMenu(a.menuAnswer);
        if (a.kind == Kind::Press) {
          ft::press(*main_, a.x, a.y, a.button);
        } else {
          ft::doubleClick(*main_, a.x, a.y, a.button);
        }
        if (model_.helpOpen) break;  // a locked Main takes nothing
        if (a.button == forms::vbLeftButton && region == Region::Ball) consult();
        if (menuOpens) {
          ++model_.menus;
          if (a.menuAnswer == 0) model_.helpOpen = true;
          if (a.menuAnswer == 1) model_.ended = true;
        }
        break;
      }
      case Kind::Type:
        ft::type(main_->txtAnswear, "?");
        if (!model_.helpOpen) model_.shown += "?";
        break;
      case Kind::Back:
        if (Help* help = findHelp()) ft::press(*help, 204, 56, forms::vbLeftButton);
        model_.helpOpen = false;
        break;
      case Kind::CloseHelp:
        if (Help* help = findHelp()) ft::closeByFrame(*help);
        model_.helpOpen = false;
        break;
      case Kind::CloseMain:
        ft::closeByFrame(*main_);
        if (!model_.helpOpen) model_.ended = true;
        break;
    }
  }

  std::optional<std::string> compare() {
    std::ostringstream diff;
    if (ft::lastMenu().count != model_.menus) diff << "menus shown: " << ft::lastMenu().count << "; ";
    const auto forms = forms::loadedForms();
    if (model_.ended) {
      if (!forms.empty()) diff << "windows left after the end: " << forms.size();
    } else {
      if (forms.size() != (model_.helpOpen ? 2u : 1u)) diff << "windows: " << forms.size() << "; ";
      if ((findHelp() != nullptr) != model_.helpOpen) diff << "Help exists: " << (findHelp() != nullptr) << "; ";
      if (main_->Enabled() == model_.helpOpen) diff << "Main enabled: " << main_->Enabled() << "; ";
      if (main_->txtAnswear.text() != model_.shown) diff << "shown: '" << main_->txtAnswear.text() << "'; ";
      if (main_->LastAnswerIndex != model_.lastIndex) diff << "LastAnswerIndex: " << main_->LastAnswerIndex << "; ";
      // A move and a hold for each move of the shake.
      const auto moves = forms::headless::steps().size() / (2 * static_cast<std::size_t>(Main::kShake.moves()));
      if (moves != static_cast<std::size_t>(model_.consultations)) diff << "consultations: " << moves << "; ";
    }
    if (diff.str().empty()) return std::nullopt;
    return diff.str();
  }

  static Help* findHelp() { return helpWindow(); }

  std::vector<float> values_;
  ScriptedDraws draws_;
  Main* main_ = nullptr;
  Model model_;
};

std::vector<Action> randomActions(std::mt19937& rng, int count) {
  std::vector<Action> actions;
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::int16_t buttons[] = {forms::vbLeftButton, forms::vbRightButton, forms::vbMiddleButton};
  for (int i = 0; i < count; ++i) {
    const int roll = pick(100);
    Action a{Kind::Press};
    if (roll < 70) {
      a.kind = roll < 60 ? Kind::Press : Kind::DoubleClick;
      a.x = pick(442);
      a.y = pick(384);
      a.button = buttons[pick(roll < 30 ? 1 : 3)];
      const int menu = pick(100);
      a.menuAnswer = menu < 60 ? -1 : (menu < 98 ? 0 : 1);
    } else if (roll < 78) {
      a.kind = Kind::Type;
    } else if (roll < 88) {
      a.kind = Kind::Back;
    } else if (roll < 99) {
      a.kind = Kind::CloseHelp;
    } else {
      a.kind = Kind::CloseMain;
    }
    actions.push_back(a);
  }
  return actions;
}

std::vector<float> randomDraws(std::mt19937& rng) {
  // Few distinct answers, so that repeats and the second and third draws happen often.
  std::vector<float> values;
  for (int i = 0; i < 64; ++i) values.push_back(static_cast<float>(rng() % 4) / 4.0f + 0.01f);
  return values;
}

// The step at which a sequence first disagrees with the model, or nothing.
std::optional<std::pair<std::size_t, std::string>> firstFailure(const std::vector<float>& draws,
                                                                const std::vector<Action>& actions) {
  Run run(draws);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (auto diff = run.step(actions[i])) return std::pair{i, *diff};
  }
  return std::nullopt;
}

// Drops actions one at a time while the sequence still fails, so the report shows the fewest steps.
std::vector<Action> shrink(const std::vector<float>& draws, std::vector<Action> actions) {
  for (std::size_t i = 0; i < actions.size();) {
    auto shorter = actions;
    shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
    if (firstFailure(draws, shorter)) {
      actions = std::move(shorter);
    } else {
      ++i;
    }
  }
  return actions;
}

TEST(ModelBased, RandomSequencesAgreeWithTheModelAtEveryStep) {
  constexpr unsigned kSeeds = 2000;
  constexpr int kSteps = 60;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    const auto draws = randomDraws(rng);
    const auto actions = randomActions(rng, kSteps);
    if (auto failure = firstFailure(draws, actions)) {
      std::vector<Action> upTo(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(failure->first + 1));
      const auto shortest = shrink(draws, upTo);
      std::ostringstream report;
      report << "seed " << seed << " fails: " << firstFailure(draws, shortest)->second << "\nshortest sequence:\n";
      for (const Action& a : shortest) report << "  " << a.describe() << "\n";
      FAIL() << report.str();
    }
  }
}

}  // namespace
