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

QString SettingsStore::ReadOption(const QString &key, const QString &defaultValue) const {
    return m_application->value(QStringLiteral("Options/") + key, defaultValue).toString();
}

QString SettingsStore::ReadSession(const QString &key) const {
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
    return m_window->value(key, defaultValue).toString();
}

void SettingsStore::WriteWindowSetting(const QString &key, const QString &value) {
    m_window->setValue(key, value);
    m_window->sync();
}
