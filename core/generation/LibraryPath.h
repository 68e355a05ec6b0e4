#pragma once
#include <string>

class CConfigLoader;

// Where `library` was loaded from (with a trailing "/"); the program directory
// while it is not loaded.
std::string LibraryDirectory(const CConfigLoader& library);
// The same for the library in use (ConfigLoader()).
std::string LibraryDirectory();
// A path that begins with "bootstrap/", "widgets/" or "thirdparty/" names a support
// file beside the program or a file of `library`: it becomes the file URL of that
// directory followed by the path. Any other path is returned unchanged.
std::string ResolveLibraryPath(const std::string& path, const CConfigLoader& library);
// The same with the library in use (ConfigLoader()).
std::string ResolveLibraryPath(const std::string& path);
// The file URL of the program directory followed by `relative`.
std::string ProgramFileUrl(const std::string& relative);
// Replaces, in `text`, every entry of an ExternalFiles list ("a;b;...") by the file
// URL of its directory (of `library`, or beside the program) followed by the entry
// (design form).
void RewriteExternalFiles(std::string& text, const std::string& externalFiles, const CConfigLoader& library);
