// Under a real X server: each move of the shake reaches the server, and screenshots show what a
// person sees.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "forms/picture_scales.h"
#include "help_window/help_form.h"
#include "native.h"
#include "oracle/oracle.h"
#include "program_fixture.h"
#include "test_hooks.h"

namespace {

namespace ft = forms::testing;

// The shake as Main plans it: so many moves in all, the first half up and down.
constexpr std::size_t kMoves = static_cast<std::size_t>(Main::kShake.moves());
constexpr std::size_t kPerDirection = static_cast<std::size_t>(Main::kShake.movesPerDirection);

class OnScreen : public ProgramTest {
 protected:
  void SetUp() override {
    if (!underX()) GTEST_SKIP() << "needs an X server";
    ProgramTest::SetUp();
  }
  void TearDown() override {
    forms::qt::hooks::moveApplied = nullptr;
    forms::setFrameHold(true);
    if (main != nullptr) ProgramTest::TearDown();
  }

  // Where the X server has the client area of a form now, in Qt's logical pixels as the form's are.
  static QPoint clientOnServer(const forms::Form& form) {
    xcb_connection_t* connection = forms::qt::xcbConnection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto id = static_cast<xcb_window_t>(widget(form)->winId());
    auto* reply =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
    if (reply == nullptr) return {-1, -1};
    const QPoint at = (QPointF(reply->dst_x, reply->dst_y) / widget(form)->devicePixelRatioF()).toPoint();
    std::free(reply);
    return at;
  }

  // The client area of a form as it is on the screen, saved for a person to look at.
  static QImage screenshot(const forms::Form& form, const QString& name) {
    QTest::qWait(150);  // the window manager's frame and the first paint
    QWidget* window = widget(form);
    const QRect client = window->geometry();
    const QImage shot =
        window->screen()->grabWindow(0, client.x(), client.y(), client.width(), client.height()).toImage();
    shot.save(QDir(QStringLiteral(QUORB_SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png")));
    return shot;
  }

  static int countIn(const QImage& image, QRect area, const std::function<bool(QColor)>& wanted) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) count += wanted(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
  }
  static bool white(QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }
  static bool dark(QColor c) { return c.lightness() < 100; }
  // White text on navy, smoothed edges included: navy has no red.
  static bool onNavy(QColor c) { return c.blue() > c.red() && c.red() > 128; }
};

// Whether the window manager has taken the window in: it sets the frame's extents on the window when
// it manages it. Without a window manager nobody sets them, and the window stays where it was mapped.
bool managed(const QWidget& window) {
  xcb_connection_t* connection = forms::qt::xcbConnection();
  const std::optional<forms::qt::WindowManager> manager = forms::qt::windowManagerOnXServer();
  if (!manager || (manager->selectionOwner == 0 && manager->checkWindow == 0)) return true;
  static const char name[] = "_NET_FRAME_EXTENTS";
  auto* atom = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
  if (atom == nullptr) return true;
  auto* extents = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  const bool set = extents != nullptr && xcb_get_property_value_length(extents) == 16;
  std::free(extents);
  std::free(atom);
  return set;
}

// A compositor started a moment ago, on a busy machine, may take longer for its first moves than the
// frame hold waits, and KWin may show a new window at (0, 0) first and place it only later; from there
// the shake's first move would go to negative coordinates, which KWin refuses. So the test waits until
// the window manager has taken the window in and left it in one place, puts it at a known place well
// inside the screen, and waits until one move of its own has been carried out: what it checks is then
// the shake, not the compositor's start.
bool compositorCarriesOutMoves(QWidget& window, const std::function<QPoint()>& onServer) {
  // Shown there by the server, and known there by Qt, whose reports come later.
  const auto shownAt = [&](QPoint wanted) {
    QElapsedTimer waited;
    waited.start();
    while (onServer() != wanted || window.geometry().topLeft() != wanted) {
      if (waited.elapsed() > 10000) return false;
      QTest::qWait(10);
    }
    return true;
  };
  QElapsedTimer waited;
  waited.start();
  while (!managed(window) && waited.elapsed() < 10000) QTest::qWait(10);
  // Still for 200 ms: the window manager's placement is done.
  QPoint last = onServer();
  for (QElapsedTimer still; waited.elapsed() < 10000;) {
    if (!still.isValid()) still.start();
    QTest::qWait(10);
    const QPoint now = onServer();
    if (now != last) {
      last = now;
      still.invalidate();
    } else if (still.elapsed() >= 200) {
      break;
    }
  }
  const QPoint frame(120, 100);
  window.move(frame);
  const QPoint client = frame + (window.geometry().topLeft() - window.frameGeometry().topLeft());
  if (!shownAt(client)) return false;
  window.move(frame + QPoint(1, 0));
  if (!shownAt(client + QPoint(1, 0))) return false;
  window.move(frame);
  return shownAt(client);
}

TEST_F(OnScreen, EachMoveOfTheShakeReachesTheServerBeforeItsFrameIsHeld) {
  ASSERT_TRUE(compositorCarriesOutMoves(*widget(*main), [&] { return clientOnServer(*main); }))
      << "the window system never carried out a move of the test's own";
  forms::setFrameHold(true);
  std::vector<QPoint> sent, onServer;
  forms::qt::hooks::moveApplied = [&](forms::Form& form) {
    // What Qt has sent for the client area; the window manager moves the frame around it.
    const QPoint wanted = widget(form)->geometry().topLeft();
    QPoint seen = clientOnServer(form);
    QElapsedTimer waited;
    waited.start();
    while (seen != wanted && waited.elapsed() < 500) seen = clientOnServer(form);
    sent.push_back(wanted);
    onServer.push_back(seen);
  };
  const QPoint start = clientOnServer(*main);
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ASSERT_EQ(sent.size(), kMoves);
  EXPECT_EQ(onServer, sent);
  EXPECT_EQ(sent.front(), start + QPoint(0, -7)) << "100 twips up";
  EXPECT_EQ(sent[1], start);
  EXPECT_EQ(sent[kPerDirection], start + QPoint(-7, 0)) << "then 100 twips left";
  EXPECT_EQ(sent.back(), start);
}

TEST_F(OnScreen, MainShowsTheBallTheNavyWindowAndTheCreditLine) {
  const QImage before = screenshot(*main, QStringLiteral("main_at_start"));
  ASSERT_EQ(before.size(), QSize(442, 384));
  EXPECT_EQ(before.pixelColor(224, 150), QColor(0, 0, 64)) << "the navy disc";
  EXPECT_TRUE(white(before.pixelColor(5, 300))) << "white around the pictures";
  EXPECT_TRUE(dark(before.pixelColor(100, 240))) << "the ball's body";
  const QRect answerBox(184, 160, 81, 65);
  EXPECT_EQ(countIn(before, answerBox, white), 0) << "an empty answer box with no caret";
  const QRect credit(328, 360, 105, 17);
  EXPECT_EQ(before.pixelColor(431, 375), QApplication::palette().color(QPalette::Button)) << "the label's button face";
  EXPECT_GT(countIn(before, credit, dark), 40) << "the credit line's text";
  EXPECT_EQ(countIn(before, QRect(328, 360, 105, 1), dark), 0) << "on one line, not wrapped off the top";

  ft::press(*main, 224, 320, forms::vbLeftButton);
  const QImage after = screenshot(*main, QStringLiteral("main_with_answer"));
  EXPECT_GT(countIn(after, answerBox, onNavy), 10) << "white text in the answer box";
  EXPECT_GT(countIn(after, answerBox, [](QColor c) { return c == QColor(0, 0, 64); }), 2000) << "on navy";
}

// The resident KiB of the mapping of this process that holds an address, from /proc/self/smaps; -1
// if none holds it.
long residentKibOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (const std::size_t dash = first.find('-'); dash != std::string::npos && first.back() != ':') {
      inside = std::stoull(first.substr(0, dash), nullptr, 16) <= at &&
               at < std::stoull(first.substr(dash + 1), nullptr, 16);
    } else if (inside && first == "Rss:") {
      long kib = -1;
      fields >> kib;
      return kib;
    }
  }
  return -1;
}

// Once painted, the pictures' pages leave the program's memory; the next paint brings them back from
// the program file, and the window shows what it showed.
TEST_F(OnScreen, APaintAfterThePicturesLeftMemoryShowsThemAsBefore) {
  const QImage first = screenshot(*main, QStringLiteral("main_at_start"));
  const double ratio = widget(*main)->devicePixelRatioF();
  if (std::ranges::find(forms::pictures::kScales, ratio) == std::end(forms::pictures::kScales)) {
    GTEST_SKIP() << "no set of its own at " << ratio << ": the pictures drawn are averaged copies";
  }
  const void* sign = forms::qt::picture("sign", ratio).toImage().constBits();
  EXPECT_EQ(residentKibOfMappingAt(sign), 0) << "the set's pages after the paint";
  widget(*main)->repaint();
  EXPECT_EQ(screenshot(*main, QStringLiteral("main_painted_again")), first);
}

TEST_F(OnScreen, ALongTextWrapsInsideTheBoxAndIsCutOffAtItsEdge) {
  // The home-page answer as a build with a much longer address has it.
  main->txtAnswear.setText(std::string(kAnswerTexts[kHomepageEntry - 1]) + "https://www.example.com/quorb/home");
  const QImage shot = screenshot(*main, QStringLiteral("main_long_answer"));
  const auto text = onNavy;
  EXPECT_GT(countIn(shot, QRect(184, 210, 81, 15), text), 30) << "text down to the box's last rows";
  EXPECT_EQ(countIn(shot, QRect(196, 226, 57, 7), text), 0) << "nothing on the disc below the box";
}

TEST_F(OnScreen, EnlargingMainShowsItsOwnBackgroundAndTheFocusSink) {
  widget(*main)->resize(520, 470);
  ft::settle();
  const QImage shot = screenshot(*main, QStringLiteral("main_enlarged"));
  EXPECT_TRUE(white(shot.pixelColor(480, 100))) << "the window's own background beside Picture1";
  EXPECT_TRUE(white(shot.pixelColor(300, 430))) << "and below it";
  EXPECT_GT(countIn(shot, QRect(64, 408, 25, 41), [](QColor c) { return !white(c); }), 20)
      << "txtGetFocas with its border comes into view";
}

TEST_F(OnScreen, HelpShowsItsCaptionTheWrappedTextAndBack) {
  const forms::Form* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  const QImage shot = screenshot(*help, QStringLiteral("help"));
  ASSERT_EQ(shot.size(), QSize(227, 109));
  EXPECT_GT(countIn(shot, QRect(8, 0, 80, 14), dark), 30) << "the frame's caption";
  int textRows = 0;
  for (int top = 24; top + 12 <= 97; top += 13) {
    textRows += countIn(shot, QRect(8, top, 169, 12), dark) > 20 ? 1 : 0;
  }
  EXPECT_GE(textRows, 5) << "the help text wraps over the label's lines";
  EXPECT_GT(countIn(shot, QRect(190, 45, 30, 20), dark), 15) << "the Back caption";
}

}  // namespace
