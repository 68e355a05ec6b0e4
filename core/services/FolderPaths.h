#pragma once
#include <string>

// Paths compared as the folders they name rather than as text.

// The absolute form of a path, "." and ".." resolved, without a trailing "/"
// (the root stays "/"). An empty path stays empty.
std::string NormalPath(const std::string& path);
// NormalPath with every link of the part that exists resolved: the place the path
// really names.
std::string ResolvedPath(const std::string& path);
// True when `path` is `folder` or lies below it, comparing whole names, letter
// case mattering. Both are taken as given: normalise or resolve them alike first.
bool IsSameOrInside(const std::string& path, const std::string& folder);
