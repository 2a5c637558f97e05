#pragma once
// The per-user settings store: application, section, key -> text. Two INI files in the user's
// configuration folder: "Marlinde" holds the sections "Options" and "Main", the program's own base
// name holds "General" (the window placement).

#include <QString>
#include <memory>

class QSettings;

class SettingsStore {
public:
    // Takes ownership; tests hand in settings of their own.
    SettingsStore(std::unique_ptr<QSettings> application, std::unique_ptr<QSettings> window);
    ~SettingsStore();

    // The store of the current user; windowApplication is the program file's base name.
    static std::unique_ptr<SettingsStore> OpenUserStore(const QString &windowApplication);

    QString ReadOption(const QString &key, const QString &defaultValue) const;
    QString ReadSession(const QString &key) const;
    // An empty key does nothing: an untitled document has no caret entry.
    void WriteSetting(const QString &key, const QString &value, const QString &section);

    QString ReadWindowSetting(const QString &key, const QString &defaultValue) const;
    void WriteWindowSetting(const QString &key, const QString &value);

private:
    std::unique_ptr<QSettings> m_application;
    std::unique_ptr<QSettings> m_window;
};
