/*
 * Handles package part names as slash-separated text with no leading slash: folders, resolved and
 * relative relationship targets, and each part's relationships part.
 */
#include "xlsx/opc_paths.h"

#include <vector>

namespace corvane::xlsx {

std::string FolderOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string ResolveTarget(std::string_view source, std::string_view target) {
  std::string joined;
  if (!target.empty() && target.front() == '/') {
    joined = std::string(target.substr(1));
  } else {
    joined = FolderOf(source) + std::string(target);
  }
  // Resolve "." and ".." segments.
  std::vector<std::string> segments;
  size_t start = 0;
  // The "<=" lets a trailing slash give a final empty segment, which is dropped like ".". A ".."
  // at the root is ignored. For example, "xl/worksheets/../drawings/d.xml" becomes
  // "xl/drawings/d.xml".
  while (start <= joined.size()) {
    const size_t slash = joined.find('/', start);
    const std::string segment = joined.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string result;
  for (const std::string& segment : segments) {
    if (!result.empty()) result += '/';
    result += segment;
  }
  return result;
}

std::string RelativeTarget(std::string_view source, std::string_view part) {
  const std::string from = FolderOf(source);
  // The folders both share, then one ".." for every folder of the source below them.
  size_t common = 0;
  for (size_t i = 0; i < from.size() && i < part.size() && from[i] == part[i]; ++i) {
    // The count moves only at a slash, so a partly shared name is not counted. From
    // "xl/worksheets/" to "xl/drawings/drawing1.xml" the count is 3, and the one folder below it
    // adds "../".
    if (from[i] == '/') common = i + 1;
  }
  std::string target;
  for (size_t i = common; i < from.size(); ++i) {
    if (from[i] == '/') target += "../";
  }
  target += part.substr(common);
  return target;
}

std::string RelationshipsPartOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

}  // namespace corvane::xlsx
