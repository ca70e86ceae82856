// The program as a screen reader meets it on Windows, read back through oleacc: names, the window-less
// controls as elements of their container, and the pictures' default action.
#include <gtest/gtest.h>

#include "native.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "forms/events.h"
#include "support/program.h"
#include "support/scripted_draws.h"

namespace ft = forms::testing;

namespace {

// The shake as Main plans it: so many moves in all, the first half up and down.
constexpr std::size_t kMoves = static_cast<std::size_t>(Main::kShake.moves());
constexpr std::size_t kPerDirection = static_cast<std::size_t>(Main::kShake.movesPerDirection);

// For controls with a window of their own only: native() is dereferenced unchecked, so Main must
// be started first.
HWND hwndOf(const forms::Control& control) { return control.native()->hwnd; }

// Child ids travel as VT_I4 variants: CHILDID_SELF (0) means the object itself, and elements count
// from 1. Such a variant owns nothing, so no caller has to clear it.
VARIANT childId(long id) {
  VARIANT child;
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// Takes ownership of the string and frees it. A null becomes "", which is how an element without a
// default action compares equal to the table's empty action.
std::string text(BSTR value) {
  std::string result = value != nullptr ? forms::win32::utf8(value) : std::string();
  SysFreeString(value);
  return result;
}

// Main's window positions as the window system reports them, recorded beside the program's own handling.
std::vector<POINT>* recordedMoves = nullptr;
// Runs ahead of the window's own procedure and hands each message on through DefSubclassProc, so
// the program behaves as it would unwatched.
LRESULT CALLBACK recordMoves(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_WINDOWPOSCHANGED && recordedMoves != nullptr) {
    const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
    // With SWP_NOMOVE set, only size, order or visibility changed; counting such a message would
    // add a move that never took place.
    if ((place->flags & SWP_NOMOVE) == 0) recordedMoves->push_back({place->x, place->y});
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

class Win32Accessibility : public StartedProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    StartedProgram::SetUp();
  }
  void TearDown() override {
    // The references go back while the windows and COM still exist; CoUninitialize has to come
    // last.
    for (IAccessible* object : objects_) object->Release();
    StartedProgram::TearDown();
    CoUninitialize();
  }

  // The client area's object, as a screen reader asks for it.
  IAccessible* client(const forms::Control& control) {
    IAccessible* object = nullptr;
    EXPECT_EQ(AccessibleObjectFromWindow(hwndOf(control), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    // The fixture keeps the reference until TearDown, so tests must not release what they get
    // here. On failure they get null.
    if (object != nullptr) objects_.push_back(object);
    return object;
  }

  static std::string name(IAccessible* object, long id = CHILDID_SELF) {
    BSTR value = nullptr;
    object->get_accName(childId(id), &value);
    return text(value);
  }
  static long role(IAccessible* object, long id) {
    VARIANT value;
    VariantInit(&value);
    object->get_accRole(childId(id), &value);
    // -1 stands for a role not given as a number, for example when the variant was left empty.
    return value.vt == VT_I4 ? value.lVal : -1;
  }
  static long state(IAccessible* object, long id) {
    VARIANT value;
    VariantInit(&value);
    object->get_accState(childId(id), &value);
    // -1 has every bit set, so a state that could not be read also fails the check that an element
    // is available.
    return value.vt == VT_I4 ? value.lVal : -1;
  }
  static std::string defaultAction(IAccessible* object, long id) {
    BSTR value = nullptr;
    object->get_accDefaultAction(childId(id), &value);
    return text(value);
  }
  static long childCount(IAccessible* object) {
    // Starts at -1 so that a call that sets nothing is not mistaken for an object without
    // children.
    long count = -1;
    object->get_accChildCount(&count);
    return count;
  }

  // Records Main's moves until the end of the test.
  std::vector<POINT>& watchMoves() {
    recordedMoves = &moves_;
    // The procedure and the id 7 together identify this subclass; stopWatching must pass the same
    // pair to remove it.
    SetWindowSubclass(hwndOf(*main), recordMoves, 7, 0);
    return moves_;
  }
  void stopWatching() {
    // A test may have closed Main by now, and then there is no window left to take the subclass
    // from.
    if (main != nullptr && main->native() != nullptr) RemoveWindowSubclass(hwndOf(*main), recordMoves, 7);
    recordedMoves = nullptr;
  }

  std::vector<IAccessible*> objects_;
  std::vector<POINT> moves_;
  // The first consultation of a test draws index 23, "No", and the second index 25, "Yes".
  ScriptedDraws draws{{drawFor(23), drawFor(25)}};
};

TEST_F(Win32Accessibility, WindowsAreNamedAndTheWindowlessControlsAreElementsFrontMostFirst) {
  EXPECT_EQ(name(client(*main)), main->props().caption);
  EXPECT_EQ(childCount(client(*main)), 2) << "Picture1 and txtGetFocas, no elements of its own";
  EXPECT_EQ(name(client(main->txtAnswear)), main->txtAnswear.accessibleName());
  EXPECT_EQ(name(client(main->txtGetFocas)), main->txtGetFocas.accessibleName());

  IAccessible* box = client(main->Picture1);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(childCount(box), 6) << "five elements (Shape1 is decoration) and the answer box's window";
  struct Expected {
    std::string name;
    long role;
    const char* action;
    RECT place;  // in Picture1's client area, cut to it
  };
  const Expected expected[] = {{main->Label1.props().caption, ROLE_SYSTEM_STATICTEXT, "", {328, 360, 433, 377}},
                               {main->Sign.accessibleName(), ROLE_SYSTEM_GRAPHIC, "Press", {0, 0, 441, 215}},
                               {main->BallBottom.accessibleName(), ROLE_SYSTEM_GRAPHIC, "Press", {72, 254, 376, 385}},
                               {main->BallMiddle.accessibleName(), ROLE_SYSTEM_GRAPHIC, "Press", {72, 128, 376, 254}},
                               {main->BallTop.accessibleName(), ROLE_SYSTEM_GRAPHIC, "Press", {72, 62, 376, 128}}};
  // accLocation and accHitTest work in screen coordinates, while the table is relative to
  // Picture1; this origin converts between them.
  POINT origin{0, 0};
  ClientToScreen(hwndOf(main->Picture1), &origin);
  for (long id = 1; id <= 5; ++id) {
    const Expected& want = expected[id - 1];
    SCOPED_TRACE(want.name);
    // A non-null start value shows that the call itself clears the pointer; starting from null
    // would prove nothing.
    IDispatch* object = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(box->get_accChild(childId(id), &object), S_FALSE) << "a simple element";
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(name(box, id), want.name);
    EXPECT_EQ(role(box, id), want.role);
    EXPECT_EQ(defaultAction(box, id), want.action);
    EXPECT_EQ(state(box, id) & STATE_SYSTEM_UNAVAILABLE, 0);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(box->accLocation(&left, &top, &width, &height, childId(id)), S_OK);
    EXPECT_EQ(left - origin.x, want.place.left);
    EXPECT_EQ(top - origin.y, want.place.top);
    // The call gives a size, not a far corner: BallMiddle is 376 - 72 = 304 wide and 254 - 128 =
    // 126 high.
    EXPECT_EQ(width, want.place.right - want.place.left);
    EXPECT_EQ(height, want.place.bottom - want.place.top);
  }
  // The point a pointer would press finds the element in front there.
  VARIANT hit;
  VariantInit(&hit);
  // (224, 320) is below Sign, which ends at 215, and above the credit line, which starts at 360,
  // so BallBottom, from 254 to 385, is in front.
  ASSERT_EQ(box->accHitTest(origin.x + 224, origin.y + 320, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 3) << "BallBottom";
  // The last child is the answer box's window.
  IDispatch* answer = nullptr;
  ASSERT_EQ(box->get_accChild(childId(6), &answer), S_OK);
  ASSERT_NE(answer, nullptr);
  // This reference came straight from get_accChild and is not in objects_, so it is released here.
  answer->Release();

  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(name(client(*help)), help->props().caption);
  EXPECT_EQ(role(client(*help), CHILDID_SELF), ROLE_SYSTEM_DIALOG) << "read in full, as a dialog is";
  EXPECT_EQ(role(client(*main), CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  IAccessible* frame = client(help->Frame1);
  EXPECT_EQ(name(frame), help->Frame1.caption());
  EXPECT_EQ(role(frame, CHILDID_SELF), ROLE_SYSTEM_GROUPING);
  ASSERT_EQ(childCount(frame), 1);
  EXPECT_EQ(role(frame, 1), ROLE_SYSTEM_STATICTEXT);
  EXPECT_EQ(name(frame, 1), help->Label1.props().caption);
}

TEST_F(Win32Accessibility, ThePicturesDefaultActionConsultsFromTheMessageLoop) {
  IAccessible* box = client(main->Picture1);
  ASSERT_NE(box, nullptr);
  // Watching starts before the action, so that a move made inside the call would be caught.
  std::vector<POINT>& moves = watchMoves();
  ASSERT_EQ(box->accDoDefaultAction(childId(4)), S_OK);  // BallMiddle
  // The screen reader's call returns at once: the consultation and its shake come after it.
  EXPECT_EQ(draws.reseeds, 0u) << "posted, like a press";
  EXPECT_TRUE(moves.empty()) << "the window moved before the call returned";
  ft::settle();
  // Stops before the second consultation, so that moves holds a single shake when it is counted.
  stopWatching();
  EXPECT_EQ(main->txtAnswear.text(), "No");
  EXPECT_EQ(forms::focusedControl(), &main->txtGetFocas);
  ASSERT_EQ(moves.size(), kMoves);
  // The second position is 7 pixels below the first; the sideways half, which starts at index
  // kPerDirection, likewise steps 7 pixels to the right.
  EXPECT_EQ(moves[0].y, moves[1].y - 7);
  EXPECT_EQ(moves[kPerDirection].x, moves[kPerDirection + 1].x - 7);
  // The hidden top slice presses what lies in front at its centre, the title: the same consultation.
  ASSERT_EQ(box->accDoDefaultAction(childId(5)), S_OK);
  ft::settle();
  EXPECT_EQ(main->txtAnswear.text(), "Yes");
  EXPECT_EQ(box->accDoDefaultAction(childId(1)), DISP_E_MEMBERNOTFOUND) << "the credit line has no action";
}

TEST_F(Win32Accessibility, ALockedMainRefusesTheActionUntilHelpCloses) {
  Help* help = openHelpThroughMenu(*main);
  ASSERT_NE(help, nullptr);
  IAccessible* box = client(main->Picture1);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(state(box, 4) & STATE_SYSTEM_UNAVAILABLE, 0);
  std::vector<POINT>& moves = watchMoves();
  EXPECT_EQ(box->accDoDefaultAction(childId(4)), DISP_E_MEMBERNOTFOUND);
  // Gives a consultation posted in spite of the refusal its chance to run; without this the two
  // checks below would pass too early.
  ft::settle();
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(main->txtAnswear.text(), "");
  forms::events::click(help->cmdBack);
  ft::settle();
  EXPECT_EQ(box->accDoDefaultAction(childId(4)), S_OK);
  ft::settle();
  stopWatching();
  EXPECT_EQ(moves.size(), kMoves);
  // Still the first scripted answer: the refused action used up no draw.
  EXPECT_EQ(main->txtAnswear.text(), "No");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Runs once for the whole program, before any fixture starts Main.
  forms::initialize();
  return RUN_ALL_TESTS();
}
