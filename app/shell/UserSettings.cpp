/*
 * Reads and writes user settings in two stores: the platform's native settings under fixed
 * organization and application names, and an INI file in the application-data directory. Each call
 * opens a fresh QSettings, so a write is stored when that object goes out of scope.
 */
#include "app/shell/UserSettings.h"

#include <QSettings>

#include "core/services/Paths.h"

namespace {

QSettings Profile() { return QSettings("Quillora Inc", "Quillora"); }

QString ReadIni(const QString& key) {
    QSettings ini(ProfileIniPath(), QSettings::IniFormat);
    // Values are cut to 1024 characters.
    return ini.value(key).toString().left(1024);
}

void WriteIni(const QString& key, const QString& value) {
    QSettings ini(ProfileIniPath(), QSettings::IniFormat);
    ini.setValue(key, value);
}

}  // namespace

QString ProfileIniPath() { return QString::fromStdString(PathJoin(AppDataDirectory(), "p.ini")); }

int ReadApplicationLook() { return Profile().value("ApplicationLook", 210).toInt(); }

void WriteApplicationLook(int id) { Profile().setValue("ApplicationLook", id); }

bool ReadShowAdvanced() { return ReadIni("setting/advanced").compare("true", Qt::CaseInsensitive) == 0; }

void WriteShowAdvanced(bool on) { WriteIni("setting/advanced", on ? "true" : "false"); }

int ReadShowDemoSiteAfterStarted() {
    const QString text = ReadIni("show/ShowDemoSiteAfterStarted").trimmed();
    // Missing or empty text gives 1; text that isn't a number, such as "yes", gives 0 from toInt.
    return text.isEmpty() ? 1 : text.toInt();
}

void WriteShowDemoSiteAfterStarted(int value) { WriteIni("show/ShowDemoSiteAfterStarted", QString::number(value)); }

WINDOWLAYOUT ReadWindowLayout() {
    QSettings profile = Profile();
    return {profile.value("Workspace/Geometry").toByteArray(), profile.value("Workspace/State").toByteArray()};
}

void WriteWindowLayout(const WINDOWLAYOUT& layout) {
    QSettings profile = Profile();
    profile.setValue("Workspace/Geometry", layout.geometry);
    profile.setValue("Workspace/State", layout.state);
}

QByteArray ReadDialogGeometry(const QString& dialog) {
    // The key wraps the dialog's name in "Workspace/" and "Geometry": "Versions" reads
    // "Workspace/VersionsGeometry".
    return Profile().value("Workspace/" + dialog + "Geometry").toByteArray();
}

void WriteDialogGeometry(const QString& dialog, const QByteArray& geometry) {
    Profile().setValue("Workspace/" + dialog + "Geometry", geometry);
}
