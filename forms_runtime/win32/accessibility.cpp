// Screen readers: each container answers WM_GETOBJECT with the system's accessible object for its client
// area, extended by its window-less controls as simple elements, and each named text box with the
// system's object under its name. Translated from the neutral layer's accessible view.
#include "native.h"

#include <commctrl.h>
#include <oleacc.h>

#include <vector>

#include "forms/accessibility.h"

namespace forms::win32 {

namespace {

namespace a11y = forms::accessibility;

// The accessibility libraries are loaded when a screen reader first asks, so that a program no one
// reads pays nothing for them at start-up.
struct Oleacc {
  decltype(&CoInitializeEx) coInitializeEx = systemProcedure<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
  decltype(&SysAllocString) sysAllocString =
      systemProcedure<decltype(SysAllocString)>(L"oleaut32.dll", "SysAllocString");
  decltype(&CreateStdAccessibleObject) createStdAccessibleObject =
      systemProcedure<decltype(CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
  decltype(&AccessibleObjectFromWindow) accessibleObjectFromWindow =
      systemProcedure<decltype(AccessibleObjectFromWindow)>(L"oleacc.dll", "AccessibleObjectFromWindow");
  decltype(&LresultFromObject) lresultFromObject =
      systemProcedure<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
  bool ready = false;
};

const Oleacc* oleacc() {
  static const Oleacc loaded = [] {
    Oleacc functions;
    functions.ready = functions.coInitializeEx && functions.sysAllocString && functions.createStdAccessibleObject &&
                      functions.accessibleObjectFromWindow && functions.lresultFromObject;
    // Handing the object over marshals it, which needs COM on this thread, in whichever mode it has.
    if (functions.ready) {
      const HRESULT com = functions.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      functions.ready = SUCCEEDED(com) || com == RPC_E_CHANGED_MODE;
    }
    return functions;
  }();
  return loaded.ready ? &loaded : nullptr;
}

BSTR bstr(const std::string& text) { return oleacc()->sysAllocString(wide(text).c_str()); }

const Container* containerOf(const Control* control) { return control != nullptr ? control->asContainer() : nullptr; }

// The direct child windows, front-most first as the window system stacks them.
std::vector<HWND> childWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// The system's object for a window's client area, with the control's name where it shows no caption
// of its own, and for a container its window-less controls after its child windows: simple elements
// with child ids 1 to n, then the windows with ids n+1 on. Everything else is the system's object.
// A COM object ends itself at its last Release, so its destructor is private: nothing else deletes it.
class Accessible final : public IAccessible {  // NOLINT(cppcoreguidelines-virtual-class-destructor)
 public:
  Accessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // Screen readers call the methods directly; there is no type library to dispatch through.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }

  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    const Container* container = containerOf(controlOf(hwnd_));
    if (container == nullptr) return standard_->get_accChildCount(count);
    *count = static_cast<long>(a11y::elements(*container).size()) + static_cast<long>(childWindows(hwnd_).size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    const Container* container = containerOf(controlOf(hwnd_));
    if (container == nullptr) return standard_->get_accChild(child, object);
    *object = nullptr;
    if (child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
    const auto elements = static_cast<long>(a11y::elements(*container).size());
    if (child.lVal <= elements) return S_FALSE;  // a simple element: its parent answers for it
    const std::vector<HWND> windows = childWindows(hwnd_);
    const long window = child.lVal - elements - 1;
    if (window >= static_cast<long>(windows.size())) return E_INVALIDARG;
    return oleacc()->accessibleObjectFromWindow(windows[static_cast<std::size_t>(window)], OBJID_WINDOW,
                                                __uuidof(IDispatch), reinterpret_cast<void**>(object));
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (isSelf(child)) {
      const Control* control = controlOf(hwnd_);
      if (control == nullptr || a11y::name(*control).empty()) return standard_->get_accName(child, name);
      *name = bstr(a11y::name(*control));
      return S_OK;
    }
    return withElement(child, [&](const a11y::Element& element) {
      *name = bstr(element.name);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (isSelf(child)) {
      const long own = ownRole(controlOf(hwnd_));
      if (own == 0) return standard_->get_accRole(child, role);
      role->vt = VT_I4;
      role->lVal = own;
      return S_OK;
    }
    return withElement(child, [&](const a11y::Element& element) {
      role->vt = VT_I4;
      role->lVal = elementRole(element.role);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (isSelf(child)) return standard_->get_accState(child, state);
    return withElement(child, [&](const a11y::Element& element) {
      long flags = element.role == a11y::Role::Label ? STATE_SYSTEM_READONLY : 0;
      if (!element.control->form().Enabled()) flags |= STATE_SYSTEM_UNAVAILABLE;
      if (!IsWindowVisible(hwnd_)) flags |= STATE_SYSTEM_INVISIBLE;
      state->vt = VT_I4;
      state->lVal = flags;
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (isSelf(child)) return standard_->get_accDefaultAction(child, action);
    return withElement(child, [&](const a11y::Element& element) {
      *action = element.pressable ? bstr("Press") : nullptr;
      return element.pressable ? S_OK : S_FALSE;
    });
  }

  // Posted, as a press of the pointer is: the screen reader's call returns at once, and the
  // consultation runs from the message loop. A form that takes no input refuses it now.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (isSelf(child)) return standard_->accDoDefaultAction(child);
    return withElement(child, [&](const a11y::Element& element) -> HRESULT {
      if (!element.pressable || !element.control->form().Enabled()) return DISP_E_MEMBERNOTFOUND;
      return PostMessageW(hwnd_, kPressElementMessage, static_cast<WPARAM>(child.lVal - 1), 0) ? S_OK : E_FAIL;
    });
  }

  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    if (isSelf(child)) return standard_->accLocation(left, top, width, height, child);
    return withElement(child, [&](const a11y::Element& element) {
      const RECT place = scaleOf(*element.control).toDevice(element.rect);
      POINT origin{place.left, place.top};
      ClientToScreen(hwnd_, &origin);
      *left = origin.x;
      *top = origin.y;
      *width = place.right - place.left;
      *height = place.bottom - place.top;
      return S_OK;
    });
  }

  // A child window under the point, else the front-most element there, else the container itself.
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
    const HRESULT standard = standard_->accHitTest(x, y, hit);
    const Container* container = containerOf(controlOf(hwnd_));
    if (FAILED(standard) || container == nullptr || hit->vt != VT_I4 || hit->lVal != CHILDID_SELF) return standard;
    POINT at{x, y};
    ScreenToClient(hwnd_, &at);
    const Scale scale = scaleOf(*container);
    const std::vector<a11y::Element> elements = a11y::elements(*container);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (elements[i].rect.contains(scale.toLogical(at.x), scale.toLogical(at.y))) {
        hit->lVal = static_cast<long>(i) + 1;
        break;
      }
    }
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (isSelf(child)) return standard_->get_accValue(child, value);
    return emptyForElement(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    if (isSelf(child)) {
      // What the control is for, read after its name (the sink's keys).
      const Control* control = controlOf(hwnd_);
      if (control == nullptr || control->accessibleDescription().empty()) {
        return standard_->get_accDescription(child, text);
      }
      *text = bstr(control->accessibleDescription());
      return S_OK;
    }
    return emptyForElement(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    if (isSelf(child)) return standard_->get_accHelp(child, text);
    return emptyForElement(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    if (isSelf(child)) return standard_->get_accHelpTopic(file, child, topic);
    *topic = 0;
    return emptyForElement(child, file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    if (isSelf(child)) return standard_->get_accKeyboardShortcut(child, text);
    return emptyForElement(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    if (isSelf(child)) return standard_->accSelect(flags, child);
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (isSelf(start)) return standard_->accNavigate(direction, start, end);
    end->vt = VT_EMPTY;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~Accessible() { standard_->Release(); }

  // A form read in full is a dialog, as the system's own dialogs are, whose text readers read on opening;
  // a frame is a grouping under its caption, as a group box is. 0: the system's role, which is right
  // for the others.
  static long ownRole(const Control* control) {
    if (control == nullptr) return 0;
    switch (a11y::role(*control).value_or(a11y::Role::Pane)) {
      case a11y::Role::Alert: return ROLE_SYSTEM_DIALOG;
      case a11y::Role::Grouping: return ROLE_SYSTEM_GROUPING;
      default: return 0;
    }
  }

  // A window-less element's role, which the system knows nothing of.
  static long elementRole(a11y::Role role) {
    return role == a11y::Role::Label ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_GRAPHIC;
  }

  static bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

  template <class Answer>
  HRESULT withElement(const VARIANT& child, Answer answer) const {
    const Control* control = controlOf(hwnd_);
    if (control == nullptr) return E_FAIL;  // the window is going
    const Container* container = containerOf(control);
    if (container == nullptr || child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
    const std::vector<a11y::Element> elements = a11y::elements(*container);
    if (child.lVal > static_cast<long>(elements.size())) return E_INVALIDARG;
    return answer(elements[static_cast<std::size_t>(child.lVal - 1)]);
  }

  HRESULT emptyForElement(const VARIANT& child, BSTR* text) const {
    *text = nullptr;
    return withElement(child, [](const a11y::Element&) { return S_FALSE; });
  }

  HWND hwnd_;
  IAccessible* standard_;
  LONG references_ = 1;
};

LRESULT CALLBACK textBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
  if (message == WM_GETOBJECT) {
    if (const LRESULT object = accessibleObject(hwnd, wParam, lParam)) return object;
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, textBoxProc, id);
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT accessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || controlOf(hwnd) == nullptr) return 0;
  const Oleacc* functions = oleacc();
  if (functions == nullptr) return 0;
  IAccessible* standard = nullptr;
  if (FAILED(functions->createStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&standard)))) {
    return 0;
  }
  auto* object = new Accessible(hwnd, standard);
  const LRESULT result = functions->lresultFromObject(__uuidof(IAccessible), wParam, object);
  object->Release();
  // Where it cannot be handed over, the client gets the system's object without the elements.
  return FAILED(static_cast<HRESULT>(result)) ? 0 : result;
}

void exposeTextBox(TextBox& box) {
  // Only a box with a name or description of its own needs more than the system's object for an EDIT control.
  if (!box.accessibleName().empty() || !box.accessibleDescription().empty()) {
    check(SetWindowSubclass(box.native()->hwnd, textBoxProc, 1, 0), "SetWindowSubclass (" + box.name() + ")");
  }
}

void pressElement(Container& container, WPARAM index) {
  const std::vector<a11y::Element> elements = a11y::elements(container);
  if (index < elements.size()) a11y::press(elements[index]);
}

}  // namespace forms::win32
