// The pictures and the icon come from the resources compiled into the backend.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <string>

#include "native.h"

namespace {

struct PictureCase {
  const char* name;
  int width, height;
};

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, LoadAtTheirNaturalSize) {
  const QPixmap& picture = forms::qt::picture(GetParam().name);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), GetParam().width);
  EXPECT_EQ(picture.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Resources, Pictures,
                         testing::Values(PictureCase{"sign", 442, 215}, PictureCase{"ball_top", 304, 66},
                                         PictureCase{"ball_middle", 304, 126}, PictureCase{"ball_bottom", 304, 136}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pictures, TheBallIsBlackOnWhite) {
  const QImage middle = forms::qt::picture("ball_middle").toImage();
  EXPECT_EQ(middle.pixelColor(0, 0), QColor(Qt::white)) << "white around the ball";
  EXPECT_LT(middle.pixelColor(20, 63).lightness(), 60) << "the ball's dark body at its left";
}

TEST(Pictures, TheIconHasTheClassicSizeAndTwoLarger) {
  const QIcon icon = forms::qt::icon("quorb");
  // Each size is decoded and sent with every window, so there are only those window managers use.
  QList<QSize> sizes = icon.availableSizes();
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(sizes, (QList<QSize>{{32, 32}, {48, 48}, {64, 64}}));
  EXPECT_EQ(QImage(QStringLiteral(":/icons/quorb.ico")).size(), QSize(32, 32));
}

}  // namespace
