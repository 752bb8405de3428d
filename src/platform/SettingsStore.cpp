// The settings store over QSettings in INI format under the user's configuration folder.
// Tests point it elsewhere with QSettings::setPath.
#include "platform/SettingsStore.h"

#include <QSettings>

#include "platform/WriteSteps.h"

namespace vesk {
namespace {

constexpr char kOrganization[] = "VeskIL";
constexpr char kSection[] = "Settings";

QSettings openStore() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QLatin1String(kOrganization), QLatin1String(kOrganization));
}

QString keyPath(const QString& key) { return QLatin1String(kSection) + '/' + key; }

}  // namespace

QString GetSetting(const QString& key, const QString& defaultValue) {
    QSettings store = openStore();
    const QVariant value = store.value(keyPath(key));
    if (!value.isValid()) return defaultValue;
    return value.toString();
}

bool SaveSetting(const QString& key, const QString& value) {
    QSettings store = openStore();
    store.setValue(keyPath(key), value);
    writeStep("write the settings store");  // QSettings writes a new file and renames it over the old one
    store.sync();
    return store.status() == QSettings::NoError;
}

void DeleteSetting(const QString& key) {
    QSettings store = openStore();
    store.remove(keyPath(key));
    writeStep("write the settings store");
    store.sync();
}

bool HasSetting(const QString& key) {
    QSettings store = openStore();
    return store.contains(keyPath(key));
}

QString settingsStoreFile() { return openStore().fileName(); }

}  // namespace vesk
