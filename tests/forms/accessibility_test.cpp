// The accessible view of a container: which window-less controls a screen reader lists, in which
// order and at which place, and where a picture's action lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/accessibility.h"
#include "forms/form.h"

namespace a11y = forms::accessibility;

namespace {

// A box narrower than its front picture, a covered picture behind it, a disc and a label on top.
struct Sample : forms::Form {
  Sample() : forms::Form("Sample", {.caption = "Sample window", .clientWidth = 1500, .clientHeight = 1500}) {
    front.MouseDown = [this](std::int16_t button, std::int16_t, float x, float y) {
      presses.push_back("front " + std::to_string(button) + " at " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    };
    covered.MouseDown = [this](std::int16_t, std::int16_t, float, float) { presses.push_back("covered"); };
    front.setAccessibleName("Front picture");
  }
  forms::PictureBox box{*this, "box", {0, 0, 1200, 1500}, {}};
  forms::Label label{box, "label", {900, 900, 300, 150}, {.caption = "credit"}};
  forms::Shape disc{box, "disc", {300, 300, 600, 450}, {}};
  forms::Image front{box, "front", {0, 0, 1500, 600}, "front"};
  forms::Image covered{box, "covered", {150, 150, 300, 300}, "covered"};
  forms::Image idle{box, "idle", {0, 1200, 300, 300}, "idle"};
  std::vector<std::string> presses;
};

TEST(Accessibility, ElementsFollowTheStackingFrontMostFirstWithoutDecoration) {
  Sample form;
  std::vector<std::string> seen;
  for (const a11y::Element& element : a11y::elements(form.box)) {
    seen.push_back(element.control->name() + (element.role == a11y::Role::Label ? " label " : " picture ") + "'" +
                   element.name + "'" + (element.pressable ? " pressable" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"label label 'credit'", "front picture 'Front picture' pressable",
                                            "covered picture '' pressable", "idle picture ''"}));
  // The front picture reaches past the box's right edge; what is listed is what the box shows.
  EXPECT_EQ(a11y::elements(form.box)[1].rect, (forms::PixelRect{0, 0, 80, 40}));
  EXPECT_EQ(a11y::name(form), "Sample window");
  EXPECT_TRUE(a11y::elements(form).empty());
}

TEST(Accessibility, PressLandsOnWhatIsInFrontAtTheCentreAndALockedFormRefuses) {
  Sample form;
  const std::vector<a11y::Element> elements = a11y::elements(form.box);
  EXPECT_TRUE(a11y::press(elements[1]));  // centre of the shown part: (40, 20)
  EXPECT_TRUE(a11y::press(elements[2]));  // centre (20, 20) lies under the front picture
  EXPECT_FALSE(a11y::press(elements[3]));
  EXPECT_FALSE(a11y::press(elements[0]));
  form.Enabled(false);
  EXPECT_FALSE(a11y::press(elements[1]));
  EXPECT_EQ(form.presses, (std::vector<std::string>{"front 1 at 600,300", "front 1 at 300,300"}));
}

// The role of a form depends on whether it is read in full as it opens; a shape has none.
TEST(Accessibility, RolesFollowTheKindAndAFormReadInFullIsAnAlert) {
  Sample form;
  forms::Form alert("Alert", {.caption = "Alert", .clientWidth = 300, .clientHeight = 300, .readInFull = true});
  forms::Frame frame{form, "frame", {0, 0, 300, 300}, {.caption = "Frame"}};
  forms::TextBox text{form, "text", {0, 0, 300, 300}, {}};
  forms::CommandButton button{form, "button", {0, 0, 300, 300}, {.caption = "Go"}};
  EXPECT_EQ(a11y::role(form), a11y::Role::Window);
  EXPECT_EQ(a11y::role(alert), a11y::Role::Alert);
  EXPECT_EQ(a11y::role(form.box), a11y::Role::Pane);
  EXPECT_EQ(a11y::role(frame), a11y::Role::Grouping);
  EXPECT_EQ(a11y::role(text), a11y::Role::EditableText);
  EXPECT_EQ(a11y::role(button), a11y::Role::Button);
  EXPECT_EQ(a11y::role(form.front), a11y::Role::Picture);
  EXPECT_EQ(a11y::role(form.label), a11y::Role::Label);
  EXPECT_EQ(a11y::role(form.disc), std::nullopt);
}

}  // namespace
