/*
 * Works out the update check's two https addresses and its two local files, and hands a finished
 * download to an opener that can be replaced. Each address is read again on every call. A set
 * environment variable wins even when its value is empty, and that empty value yields an empty
 * address. The opener is a function-local static, so SetPackageOpener and OpenDownloadedPackage
 * share one instance whichever translation unit calls first.
 */
#include "app/services/UpdateSources.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/services/Log.h"
#include "core/services/Paths.h"

#ifndef QUILLORA_DEFAULT_VERSION_URL
#define QUILLORA_DEFAULT_VERSION_URL ""
#endif
#ifndef QUILLORA_DEFAULT_PACKAGE_URL
#define QUILLORA_DEFAULT_PACKAGE_URL ""
#endif

namespace {

// The address of the environment variable when set, else the built-in one; only
// an https: address is used (any other is logged and counts as none).
QString AddressFrom(const char* variable, const char* builtIn) {
    const QString address =
        qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable) : QString::fromUtf8(builtIn);
    // An empty address is returned without a log line, because it means no address rather than a
    // bad one.
    if (address.isEmpty() || address.startsWith("https://", Qt::CaseInsensitive)) return address;
    WriteLog("The update address %s (%s) is not an https: address: it is not used.\n", address.toUtf8().constData(),
             variable);
    return {};
}

// For example, "ver" becomes the application data directory joined with "ver", converted from the
// std::string path.
QString AppDataFile(const char* name) { return QString::fromStdString(PathJoin(AppDataDirectory(), name)); }

PackageOpener& InstalledOpener() {
    static PackageOpener opener;
    return opener;
}

}  // namespace

QString UpdateVersionAddress() { return AddressFrom("QUILLORA_VERSION_URL", QUILLORA_DEFAULT_VERSION_URL); }

QString UpdatePackageAddress() { return AddressFrom("QUILLORA_PACKAGE_URL", QUILLORA_DEFAULT_PACKAGE_URL); }

QString LocalVersionFilePath() { return AppDataFile("ver"); }

QString LocalPackagePath() { return AppDataFile("quillora_installer.deb"); }

void SetPackageOpener(PackageOpener opener) { InstalledOpener() = std::move(opener); }

void OpenDownloadedPackage(const QString& path) {
    // A non-empty opener replaces the desktop handler completely. In the default case the path
    // goes to the handler as a local-file URL.
    if (InstalledOpener()) InstalledOpener()(path);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
