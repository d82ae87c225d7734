#include "settings/PreferencesSections.h"

namespace {

struct SectionRow {
    QuillmerePreferencesSection section;
    const char* raw;
    const char* symbol;
    const char* titleKey;
    const char* subtitleKey;
};

// In sidebar order.
constexpr SectionRow kRows[] = {
    {QuillmerePreferencesSection::account, "account", "person.crop.circle",
     "preferences.section.account", "preferences.subtitle.account"},
    {QuillmerePreferencesSection::language, "language", "globe", "preferences.language.section",
     "preferences.subtitle.language"},
    {QuillmerePreferencesSection::team, "team", "shield", "app.tu.equipo",
     "preferences.subtitle.team"},
    {QuillmerePreferencesSection::overlay, "overlay", "textformat", "preferences.tab.overlays",
     "preferences.subtitle.overlays"},
    {QuillmerePreferencesSection::exportDefaults, "export", "square.and.arrow.up",
     "preferences.tab.export", "preferences.subtitle.export"},
};

const SectionRow& rowOf(QuillmerePreferencesSection section)
{
    for (const SectionRow& row : kRows) {
        if (row.section == section)
            return row;
    }
    return kRows[0];
}

} // namespace

QList<QuillmerePreferencesSection> allPreferencesSections()
{
    using S = QuillmerePreferencesSection;
    return {S::language, S::team, S::account, S::overlay, S::exportDefaults};
}

QList<QuillmerePreferencesSection> preferencesSidebarSections()
{
    QList<QuillmerePreferencesSection> sections;
    for (const SectionRow& row : kRows)
        sections << row.section;
    return sections;
}

QString rawValue(QuillmerePreferencesSection section)
{
    return QString::fromLatin1(rowOf(section).raw);
}

std::optional<QuillmerePreferencesSection> preferencesSectionFromRawValue(const QString& text)
{
    for (const SectionRow& row : kRows) {
        if (text == QLatin1String(row.raw))
            return row.section;
    }
    return std::nullopt;
}

QString preferencesSectionSymbol(QuillmerePreferencesSection section)
{
    return QString::fromLatin1(rowOf(section).symbol);
}

QString preferencesSectionTitleKey(QuillmerePreferencesSection section)
{
    return QString::fromLatin1(rowOf(section).titleKey);
}

QString preferencesSectionSubtitleKey(QuillmerePreferencesSection section)
{
    return QString::fromLatin1(rowOf(section).subtitleKey);
}

bool preferencesSectionReloadsProfile(QuillmerePreferencesSection section)
{
    using S = QuillmerePreferencesSection;
    return section == S::language || section == S::team || section == S::account;
}
