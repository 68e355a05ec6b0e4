#include "app/dialogs/PublishTargets.h"

#include <QCryptographicHash>
#include <QSettings>

namespace {

const char* const kFields[] = {"name", "address", "endpoint", "region", "accessKey", "identity", "webAddress"};

QString* Field(NamedPublishTarget& target, int index) {
    QString* fields[] = {&target.name,      &target.address,  &target.endpoint,  &target.region,
                         &target.accessKey, &target.identity, &target.webAddress};
    return fields[index];
}

QString GroupOf(const QString& siteFile) {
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
        targets.append(target);
    }
    settings.endArray();
    return targets;
}

void SavePublishTargets(const QString& siteFile, const QList<NamedPublishTarget>& targets) {
    QSettings settings("Quillora Inc", "Quillora");
    settings.remove(GroupOf(siteFile));
    settings.beginWriteArray(GroupOf(siteFile), int(targets.size()));
    for (int i = 0; i < targets.size(); ++i) {
        settings.setArrayIndex(i);
        NamedPublishTarget target = targets[i];
        for (int field = 0; field < int(std::size(kFields)); ++field) settings.setValue(kFields[field], *Field(target, field));
    }
    settings.endArray();
}
