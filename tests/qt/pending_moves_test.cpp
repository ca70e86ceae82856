// Where a form is while the window system's reports of its moves are on their way: a table of report
// sequences, from reports in order to none at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "window_system/pending_moves.h"

namespace {

struct Event {
  enum { Ask, Report } kind;
  QPoint at;
};

struct MovesCase {
  const char* name;
  std::vector<Event> events;
  std::optional<QPoint> expected;  // none: the window system's own word holds
};

class PendingMovesTable : public testing::TestWithParam<MovesCase> {};

TEST_P(PendingMovesTable, TheLastMoveAskedForStandsUntilItIsReported) {
  forms::qt::PendingMoves moves;
  for (const Event& event : GetParam().events) {
    if (event.kind == Event::Ask) {
      moves.asked(event.at);
    } else {
      moves.reported(event.at);
    }
  }
  EXPECT_EQ(moves.destination(), GetParam().expected);
}

const QPoint a{100, 93}, b{100, 100}, c{93, 100}, dragged{400, 300};

INSTANTIATE_TEST_SUITE_P(
    Reports, PendingMovesTable,
    testing::Values(
        MovesCase{"none_asked", {}, std::nullopt},
        MovesCase{"never_reported", {{Event::Ask, a}, {Event::Ask, b}, {Event::Ask, c}}, c},
        MovesCase{"late_report_of_an_earlier_move", {{Event::Ask, a}, {Event::Ask, b}, {Event::Report, a}}, b},
        MovesCase{"in_order_up_to_the_last",
                  {{Event::Ask, a}, {Event::Ask, b}, {Event::Report, a}, {Event::Report, b}},
                  std::nullopt},
        MovesCase{"a_later_report_confirms_the_earlier_ones",
                  {{Event::Ask, a}, {Event::Ask, b}, {Event::Report, b}},
                  std::nullopt},
        MovesCase{"a_drag_in_between", {{Event::Ask, a}, {Event::Ask, b}, {Event::Report, dragged}}, std::nullopt},
        MovesCase{"asked_again_after_a_drag", {{Event::Ask, a}, {Event::Report, dragged}, {Event::Ask, c}}, c},
        // A shake goes back and forth: the first report of a place confirms the oldest move there.
        MovesCase{"back_and_forth_reported_once",
                  {{Event::Ask, a}, {Event::Ask, b}, {Event::Ask, a}, {Event::Report, a}},
                  a}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PendingMoves, AWindowSystemThatNeverReportsKeepsOnlyTheLatest) {
  forms::qt::PendingMoves moves;
  for (int i = 0; i < 200; ++i) moves.asked({i, 0});
  moves.reported({100, 0});  // long forgotten: taken as a move by someone else
  EXPECT_EQ(moves.destination(), std::nullopt);
  for (int i = 0; i < 200; ++i) moves.asked({i, 0});
  moves.reported({150, 0});  // still kept: confirms up to it
  EXPECT_EQ(moves.destination(), QPoint(199, 0));
}

}  // namespace
