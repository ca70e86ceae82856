// Under tests/qt/test_wm.cpp's window manager, which each test tells to carry out, refuse or hold the
// window's moves, or to end: the shake inside the window where the window cannot move, the window
// moving again once late reports show it did move or another window manager runs, presses queued
// during a shake, hit-testing after it, what is left after consultations inside, and how long each
// frame lasts.
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/units.h"
#include "program_fixture.h"
#include "test_hooks.h"

namespace {

namespace ft = forms::testing;

// The shake as Main plans it: so many moves in all, the first half up and down.
constexpr std::size_t kMoves = static_cast<std::size_t>(Main::kShake.moves());
constexpr std::size_t kPerDirection = static_cast<std::size_t>(Main::kShake.movesPerDirection);

xcb_connection_t* connection() { return forms::qt::xcbConnection(); }
xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

xcb_atom_t atom(const char* name) {
  auto* reply = xcb_intern_atom_reply(
      connection(), xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t found = reply == nullptr ? 0 : reply->atom;
  std::free(reply);
  return found;
}

// What the window manager counted: moves asked of mapped windows, and moves it carried out.
struct WmCounts {
  std::uint32_t asked = 0, carried = 0;
};
std::optional<WmCounts> wmCounts() {
  auto* reply = xcb_get_property_reply(
      connection(), xcb_get_property(connection(), 0, root(), atom("_QUORB_TEST_WM_MOVES"), XCB_ATOM_CARDINAL, 0, 2),
      nullptr);
  std::optional<WmCounts> counts;
  if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 8) {
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    counts = WmCounts{values[0], values[1]};
  }
  std::free(reply);
  return counts;
}

// The window manager reads the mode before any request the program sends after this.
void setWmMode(const std::string& mode) {
  xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, root(), atom("_QUORB_TEST_WM_MODE"), XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(mode.size()), mode.data());
  forms::qt::flushToWindowSystem();
}

std::uint32_t pointerButtons() {
  auto* reply = xcb_query_pointer_reply(connection(), xcb_query_pointer(connection(), root()), nullptr);
  const std::uint32_t mask = reply == nullptr ? 0 : reply->mask;
  std::free(reply);
  return mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2);
}

// A real press and release at a pixel of the screen, through the X server's test extension. It
// returns once the server has processed both, so their events are on their way to the program.
void pressOnScreen(QPoint at, int button) {
  const QString number = QString::number(button);
  const std::uint32_t held = button == 1 ? XCB_BUTTON_MASK_1 : XCB_BUTTON_MASK_2;
  for (const bool down : {true, false}) {
    QStringList args;
    if (down) args << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
    args << (down ? QStringLiteral("mousedown") : QStringLiteral("mouseup")) << number;
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0);
    QElapsedTimer waited;
    waited.start();
    while (((pointerButtons() & held) != 0) != down && waited.elapsed() < 2000) {
    }
    ASSERT_EQ((pointerButtons() & held) != 0, down) << "the server saw the button " << (down ? "down" : "up");
  }
}

// What one held frame showed: how far the form was from where it started (the arithmetic), how far
// the window was on the server, and how far the contents were inside the window.
struct Frame {
  QPoint form, window, contents;
};

class UnderTheTestWindowManager : public ProgramTest {
 protected:
  void SetUp() override {
    if (!underX() || !wmCounts()) GTEST_SKIP() << "needs tests/qt/test_wm.cpp's window manager";
    setWmMode("carry");
    ProgramTest::SetUp();
    restClient = clientOnServer();
    restOuter = outer();
  }
  void TearDown() override {
    forms::qt::hooks::moveApplied = nullptr;
    if (main != nullptr) {
      setWmMode("carry");
      ProgramTest::TearDown();
    }
  }

  QPoint clientOnServer() const { return forms::qt::clientOnXServer(*widget(*main)).value_or(QPoint(-1, -1)); }
  // Where the form is as the program reads it, in pixels.
  QPoint outer() const { return {forms::twipsToPixels(main->Left()), forms::twipsToPixels(main->Top())}; }
  // How far a windowed control is from where it is laid out.
  QPoint displaced(const forms::Control& control) const {
    const forms::PixelRect place = control.pixelRect();
    return widget(control)->pos() - QPoint(place.left, place.top);
  }
  void expectContentsInPlace() const {
    for (const forms::Control* child : main->children()) {
      if (widget(*child) == nullptr) continue;
      EXPECT_EQ(displaced(*child), QPoint()) << child->name() << " in place";
    }
  }

  // Each held frame of the consultations from now on, with an action run at some of them.
  void recordFrames(std::function<void(std::size_t)> atFrame = {}) {
    frames.clear();
    forms::qt::hooks::moveApplied = [this, atFrame](forms::Form&) {
      const QPoint contents = displaced(main->Picture1);
      EXPECT_EQ(displaced(main->txtGetFocas), contents) << "txtGetFocas moves with Picture1";
      frames.push_back({outer() - restOuter, clientOnServer() - restClient, contents});
      if (atFrame) atFrame(frames.size() - 1);
    };
  }
  // The ball is where the form's position puts it, and only one of window and contents moved.
  void expectNeverBoth(const std::vector<Frame>& seen) {
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].window + seen[i].contents, seen[i].form) << "frame " << i;
      EXPECT_TRUE(seen[i].window.isNull() || seen[i].contents.isNull()) << "frame " << i << ": window and contents";
    }
  }
  // One consultation's moves: 100 twips up and back, 8 times, then left and back.
  static void expectShakeArithmetic(const std::vector<Frame>& seen, std::size_t first) {
    ASSERT_GE(seen.size(), first + kMoves);
    for (std::size_t move = 0; move < kMoves; ++move) {
      const QPoint away = move < kPerDirection ? QPoint(0, -7) : QPoint(-7, 0);
      EXPECT_EQ(seen[first + move].form, move % 2 == 0 ? away : QPoint()) << "move " << move;
    }
  }

  void expectLateMovesBringTheWindowBack(std::optional<std::size_t> carriedAtFrame);

  std::vector<Frame> frames;
  QPoint restClient, restOuter;
};

TEST_F(UnderTheTestWindowManager, RefusedMovesShakeTheContentsAndLaterConsultationsAskTheWindowForNothing) {
  setWmMode("refuse");
  const forms::Twips top = main->Top(), left = main->Left();
  recordFrames();
  ft::press(*main, 224, 320, forms::vbLeftButton);
  expectShakeArithmetic(frames, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].window, QPoint()) << "frame " << i << ": the window stays";
    EXPECT_EQ(frames[i].contents, frames[i].form) << "frame " << i << ": the contents move instead";
  }
  EXPECT_EQ(main->Top(), top);
  EXPECT_EQ(main->Left(), left);
  expectContentsInPlace();
  const WmCounts afterFirst = *wmCounts();
  EXPECT_EQ(afterFirst.asked, 2u) << "the first move, and the window asked back";

  ft::settle();
  EXPECT_EQ(clientOnServer(), restClient) << "the window never moved";
  recordFrames();
  ft::press(*main, 224, 320, forms::vbLeftButton);
  expectShakeArithmetic(frames, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].contents, frames[i].form) << "frame " << i;
  EXPECT_EQ(wmCounts()->asked, afterFirst.asked) << "known not to move: no move asked of the window";
  expectContentsInPlace();
}

TEST_F(UnderTheTestWindowManager, APressDuringTheShakeIsHandledAfterItAsItsOwnConsultation) {
  setWmMode("refuse");
  recordFrames([this](std::size_t frame) {
    // Left on the ball, far from the first press, while the contents are away from their places.
    if (frame == 10) pressOnScreen(restClient + QPoint(150, 250), 1);
  });
  ft::press(*main, 224, 320, forms::vbLeftButton);
  EXPECT_EQ(frames.size(), kMoves) << "the press waits until the shake is over";
  expectContentsInPlace();
  const std::string first = main->txtAnswear.text();

  QElapsedTimer waited;
  waited.start();
  while (frames.size() < 2 * kMoves && waited.elapsed() < 5000) QTest::qWait(10);
  ASSERT_EQ(frames.size(), 2 * kMoves) << "then it is a consultation of its own";
  expectShakeArithmetic(frames, kMoves);
  for (std::size_t i = kMoves; i < 2 * kMoves; ++i) EXPECT_EQ(frames[i].contents, frames[i].form) << "frame " << i;
  EXPECT_NE(main->txtAnswear.text(), first) << "a new answer";
  expectContentsInPlace();
}

TEST_F(UnderTheTestWindowManager, HitTestingAfterTheShakeInsideIsExactlyAsBefore) {
  struct Hit {
    std::string control;
    float x, y;
    bool operator==(const Hit& other) const { return control == other.control && x == other.x && y == other.y; }
  };
  std::vector<Hit> hits;
  const auto record = [&hits](const forms::Control& control, forms::MouseDownHandler& handler) {
    handler = [&hits, &control, next = handler](std::int16_t button, std::int16_t shift, float x, float y) {
      hits.push_back({control.name(), x, y});
      if (next) next(button, shift, x, y);
    };
  };
  record(*main, main->MouseDown);
  record(main->Sign, main->Sign.MouseDown);
  record(main->BallTop, main->BallTop.MouseDown);
  record(main->BallMiddle, main->BallMiddle.MouseDown);
  record(main->BallBottom, main->BallBottom.MouseDown);
  record(main->Label1, main->Label1.MouseDown);
  // Pixels on both sides of edges between controls, in an order that keeps two presses in a row
  // too far apart to make a double-click. The middle button consults nothing.
  const QPoint pixels[] = {{200, 127}, {441, 100}, {200, 128}, {72, 140},  {200, 253}, {440, 100},
                           {200, 254}, {71, 140},  {328, 360}, {224, 320}, {327, 360}};
  const auto probe = [&] {
    hits.clear();
    for (const QPoint pixel : pixels) {
      const std::size_t before = hits.size();
      pressOnScreen(restClient + pixel, 2);
      QElapsedTimer waited;
      waited.start();
      while (hits.size() == before && waited.elapsed() < 2000) QTest::qWait(5);
      EXPECT_EQ(hits.size(), before + 1) << "a press at " << pixel.x() << "," << pixel.y();
    }
    return hits;
  };

  const std::vector<Hit> before = probe();
  std::vector<std::string> names;
  for (const Hit& hit : before) {
    if (std::find(names.begin(), names.end(), hit.control) == names.end()) names.push_back(hit.control);
  }
  EXPECT_GE(names.size(), 4u) << "the pixels tell controls apart";

  setWmMode("refuse");
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  EXPECT_TRUE(probe() == before) << "every press lands on the same control at the same place";
}

// Too busy to answer within the program's wait, the window manager holds the first move and the
// window asked back, then carries both out: during the shake (at the sixth frame, by which time the
// contents shake inside the window) or after it. From the next move on, the window moves itself.
void UnderTheTestWindowManager::expectLateMovesBringTheWindowBack(std::optional<std::size_t> carriedAtFrame) {
  setWmMode("hold");
  const WmCounts atStart = *wmCounts();
  const auto carryOutHeld = [&] {
    setWmMode("carry");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      const WmCounts now = *wmCounts();
      if (now.carried - atStart.carried == now.asked - atStart.asked || waited.elapsed() > 2000) break;
    }
    ASSERT_EQ(wmCounts()->carried - atStart.carried, 2u) << "the first move, then the window asked back";
  };
  recordFrames([&](std::size_t frame) {
    if (frame == carriedAtFrame) carryOutHeld();
  });
  ft::press(*main, 224, 320, forms::vbLeftButton);
  if (!carriedAtFrame) carryOutHeld();
  expectShakeArithmetic(frames, 0);
  expectNeverBoth(frames);
  const std::size_t inside = carriedAtFrame ? *carriedAtFrame + 1 : frames.size();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(i < inside ? frames[i].contents : frames[i].window, frames[i].form)
        << "frame " << i << (i < inside ? ": the contents move" : ": the window itself moves again");
  }
  expectContentsInPlace();
  const WmCounts late = *wmCounts();
  EXPECT_EQ(late.carried - atStart.carried, 2 + frames.size() - inside) << "each move asked of the window carried out";

  ft::settle();
  EXPECT_EQ(clientOnServer(), restClient) << "the window back where it started";
  recordFrames();
  ft::press(*main, 224, 320, forms::vbLeftButton);
  expectShakeArithmetic(frames, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].window, frames[i].form) << "frame " << i << ": the next consultation moves the window";
    EXPECT_EQ(frames[i].contents, QPoint()) << "frame " << i;
  }
  EXPECT_EQ(wmCounts()->carried - late.carried, kMoves);
  expectContentsInPlace();
}

TEST_F(UnderTheTestWindowManager, MovesCarriedOutLateDuringTheShakeBringTheWindowBackFromTheNextMove) {
  expectLateMovesBringTheWindowBack(5);
}

TEST_F(UnderTheTestWindowManager, MovesCarriedOutLateAfterTheShakeBringTheWindowBackForTheNextConsultation) {
  expectLateMovesBringTheWindowBack(std::nullopt);
}

// The window manager ends on a move of the shake, leaving it undone, and another one starts after the
// shake. The rest of that shake may move either the window or the contents, never both; the next
// consultation moves the window itself, under the new window manager.
TEST_F(UnderTheTestWindowManager, AfterTheWindowManagerDiesMidShakeTheNextOneMovesTheWindowAgain) {
  const char* program = std::getenv("QUORB_XVFB_WM");
  if (program == nullptr) GTEST_SKIP() << "needs QUORB_XVFB_WM to start another window manager";
  recordFrames([this](std::size_t frame) {
    if (frame == 5) setWmMode("crash");
  });
  ft::press(*main, 224, 320, forms::vbLeftButton);
  expectShakeArithmetic(frames, 0);
  expectNeverBoth(frames);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(frames[i].window, frames[i].form) << "frame " << i << ": the window";
  EXPECT_EQ(frames[6].contents, frames[6].form) << "the move lost with the window manager: the contents move";
  expectContentsInPlace();

  const auto selectionOwner = [] {
    const std::optional<forms::qt::WindowManager> manager = forms::qt::windowManagerOnXServer();
    return manager ? std::optional(manager->selectionOwner) : std::nullopt;
  };
  QElapsedTimer waited;
  waited.start();
  while (selectionOwner() != 0u && waited.elapsed() < 10000) QTest::qWait(10);
  ASSERT_EQ(selectionOwner(), 0u) << "the window manager ended";
  // The new one serves the tests after this one too, and ends with the X server.
  QTemporaryDir dir;
  const QString ready = dir.filePath(QStringLiteral("ready"));
  QProcess next;
  next.setProgram(QString::fromLocal8Bit(program));
  next.setArguments({QStringLiteral("carry"), ready});
  next.setStandardOutputFile(QProcess::nullDevice());
  next.setStandardErrorFile(QProcess::nullDevice());
  ASSERT_TRUE(next.startDetached());
  waited.restart();
  while (!QFile::exists(ready) && waited.elapsed() < 10000) QTest::qWait(10);
  ASSERT_TRUE(QFile::exists(ready)) << "another window manager started";

  ft::settle();
  EXPECT_EQ(clientOnServer(), restClient) << "the window where it was";
  recordFrames();
  ft::press(*main, 224, 320, forms::vbLeftButton);
  expectShakeArithmetic(frames, 0);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].window, frames[i].form) << "frame " << i << ": the window moves itself again";
    EXPECT_EQ(frames[i].contents, QPoint()) << "frame " << i;
  }
  EXPECT_EQ(wmCounts()->carried, kMoves) << "each move carried out by the new window manager";
  expectContentsInPlace();
}

// How much a form's window holds on to: its objects, and the timers they run.
struct Held {
  qsizetype objects = 0, timers = 0;
  bool operator==(const Held&) const = default;
};
Held heldBy(QObject& window) {
  QList<QObject*> objects = window.findChildren<QObject*>();
  objects.append(&window);
  Held held{objects.size() - 1, 0};
  for (QObject* object : objects) held.timers += QAbstractEventDispatcher::instance()->registeredTimers(object).size();
  return held;
}

TEST_F(UnderTheTestWindowManager, ConsultationsInsideTheWindowLeaveNothingBehind) {
  setWmMode("refuse");
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  const Held before = heldBy(*widget(*main));
  for (int consultation = 0; consultation < 4; ++consultation) {
    recordFrames();
    ft::press(*main, 224, 320, forms::vbLeftButton);
    EXPECT_EQ(frames.at(0).contents, QPoint(0, -7)) << "consultation " << consultation << " shakes inside";
    ft::settle();
  }
  EXPECT_EQ(heldBy(*widget(*main)).objects, before.objects) << "no helper objects left";
  EXPECT_EQ(heldBy(*widget(*main)).timers, before.timers) << "no timers left running";
  expectContentsInPlace();
}

// A handler moves the form, the contents move inside the window, and it returns with the form away.
TEST_F(UnderTheTestWindowManager, TheContentsAreBackInPlaceOnceAHandlerThatLeftTheFormAwayReturns) {
  setWmMode("refuse");
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  bool handled = false;
  QTimer::singleShot(0, widget(*main), [&] {
    main->Top(main->Top() - 100);
    main->Left(main->Left() - 100);
    EXPECT_EQ(displaced(main->Picture1), QPoint(-7, -7)) << "the contents moved inside";
    handled = true;
  });
  QElapsedTimer waited;
  waited.start();
  while (!handled && waited.elapsed() < 2000) QTest::qWait(5);
  ASSERT_TRUE(handled);
  ft::settle();
  expectContentsInPlace();
  EXPECT_EQ(outer(), restOuter) << "the form is where its window is";
  EXPECT_EQ(clientOnServer(), restClient);
}

// The window is moved by someone else while the contents are away: the contents make up for the
// window's own movement, so the ball stays where the form's position puts it.
TEST_F(UnderTheTestWindowManager, AWindowMovedWhileTheContentsAreAwayAddsNothingToTheirOffset) {
  setWmMode("refuse");
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ft::settle();
  recordFrames();
  main->Top(main->Top() - 100);
  forms::holdFrame(*main);
  // Dragged 20 pixels to the right, as a window manager carries out a move of its own.
  setWmMode("carry");
  const std::uint32_t place[] = {static_cast<std::uint32_t>(widget(*main)->frameGeometry().x() + 20),
                                 static_cast<std::uint32_t>(widget(*main)->frameGeometry().y())};
  xcb_configure_window(connection(), static_cast<xcb_window_t>(widget(*main)->winId()),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  QElapsedTimer waited;
  waited.start();
  while (clientOnServer() != restClient + QPoint(20, 0) && waited.elapsed() < 2000) forms::qt::flushToWindowSystem();
  ASSERT_EQ(clientOnServer(), restClient + QPoint(20, 0)) << "the window was moved";
  main->Top(main->Top() - 100);
  forms::holdFrame(*main);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].contents, QPoint(0, -7));
  EXPECT_EQ(frames[1].form, QPoint(0, -14));
  EXPECT_EQ(frames[1].window + frames[1].contents, frames[1].form) << "the window's move is taken off the contents'";
  main->Top(main->Top() + 200);
  ft::settle();
  expectContentsInPlace();
}

// How long each frame of a consultation lasts, from the start of one hold to the start of the next.
struct FramesCase {
  const char* name;
  const char* wmMode;
};
void PrintTo(const FramesCase& c, std::ostream* out) { *out << c.name; }

class FramesUnderTheTestWindowManager : public UnderTheTestWindowManager,
                                        public testing::WithParamInterface<FramesCase> {};

// No frame is shorter than one refresh period of the screen, however the window system answers. A
// window manager that confirms each move 5 ms late does not make frames longer either: the frame is
// counted from the start of the move, so the wait for the move is inside it. Only the shortest frame
// is held against that, as a machine busy elsewhere may delay some frames but hardly all of them; the
// median and the longest are the benchmarks' figures (scripts/bench).
TEST_P(FramesUnderTheTestWindowManager, NoFrameIsShorterThanARefreshPeriodAndTheWaitForTheMoveIsInsideIt) {
  using Clock = std::chrono::steady_clock;
  const Clock::duration period = forms::qt::framePeriod(*widget(*main));
  setWmMode(GetParam().wmMode);
  if (std::string(GetParam().wmMode) == "refuse") {
    ft::press(*main, 224, 320, forms::vbLeftButton);  // from now on every move is inside
    ft::settle();
  }
  std::vector<Clock::time_point> starts;
  ft::onEachFrame([&](forms::Form& form) {
    if (&form == main) starts.push_back(Clock::now());
  });
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ASSERT_EQ(starts.size(), kMoves);
  Clock::duration shortest = Clock::duration::max();
  for (std::size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], period) << "frame " << i - 1;
    shortest = std::min(shortest, starts[i] - starts[i - 1]);
  }
  EXPECT_LT(shortest, period + std::chrono::microseconds(2500)) << "the shortest frame, in ns: " << shortest.count();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FramesUnderTheTestWindowManager,
                         testing::Values(FramesCase{"carrying_moves_out", "carry"},
                                         FramesCase{"confirming_each_move_late", "late"},
                                         FramesCase{"leaving_moves_undone", "refuse"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
