// The pictures and the icon come from the backend's stored sets, ready to draw.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "forms/picture_scales.h"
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

struct ScaledCase {
  double ratio;
  int width, height;  // of the sign, in device pixels
};

class PicturesAtScale : public testing::TestWithParam<ScaledCase> {};

// A ratio with a set of its own gets that set; any other the next larger one, averaged down to the
// device pixels of the sign's box at that ratio (the largest, enlarged, past it). Each carries its
// ratio, so it draws one to one.
TEST_P(PicturesAtScale, ComeInDevicePixelsForTheRatio) {
  const ScaledCase c = GetParam();
  const forms::PixelRect box{0, 0, 442, 215};
  const QPixmap& sign = forms::qt::picture("sign", c.ratio, box);
  EXPECT_EQ(sign.size(), QSize(c.width, c.height));
  EXPECT_EQ(sign.devicePixelRatio(), c.ratio);
  EXPECT_EQ(&forms::qt::picture("sign", c.ratio, box), &sign) << "loaded once for each ratio";
  EXPECT_EQ(sign.toImage().pixelColor(0, 0), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Resources, PicturesAtScale,
                         testing::Values(ScaledCase{1, 442, 215}, ScaledCase{1.1, 486, 237}, ScaledCase{1.25, 553, 269},
                                         ScaledCase{1.5, 663, 323}, ScaledCase{1.75, 774, 376}, ScaledCase{2, 884, 430},
                                         ScaledCase{3, 1326, 645}, ScaledCase{3.5, 1547, 753}),
                         [](const auto& info) {
                           return "x" + std::to_string(static_cast<int>(info.param.ratio * 100));
                         });

// Every scale the generator draws for is its drawing, pixel for pixel: the set compiled in, not a
// smaller one enlarged.
TEST(Pictures, EachScaleHasItsOwnSet) {
  for (const double scale : forms::pictures::kScales) {
    for (const char* name : {"sign", "ball_top", "ball_middle", "ball_bottom"}) {
      SCOPED_TRACE(testing::Message() << name << " at " << scale);
      const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
      const QImage drawn = QImage(QStringLiteral(QUORB_ASSETS_DIR "/%1%2.bmp").arg(QLatin1String(name), suffix))
                               .convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(drawn.isNull());
      EXPECT_EQ(forms::qt::picture(name, scale).toImage().convertToFormat(QImage::Format_RGB32), drawn);
    }
  }
}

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
  for (const auto& [size, file] :
       {std::pair(32, "quorb.ico"), std::pair(48, "quorb-48.png"), std::pair(64, "quorb-64.png")}) {
    SCOPED_TRACE(file);
    const QImage drawn = QImage(QStringLiteral(QUORB_ASSETS_DIR "/%1").arg(QLatin1String(file)))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(drawn.size(), QSize(size, size));
    EXPECT_EQ(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
  }
}

// A mapping of this process, from /proc/self/maps.
struct Mapping {
  std::uintptr_t begin, end;
  std::string file;
};

std::vector<Mapping> mappings() {
  std::vector<Mapping> found;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode, file;
    fields >> range >> permissions >> offset >> device >> inode >> file;
    const std::size_t dash = range.find('-');
    found.push_back(
        {std::stoull(range.substr(0, dash), nullptr, 16), std::stoull(range.substr(dash + 1), nullptr, 16), file});
  }
  return found;
}

// Loading a picture wraps its set's bytes where they lie in the program file: nothing is decoded or
// copied. Each set lies in a mapping of its own, which holds no picture of another scale, so that
// drawing one set brings none of the others into memory.
TEST(StoredPictures, EachSetIsDrawnFromAMappingOfItsOwnOfTheProgramFile) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::vector<std::uintptr_t>> bits(std::size(forms::pictures::kScales));
  for (std::size_t set = 0; set < bits.size(); ++set) {
    for (const char* name : {"sign", "ball_top", "ball_middle", "ball_bottom"}) {
      bits[set].push_back(reinterpret_cast<std::uintptr_t>(
          forms::qt::picture(name, forms::pictures::kScales[set]).toImage().constBits()));
    }
  }
  const std::vector<Mapping> all = mappings();
  for (std::size_t set = 0; set < bits.size(); ++set) {
    SCOPED_TRACE(testing::Message() << "the set for " << forms::pictures::kScales[set]);
    const auto holding =
        std::ranges::find_if(all, [&](const Mapping& m) { return m.begin <= bits[set][0] && bits[set][0] < m.end; });
    ASSERT_NE(holding, all.end());
    EXPECT_EQ(holding->file, program);
    for (std::size_t other = 0; other < bits.size(); ++other) {
      for (const std::uintptr_t at : bits[other]) {
        EXPECT_EQ(holding->begin <= at && at < holding->end, other == set)
            << "a picture of the set for " << forms::pictures::kScales[other];
      }
    }
  }
}

}  // namespace
