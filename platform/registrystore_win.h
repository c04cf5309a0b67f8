#pragma once

#include "platform/settingsstore.h"

// The settings key in the Windows registry, HKEY_CURRENT_USER\Software\QUBEN Computers\Tavix\.
// Each value is written on its own (create the key, open it, set the value, close it), so a
// failure leaves the values before it written and those after it not.
class RegistryStore : public SettingsStore
{
public:
    bool keyExists() const override;
    std::optional<RegistryValue> value(const QString &name) const override;
    void write(const QList<QPair<QString, RegistryValue>> &values) override;
};
