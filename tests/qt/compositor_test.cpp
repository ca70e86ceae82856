// Inside a real Wayland session, started by tests/qt/with_compositor.sh: the platform the program
// chose, the shake as the compositor's own screen shows it where the window cannot move, and a
// window kept at the screen's edge.
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "forms/units.h"
#include "program_fixture.h"
#include "test_hooks.h"

namespace {

namespace ft = forms::testing;

// The shake as Main plans it: so many moves in all, the first half up and down.
constexpr std::size_t kMoves = static_cast<std::size_t>(Main::kShake.moves());
constexpr std::size_t kPerDirection = static_cast<std::size_t>(Main::kShake.movesPerDirection);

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

// What the compositor's own screen shows of the program's window.
class OnTheCompositorsScreen : public ProgramTest {
 protected:
  void SetUp() override {
    if (std::getenv("QUORB_SCREEN_CAPTURE") == nullptr) GTEST_SKIP() << "needs a screen capture command";
    ProgramTest::SetUp();
  }
  void TearDown() override {
    forms::qt::hooks::moveApplied = nullptr;
    if (main != nullptr) ProgramTest::TearDown();
  }

  // The whole screen as the compositor shows it, in device pixels.
  QImage capture(const QString& name) {
    const QString file = QDir(QStringLiteral(QUORB_SCREENSHOT_DIR)).filePath(prefix() + name + QStringLiteral(".png"));
    const int status = QProcess::execute(QString::fromLocal8Bit(std::getenv("QUORB_SCREEN_CAPTURE")), {file});
    EXPECT_EQ(status, 0) << "the capture command";
    return QImage(file).convertToFormat(QImage::Format_RGB32);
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

  // The disc once the compositor shows the window: it does so once it has configured it and been
  // sent its first frame.
  QRect discAtRest() {
    QRect atRest;
    for (int tries = 0; tries < 40 && atRest.isEmpty(); ++tries) {
      QTest::qWait(50);
      atRest = navyDisc(capture(QStringLiteral("before")));
    }
    return atRest;
  }

  // Device pixels on the screen to one of the form's pixels, as the disc shows it: Qt's own ratio
  // where the program draws for the screen's scale, more where the compositor enlarges the window.
  int ratio(const QRect& disc) const { return qRound(double(disc.height()) / shape().height); }

  // The disc's shape's box in the form's client area.
  forms::PixelRect shape() const {
    forms::PixelRect box = main->Shape1.pixelRect();
    box.left += main->Picture1.pixelRect().left;
    box.top += main->Picture1.pixelRect().top;
    return box;
  }

  // Saved for a person to look at, one set per platform and scale.
  QString prefix() const {
    const double scale = main == nullptr ? 1 : widget(*main)->devicePixelRatioF();
    const QString at = scale > 1 ? QStringLiteral("x%1_").arg(scale) : QString();
    return QStringLiteral("inside_") + QGuiApplication::platformName() + QLatin1Char('_') + at;
  }
};

class WhereTheWindowCannotMove : public OnTheCompositorsScreen {};

// Counts the moves asked of a window while it lives.
class MovesAsked : public QObject {
 public:
  explicit MovesAsked(QWidget& window) : window_(window) { window_.installEventFilter(this); }
  ~MovesAsked() override { window_.removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move) ++count;
    return false;
  }

 private:
  QWidget& window_;
};

TEST_F(WhereTheWindowCannotMove, TheBallShakesInsideTheWindowAndEndsInPlace) {
  const QRect atRest = discAtRest();
  ASSERT_GT(atRest.width(), 80) << "the disc on the screen";
  const int step = 7 * ratio(atRest);  // 100 twips, in device pixels
  const forms::Twips top = main->Top(), left = main->Left();

  std::vector<QRect> seen;
  std::vector<forms::Twips> tops, lefts;
  int moves = 0;
  std::optional<MovesAsked> firstMoves(std::in_place, *widget(*main));
  forms::qt::hooks::moveApplied = [&](forms::Form& form) {
    tops.push_back(form.Top());
    lefts.push_back(form.Left());
    if (moves == 0 || moves == static_cast<int>(kPerDirection)) {
      seen.push_back(navyDisc(capture(QStringLiteral("move%1").arg(moves))));
    }
    ++moves;
  };
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ASSERT_EQ(moves, static_cast<int>(kMoves));
  EXPECT_GE(firstMoves->count, 2) << "the first move asked of the window, and the window asked back";
  firstMoves.reset();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], atRest.translated(0, -step)) << "100 twips up, inside the window";
  EXPECT_EQ(seen[1], atRest.translated(-step, 0)) << "then 100 twips left";
  EXPECT_EQ(tops.front(), top - 105) << "read back as a moving window's";
  EXPECT_EQ(lefts[kPerDirection], left - 105);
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

  // Known not to move now, with nothing changed since: the next consultation asks the window for
  // nothing, so it does not wait for a move again. A window asked to move, even if asked back at
  // once, is sent a move event by Qt.
  std::vector<QPoint> asked;
  forms::qt::hooks::moveApplied = [&](forms::Form& form) { asked.push_back(widget(form)->pos()); };
  MovesAsked moved(*widget(*main));
  ft::press(*main, 224, 320, forms::vbLeftButton);
  ASSERT_EQ(asked.size(), kMoves);
  EXPECT_EQ(static_cast<std::size_t>(std::count(asked.begin(), asked.end(), asked.front())), kMoves)
      << "the window left where it is";
  EXPECT_EQ(moved.count, 0) << "no move asked of the window";
}

// The sign as the picture generator draws it for a ratio, from its own files.
QImage signDrawing(int ratio) {
  const QString name = ratio == 1 ? QStringLiteral("sign.bmp") : QStringLiteral("sign@%1x.bmp").arg(ratio);
  return QImage(QDir(QStringLiteral(QUORB_ASSETS_DIR)).filePath(name)).convertToFormat(QImage::Format_RGB32);
}

// How far a part of the screen at a place is from a drawing: the share of its pixels more than two
// levels off in some channel, and the mean difference over the channels.
struct Difference {
  double share = 1, mean = 255;
};
Difference compare(const QImage& screen, QPoint at, const QImage& drawing, QRect part) {
  if (!screen.rect().contains(part.translated(at))) return {};
  int off = 0, sum = 0;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      const QRgb seen = screen.pixel(at + QPoint(x, y)), drawn = drawing.pixel(x, y);
      const int d[] = {std::abs(qRed(seen) - qRed(drawn)), std::abs(qGreen(seen) - qGreen(drawn)),
                       std::abs(qBlue(seen) - qBlue(drawn))};
      off += *std::max_element(std::begin(d), std::end(d)) > 2 ? 1 : 0;
      sum += d[0] + d[1] + d[2];
    }
  }
  const double pixels = double(part.width()) * part.height();
  return {off / pixels, sum / (3 * pixels)};
}

class SignOnTheScreen : public OnTheCompositorsScreen {
 protected:
  // The part of the sign nothing covers, in device pixels: above the disc, as wide as Picture1 shows it.
  QRect uncovered(int ratio, const QImage& drawing) const {
    return {0, 0, std::min(drawing.width(), ratio * main->Picture1.pixelRect().width), ratio * shape().top};
  }

  // Where the client area starts on the screen, in device pixels: the disc's middle is its shape's
  // box's middle, and the sign is where it fits best near there.
  QPoint clientOnScreen(const QImage& screen, const QRect& disc, const QImage& drawing) const {
    const int r = ratio(disc);
    const forms::PixelRect box = shape();
    const QPointF middle = QRectF(disc).center() - r * QPointF(box.left + box.width / 2.0, box.top + box.height / 2.0);
    const QPoint guess = middle.toPoint();
    QPoint best = guess;
    double fewest = 2;
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const double share = compare(screen, guess + QPoint(dx, dy), drawing, uncovered(r, drawing)).share;
        if (share < fewest) fewest = share, best = guess + QPoint(dx, dy);
      }
    }
    return best;
  }
};

TEST_F(SignOnTheScreen, IsTheDrawingForTheScreensScale) {
  const QRect disc = discAtRest();
  ASSERT_GT(disc.width(), 80) << "the disc on the screen";
  const QImage screen = capture(QStringLiteral("sign"));
  const int r = ratio(disc);
  EXPECT_EQ(r, qRound(widget(*main)->devicePixelRatioF())) << "the program draws for the screen's scale";
  const QImage drawing = signDrawing(r);
  ASSERT_FALSE(drawing.isNull());
  const QRect part = uncovered(r, drawing);
  const QPoint at = clientOnScreen(screen, disc, drawing);

  const Difference seen = compare(screen, at, drawing, part);
  // The sign of one scale doubled pixel by pixel, for the figures.
  const Difference doubled =
      compare(screen, at,
              signDrawing(1).scaled(signDrawing(1).size() * r, Qt::IgnoreAspectRatio, Qt::FastTransformation), part);
  EXPECT_LT(seen.share, 0.002) << "against the drawing at " << r << "x: " << seen.share * 100 << "% off, mean "
                               << seen.mean << "; against the sign of scale 1 doubled: " << doubled.share * 100
                               << "% off, mean " << doubled.mean;
}

// Text drawn at the screen's scale has edges finer than a form's pixel; text enlarged by the
// compositor is in blocks of one colour, one form pixel each.
TEST_F(SignOnTheScreen, TextIsDrawnInDevicePixels) {
  const QRect disc = discAtRest();
  ASSERT_GT(disc.width(), 80) << "the disc on the screen";
  const int r = ratio(disc);
  if (r == 1) GTEST_SKIP() << "at scale 1 a form pixel is a device pixel";
  const QImage screen = capture(QStringLiteral("text"));
  const QPoint at = clientOnScreen(screen, disc, signDrawing(r));
  forms::PixelRect label = main->Label1.pixelRect();
  const QRect text(at + r * QPoint(label.left, label.top), QSize(label.width, label.height) * r);
  ASSERT_TRUE(screen.rect().contains(text));
  const QRgb back = screen.pixel(text.topLeft());
  int inked = 0, even = 0;
  for (int y = text.top(); y + r <= text.bottom() + 1; y += r) {
    for (int x = text.left(); x + r <= text.right() + 1; x += r) {
      bool ink = false, same = true;
      for (int dy = 0; dy < r; ++dy) {
        for (int dx = 0; dx < r; ++dx) {
          ink = ink || screen.pixel(x + dx, y + dy) != back;
          same = same && screen.pixel(x + dx, y + dy) == screen.pixel(x, y);
        }
      }
      inked += ink ? 1 : 0;
      even += ink && same ? 1 : 0;
    }
  }
  ASSERT_GT(inked, 50) << "the label's text";
  EXPECT_LT(double(even) / inked, 0.5) << even << " of " << inked << " form pixels with ink are one colour";
}

// Under a window manager that keeps windows on the screen (mutter does, for moves a program asks
// for), a window at the top edge, or a few pixels below it, cannot move up by the shake's 7 pixels:
// it stays, or moves only to the edge. The ball shakes inside it; once the window has been put away
// from the edge, the window shakes itself again.
class AtTheScreensEdge : public ProgramTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    if (std::getenv("QUORB_WM_KEEPS_WINDOWS_ON_SCREEN") == nullptr || !underX()) {
      GTEST_SKIP() << "needs an X window manager that keeps windows on the screen";
    }
    ProgramTest::SetUp();
  }
  void TearDown() override {
    forms::qt::hooks::moveApplied = nullptr;
    if (main != nullptr) ProgramTest::TearDown();
  }

  QPoint clientOnServer() const { return forms::qt::clientOnXServer(*widget(*main)).value_or(QPoint(-1, -1)); }
  QPoint outer() const { return {forms::twipsToPixels(main->Left()), forms::twipsToPixels(main->Top())}; }
  QPoint contentsDisplaced() const {
    const forms::PixelRect place = main->Picture1.pixelRect();
    return widget(main->Picture1)->pos() - QPoint(place.left, place.top);
  }

  // Puts the window's frame at a place, as a user would, and waits until the server shows it there
  // and Qt knows it: a compositor that has just started may take a while for its first moves.
  bool putAt(QPoint frame) {
    QWidget& window = *widget(*main);
    window.move(frame);
    QElapsedTimer waited;
    waited.start();
    while (clientOnServer() != window.geometry().topLeft() || window.pos() != frame) {
      if (waited.elapsed() > 10000) return false;
      QTest::qWait(10);
    }
    ft::settle();
    return true;
  }

  // Each frame of a consultation: how far the form, the window on the server, and the contents were
  // from where they started.
  struct Frame {
    QPoint form, window, contents;
  };
  std::vector<Frame> consult() {
    const QPoint restClient = clientOnServer(), restOuter = outer();
    std::vector<Frame> frames;
    forms::qt::hooks::moveApplied = [&](forms::Form&) {
      frames.push_back({outer() - restOuter, clientOnServer() - restClient, contentsDisplaced()});
    };
    ft::press(*main, 224, 320, forms::vbLeftButton);
    forms::qt::hooks::moveApplied = nullptr;
    ft::settle();
    EXPECT_EQ(clientOnServer(), restClient) << "the window back where it started";
    EXPECT_EQ(contentsDisplaced(), QPoint()) << "the contents back in place";
    return frames;
  }
};

TEST_P(AtTheScreensEdge, TheBallShakesInsideTheWindowUntilItIsPutAwayFromTheEdge) {
  ASSERT_TRUE(putAt({300, GetParam()})) << "the window at the top of the screen";
  const std::vector<Frame> atTheEdge = consult();
  ASSERT_EQ(atTheEdge.size(), kMoves);
  for (std::size_t i = 0; i < atTheEdge.size(); ++i) {
    EXPECT_EQ(atTheEdge[i].window, QPoint()) << "frame " << i << ": the window stays";
    EXPECT_EQ(atTheEdge[i].contents, atTheEdge[i].form) << "frame " << i << ": the contents move instead";
  }
  EXPECT_EQ(atTheEdge.front().form, QPoint(0, -7));

  ASSERT_TRUE(putAt({300, 200})) << "the window away from the edge";
  const std::vector<Frame> away = consult();
  ASSERT_EQ(away.size(), kMoves);
  for (std::size_t i = 0; i < away.size(); ++i) {
    EXPECT_EQ(away[i].window, away[i].form) << "frame " << i << ": the window shakes itself again";
    EXPECT_EQ(away[i].contents, QPoint()) << "frame " << i;
  }
}

// Right at the edge the window does not move at all; 3 pixels below it, it moves part of the way.
INSTANTIATE_TEST_SUITE_P(PixelsBelowTheTop, AtTheScreensEdge, testing::Values(0, 3));

}  // namespace
