/*
 * Keeps each site's publish targets as a settings array under a group derived from a hash of the
 * site file path, so a path of any length or characters maps to a fixed key. kFields and Field
 * list the seven text fields in the same order, which lets load and save loop over them by index.
 * The two numbers are handled separately and are clamped to their bounds on load. Save removes the
 * whole group before writing.
 */
#include "app/dialogs/PublishTargets.h"

#include <QCryptographicHash>
#include <QSettings>

#include <algorithm>

namespace {

const char* const kFields[] = {"name", "address", "endpoint", "region", "accessKey", "identity", "webAddress"};

// The pointer order must match kFields index for index, and index must be within 0..6.
QString* Field(NamedPublishTarget& target, int index) {
    QString* fields[] = {&target.name,      &target.address,  &target.endpoint,  &target.region,
                         &target.accessKey, &target.identity, &target.webAddress};
    return fields[index];
}

// A number kept in the settings, within its bounds; `fallback` when absent or unreadable.
int NumberSetting(const QSettings& settings, const char* key, int fallback, int lowest, int highest) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    // For example, a stored jobs value of 40 becomes 16, while "abc" fails toInt and yields the
    // fallback.
    return ok ? std::clamp(value, lowest, highest) : fallback;
}

QString GroupOf(const QString& siteFile) {
    // The group is "PublishTargets/" plus the first 24 hex digits of the SHA-256 of the UTF-8
    // path, so the same path always finds its targets and a moved or renamed site file starts with
    // an empty list.
    return "PublishTargets/" +
           QString::fromLatin1(QCryptographicHash::hash(siteFile.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

}  // namespace

QList<NamedPublishTarget> LoadPublishTargets(const QString& siteFile) {
    QSettings settings("Quillora Inc", "Quillora");
    QList<NamedPublishTarget> targets;
    const int count = settings.beginReadArray(GroupOf(siteFile));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        NamedPublishTarget target;
        for (int field = 0; field < int(std::size(kFields)); ++field)
            *Field(target, field) = settings.value(kFields[field]).toString();
        // The fallbacks are the struct defaults, 100 deletes and 4 jobs; a stored jobs value of 0
        // is raised to 1.
        target.maxDeletes = NumberSetting(settings, "maxDeletes", target.maxDeletes, 0, kMaxPublishDeletes);
        target.jobs = NumberSetting(settings, "jobs", target.jobs, 1, kMaxPublishJobs);
        targets.append(target);
    }
    settings.endArray();
    return targets;
}

void SavePublishTargets(const QString& siteFile, const QList<NamedPublishTarget>& targets) {
    QSettings settings("Quillora Inc", "Quillora");
    // Clearing the group first means a shorter list leaves no stale entries past its new end.
    settings.remove(GroupOf(siteFile));
    settings.beginWriteArray(GroupOf(siteFile), int(targets.size()));
    for (int i = 0; i < targets.size(); ++i) {
        settings.setArrayIndex(i);
        // A copy is taken because Field needs a non-const target.
        NamedPublishTarget target = targets[i];
        for (int field = 0; field < int(std::size(kFields)); ++field) settings.setValue(kFields[field], *Field(target, field));
        settings.setValue("maxDeletes", target.maxDeletes);
        settings.setValue("jobs", target.jobs);
    }
    settings.endArray();
}
