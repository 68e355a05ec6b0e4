#include "app/services/UpdateSources.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/services/Paths.h"

#ifndef QUILLORA_DEFAULT_VERSION_URL
#define QUILLORA_DEFAULT_VERSION_URL ""
#endif
#ifndef QUILLORA_DEFAULT_PACKAGE_URL
#define QUILLORA_DEFAULT_PACKAGE_URL ""
#endif

namespace {

QString AddressFrom(const char* variable, const char* builtIn) {
    if (qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
    return QString::fromUtf8(builtIn);
}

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
    if (InstalledOpener()) InstalledOpener()(path);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
