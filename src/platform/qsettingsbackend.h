#pragma once

#include "settingsbackend.h"

// The store as an INI file per application ("<application>.conf") in the user's
// configuration folder, one group per section; on Windows the registry branch of the
// classic settings functions.
class QSettingsBackend : public SettingsBackend
{
public:
    std::optional<QString> value(const QString &application, const QString &section,
                                 const QString &key) const override;
    void setValue(const QString &application, const QString &section, const QString &key,
                  const QString &text) override;
};
