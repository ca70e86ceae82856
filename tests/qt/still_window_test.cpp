// What a move asked of the window turned out to be, and when a window that stayed is asked to move
// again: tables of what the window system showed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "window_system/still_window.h"

namespace {

using forms::qt::MoveSeen;
using forms::qt::WindowManager;

struct SeenCase {
  const char* name;
  QPoint seen;
  MoveSeen expected;
};

class MoveSeenTable : public testing::TestWithParam<SeenCase> {};

// The window was at (100, 3) and was asked 7 pixels up.
TEST_P(MoveSeenTable, FromWhereTheClientAreaIsSeen) {
  EXPECT_EQ(forms::qt::moveSeen({100, 3}, {100, -4}, GetParam().seen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveSeenTable,
                         testing::Values(SeenCase{"carried_out", {100, -4}, MoveSeen::CarriedOut},
                                         SeenCase{"still_where_it_was", {100, 3}, MoveSeen::NotYet},
                                         SeenCase{"stopped_at_the_edge", {100, 0}, MoveSeen::Clamped},
                                         SeenCase{"put_somewhere_else", {90, 3}, MoveSeen::Clamped}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AgainCase {
  const char* name;
  std::optional<WindowManager> managerThen, managerNow;
  std::optional<QPoint> clientThen, clientNow;
  bool expected;
};

class StillWindowTable : public testing::TestWithParam<AgainCase> {};

TEST_P(StillWindowTable, AskedAgainOnlyOnceSomethingChanged) {
  const AgainCase& c = GetParam();
  EXPECT_EQ(forms::qt::StillWindow(c.managerThen, c.clientThen).worthAskingAgain(c.managerNow, c.clientNow),
            c.expected);
}

const WindowManager first{0x200001, 0x200001}, next{0x400001, 0x400002}, none{0, 0x200001};
const QPoint edge{300, 37}, away{300, 237};

INSTANTIATE_TEST_SUITE_P(Changes, StillWindowTable,
                         testing::Values(
                             // A compositor that never moves windows: nothing changes, so no consultation waits again.
                             AgainCase{"nothing_changed", first, first, edge, edge, false},
                             AgainCase{"the_window_manager_ended", first, none, edge, edge, true},
                             AgainCase{"another_one_started", none, next, edge, edge, true},
                             AgainCase{"replaced_while_the_window_stayed", first, next, edge, edge, true},
                             AgainCase{"put_away_from_the_edge", first, first, edge, away, true},
                             // Wayland tells nothing of either.
                             AgainCase{"nothing_known", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
                             // The server did not answer a question: no sign of a change.
                             AgainCase{"not_read_now", first, std::nullopt, edge, std::nullopt, false},
                             AgainCase{"not_read_then", std::nullopt, next, std::nullopt, away, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
