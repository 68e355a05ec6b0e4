#pragma once
#include <QString>
#include <functional>

// Where the update check looks and where its files go. The addresses are build
// options; QUILLORA_VERSION_URL and QUILLORA_PACKAGE_URL replace them, and an empty
// QUILLORA_VERSION_URL switches the check off. Only https: addresses are used: any
// other is logged and counts as empty (no check, no download).
QString UpdateVersionAddress();
QString UpdatePackageAddress();
// "ver" and "quillora_installer.deb" in the application data directory.
QString LocalVersionFilePath();
QString LocalPackagePath();

// What happens to a completely downloaded package: by default it goes to the
// desktop's handler for its file type (the software installer); it is never run by
// the program itself. Tests put a recorder here; an empty function restores the default.
using PackageOpener = std::function<void(const QString& path)>;
void SetPackageOpener(PackageOpener opener);
void OpenDownloadedPackage(const QString& path);
