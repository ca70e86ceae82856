// What a screen reader reads of an object through MSAA, from another process: its role, name and value,
// and the names of everything inside it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

inline std::wstring take(BSTR value) {
  std::wstring result = value != nullptr ? value : L"";
  SysFreeString(value);
  return result;
}

// What a screen reader reads of an object: its role, name, value and description, and for a dialog the
// names of all its descendants, in order, each followed by "|".
struct Read {
  long role = -1;
  std::wstring name, value, description, contents;
};

inline void readDescendants(IAccessible* object, std::wstring& into, int depth) {
  long count = 0;
  if (depth > 4 || FAILED(object->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return;
  for (long i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* inner = nullptr;
      if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&inner)))) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // A child window comes as its window object, whose content is its client area's: read that. (Wine's
        // window objects answer nothing, not even their role.)
        VARIANT role{};
        HWND window = nullptr;
        const HRESULT known = inner->get_accRole(self, &role);
        if ((FAILED(known) || (role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_WINDOW)) &&
            SUCCEEDED(WindowFromAccessibleObject(inner, &window)) && window != nullptr) {
          IAccessible* client = nullptr;
          if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                   reinterpret_cast<void**>(&client))) &&
              client != nullptr) {
            inner->Release();
            inner = client;
          }
        }
        BSTR name = nullptr;
        inner->get_accName(self, &name);
        into += take(name) + L"|";
        readDescendants(inner, into, depth + 1);
        inner->Release();
      }
    } else if (child.vt == VT_I4) {
      BSTR name = nullptr;
      object->get_accName(child, &name);
      into += take(name) + L"|";
    }
    VariantClear(&child);
  }
}

// The object an event names, as AccessibleObjectFromEvent gives it.
inline Read readObject(HWND hwnd, LONG objectId, LONG childId, bool descendants) {
  Read read;
  IAccessible* object = nullptr;
  VARIANT child{};
  if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &object,
                                       &child)) ||
      object == nullptr) {
    return read;
  }
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(child, &role)) && role.vt == VT_I4) read.role = role.lVal;
  BSTR text = nullptr;
  object->get_accName(child, &text);
  read.name = take(text);
  text = nullptr;
  object->get_accValue(child, &text);
  read.value = take(text);
  text = nullptr;
  object->get_accDescription(child, &text);
  read.description = take(text);
  if (descendants) readDescendants(object, read.contents, 0);
  object->Release();
  return read;
}
