/*
 * Wraps late-bound COM calls. Bstr and VariantResult own the strings and results that cross
 * IDispatch, and the Arg and Ref helpers build argument variants that borrow this side's storage.
 * DispatchObject creates the object, caches member ids by name and invokes them. Create must
 * succeed first; until it does, Invoke only reports a missing object. HresultText turns a failed
 * HRESULT into readable text for the error strings.
 */
#ifdef _WIN32

#include "jvlink/dispatch_object.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "jvlink/wide_text.h"

namespace corvane {

// SysAllocStringLen copies exactly text.size() characters, so text need not end in a null and may
// hold embedded nulls.
Bstr::Bstr(std::wstring_view text)
    : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}

bool VariantResult::AsLong(LONG& out) const {
  // A method with no return value leaves VT_EMPTY, which is read here as 0 rather than as a failed
  // conversion.
  if (value_.vt == VT_EMPTY) {
    out = 0;
    return true;
  }
  VARIANT v;
  VariantInit(&v);
  // VariantChangeType turns whatever came back, such as a short or numeric text, into a 32-bit
  // long; false when it cannot.
  if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(&value_), 0, VT_I4))) return false;
  out = v.lVal;
  return true;
}

bool VariantResult::AsText(std::wstring& out) const {
  VARIANT v;
  VariantInit(&v);
  if (FAILED(VariantChangeType(&v, const_cast<VARIANT*>(&value_), 0, VT_BSTR))) return false;
  // A null BSTR is an empty string to COM, and SysStringLen gives 0 for it, so out becomes empty.
  out.assign(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
  VariantClear(&v);
  return true;
}

VARIANT TextArg(const Bstr& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The variant borrows the BSTR without owning it, so it must not be cleared, or the Bstr would
  // free the string a second time.
  v.bstrVal = text.Get();
  return v;
}

VARIANT LongArg(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT TextRef(Bstr& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR | VT_BYREF;
  // The callee may free and replace the BSTR through this pointer; the Bstr then owns the new
  // string and frees it.
  v.pbstrVal = text.Ref();
  return v;
}

VARIANT LongRef(LONG* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4 | VT_BYREF;
  v.plVal = value;
  return v;
}

VARIANT BytesRef(SAFEARRAY** bytes) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_UI1 | VT_BYREF;
  v.pparray = bytes;
  return v;
}

std::string HresultText(HRESULT hr, const EXCEPINFO* info) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  std::string text = code;
  wchar_t* message = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (n > 0 && message) {
    std::wstring_view m(message, n);
    // System messages end in a line break and sometimes a space; these are trimmed so the text
    // stays on one line.
    while (!m.empty() && (m.back() == L'\r' || m.back() == L'\n' || m.back() == L' '))
      m.remove_suffix(1);
    if (!m.empty()) text += " " + WideToUtf8(m);
  }
  // FormatMessageW allocated this buffer itself, and LocalFree returns it.
  if (message) LocalFree(message);
  if (info && info->bstrDescription && SysStringLen(info->bstrDescription) > 0)
    text += " (" + WideToUtf8({info->bstrDescription, SysStringLen(info->bstrDescription)}) + ")";
  return text;
}

DispatchObject::~DispatchObject() {
  if (object_) object_->Release();
  if (apartment_) CoUninitialize();
}

bool DispatchObject::Create(const std::wstring& progId, std::string& error) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE: this thread was already in an apartment; it still counts one more user.
  apartment_ = SUCCEEDED(init);
  // RPC_E_CHANGED_MODE means the thread already joined another kind of apartment. Creation goes
  // on, but apartment_ stays false, so the destructor does not uninitialize a use it never added.
  if (FAILED(init) && init != RPC_E_CHANGED_MODE) {
    error = "COM を開始できません: " + HresultText(init);
    return false;
  }
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
  if (FAILED(hr)) {
    error = WideToUtf8(progId) + " が登録されていません: " + HresultText(hr);
    return false;
  }
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                        reinterpret_cast<void**>(&object_));
  if (FAILED(hr)) {
    object_ = nullptr;
    error = WideToUtf8(progId) + " を作成できません: " + HresultText(hr);
    return false;
  }
  return true;
}

bool DispatchObject::Id(const wchar_t* name, DISPID& id) {
  // A name looked up before, found or not, is answered from ids_, so a missing member costs one
  // GetIDsOfNames call per object.
  if (const auto it = ids_.find(std::wstring_view(name)); it != ids_.end()) {
    id = it->second;
    return id != DISPID_UNKNOWN;
  }
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
    id = DISPID_UNKNOWN;
  ids_.emplace(name, id);
  return id != DISPID_UNKNOWN;
}

bool DispatchObject::Has(const wchar_t* name) {
  DISPID id;
  return object_ && Id(name, id);
}

HRESULT DispatchObject::Invoke(const wchar_t* name, WORD flags, VARIANT* args, std::size_t count,
                               VARIANT* result, std::string& error) {
  if (!object_) {
    error = "JV-Link がありません";
    return E_POINTER;
  }
  DISPID id;
  if (!Id(name, id)) {
    error = WideToUtf8(name) + " がありません";
    return DISP_E_UNKNOWNNAME;
  }
  // IDispatch takes its arguments last first.
  std::vector<VARIANT> reversed(args, args + count);
  // Call order (a, b, c) becomes rgvarg {c, b, a}.
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(count), 0};
  EXCEPINFO info{};
  UINT badArgument = 0;
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                     &info, &badArgument);
  // Some objects fill EXCEPINFO only when asked through pfnDeferredFillIn, so it is called before
  // the description is read.
  if (hr == DISP_E_EXCEPTION && info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  if (FAILED(hr)) error = WideToUtf8(name) + ": " + HresultText(hr, hr == DISP_E_EXCEPTION ? &info : nullptr);
  // Invoke may allocate these EXCEPINFO strings. They are freed on every path, success included,
  // and SysFreeString ignores a null.
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  return hr;
}

}  // namespace corvane

#endif
