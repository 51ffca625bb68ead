#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Hidden temporary names of the saves: "." + the name they stand beside + "." + 12 hex digits + one
// of the endings below. Only names of this making are ever cleaned up after a crash.
namespace velloran::files {

constexpr std::string_view TemporaryFileEnding = ".tmp~";
constexpr std::string_view NewFolderEnding = ".new~";
constexpr std::string_view EarlierFolderEnding = ".old~";

// Beside `name` under a name no other save picks, so a crash leaves nothing in the way of the next
// save and two saves at once never share a temporary.
std::string siblingName(const std::string& name, std::string_view ending);

// The name a hidden temporary of ours stands beside, or nothing for any other name.
std::optional<std::string> ownTemporaryOf(const std::string& name, std::string_view ending);

} // namespace velloran::files
