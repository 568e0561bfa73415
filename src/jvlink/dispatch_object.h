// One COM object called late-bound through IDispatch: created from its ProgID, members looked
// up by name, arguments handed over in call order. Windows only.
#pragma once

#ifdef _WIN32

#include <windows.h>
#include <oaidl.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace corvane {

// A BSTR this side owns; a callee may replace it through Ref() (an in-out argument).
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text);
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR Get() const { return value_; }
  BSTR* Ref() { return &value_; }
  std::wstring_view View() const { return {value_ ? value_ : L"", SysStringLen(value_)}; }

 private:
  BSTR value_ = nullptr;
};

// A return value, cleared when it goes.
class VariantResult {
 public:
  VariantResult() { VariantInit(&value_); }
  ~VariantResult() { VariantClear(&value_); }
  VariantResult(const VariantResult&) = delete;
  VariantResult& operator=(const VariantResult&) = delete;

  VARIANT* Ptr() { return &value_; }
  // The value as a number; an empty result (a method without one) counts as 0.
  bool AsLong(LONG& out) const;
  // The value as text; false when it is not text and cannot become text.
  bool AsText(std::wstring& out) const;

 private:
  VARIANT value_;
};

// Arguments: by value (the variant borrows the BSTR) or by reference to this side's storage.
VARIANT TextArg(const Bstr& text);
VARIANT LongArg(LONG value);
VARIANT TextRef(Bstr& text);
VARIANT LongRef(LONG* value);
VARIANT BytesRef(SAFEARRAY** bytes);

// "0x80004005 text (description)": the code, the system's text, the object's own words.
std::string HresultText(HRESULT hr, const EXCEPINFO* info = nullptr);

class DispatchObject {
 public:
  DispatchObject() = default;
  ~DispatchObject();
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  // Joins a single-threaded apartment (what an ActiveX control expects) and creates the object
  // registered under `progId`. False with `error` saying why when it cannot.
  bool Create(const std::wstring& progId, std::string& error);
  bool Valid() const { return object_ != nullptr; }
  // True when the object has a member of that name.
  bool Has(const wchar_t* name);

  // Calls member `name` (a method, or a property read with DISPATCH_PROPERTYGET) with `count`
  // arguments in call order. On failure `error` describes it.
  HRESULT Invoke(const wchar_t* name, WORD flags, VARIANT* args, std::size_t count,
                 VARIANT* result, std::string& error);

 private:
  bool Id(const wchar_t* name, DISPID& id);

  IDispatch* object_ = nullptr;
  bool apartment_ = false;
  std::map<std::wstring, DISPID, std::less<>> ids_;  // DISPID_UNKNOWN: no such member
};

}  // namespace corvane

#endif
