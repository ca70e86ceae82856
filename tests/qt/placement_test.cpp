// Where a form is and where its moves go, against a table of what the window system does: carries the
// moves out, leaves them undone, clamps them, reports them late, is replaced, or has the window dragged.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "window_system/placement.h"

namespace {

using forms::qt::MoveSeen;
using forms::qt::Placement;
using forms::qt::WindowManager;
using Mode = Placement::Mode;

const QPoint frameOffset{1, 22};  // the client area inside the frame
const QPoint rest{100, 100}, up{100, 93}, higher{100, 86}, dragBy{20, 0};

// A window system scripted by the table: what it does with each move asked of the window.
class ScriptedWindowSystem final : public forms::qt::WindowSystem {
 public:
  enum class Moves { Carries, Refuses, ClampsAtTop, TellsNothing };

  Moves moves = Moves::Carries;
  QPoint outerAsked = rest;            // Qt's idea, which follows each move asked at once
  std::optional<QPoint> shown = rest;  // the outer corner the window system shows
  WindowManager manager{1, 1};
  std::vector<QPoint> lateReports;  // client positions reported once read
  Placement* placement = nullptr;
  int movesAsked = 0;
  bool watching = false;
  bool backInPlaceDue = false;
  QPoint contents;

  QPoint outer() const override { return outerAsked; }
  QPoint client() const override { return outerAsked + frameOffset; }
  std::optional<QPoint> clientOnScreen() const override {
    if (moves == Moves::TellsNothing || !shown) return std::nullopt;
    return *shown + frameOffset;
  }
  std::optional<WindowManager> windowManager() const override {
    if (moves == Moves::TellsNothing) return std::nullopt;
    return manager;
  }
  void moveWindow(QPoint outer, bool) override {
    ++movesAsked;
    outerAsked = outer;
    if (moves == Moves::Carries) shown = outer;
    if (moves == Moves::ClampsAtTop) shown = QPoint(outer.x(), std::max(outer.y(), 96));
  }
  void flush() override {}
  MoveSeen waitForMove(QPoint clientBefore) override {
    const std::optional<QPoint> seen = clientOnScreen();
    return seen ? forms::qt::moveSeen(clientBefore, client(), *seen) : MoveSeen::NotYet;
  }
  void watchReports() override { watching = true; }
  void readReports() override {
    if (!watching) return;
    for (const QPoint report : std::exchange(lateReports, {})) placement->clientReported(report);
  }
  bool shiftContents(QPoint offset) override { return std::exchange(contents, offset) != offset; }
  void backInPlaceLater() override { backInPlaceDue = true; }
};

struct Step {
  enum Kind {
    Move,       // the program moves the form to `at`
    Frame,      // the move's frame is held
    Returned,   // the handler that moved the form returned to the event loop
    Refuse,     // from now on the window system leaves moves undone
    Carry,      // from now on it carries them out
    Clamp,      // it keeps the window below a line, as at the screen's edge
    Silent,     // it leaves moves undone and tells nothing of where windows are (Wayland)
    LateMoves,  // the moves left undone are carried out after all, and reported
    Drag,       // someone else moves the window by `at`
    NewManager  // another window manager starts
  } kind;
  QPoint at{};
};

struct PlacementCase {
  const char* name;
  std::vector<Step> steps;
  Mode mode;
  QPoint position;  // where the form is, as the program reads it
  QPoint contents;  // how far the contents are from their places
  int movesAsked;   // of the window
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class PlacementTable : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, FollowsTheWindowSystem) {
  auto owned = std::make_unique<ScriptedWindowSystem>();
  ScriptedWindowSystem& system = *owned;
  Placement placement(std::move(owned));
  system.placement = &placement;
  const QPoint placedAt = rest;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::Move: placement.moveTo(step.at); break;
      case Step::Frame:
        placement.afterMove();
        // What a person sees: the window's own movement and the contents' offset add up to the form's.
        if (system.shown) {
          EXPECT_EQ(*system.shown - placedAt + system.contents, placement.outerPosition() - placedAt)
              << "at a frame of " << GetParam().name;
        }
        break;
      case Step::Returned:
        if (std::exchange(system.backInPlaceDue, false)) placement.backInPlace();
        break;
      case Step::Refuse: system.moves = ScriptedWindowSystem::Moves::Refuses; break;
      case Step::Carry: system.moves = ScriptedWindowSystem::Moves::Carries; break;
      case Step::Clamp: system.moves = ScriptedWindowSystem::Moves::ClampsAtTop; break;
      case Step::Silent: system.moves = ScriptedWindowSystem::Moves::TellsNothing; break;
      case Step::LateMoves:
        system.lateReports.push_back(up + frameOffset);
        system.shown = system.outerAsked;
        break;
      case Step::Drag:
        *system.shown += step.at;
        system.outerAsked += step.at;
        placement.reported(system.outerAsked);
        break;
      case Step::NewManager: system.manager = WindowManager{2, 2}; break;
    }
  }
  EXPECT_EQ(placement.mode(), GetParam().mode);
  EXPECT_EQ(placement.outerPosition(), GetParam().position);
  EXPECT_EQ(system.contents, GetParam().contents);
  EXPECT_EQ(system.movesAsked, GetParam().movesAsked);
}

using S = Step;
const S toUp{S::Move, up}, back{S::Move, rest}, frame{S::Frame}, returned{S::Returned};

INSTANTIATE_TEST_SUITE_P(
    Reports, PlacementTable,
    testing::Values(
        PlacementCase{"carried_out", {toUp, frame}, Mode::Window, up, {}, 1},
        PlacementCase{"asked_and_not_yet_held", {toUp}, Mode::Checking, up, {}, 1},
        // The window is asked back where it was, so that a late move leaves it in place.
        PlacementCase{"left_undone", {{S::Refuse}, toUp, frame}, Mode::Inside, up, up - rest, 2},
        PlacementCase{"left_undone_and_back", {{S::Refuse}, toUp, frame, back, frame}, Mode::Still, rest, {}, 2},
        PlacementCase{"a_later_consultation_asks_the_window_nothing",
                      {{S::Refuse}, toUp, frame, back, frame, returned, toUp, frame},
                      Mode::Inside,
                      up,
                      up - rest,
                      2},
        PlacementCase{"clamped_at_the_edge", {{S::Clamp}, toUp, frame}, Mode::Inside, up, up - rest, 2},
        PlacementCase{"no_word_from_the_window_system",
                      {{S::Silent}, toUp, frame, back, frame, returned, {S::NewManager}, toUp, frame},
                      Mode::Inside,
                      up,
                      up - rest,
                      2},
        // The contents go back in place once the handler returns, wherever it left the form.
        PlacementCase{"handler_returned_away", {{S::Refuse}, toUp, frame, returned}, Mode::Still, rest, {}, 2},
        // The contents are away while the window turns out to have moved: the next move goes to the window.
        PlacementCase{"late_report_while_inside",
                      {{S::Refuse}, toUp, frame, {S::Carry}, {S::LateMoves}, back, frame},
                      Mode::Window,
                      rest,
                      {},
                      3},
        PlacementCase{"late_report_between_consultations",
                      {{S::Refuse}, toUp, frame, back, frame, returned, {S::Carry}, {S::LateMoves}, toUp, frame},
                      Mode::Window,
                      up,
                      {},
                      3},
        PlacementCase{"another_window_manager",
                      {{S::Refuse}, toUp, frame, back, frame, returned, {S::Carry}, {S::NewManager}, toUp, frame},
                      Mode::Window,
                      up,
                      {},
                      3},
        PlacementCase{"put_away_from_the_edge",
                      {{S::Clamp}, toUp, frame, back, frame, returned, {S::Carry}, {S::Drag, {0, 50}}, toUp, frame},
                      Mode::Window,
                      up,
                      {},
                      3},
        // Dragged while the contents are away: the contents make up for the window's own movement.
        PlacementCase{"dragged_while_inside",
                      {{S::Refuse}, toUp, frame, {S::Drag, dragBy}, {S::Move, higher}, frame},
                      Mode::InsideUntilNextMove,
                      higher,
                      higher - rest - dragBy,
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
