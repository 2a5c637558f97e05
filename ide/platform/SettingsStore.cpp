#include "platform/SettingsStore.h"

#include <QSettings>

SettingsStore::SettingsStore(std::unique_ptr<QSettings> application, std::unique_ptr<QSettings> window)
    : m_application(std::move(application)), m_window(std::move(window)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::OpenUserStore(const QString &windowApplication) {
    const QString organization = QStringLiteral("Marlinde");
    return std::make_unique<SettingsStore>(
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organization,
                                    QStringLiteral("Marlinde")),
        std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organization, windowApplication));
}

// Each read looks at the file again (sync reloads it when it changed), so that a setting the user
// edits while the editor runs counts from then on.
QString SettingsStore::ReadOption(const QString &key, const QString &defaultValue) const {
    m_application->sync();
    return m_application->value(QStringLiteral("Options/") + key, defaultValue).toString();
}

QString SettingsStore::ReadSession(const QString &key) const {
    m_application->sync();
    return m_application->value(QStringLiteral("Main/") + key, QString()).toString();
}

void SettingsStore::WriteSetting(const QString &key, const QString &value, const QString &section) {
    if (key.isEmpty())
        return;
    m_application->setValue(section + QLatin1Char('/') + key, value);
    m_application->sync();
}

// QSettings keeps keys outside any group in the INI section [General].
QString SettingsStore::ReadWindowSetting(const QString &key, const QString &defaultValue) const {
    m_window->sync();
    return m_window->value(key, defaultValue).toString();
}

void SettingsStore::WriteWindowSetting(const QString &key, const QString &value) {
    m_window->setValue(key, value);
    m_window->sync();
}
