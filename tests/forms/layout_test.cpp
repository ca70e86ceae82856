// Stacking, hit-testing and painting of window-less controls, and tab order, on a small form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/events.h"
#include "forms/form.h"
#include "forms/paint.h"

namespace {

// Two overlapping pictures under a shape and a label, as the main window stacks them.
struct Sample : forms::Form {
  // Bounds and client sizes are in twips, hit points in pixels, at 15 twips to the pixel: 1500
  // twips make a client area 100 pixels square.
  Sample() : forms::Form("Sample", {.caption = "sample", .clientWidth = 1500, .clientHeight = 1500}) {}
  forms::PictureBox box{*this, "box", {0, 0, 1500, 1500}, {.tabIndex = 2}};
  forms::TextBox sink{*this, "sink", {0, 1500, 150, 150}, {.tabIndex = 0}};
  // Shares pixels 0 to 9 with the front picture, yet a hit at (5, 5) gives "front" and painting
  // skips it: a text box takes no part in the window-less stacking.
  forms::TextBox inner{box, "inner", {0, 0, 150, 150}, {.tabIndex = 1}};
  forms::Label label{box, "label", {900, 900, 300, 150}, {.caption = "credit"}};
  forms::Shape disc{box, "disc", {300, 300, 600, 450}, {}};
  // Declaration order is the stacking order, front-most first, so swapping these two members would
  // change the hit and paint results. In pixels this one covers rows 0 to 39 and the next rows 30
  // to 99, which leaves rows 30 to 39 shared.
  forms::Image front{box, "front", {0, 0, 1500, 600}, "front"};
  forms::Image back{box, "back", {0, 450, 1200, 1050}, "back"};
};

struct HitCase {
  const char* name;
  int x, y;
  const char* expected;  // "" when nothing takes the press
};

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FrontMostControlThatTakesMouseInput) {
  Sample form;
  const forms::Control* hit = form.box.hitTest(GetParam().x, GetParam().y);
  // A miss returns null, which becomes the empty string so that one comparison serves hits and
  // misses alike.
  EXPECT_EQ(hit ? hit->name() : std::string(), GetParam().expected);
}

// The disc spans x 20 to 59 and y 20 to 49, so both shape points lie inside it and must still
// reach a picture. At (90, 90) the back picture has already ended, being 80 wide; x 100 is the
// first column past the front one.
INSTANTIATE_TEST_SUITE_P(Points, HitTest,
                         testing::Values(HitCase{"front_only", 5, 5, "front"},
                                         HitCase{"front_over_back", 50, 35, "front"},
                                         HitCase{"back_below_front", 5, 45, "back"},
                                         HitCase{"shape_passes_through_to_front", 40, 25, "front"},
                                         HitCase{"shape_passes_through_to_back", 40, 45, "back"},
                                         HitCase{"label_over_back", 65, 62, "label"},
                                         HitCase{"outside_everything", 90, 90, ""},
                                         HitCase{"right_edge_exclusive", 100, 5, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// What reached a handler: which control, and (Button, Shift, X, Y).
struct Pressed {
  std::string control;
  std::int16_t button, shift;
  float x, y;
  // Exact float comparison holds here because the expected coordinates are whole pixels times 15.
  friend bool operator==(const Pressed&, const Pressed&) = default;
};

struct PressedSample : Sample {
  PressedSample() {
    for (forms::Image* image : {&front, &back}) {
      // The pointer is captured by value, since the loop variable is gone by the time a press
      // arrives.
      image->MouseDown = [this, image](std::int16_t button, std::int16_t shift, float x, float y) {
        pressed.push_back({image->name(), button, shift, x, y});
      };
    }
    MouseDown = [this](std::int16_t button, std::int16_t shift, float x, float y) {
      pressed.push_back({"form", button, shift, x, y});
    };
  }
  std::vector<Pressed> pressed;
};

TEST(MouseDown, ReachesTheHitControlWithTwipsFromItsOwnCorner) {
  PressedSample form;
  // Row 45 is 15 rows below the picture's top, hence Y 225; X is 5 times 15.
  forms::events::mouseDown(form.box, 5, 45, forms::vbRightButton, forms::vbCtrlMask);  // back starts at y 30
  forms::events::mouseDown(form.box, 50, 35, forms::vbLeftButton, 0);
  forms::events::mouseDown(form, 3, 101, forms::vbLeftButton, forms::vbShiftMask);
  EXPECT_EQ(form.pressed, (std::vector<Pressed>{{"back", forms::vbRightButton, forms::vbCtrlMask, 75, 225},
                                                {"front", forms::vbLeftButton, 0, 750, 525},
                                                {"form", forms::vbLeftButton, forms::vbShiftMask, 45, 1515}}));
}

TEST(MouseDown, ADisabledFormRefusesAPressDeliveredStraightToTheLayer) {
  PressedSample form;
  form.Enabled(false);
  forms::events::mouseDown(form.box, 5, 5, forms::vbLeftButton, 0);
  forms::events::mouseDown(form, 3, 101, forms::vbLeftButton, 0);
  EXPECT_TRUE(form.pressed.empty());
  // Unlocking the same form and pressing again shows that the lock, not a missing handler, kept
  // the list empty.
  form.Enabled(true);
  forms::events::mouseDown(form.box, 5, 5, forms::vbLeftButton, 0);
  EXPECT_EQ(form.pressed.size(), 1u);
}

// Keeps the order of the calls; only the ellipse's geometry is recorded, while colours and the
// other rectangles are dropped.
struct Recorder : forms::Painter {
  std::vector<std::string> calls;
  void drawPicture(const std::string& picture, forms::PixelRect) override { calls.push_back(picture); }
  void fillEllipse(forms::PixelRect box, forms::Color, forms::Color) override {
    calls.push_back("ellipse " + std::to_string(box.left) + "," + std::to_string(box.top) + " " +
                    std::to_string(box.width) + "x" + std::to_string(box.height));
  }
  void drawText(forms::PixelRect, const std::string& text, forms::Color, forms::Color) override {
    calls.push_back(text);
  }
};

TEST(Paint, BackToFrontWithTheCircleCentredInItsBox) {
  Sample form;
  Recorder recorder;
  forms::paintWindowless(form.box, recorder);
  // The 40 x 30 pixel box holds a circle of diameter 30, moved right by 5.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"back", "front", "ellipse 25,20 30x30", "credit"}));
}

// The sink comes first by index although it is declared after the box, and the box itself is left
// out despite its index of 2.
TEST(TabOrder, FocusableControlsOfEveryContainerByTabIndex) {
  Sample form;
  std::vector<std::string> names;
  for (const forms::Control* control : form.tabOrder()) names.push_back(control->name());
  EXPECT_EQ(names, (std::vector<std::string>{"sink", "inner"}));
}

TEST(Units, TwipsRoundToTheNearestPixel) {
  EXPECT_EQ(forms::twipsToPixels(1400.0f), 93);   // 93.33
  EXPECT_EQ(forms::twipsToPixels(1495.0f), 100);  // 99.67: truncation would give 99
  // Negative values round to the nearest too: -6.67 gives -7, where truncation would give -6.
  EXPECT_EQ(forms::twipsToPixels(-100.0f), -7);
  EXPECT_EQ((forms::Bounds{2760, 2400, 1215, 975}.pixels()), (forms::PixelRect{184, 160, 81, 65}));
}

}  // namespace
