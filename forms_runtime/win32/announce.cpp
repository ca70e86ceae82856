// Announcements to screen readers: the answer read out once as a notification of UI Automation where the
// system has it and a client listens, otherwise as a live region of MSAA; a form read in full as a dialog.
#include "native.h"

#include <oleacc.h>
#include <uiautomationcore.h>

namespace forms::win32 {

namespace {

// Not in the headers for Windows 7, which the backend builds against; the values are the system's.
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED, Windows 8 on
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long kPolite = 1;              // LiveSetting: read when the reader is idle, never cut short
constexpr int kActionCompleted = 2;      // NotificationKind: the consultation has finished
constexpr int kImportantMostRecent = 1;  // NotificationProcessing: read it, dropping older answers
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kIAccPropServices = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

// UI Automation's functions this backend calls, by their types.
using UiaClientsAreListeningFn = BOOL WINAPI();
using UiaHostProviderFromHwndFn = HRESULT WINAPI(HWND, IRawElementProviderSimple**);
using UiaRaiseNotificationEventFn = HRESULT WINAPI(IRawElementProviderSimple*, int, int, BSTR, BSTR);

// Loaded at the first announcement, so that a program no one reads pays nothing at start-up. UI
// Automation's notifications exist from Windows 10 1709 on.
struct Libraries {
  decltype(&CoInitializeEx) coInitializeEx = systemProcedure<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
  decltype(&CoCreateInstance) coCreateInstance =
      systemProcedure<decltype(CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
  decltype(&SysAllocString) sysAllocString =
      systemProcedure<decltype(SysAllocString)>(L"oleaut32.dll", "SysAllocString");
  decltype(&SysFreeString) sysFreeString = systemProcedure<decltype(SysFreeString)>(L"oleaut32.dll", "SysFreeString");
  UiaClientsAreListeningFn* clientsAreListening =
      systemProcedure<UiaClientsAreListeningFn>(L"uiautomationcore.dll", "UiaClientsAreListening");
  UiaHostProviderFromHwndFn* hostProviderFromHwnd =
      systemProcedure<UiaHostProviderFromHwndFn>(L"uiautomationcore.dll", "UiaHostProviderFromHwnd");
  UiaRaiseNotificationEventFn* raiseNotification =
      systemProcedure<UiaRaiseNotificationEventFn>(L"uiautomationcore.dll", "UiaRaiseNotificationEvent");
  IAccPropServices* properties = nullptr;  // where a live region's setting is annotated for UI Automation
};

const Libraries& libraries() {
  static const Libraries loaded = [] {
    Libraries functions;
    if (functions.coInitializeEx != nullptr && functions.coCreateInstance != nullptr) {
      const HRESULT com = functions.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      if (SUCCEEDED(com) || com == RPC_E_CHANGED_MODE) {
        functions.coCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIAccPropServices,
                                   reinterpret_cast<void**>(&functions.properties));
      }
    }
    return functions;
  }();
  return loaded;
}

// Through the window's own provider, as UI Automation sees the edit box; false where the system has no
// notifications or no client of UI Automation listens.
bool notify(HWND hwnd, const std::string& text) {
  const Libraries& uia = libraries();
  if (uia.raiseNotification == nullptr || uia.hostProviderFromHwnd == nullptr || uia.sysAllocString == nullptr ||
      uia.clientsAreListening == nullptr || !uia.clientsAreListening()) {
    return false;
  }
  IRawElementProviderSimple* provider = nullptr;
  if (FAILED(uia.hostProviderFromHwnd(hwnd, &provider)) || provider == nullptr) return false;
  BSTR display = uia.sysAllocString(wide(text).c_str());
  BSTR activity = uia.sysAllocString(L"Quorb.Answer");
  const HRESULT raised = uia.raiseNotification(provider, kActionCompleted, kImportantMostRecent, display, activity);
  uia.sysFreeString(display);
  uia.sysFreeString(activity);
  provider->Release();
  return SUCCEEDED(raised);
}

}  // namespace

void forgetLiveRegion(HWND hwnd) {
  // Only a box that announced has been annotated, and only then are the libraries loaded.
  if (GetPropW(hwnd, kLiveRegionMark) == nullptr) return;
  RemovePropW(hwnd, kLiveRegionMark);
  if (IAccPropServices* properties = libraries().properties) {
    MSAAPROPID live = kLiveSettingProperty;
    properties->ClearHwndProps(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &live, 1);
  }
}

void showingInFull(Form& form) {
  // As the system's own dialogs: readers read a dialog's caption and text when it starts.
  NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, form.native()->hwnd, OBJID_WINDOW, CHILDID_SELF);
}

}  // namespace forms::win32

namespace forms::backend {

void announce(TextBox& box, const std::string& text) {
  using namespace win32;
  HWND hwnd = box.native()->hwnd;
  // The box is a polite live region for UI Automation's clients, which read its changes through MSAA.
  if (GetPropW(hwnd, kLiveRegionMark) == nullptr) {
    SetPropW(hwnd, kLiveRegionMark, reinterpret_cast<HANDLE>(1));
    if (IAccPropServices* properties = libraries().properties) {
      VARIANT polite;
      polite.vt = VT_I4;
      polite.lVal = kPolite;
      properties->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite);
    }
  }
  // One of the two, never both, so that a reader that hears both says the answer once.
  if (!notify(hwnd, text)) NotifyWinEvent(kLiveRegionChanged, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace forms::backend
