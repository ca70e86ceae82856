// Inside a real Wayland session, started by tests/qt/with_compositor.sh: the platform the program
// chose, and the shake as the compositor's own screen shows it where the window cannot move.
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "program_fixture.h"
#include "test_hooks.h"

namespace {

namespace ft = forms::testing;

// The platform the session's test expects the program to choose, or none outside such a test.
std::optional<QString> expectedPlatform() {
  const char* expected = std::getenv("QUORB_EXPECTED_PLATFORM");
  if (expected == nullptr) return std::nullopt;
  return QString::fromLatin1(expected);
}

TEST(Platform, IsTheOneTheSessionCallsFor) {
  if (!expectedPlatform()) GTEST_SKIP() << "outside a compositor's session";
  EXPECT_EQ(QGuiApplication::platformName(), *expectedPlatform());
}

class WhereTheWindowCannotMove : public ProgramTest {
 protected:
  void SetUp() override {
    if (std::getenv("QUORB_SCREEN_CAPTURE") == nullptr) GTEST_SKIP() << "needs a screen capture command";
    ProgramTest::SetUp();
  }
  void TearDown() override {
    forms::qt::hooks::moveApplied = nullptr;
    if (main != nullptr) ProgramTest::TearDown();
  }

  // The whole screen as the compositor shows it.
  QImage capture(const QString& name) {
    const QString file = QDir(QStringLiteral(QUORB_SCREENSHOT_DIR)).filePath(prefix() + name + QStringLiteral(".png"));
    const int status = QProcess::execute(QString::fromLocal8Bit(std::getenv("QUORB_SCREEN_CAPTURE")), {file});
    EXPECT_EQ(status, 0) << "the capture command";
    return QImage(file);
  }

  // The navy disc behind the answer box: its bounding box on the screen.
  static QRect navyDisc(const QImage& screen) {
    QRect box;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (screen.pixelColor(x, y) == QColor(0, 0, 64)) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }

  // Saved for a person to look at, one set per platform.
  static QString prefix() { return QStringLiteral("inside_") + QGuiApplication::platformName() + QLatin1Char('_'); }
};

TEST_F(WhereTheWindowCannotMove, TheBallShakesInsideTheWindowAndEndsInPlace) {
  // The compositor shows a new window once it has configured it and been sent its first frame.
  QRect atRest;
  for (int tries = 0; tries < 40 && atRest.isEmpty(); ++tries) {
    QTest::qWait(50);
    atRest = navyDisc(capture(QStringLiteral("before")));
  }
  ASSERT_GT(atRest.width(), 80) << "the disc on the screen";
  const forms::Twips top = main->Top(), left = main->Left();

  std::vector<QRect> seen;
  std::vector<forms::Twips> tops, lefts;
  int moves = 0;
  forms::qt::hooks::moveApplied = [&](forms::Form& form) {
    tops.push_back(form.Top());
    lefts.push_back(form.Left());
    if (moves == 0 || moves == 16) seen.push_back(navyDisc(capture(QStringLiteral("move%1").arg(moves))));
    ++moves;
  };
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ASSERT_EQ(moves, 32);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], atRest.translated(0, -7)) << "100 twips up, inside the window";
  EXPECT_EQ(seen[1], atRest.translated(-7, 0)) << "then 100 twips left";
  EXPECT_EQ(tops.front(), top - 105) << "read back as a moving window's";
  EXPECT_EQ(lefts[16], left - 105);
  EXPECT_EQ(main->Top(), top);
  EXPECT_EQ(main->Left(), left);
  EXPECT_FALSE(main->txtAnswear.text().empty()) << "the answer";

  ft::settle();
  EXPECT_EQ(navyDisc(capture(QStringLiteral("after"))), atRest) << "back in place";
  for (const forms::Control* child : main->children()) {
    if (widget(*child) == nullptr) continue;
    const forms::PixelRect place = child->pixelRect();
    EXPECT_EQ(widget(*child)->pos(), QPoint(place.left, place.top)) << child->name() << " where it was laid out";
  }

  // Known not to move now: the next consultation asks the window for nothing.
  std::vector<QPoint> asked;
  forms::qt::hooks::moveApplied = [&](forms::Form& form) { asked.push_back(widget(form)->pos()); };
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ASSERT_EQ(asked.size(), 32u);
  EXPECT_EQ(std::count(asked.begin(), asked.end(), asked.front()), 32) << "the window left where it is";
}

}  // namespace
