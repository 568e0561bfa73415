/*
 * Keeps the shared strings as plain text by index. Entries loaded from the part come first, in
 * file order, and Intern appends new ones after them. ToXml writes the loaded entries back from
 * the parsed tree and the new ones as plain si elements.
 */
#include "xlsx/shared_strings.h"

#include "xlsx/xml_text.h"

namespace corvane::xlsx {
namespace {

// Text of an <si>: its <t>, or the <t> of every run; phonetic readings are not part of it.
std::string EntryText(const pugi::xml_node& entry, bool& plain) {
  std::string text;
  plain = true;
  // Only direct t children and the t of each r run give text; any other element marks the entry as
  // not plain and adds nothing.
  for (pugi::xml_node child : entry.children()) {
    const std::string_view name = LocalName(child);
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      plain = false;
      text += Child(child, "t").text().get();
    } else if (child.type() == pugi::node_element) {
      plain = false;
    }
  }
  return DecodeXmlEscapes(text);
}

// Text returns a reference, so an out-of-range index needs an empty string that outlives the call.
const std::string kEmpty;

}  // namespace

void SharedStrings::Load(const std::string& xml, const std::filesystem::path& file, const std::string& part) {
  ParsePart(document_, xml, file, part);
  for (pugi::xml_node entry : document_.document_element().children()) {
    if (LocalName(entry) != "si") continue;
    bool plain = true;
    // Index i of texts_ matches the i-th entry in the file. Among equal plain texts, the index
    // keeps the first, because emplace leaves an existing key alone.
    texts_.push_back(EntryText(entry, plain));
    loadedEntries_.push_back(entry);
    // Only plain entries are shared with new text: a rich one carries formatting.
    if (plain) index_.emplace(texts_.back(), static_cast<uint32_t>(texts_.size() - 1));
  }
  loaded_ = texts_.size();
}

uint32_t SharedStrings::Intern(std::string_view text) {
  if (const auto found = index_.find(text); found != index_.end()) return found->second;
  texts_.emplace_back(text);
  const uint32_t index = static_cast<uint32_t>(texts_.size() - 1);
  // The key views the stored copy, not `text`, which need not outlive the call.
  index_.emplace(texts_.back(), index);
  return index;
}

const std::string& SharedStrings::Text(uint32_t index) const {
  return index < texts_.size() ? texts_[index] : kEmpty;
}

std::string SharedStrings::ToXml() const {
  std::string out(kXmlDeclaration);
  std::string prefix;
  pugi::xml_node root = document_.document_element();
  if (root) {
    prefix = PrefixOf(root);
    out += '<';
    out += root.name();
    for (pugi::xml_attribute attribute : root.attributes()) {
      const std::string_view name = attribute.name();
      // Both counts are dropped from the copied root: uniqueCount is rewritten below from the
      // table size, and count is not written.
      if (name == "count" || name == "uniqueCount") continue;
      out += ' ';
      out += name;
      out += "=\"";
      AppendXmlAttribute(out, attribute.value());
      out += '"';
    }
  } else {
    // With no loaded part, the root is a plain sst in the main namespace and new entries get no
    // prefix.
    out += "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  }
  out += " uniqueCount=\"";
  AppendInteger(out, static_cast<int64_t>(texts_.size()));
  out += "\">";
  for (const pugi::xml_node& entry : loadedEntries_) AppendXml(out, entry);
  // New entries take the root's prefix, so they are written with it just as the loaded ones are.
  const std::string si = prefix + "si";
  const std::string t = prefix + "t";
  for (size_t i = loaded_; i < texts_.size(); ++i) {
    const std::string& text = texts_[i];
    out += '<';
    out += si;
    out += "><";
    out += t;
    // Leading or trailing blanks and line breaks must survive reading.
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                          text.back() == '\t' || text.find('\n') != std::string::npos)) {
      // For example, " total" and "a\nb" get the attribute, while "a b" does not.
      out += " xml:space=\"preserve\"";
    }
    out += '>';
    AppendXmlText(out, text);
    out += "</";
    out += t;
    out += "></";
    out += si;
    out += '>';
  }
  out += "</";
  out += root ? root.name() : "sst";
  out += '>';
  return out;
}

}  // namespace corvane::xlsx
