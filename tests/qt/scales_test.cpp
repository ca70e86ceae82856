// At the screen's scale: under X, the pictures as the generator drew them for it, slices that meet
// without a step, and a window that ends its shake where it started, in device pixels; offscreen, a
// window moved to a screen of another scale.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <utility>
#include <vector>

#include "forms/picture_scales.h"
#include "program_fixture.h"

namespace {

namespace ft = forms::testing;

// A logical position in device pixels, rounded as the pictures are placed and cut.
int device(int logical, double ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }

// The ball as the generator draws it, in Picture1's logical pixels.
constexpr int kBallX = 224, kBallY = 213, kBallRadius = 151;

// The generator's own drawing of a picture at a scale.
QImage drawn(const char* name, double ratio) {
  const QString scale = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
  return QImage(QStringLiteral(QUORB_ASSETS_DIR "/%1%2.bmp").arg(QLatin1String(name), scale))
      .convertToFormat(QImage::Format_RGB32);
}

int largestStep(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// How far a picture of Picture1 is from the generator's drawing of the sign, outside what lies on
// the sign: the navy disc and the answer box, inside Shape1's box, and the sign's last column, past
// Picture1's edge. Returns the mean difference, the largest and how many pixels are off by more than 8.
struct Difference {
  double mean = 0;
  int largest = 0;
  long off = 0, compared = 0;
};
Difference fromTheSign(const QImage& shot, double ratio) {
  const QImage sign = drawn("sign", ratio);
  const QRect covered(device(168, ratio) - 2, device(136, ratio) - 2, device(113, ratio) + 4, device(105, ratio) + 4);
  const int width = std::min({sign.width(), shot.width(), device(441, ratio)});
  const int height = std::min(sign.height(), shot.height());
  Difference d;
  long total = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (covered.contains(x, y)) continue;
      const int step = largestStep(shot.pixel(x, y), sign.pixel(x, y));
      total += step;
      d.largest = std::max(d.largest, step);
      d.off += step > 8 ? 1 : 0;
      ++d.compared;
    }
  }
  d.mean = d.compared == 0 ? 255 : static_cast<double>(total) / static_cast<double>(d.compared);
  return d;
}

class AtScale : public ProgramTest {
 protected:
  void SetUp() override {
    if (!underX()) GTEST_SKIP() << "needs an X server";
    ProgramTest::SetUp();
    ratio = widget(*main)->devicePixelRatioF();
  }

  static xcb_connection_t* connection() { return forms::qt::xcbConnection(); }
  static xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }
  xcb_window_t window() const { return static_cast<xcb_window_t>(widget(*main)->winId()); }

  // Where the X server has the client area, in device pixels.
  QPoint clientOnServer() const {
    auto* reply = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), window(), root(), 0, 0), nullptr);
    if (reply == nullptr) return {-1, -1};
    const QPoint at(reply->dst_x, reply->dst_y);
    std::free(reply);
    return at;
  }

  // The client area as the screen shows it, in device pixels.
  QImage screenshot() const {
    QTest::qWait(150);  // the window manager's frame and the first paint
    auto* geometry = xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window()), nullptr);
    if (geometry == nullptr) return {};
    const QPoint at = clientOnServer();
    auto* image =
        xcb_get_image_reply(connection(),
                            xcb_get_image(connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, root(), static_cast<int16_t>(at.x()),
                                          static_cast<int16_t>(at.y()), geometry->width, geometry->height, ~0u),
                            nullptr);
    QImage shot;
    if (image != nullptr) {
      // 24-bit TrueColor, 32 bits a pixel: the byte order of QImage's RGB32 on this machine.
      shot = QImage(xcb_get_image_data(image), geometry->width, geometry->height, QImage::Format_RGB32).copy();
      std::free(image);
    }
    std::free(geometry);
    return shot;
  }

  double ratio = 1;
};

// Where the generator has a drawing of its own for the screen's scale, the screen shows it pixel for
// pixel: the set drawn one device pixel to one, not a smaller one scaled up.
TEST_F(AtScale, TheSignIsTheGeneratorsOwnDrawing) {
  if (std::ranges::find(forms::pictures::kScales, ratio) == std::end(forms::pictures::kScales)) {
    GTEST_SKIP() << "no drawing at " << ratio;
  }
  const QImage shot = screenshot();
  shot.save(QStringLiteral(QUORB_SCREENSHOT_DIR "/main_at_%1.png").arg(ratio));
  ASSERT_FALSE(drawn("sign", ratio).isNull());
  ASSERT_FALSE(shot.isNull());
  const Difference d = fromTheSign(shot, ratio);
  std::cout << "sign at " << ratio << " against the generator's drawing: mean difference " << d.mean << ", largest "
            << d.largest << ", " << d.off << " of " << d.compared << " pixels off by more than 8\n";
  EXPECT_LT(d.mean, 0.5);
  EXPECT_EQ(d.off, 0);
}

// Where the ball's outline meets each seam of the pictures (the sign's bottom edge over the middle
// slice, the middle slice's over the bottom one), the outline lies where the drawn circle does. Row by
// row the estimate wanders by up to a quarter of a pixel even where nothing is joined (the 256 colours
// of each picture hold few of the outline's blends, and at 3 a device pixel holds few of the drawing's
// four-times samples), so the step between two pictures is taken over three logical rows on each side,
// and a notch (a row or two out of line at the seam) is a row's distance from the median of them all.
// Each picture resampled on a grid of its own stepped 0.40 px at 1.75.
TEST_F(AtScale, TheBallsEdgeRunsOnWhereThePicturesMeet) {
  const QImage shot = screenshot();
  ASSERT_FALSE(shot.isNull());
  const auto darkness = [&](int x, int y) {
    const QRgb c = shot.pixel(x, y);
    return 255 - (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
  };
  // Where the outline crosses device row y on one side (-1 left, +1 right), to a fraction of a pixel:
  // the first white pixel outward, less what the four inside it lack of the darkness further in.
  const auto edge = [&](int y, int side) {
    int x = device(kBallX, ratio) + side * device(100, ratio);
    while (x > 8 && x < shot.width() - 1 && darkness(x, y) >= 8) x += side;
    double inside = 0, covered = 0;
    for (int i = 5; i <= 8; ++i) inside += darkness(x - i * side, y) / 4;
    for (int i = 1; i <= 4; ++i) covered += darkness(x - i * side, y) / inside;
    return x + (side < 0 ? 1 : 0) - side * (4 - covered);
  };
  const auto circle = [&](int y, int side) {
    const double dy = y + 0.5 - kBallY * ratio;
    return kBallX * ratio + side * std::sqrt(kBallRadius * ratio * kBallRadius * ratio - dy * dy);
  };
  const int rows = device(3, ratio);
  for (const int seam : {215, 254}) {
    const int row = device(seam, ratio);
    for (const int side : {-1, 1}) {
      std::vector<double> off;  // rows - 1 above the seam's, the seam's and rows below
      for (int y = row - rows; y < row + rows; ++y) off.push_back(edge(y, side) - circle(y, side));
      double above = 0, below = 0;
      for (int i = 0; i < rows; ++i) {
        above += off[static_cast<size_t>(i)] / rows;
        below += off[static_cast<size_t>(rows + i)] / rows;
      }
      const double step = below - above;
      std::vector<double> sorted = off;
      std::ranges::sort(sorted);
      const double middle = sorted[sorted.size() / 2];
      double notch = 0;
      for (int i = rows - 2; i < rows + 2; ++i) {
        const double d = off[static_cast<size_t>(i)] - middle;
        if (std::abs(d) > std::abs(notch)) notch = d;
      }
      std::cout << "scale " << ratio << ", seam at row " << row << ", " << (side < 0 ? "left" : "right")
                << " edge: step " << step << " px, notch " << notch << " px\n";
      EXPECT_LE(std::abs(step), 0.2) << "the " << (side < 0 ? "left" : "right") << " edge at row " << row;
      EXPECT_LE(std::abs(notch), 0.45) << "the " << (side < 0 ? "left" : "right") << " edge at row " << row;
    }
  }
}

// Scaled, Qt asks the window manager to size the window in steps of one logical pixel in device
// pixels (2 at 1.5): the client still has the design's size to the device pixel, so that Picture1
// leaves its strip of the window's own surface at the right.
TEST_F(AtScale, TheClientHasTheDesignsSizeInDevicePixels) {
  QTest::qWait(150);  // the window manager's answer to the window's size hints
  auto* geometry = xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window()), nullptr);
  ASSERT_NE(geometry, nullptr);
  const std::pair<int, int> shown(geometry->width, geometry->height);
  std::free(geometry);
  const forms::PixelRect client = main->clientPixels();
  EXPECT_EQ(shown, std::pair(device(client.width, ratio), device(client.height, ratio))) << "at scale " << ratio;
}

// The window manager may put the window where the logical grid cannot hold it (at 1.5, a device
// position of 3n + 1). The shake reads the position in logical pixels and comes back to it; the
// window must come back to the very device pixel it started on.
TEST_F(AtScale, TheShakeEndsOnTheDevicePixelItStartedOn) {
  // The first device position at or after 301 that no logical one is placed on.
  const auto awkward = [&](int from) {
    for (int v = from; v < from + 10; ++v) {
      if (device(static_cast<int>(std::lround(v / ratio)), ratio) != v) return v;
    }
    return from;
  };
  // Asked of the window manager as any other program would, the frame's top left at that place.
  const uint32_t place[] = {static_cast<uint32_t>(awkward(301)), static_cast<uint32_t>(awkward(301))};
  const QPoint before = clientOnServer();
  xcb_configure_window(connection(), window(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_flush(connection());
  QElapsedTimer waited;
  waited.start();
  while (clientOnServer() == before && waited.elapsed() < 5000) QTest::qWait(10);
  ft::settle();
  QTest::qWait(100);
  const QPoint start = clientOnServer();
  ASSERT_NE(start, before) << "the window manager did not move the window";

  ft::press(*main, 224, 320, forms::vbLeftButton);
  waited.restart();
  while (clientOnServer() != start && waited.elapsed() < 2000) QTest::qWait(10);
  EXPECT_EQ(clientOnServer(), start) << "at scale " << ratio;
}

// Offscreen, with a screen at 1 beside one at 2: a window moved across gets the set of the screen it
// is on, each time it arrives there.
TEST_F(ProgramTest, AWindowMovedToAScreenOfAnotherScaleGetsItsSet) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() != 2 || screens[1]->devicePixelRatio() != 2) GTEST_SKIP() << "needs a screen at 1 and one at 2";
  QWidget* window = widget(*main);
  QWidget* picture = widget(main->Picture1);
  for (const auto& [screen, ratio] :
       {std::pair{screens[1], 2.0}, std::pair{screens[0], 1.0}, std::pair{screens[1], 2.0}}) {
    window->move(screen->geometry().topLeft() + QPoint(20, 20));
    ft::settle();
    ASSERT_EQ(window->screen(), screen);
    ASSERT_EQ(picture->devicePixelRatioF(), ratio);
    const QImage shot = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(device(441, ratio), device(385, ratio)));
    const Difference d = fromTheSign(shot, ratio);
    EXPECT_EQ(d.largest, 0) << "on the screen at " << ratio << ": mean difference " << d.mean;
  }
}

}  // namespace
