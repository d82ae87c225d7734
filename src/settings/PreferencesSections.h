#pragma once

#include <QList>
#include <QString>

#include <optional>

// The sections of the preferences, in their declaration order; the sidebar has its own order.
enum class QuillmerePreferencesSection { language, team, account, overlay, exportDefaults };

QList<QuillmerePreferencesSection> allPreferencesSections();     // declaration order
QList<QuillmerePreferencesSection> preferencesSidebarSections(); // account first
QString rawValue(QuillmerePreferencesSection section);           // "language", ... "export"
std::optional<QuillmerePreferencesSection> preferencesSectionFromRawValue(const QString& text);
QString preferencesSectionSymbol(QuillmerePreferencesSection section);
QString preferencesSectionTitleKey(QuillmerePreferencesSection section);
QString preferencesSectionSubtitleKey(QuillmerePreferencesSection section);
// Moving to these sections reads the team fields again.
bool preferencesSectionReloadsProfile(QuillmerePreferencesSection section);
