#pragma once

#include "platform/Localization.h"

// Switches the interface language for one test and puts the previous one back.
class ScopedInterfaceLanguage {
public:
    explicit ScopedInterfaceLanguage(QuillmereLanguagePreference preference)
        : m_before(QuillmereLanguageSettings::shared().preference())
    {
        QuillmereLanguageSettings::shared().setPreference(preference);
    }
    ~ScopedInterfaceLanguage() { QuillmereLanguageSettings::shared().setPreference(m_before); }
    ScopedInterfaceLanguage(const ScopedInterfaceLanguage&) = delete;
    ScopedInterfaceLanguage& operator=(const ScopedInterfaceLanguage&) = delete;

private:
    QuillmereLanguagePreference m_before;
};
