// Stand-ins for system functions in tests: the slot in this program's import table through which it,
// and the backend linked into it, calls a function of a system library.
#pragma once

#include "native.h"

// The slot in this program's import table through which it calls a function of a system library.
inline void** importSlot(const char* library, const char* function) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* headers =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       module->Name != 0; ++module) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + module->Name), library) != 0) continue;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (lstrcmpA(reinterpret_cast<const char*>(named->Name), function) == 0) {
        return reinterpret_cast<void**>(&slots->u1.Function);
      }
    }
  }
  return nullptr;
}

inline void writeSlot(void** slot, void* value) {
  DWORD old = 0;
  VirtualProtect(slot, sizeof value, PAGE_READWRITE, &old);
  *slot = value;
  VirtualProtect(slot, sizeof value, old, &old);
}

// Leads one import of this program to a stand-in; returns the function it led to before, to call on to
// or to put back the same way.
template <class F>
F replaceImport(const char* library, const char* function, F standIn) {
  void** slot = importSlot(library, function);
  if (slot == nullptr) return nullptr;
  const auto system = reinterpret_cast<F>(*slot);
  writeSlot(slot, reinterpret_cast<void*>(standIn));
  return system;
}
