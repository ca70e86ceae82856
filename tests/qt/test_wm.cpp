// A window manager for tests, on a private X server: it maps windows and places them, and does with a
// program's own moves what the root window's _QUORB_TEST_WM_MODE property says:
//   carry   carries each move out at once (what a window manager does);
//   late    carries each move out 5 ms after it was asked (a busy one, still within the program's wait);
//   refuse  leaves moves undone and tells the client where its window stays (a compositor that
//           never lets programs move their windows);
//   hold    keeps moves, in order, until the mode becomes carry again, and then carries all of them
//           out (a compositor too busy to answer within the program's wait);
//   crash   ends at the next move, leaving it undone (a window manager that dies mid-shake).
// As window managers do, it owns the selection WM_S0 and names a window of its own in the root's
// _NET_SUPPORTING_WM_CHECK, so that another one started later can be told from it.
// The root's _QUORB_TEST_WM_MOVES property counts moves asked of mapped windows and moves carried
// out, so a test can see what was asked and when the held ones are done.
// Usage: quorb_test_wm [MODE [READY_FILE]]; READY_FILE is created once windows are managed.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

xcb_connection_t* connection = nullptr;
xcb_window_t root = 0;
xcb_atom_t modeAtom = 0;
xcb_atom_t movesAtom = 0;

std::string mode = "carry";
std::uint32_t movesAsked = 0;
std::uint32_t movesCarried = 0;

struct HeldMove {
  xcb_window_t window;
  std::int16_t x, y;
};
std::deque<HeldMove> held;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  if (!reply) {
    std::fprintf(stderr, "quorb_test_wm: no atom %s\n", name);
    std::exit(1);
  }
  return reply->atom;
}

void publishCounts() {
  const std::uint32_t counts[] = {movesAsked, movesCarried};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, movesAtom, XCB_ATOM_CARDINAL, 32, 2, counts);
  xcb_flush(connection);
}

void moveWindow(xcb_window_t window, std::int16_t x, std::int16_t y) {
  const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  ++movesCarried;
}

// The client is told where its window stays, as a window manager that leaves a request undone does.
void tellWhereItStays(xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
  if (!geometry) return;
  xcb_configure_notify_event_t event = {};
  event.response_type = XCB_CONFIGURE_NOTIFY;
  event.event = window;
  event.window = window;
  event.x = geometry->x;
  event.y = geometry->y;
  event.width = geometry->width;
  event.height = geometry->height;
  event.border_width = geometry->border_width;
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&event));
}

bool mapped(xcb_window_t window) {
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &std::free);
  return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

void carryOutHeld() {
  while (!held.empty()) {
    moveWindow(held.front().window, held.front().x, held.front().y);
    held.pop_front();
  }
}

void onConfigureRequest(const xcb_configure_request_event_t& request) {
  constexpr std::uint16_t placeMask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
  // Everything but the place is carried out at once, in the order the request lists it.
  std::uint32_t values[7];
  int count = 0;
  const std::uint16_t rest = request.value_mask & static_cast<std::uint16_t>(~placeMask);
  if (rest & XCB_CONFIG_WINDOW_WIDTH) values[count++] = request.width;
  if (rest & XCB_CONFIG_WINDOW_HEIGHT) values[count++] = request.height;
  if (rest & XCB_CONFIG_WINDOW_BORDER_WIDTH) values[count++] = request.border_width;
  if (rest & XCB_CONFIG_WINDOW_SIBLING) values[count++] = request.sibling;
  if (rest & XCB_CONFIG_WINDOW_STACK_MODE) values[count++] = request.stack_mode;
  if (rest != 0) xcb_configure_window(connection, request.window, rest, values);
  if ((request.value_mask & placeMask) == 0) return;

  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, request.window), nullptr), &std::free);
  if (!geometry) return;
  const std::int16_t x = request.value_mask & XCB_CONFIG_WINDOW_X ? request.x : geometry->x;
  const std::int16_t y = request.value_mask & XCB_CONFIG_WINDOW_Y ? request.y : geometry->y;
  // A window not shown yet goes where it asks: that is its placement, not a move.
  if (!mapped(request.window)) {
    const std::uint32_t place[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)};
    xcb_configure_window(connection, request.window, placeMask, place);
    return;
  }
  if (mode == "crash") std::_Exit(0);
  ++movesAsked;
  if (mode == "refuse") {
    if (x != geometry->x || y != geometry->y) tellWhereItStays(request.window);
  } else if (mode == "hold") {
    held.push_back({request.window, x, y});
  } else if (mode == "late") {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    moveWindow(request.window, x, y);
  } else {
    moveWindow(request.window, x, y);
  }
  publishCounts();
}

// New windows are shown away from the screen's corner, so that every move of a shake stays on it.
void onMapRequest(const xcb_map_request_event_t& request) {
  const std::uint32_t place[] = {64, 48};
  xcb_configure_window(connection, request.window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_map_window(connection, request.window);
}

void readMode() {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, root, modeAtom, XCB_ATOM_STRING, 0, 16),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 8) return;
  mode.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
              static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  if (mode == "carry") carryOutHeld();
  if (mode == "refuse") held.clear();
  publishCounts();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fprintf(stderr, "quorb_test_wm: cannot open the display\n");
    return 1;
  }
  root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  modeAtom = atom("_QUORB_TEST_WM_MODE");
  movesAtom = atom("_QUORB_TEST_WM_MOVES");

  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_PROPERTY_CHANGE;
  Reply<xcb_generic_error_t> error(
      xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events)),
      &std::free);
  if (error) {
    std::fprintf(stderr, "quorb_test_wm: another window manager is running\n");
    return 1;
  }
  const xcb_window_t check = xcb_generate_id(connection);
  xcb_create_window(connection, 0, check, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                    nullptr);
  const xcb_atom_t checkAtom = atom("_NET_SUPPORTING_WM_CHECK");
  for (const xcb_window_t on : {root, check}) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, on, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check);
  }
  xcb_set_selection_owner(connection, check, atom("WM_S0"), XCB_CURRENT_TIME);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, modeAtom, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(mode.size()), mode.data());
  publishCounts();
  // Once the server has handled all of that, as a reply to a later request shows.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (argc > 2) std::ofstream(argv[2]).put('\n');

  while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
    Reply<xcb_generic_event_t> event(raw, &std::free);
    switch (event->response_type & 0x7f) {
      case XCB_MAP_REQUEST: onMapRequest(*reinterpret_cast<xcb_map_request_event_t*>(raw)); break;
      case XCB_CONFIGURE_REQUEST: onConfigureRequest(*reinterpret_cast<xcb_configure_request_event_t*>(raw)); break;
      case XCB_PROPERTY_NOTIFY:
        if (reinterpret_cast<xcb_property_notify_event_t*>(raw)->atom == modeAtom) readMode();
        break;
      default: break;
    }
    xcb_flush(connection);
  }
  return 0;
}
