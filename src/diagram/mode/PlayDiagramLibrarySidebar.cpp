#include "diagram/mode/PlayDiagramLibrarySidebar.h"

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/DiagramModeHost.h"

#include <QSet>

QList<PlayLibraryTableColumnKind> allPlayLibraryTableColumnKinds()
{
    return {PlayLibraryTableColumnKind::season, PlayLibraryTableColumnKind::group,
            PlayLibraryTableColumnKind::team, PlayLibraryTableColumnKind::playName};
}

QString playLibraryTableColumnKindText(PlayLibraryTableColumnKind kind)
{
    switch (kind) {
    case PlayLibraryTableColumnKind::season:
        return QStringLiteral("season");
    case PlayLibraryTableColumnKind::group:
        return QStringLiteral("group");
    case PlayLibraryTableColumnKind::team:
        return QStringLiteral("team");
    case PlayLibraryTableColumnKind::playName:
        break;
    }
    return QStringLiteral("playName");
}

std::optional<PlayLibraryTableColumnKind> playLibraryTableColumnKindFromText(const QString& text)
{
    for (PlayLibraryTableColumnKind kind : allPlayLibraryTableColumnKinds()) {
        if (playLibraryTableColumnKindText(kind) == text)
            return kind;
    }
    return std::nullopt;
}

PlayLibraryMetadataCatalog::Kind playLibraryCatalogKind(PlayLibraryTableColumnKind kind)
{
    switch (kind) {
    case PlayLibraryTableColumnKind::season:
        return PlayLibraryMetadataCatalog::Kind::season;
    case PlayLibraryTableColumnKind::team:
        return PlayLibraryMetadataCatalog::Kind::team;
    default:
        return PlayLibraryMetadataCatalog::Kind::group;
    }
}

QList<PlayLibraryTableColumnKind> playLibraryFilterColumnOrder(const std::optional<QString>& stored)
{
    QList<PlayLibraryTableColumnKind> order;
    if (stored) {
        for (const QString& word : stored->split(QLatin1Char(','))) {
            const auto kind = playLibraryTableColumnKindFromText(word.trimmed());
            if (kind && !order.contains(*kind))
                order.append(*kind);
        }
    }
    for (PlayLibraryTableColumnKind kind : allPlayLibraryTableColumnKinds()) {
        if (!order.contains(kind))
            order.append(kind);
    }
    return order;
}

namespace {

// `name` is the name filter already trimmed: a filter of thousands of entries trims it once.
bool passesWithName(const PlayLibraryEntry& entry, const PlayLibrarySidebarFilters& filters,
                    const QString& name)
{
    const auto matches = [](const QString& filter, const QString& value) {
        return filter == diagramFilterAll || filter == value;
    };
    if (!matches(filters.season, entry.season) || !matches(filters.group, entry.group) ||
        !matches(filters.team, entry.team))
        return false;
    return name.isEmpty() || entry.playName.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool playLibrarySidebarPasses(const PlayLibraryEntry& entry, const PlayLibrarySidebarFilters& filters)
{
    return passesWithName(entry, filters, filters.name.trimmed());
}

QList<PlayLibraryEntry> playLibrarySidebarVisibleEntries(const QList<PlayLibraryEntry>& entries,
                                                         const PlayLibrarySidebarFilters& filters)
{
    const QString name = filters.name.trimmed();
    QList<PlayLibraryEntry> visible;
    for (const PlayLibraryEntry& entry : entries) {
        if (passesWithName(entry, filters, name))
            visible.append(entry);
    }
    return visible;
}

QStringList playLibraryOptionsForEntries(const PlayLibraryMetadataCatalog& catalog,
                                         PlayLibraryMetadataCatalog::Kind kind,
                                         const QList<PlayLibraryEntry>& entries)
{
    // Thousands of plays share a handful of values: the catalogue merges the first entry of
    // each value, which gives the same options.
    QList<PlayLibraryEntry> firstOfEachValue;
    QSet<QString> seen;
    for (const PlayLibraryEntry& entry : entries) {
        const QString& value = kind == PlayLibraryMetadataCatalog::Kind::season ? entry.season
                               : kind == PlayLibraryMetadataCatalog::Kind::team ? entry.team
                                                                                : entry.group;
        if (!seen.contains(value)) {
            seen.insert(value);
            firstOfEachValue.append(entry);
        }
    }
    return catalog.optionsForEntries(kind, firstOfEachValue);
}

UiBinding<QString>& playLibraryFilterBinding(PlayDiagramLibrarySidebarConfig& config,
                                             PlayLibraryMetadataCatalog::Kind kind)
{
    switch (kind) {
    case PlayLibraryMetadataCatalog::Kind::season:
        return config.seasonFilter;
    case PlayLibraryMetadataCatalog::Kind::team:
        return config.teamFilter;
    case PlayLibraryMetadataCatalog::Kind::group:
        break;
    }
    return config.groupFilter;
}

void setPlayLibraryPickerKind(PlayLibraryMetadataMenuPicker* picker,
                              PlayLibraryMetadataCatalog::Kind kind)
{
    picker->setProperty("catalogKind", static_cast<int>(kind));
}

PlayLibraryMetadataCatalog::Kind playLibraryPickerKind(const PlayLibraryMetadataMenuPicker* picker)
{
    return static_cast<PlayLibraryMetadataCatalog::Kind>(picker->property("catalogKind").toInt());
}

void refreshPlayLibraryPickerOptions(const PlayLibraryFilterPickers& pickers,
                                     const PlayDiagramLibrarySidebarConfig& config)
{
    if (!config.metadataCatalog)
        return;
    for (const auto& picker : pickers) {
        if (picker)
            picker->setOptions(playLibraryOptionsForEntries(
                *config.metadataCatalog, playLibraryPickerKind(picker), config.entries));
    }
}

void showPlayLibraryPickerSelections(const PlayLibraryFilterPickers& pickers,
                                     PlayDiagramLibrarySidebarConfig& config)
{
    for (const auto& picker : pickers) {
        if (picker)
            picker->setSelection(
                playLibraryFilterBinding(config, playLibraryPickerKind(picker)).value());
    }
}

PlayLibraryMetadataManagerSheet*
presentPlayLibraryCatalogManager(const PlayDiagramLibrarySidebarConfig& config,
                                 PlayLibraryMetadataCatalog::Kind kind, QWidget* parent)
{
    if (!config.metadataCatalog)
        return nullptr;
    auto* sheet = new PlayLibraryMetadataManagerSheet(
        *config.metadataCatalog, config.entries, kind, {},
        [owner = QPointer<QWidget>(parent), changed = config.onMetadataCatalogChanged] {
            if (owner && changed)
                changed();
        },
        parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}
