// A stand-in for JV-Link's COM object, for tests under Wine: an in-process server registered
// under JV-Link's ProgID that answers the dispatch calls by serving an archive folder
// through the archive-backed link, and hands records out the way JV-Link does: JVRead as text
// (CP932 decoded to UTF-16), JVGets as a byte array, counts and names through by-reference
// arguments. It checks the argument types a caller passes, so a wrong call fails as it would
// against a type library.
//
//   CORVANE_FAKE_JVLINK_ARCHIVE       the archive it serves (else jvlink.ini beside the DLL)
//   CORVANE_FAKE_JVLINK_TEXT_ONLY=1   no JVGets member: records go out only as JVRead's text
//   CORVANE_FAKE_JVLINK_FAIL=NAME     every call of member NAME fails with DISP_E_EXCEPTION
//
// The settings are read when the object is created.
#include <windows.h>
#include <oaidl.h>
#include <objbase.h>
#include <olectl.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "jvlink/archive_jv_link.h"
#include "jvlink/wide_text.h"

namespace {

using corvane::ArchiveJvLink;

// {5C3D6A1E-8F2B-4B7C-9E41-7A0D2C6B9F13}
constexpr CLSID kClsid = {0x5c3d6a1e, 0x8f2b, 0x4b7c, {0x9e, 0x41, 0x7a, 0x0d, 0x2c, 0x6b, 0x9f, 0x13}};
// The braced text must name the same class as kClsid: DllRegisterServer writes this text as the
// CLSID key and as the ProgID's CLSID value, while DllGetClassObject compares against kClsid.
constexpr const wchar_t* kClsidText = L"{5C3D6A1E-8F2B-4B7C-9E41-7A0D2C6B9F13}";
// The ProgID that DllRegisterServer writes under the classes root, so a caller that creates the
// object by this name is sent to this DLL.
constexpr const wchar_t* kProgId = L"JVDTLab.JVLink";

// Set once in DllMain on process attach; ModuleFolder and DllRegisterServer use it to find this
// DLL's own file.
HMODULE g_module = nullptr;
// Counts live FakeJvLink objects, raised in the constructor and lowered in the destructor;
// DllCanUnloadNow answers S_OK only when it is zero.
std::atomic<long> g_objects{0};

// DISPIDs handed out by GetIDsOfNames and switched on in Invoke and Call; numbering starts at 1
// and runs in order, so kSavePath is 11.
enum Member : DISPID {
  kJVInit = 1, kJVSetUIProperties, kJVOpen, kJVStatus, kJVRead, kJVGets, kJVSkip,
  kJVFiledelete, kJVRTOpen, kJVClose, kSavePath
};

struct Name {
  const wchar_t* name;
  Member id;
};
// Both directions of lookup scan this table: names are matched case-insensitively in
// GetIDsOfNames, ids in Invoke; m_savepath is the only property.
constexpr Name kMembers[] = {
    {L"JVInit", kJVInit},       {L"JVSetUIProperties", kJVSetUIProperties},
    {L"JVOpen", kJVOpen},       {L"JVStatus", kJVStatus},
    {L"JVRead", kJVRead},       {L"JVGets", kJVGets},
    {L"JVSkip", kJVSkip},       {L"JVFiledelete", kJVFiledelete},
    {L"JVRTOpen", kJVRTOpen},   {L"JVClose", kJVClose},
    {L"m_savepath", kSavePath},
};

// Yields "" when the variable is unset or empty, or when its value needs 1024 or more wide
// characters, since GetEnvironmentVariableW then returns the size it needs.
std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD n = GetEnvironmentVariableW(name, value, 1024);
  return n > 0 && n < 1024 ? std::wstring(value, n) : std::wstring();
}

// Used by the constructor when no archive variable is set, so the link is built from the folder
// holding this DLL.
std::filesystem::path ModuleFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, n)).parent_path();
}

// Argument `i` in call order of a call with `params`.
VARIANT& Arg(DISPPARAMS* params, UINT i) { return params->rgvarg[params->cArgs - 1 - i]; }

// Check has already limited the argument to a BSTR by value or by reference; a null BSTR reads as
// empty text.
std::string Text(const VARIANT& v) {
  const BSTR b = v.vt == VT_BSTR ? v.bstrVal : *v.pbstrVal;
  return corvane::WideToUtf8({b ? b : L"", SysStringLen(b)});
}

// The caller's old BSTR is freed before the new one is stored, so repeated calls with the same
// by-reference argument do not leak; kTextOut guarantees the VT_BSTR | VT_BYREF form this writes
// through.
void SetText(VARIANT& v, const std::string& utf8) {
  SysFreeString(*v.pbstrVal);
  const std::wstring w = corvane::Utf8ToWide(utf8);
  *v.pbstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// Decodes only the first `length` bytes: the first call measures, the second fills; input that
// yields no characters gives an empty string.
std::wstring Cp932ToWide(const std::string& bytes, int length) {
  const int n = MultiByteToWideChar(932, 0, bytes.data(), length, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(932, 0, bytes.data(), length, w.data(), n);
  return w;
}

// One object per CreateInstance, wrapping its own ArchiveJvLink; every dispatch call goes to that
// link, and the results are converted into the variant forms a JV-Link caller expects.
class FakeJvLink : public IDispatch {
 public:
  // The environment is read once here, so a variable set later affects only objects created
  // afterwards; the tests therefore create a new ComJvLink after each SetEnv.
  FakeJvLink() {
    ++g_objects;
    const std::wstring archive = Environment(L"CORVANE_FAKE_JVLINK_ARCHIVE");
    if (archive.empty())
      link_ = ArchiveJvLink::FromProgramDir(ModuleFolder());
    else
      link_ = std::make_unique<ArchiveJvLink>(std::filesystem::path(archive));
    // Only the exact value "1" turns text-only mode on.
    textOnly_ = Environment(L"CORVANE_FAKE_JVLINK_TEXT_ONLY") == L"1";
    failing_ = Environment(L"CORVANE_FAKE_JVLINK_FAIL");
  }
  virtual ~FakeJvLink() { --g_objects; }

  // Only IUnknown and IDispatch are offered; a successful query adds a reference, as COM requires.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // `left` is taken before any delete, so no member is read after the object is gone; refs_ starts
  // at 1 for the creator's reference.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // No type information is offered, so callers must resolve members by name through GetIDsOfNames.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  // Each name gets an id or DISPID_UNKNOWN; one unknown name makes the whole call
  // DISP_E_UNKNOWNNAME while known names still get their ids. In text-only mode JVGets is unknown,
  // which is how a caller sees that only JVRead is offered.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (const Name& m : kMembers)
        if (_wcsicmp(names[i], m.name) == 0 && !(m.id == kJVGets && textOnly_)) ids[i] = m.id;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* info, UINT* badArg) override {
    if (!params) return E_INVALIDARG;
    const Name* member = nullptr;
    for (const Name& m : kMembers)
      if (m.id == id && !(m.id == kJVGets && textOnly_)) member = &m;
    if (!member) return DISP_E_MEMBERNOTFOUND;
    const bool property = id == kSavePath;
    // m_savepath answers only a property get and every other member only a method call; a caller
    // passing both flags reaches either.
    if (!(flags & (property ? DISPATCH_PROPERTYGET : DISPATCH_METHOD))) return DISP_E_MEMBERNOTFOUND;
    // The scripted failure comes before argument checks and before the link is touched, so the
    // named member fails on every call; the EXCEPINFO strings are left for the caller to free.
    if (!failing_.empty() && _wcsicmp(failing_.c_str(), member->name) == 0) {
      if (info) {
        *info = EXCEPINFO{};
        info->bstrSource = SysAllocString(L"JVLink");
        info->bstrDescription = SysAllocString(L"scripted failure");
        info->scode = E_FAIL;
      }
      return DISP_E_EXCEPTION;
    }
    LONG value = 0;
    const HRESULT hr = Call(static_cast<Member>(id), params, value, result, badArg);
    // A property has already written its own result in Call; a method's code goes back as VT_I4,
    // so JVInit("") returning -101 from the link arrives as lVal -101.
    if (FAILED(hr) || property) return hr;
    if (result) {
      VariantInit(result);
      result->vt = VT_I4;
      result->lVal = value;
    }
    return S_OK;
  }

 private:
  enum Kind { kTextIn, kLongIn, kTextOut, kLongOut, kBytesOut };

  // DISP_E_TYPEMISMATCH (argument index in `badArg`, last-first as IDispatch counts) unless
  // every argument has its kind; counts must match exactly.
  static HRESULT Check(DISPPARAMS* params, std::initializer_list<Kind> kinds, UINT* badArg) {
    // Counts must match exactly: no member has optional arguments.
    if (params->cArgs != kinds.size()) return DISP_E_BADPARAMCOUNT;
    UINT i = 0;
    for (Kind k : kinds) {
      const VARTYPE vt = Arg(params, i).vt;
      bool ok = false;
      switch (k) {
        case kTextIn: ok = vt == VT_BSTR || vt == (VT_BSTR | VT_BYREF); break;
        // VT_I2 is accepted as well, and Long reads it through iVal.
        case kLongIn: ok = vt == VT_I4 || vt == (VT_I4 | VT_BYREF) || vt == VT_I2; break;
        case kTextOut: ok = vt == (VT_BSTR | VT_BYREF); break;
        case kLongOut: ok = vt == (VT_I4 | VT_BYREF); break;
        case kBytesOut: ok = vt == (VT_ARRAY | VT_UI1 | VT_BYREF); break;
      }
      if (!ok) {
        // IDispatch counts arguments from the last, so in JVOpen's six arguments a bad third one
        // (i = 2) reports 3.
        if (badArg) *badArg = params->cArgs - 1 - i;
        return DISP_E_TYPEMISMATCH;
      }
      ++i;
    }
    return S_OK;
  }

  static LONG Long(const VARIANT& v) {
    return v.vt == VT_I2 ? v.iVal : v.vt & VT_BYREF ? *v.plVal : v.lVal;
  }

  HRESULT Call(Member id, DISPPARAMS* p, LONG& value, VARIANT* result, UINT* badArg) {
    HRESULT hr = S_OK;
    switch (id) {
      case kJVInit:
        if (FAILED(hr = Check(p, {kTextIn}, badArg))) return hr;
        value = link_->JVInit(Text(Arg(p, 0)));
        return S_OK;
      case kJVSetUIProperties:
        if (FAILED(hr = Check(p, {}, badArg))) return hr;
        value = link_->JVSetUIProperties();
        return S_OK;
      case kSavePath: {
        if (FAILED(hr = Check(p, {}, badArg))) return hr;
        if (result) {
          VariantInit(result);
          const std::wstring w = corvane::Utf8ToWide(link_->SavePath());
          result->vt = VT_BSTR;
          result->bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
        }
        return S_OK;
      }
      case kJVOpen: {
        if (FAILED(hr = Check(p, {kTextIn, kTextIn, kLongIn, kLongOut, kLongOut, kTextOut}, badArg)))
          return hr;
        // The counts and the last-file text are written back whatever code JVOpen returns, so a
        // refused second open still overwrites them.
        int reads = 0, downloads = 0;
        std::string last;
        value = link_->JVOpen(Text(Arg(p, 0)), Text(Arg(p, 1)), static_cast<int>(Long(Arg(p, 2))),
                              reads, downloads, last);
        *Arg(p, 3).plVal = reads;
        *Arg(p, 4).plVal = downloads;
        SetText(Arg(p, 5), last);
        return S_OK;
      }
      case kJVStatus:
        if (FAILED(hr = Check(p, {}, badArg))) return hr;
        value = link_->JVStatus();
        return S_OK;
      case kJVRead:
      case kJVGets: {
        if (FAILED(hr = Check(p, {id == kJVRead ? kTextOut : kBytesOut, kLongIn, kTextOut}, badArg)))
          return hr;
        std::string name;
        const LONG size = Long(Arg(p, 1));
        // A size of zero or less is passed on as 0.
        value = link_->JVRead(buffer_, size > 0 ? static_cast<std::size_t>(size) : 0, name);
        SetText(Arg(p, 2), name);
        // A positive result is the record's byte count and is the only case that writes the buffer
        // argument; the decoded UTF-16 text can be shorter than that count when CP932 double-byte
        // characters are present.
        if (value > 0 && id == kJVRead) {
          const std::wstring text = Cp932ToWide(buffer_, value);
          SysFreeString(*Arg(p, 0).pbstrVal);
          *Arg(p, 0).pbstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        } else if (value > 0) {
          // Any array the caller passed is destroyed and replaced by a zero-based vector of
          // exactly `value` bytes.
          SAFEARRAY*& bytes = *Arg(p, 0).pparray;
          if (bytes) SafeArrayDestroy(bytes);
          bytes = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(value));
          void* data = nullptr;
          if (!bytes || FAILED(SafeArrayAccessData(bytes, &data))) return E_OUTOFMEMORY;
          std::memcpy(data, buffer_.data(), static_cast<std::size_t>(value));
          SafeArrayUnaccessData(bytes);
        }
        return S_OK;
      }
      case kJVSkip:
        if (FAILED(hr = Check(p, {}, badArg))) return hr;
        value = link_->JVSkip();
        return S_OK;
      case kJVFiledelete:
        if (FAILED(hr = Check(p, {kTextIn}, badArg))) return hr;
        value = link_->JVFiledelete(Text(Arg(p, 0)));
        return S_OK;
      case kJVRTOpen:
        if (FAILED(hr = Check(p, {kTextIn, kTextIn}, badArg))) return hr;
        value = link_->JVRTOpen(Text(Arg(p, 0)), Text(Arg(p, 1)));
        return S_OK;
      case kJVClose:
        if (FAILED(hr = Check(p, {}, badArg))) return hr;
        value = link_->JVClose();
        return S_OK;
    }
    // Reached only for an id outside the switch.
    return DISP_E_MEMBERNOTFOUND;
  }

  // The creator's reference; CreateInstance releases it after the interface query.
  std::atomic<ULONG> refs_{1};
  std::unique_ptr<ArchiveJvLink> link_;
  bool textOnly_ = false;
  std::wstring failing_;
  // Kept between calls and refilled by each JVRead or JVGets; only its first `value` bytes are
  // handed out.
  std::string buffer_;
};

// A single static factory: AddRef and Release return fixed counts and QueryInterface adds no
// reference, because g_factory lives as long as the DLL.
class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The new object holds one reference; a successful query adds the caller's, and the Release
  // below drops the creator's, so on failure the object is deleted at once.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    FakeJvLink* object = new (std::nothrow) FakeJvLink;
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

// Creates the key when it is missing; a null name writes the key's default value, and the size
// counts the terminating null character.
bool SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY k = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LONG r = RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

// Only kClsid is served; every other class id is refused before the factory is queried.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (!IsEqualCLSID(clsid, kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, out);
}

STDAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

// Registers under the classes root, as an installer registers JV-Link.
STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
  const std::wstring clsidKey = std::wstring(L"CLSID\\") + kClsidText;
  // The chain stops at the first failed write: it links the ProgID to the CLSID and back, then
  // points InprocServer32 at this DLL's path with apartment threading.
  const bool ok = SetValue(kProgId, nullptr, L"Corvane test JV-Link") &&
                  SetValue(std::wstring(kProgId) + L"\\CLSID", nullptr, kClsidText) &&
                  SetValue(clsidKey, nullptr, L"Corvane test JV-Link") &&
                  SetValue(clsidKey + L"\\ProgID", nullptr, kProgId) &&
                  SetValue(clsidKey + L"\\InprocServer32", nullptr, std::wstring(path, n)) &&
                  SetValue(clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  return ok ? S_OK : SELFREG_E_CLASS;
}

// Errors from either delete are ignored, so this always reports S_OK.
STDAPI DllUnregisterServer() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClsidText).c_str());
  return S_OK;
}

}  // extern "C"
