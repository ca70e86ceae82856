// What the Wayland compositor says of its outputs, read before Qt starts. The Wayland client library
// is loaded at run time, so that the program runs where it is missing (and then runs through X).
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "window_system.h"

namespace forms::qt {

namespace {

// The few parts of the Wayland client library used here, as its stable interface declares them.
struct wl_proxy;
struct wl_interface;  // its first member is the interface's name

struct Library {
  void* handle = nullptr;
  wl_proxy* (*connect)(const char*) = nullptr;  // a display is a proxy
  void (*disconnect)(wl_proxy*) = nullptr;
  int (*roundtrip)(wl_proxy*) = nullptr;
  wl_proxy* (*marshalConstructor)(wl_proxy*, std::uint32_t, const wl_interface*, ...) = nullptr;
  wl_proxy* (*marshalConstructorVersioned)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t, ...) = nullptr;
  int (*addListener)(wl_proxy*, void (**)(), void*) = nullptr;
  void (*destroy)(wl_proxy*) = nullptr;
  const wl_interface* registryInterface = nullptr;
  const wl_interface* outputInterface = nullptr;

  template <typename T>
  bool find(T& into, const char* name) {
    into = reinterpret_cast<T>(dlsym(handle, name));
    return into != nullptr;
  }
  bool load() {
    handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr && find(connect, "wl_display_connect") && find(disconnect, "wl_display_disconnect") &&
           find(roundtrip, "wl_display_roundtrip") && find(marshalConstructor, "wl_proxy_marshal_constructor") &&
           find(marshalConstructorVersioned, "wl_proxy_marshal_constructor_versioned") &&
           find(addListener, "wl_proxy_add_listener") && find(destroy, "wl_proxy_destroy") &&
           find(registryInterface, "wl_registry_interface") && find(outputInterface, "wl_output_interface");
  }
  ~Library() {
    if (handle != nullptr) dlclose(handle);
  }
};

constexpr std::uint32_t displayGetRegistry = 0x1, registryBind = 0x0;
constexpr std::uint32_t modeCurrent = 0x1;
constexpr std::uint32_t outputVersion = 2;  // the first with the scale

struct Output {
  wl_proxy* proxy = nullptr;
  WaylandOutput seen;
  bool turned = false;  // a quarter turn: the mode's width runs down the screen
};

struct Session {
  Library& library;
  std::vector<std::unique_ptr<Output>> outputs;
};

// The listeners' members are the events in the order the protocol numbers them.
struct OutputListener {
  void (*geometry)(void*, wl_proxy*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
                   const char*, std::int32_t);
  void (*mode)(void*, wl_proxy*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t);
  void (*done)(void*, wl_proxy*);
  void (*scale)(void*, wl_proxy*, std::int32_t);
};

const OutputListener outputListener{
    [](void* data, wl_proxy*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
       const char*, std::int32_t transform) { static_cast<Output*>(data)->turned = (transform & 1) != 0; },
    [](void* data, wl_proxy*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
      if ((flags & modeCurrent) != 0) static_cast<Output*>(data)->seen.pixels = QSize(width, height);
    },
    [](void*, wl_proxy*) {},
    [](void* data, wl_proxy*, std::int32_t factor) { static_cast<Output*>(data)->seen.scale = factor; },
};

struct RegistryListener {
  void (*global)(void*, wl_proxy*, std::uint32_t, const char*, std::uint32_t);
  void (*globalRemove)(void*, wl_proxy*, std::uint32_t);
};

const char* interfaceName(const wl_interface* interface) { return *reinterpret_cast<const char* const*>(interface); }

const RegistryListener registryListener{
    [](void* data, wl_proxy* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
      auto& session = *static_cast<Session*>(data);
      const wl_interface* output = session.library.outputInterface;
      if (std::string_view(interface) != interfaceName(output)) return;
      const std::uint32_t bound = std::min(version, outputVersion);
      auto added = std::make_unique<Output>();
      added->proxy = session.library.marshalConstructorVersioned(registry, registryBind, output, bound, name,
                                                                 interfaceName(output), bound, nullptr);
      if (added->proxy == nullptr) return;
      session.library.addListener(
          added->proxy, reinterpret_cast<void (**)()>(const_cast<OutputListener*>(&outputListener)), added.get());
      session.outputs.push_back(std::move(added));
    },
    [](void*, wl_proxy*, std::uint32_t) {},
};

}  // namespace

std::vector<WaylandOutput> waylandOutputs() {
  Library library;
  if (!library.load()) return {};
  wl_proxy* display = library.connect(nullptr);
  if (display == nullptr) return {};
  Session session{library, {}};
  wl_proxy* registry = library.marshalConstructor(display, displayGetRegistry, library.registryInterface, nullptr);
  std::vector<WaylandOutput> found;
  if (registry != nullptr) {
    library.addListener(registry, reinterpret_cast<void (**)()>(const_cast<RegistryListener*>(&registryListener)),
                        &session);
    // The first round trip brings the outputs, the second what each says of itself.
    bool answered = true;
    for (int trip = 0; trip < 2 && answered; ++trip) answered = library.roundtrip(display) >= 0;
    if (answered) {
      for (const auto& output : session.outputs) {
        WaylandOutput seen = output->seen;
        if (output->turned) seen.pixels.transpose();
        found.push_back(seen);
      }
    }
    for (const auto& output : session.outputs) library.destroy(output->proxy);
    library.destroy(registry);
  }
  library.disconnect(display);
  return found;
}

}  // namespace forms::qt
