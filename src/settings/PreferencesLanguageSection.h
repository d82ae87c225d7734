#pragma once

#include "platform/Localization.h"

#include <QWidget>

class SettingsSelectableCard;

// The language section: a card with the globe header and one card per language, Spanish first.
// A click on a card sets the shared preference; the settings store and announce only a change.
class PreferencesLanguageSection : public QWidget {
    Q_OBJECT
public:
    PreferencesLanguageSection(QuillmereLanguageSettings& settings, QWidget* parent = nullptr);
    SettingsSelectableCard* card(QuillmereLanguagePreference option) const;

private:
    QList<SettingsSelectableCard*> m_cards;
};

// The card of one language, as the preferences show it (badge, check mark, title, detail).
SettingsSelectableCard* makePreferencesLanguageCard(QuillmereLanguagePreference option,
                                                    bool selected, QWidget* parent);
// The badge, title and detail keys of a language.
struct LanguageCardKeys {
    QString badge;
    QString title;
    QString detail;
};
LanguageCardKeys languageCardKeys(QuillmereLanguagePreference option);
