#include "production/slides/DiagramSlideCatalog.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "model/PlaybookExportResolution.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "ui/NameOrdering.h"
#include "ui/UiText.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Names ignoring case, in the interface language; numbers compare as text.
QCollator caseInsensitiveCollator()
{
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}

bool matches(const QString& filter, const QString& value)
{
    return filter == ButtonPanelPickerSessionMemory::filterAll || filter == value;
}

std::optional<DiagramSlideCatalogEntry> catalogEntry(const PlaybookSummary& summary,
                                                     const PlaybookDocument& library,
                                                     PersistenceManager& store)
{
    std::optional<PlaybookDocument> document;
    if (summary.name == kLibraryPlaybookName)
        document = library;
    else
        document = store.loadPlaybookDocument(summary.id);
    if (!document)
        return std::nullopt;
    QList<Play> plays = document->name == kLibraryPlaybookName
                            ? document->plays
                            : playsOfExportItems(*document, library,
                                                 PlayDiagramExportScope::entirePlaybook(), {});
    if (plays.isEmpty())
        return std::nullopt;
    std::stable_sort(plays.begin(), plays.end(), [](const Play& a, const Play& b) {
        return localizedStandardLessThan(a.name, b.name);
    });
    return DiagramSlideCatalogEntry{summary, plays};
}

} // namespace

QList<DiagramSlideCatalogEntry> loadDiagramSlideCatalog(PersistenceManager& store)
{
    const PlaybookDocument library = store.defaultPlaybookLibrary();
    QList<PlaybookSummary> summaries = store.loadAllPlaybooks();
    const QCollator collator = caseInsensitiveCollator();
    std::stable_sort(summaries.begin(), summaries.end(),
                     [&collator](const PlaybookSummary& a, const PlaybookSummary& b) {
                         const bool aIsLibrary = a.name == kLibraryPlaybookName;
                         const bool bIsLibrary = b.name == kLibraryPlaybookName;
                         if (aIsLibrary != bIsLibrary)
                             return aIsLibrary;
                         return collator.compare(a.name, b.name) < 0;
                     });
    QList<DiagramSlideCatalogEntry> catalog;
    for (const PlaybookSummary& summary : summaries) {
        if (auto entry = catalogEntry(summary, library, store))
            catalog.append(std::move(*entry));
    }
    return catalog;
}

QString diagramSlidePlayOptionLabel(const Play& play)
{
    QStringList kept;
    for (const QString& value : {play.team, play.group, play.season}) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    if (kept.isEmpty())
        return play.name;
    return play.name + QStringLiteral(" (") + kept.join(QStringLiteral(" · ")) +
           QStringLiteral(")");
}

QString diagramSlideSpeedLabel(double speed)
{
    const double factor = speed >= 0.1875 ? std::min(speed, 0.75) * 8.0 / 3.0 : 0.5;
    const double rounded = std::round(factor);
    if (std::abs(factor - rounded) < 0.001)
        return QString::number(qint64(rounded)) + QChar(0x00D7);
    return interfaceLocale().toString(factor, 'g', 2) + QChar(0x00D7);
}

const QList<double>& diagramSlideSpeedPresets()
{
    static const QList<double> presets{0.1875, 0.28125, 0.375, 0.5625, 0.75};
    return presets;
}

DiagramSlideCatalog::DiagramSlideCatalog(Bindings bindings)
    : seasonFilter(ButtonPanelPickerSessionMemory::filterAll),
      teamFilter(ButtonPanelPickerSessionMemory::filterAll),
      groupFilter(ButtonPanelPickerSessionMemory::filterAll), m_bindings(std::move(bindings))
{
}

void DiagramSlideCatalog::setCatalog(const QList<DiagramSlideCatalogEntry>& catalog)
{
    m_catalog = catalog;
}

bool DiagramSlideCatalog::passes(const Play& play) const
{
    if (!matches(seasonFilter, play.season) || !matches(teamFilter, play.team) ||
        !matches(groupFilter, play.group))
        return false;
    const QString name = nameFilter.trimmed();
    return name.isEmpty() || play.name.contains(name, Qt::CaseInsensitive);
}

QList<Play> DiagramSlideCatalog::allCatalogPlays() const
{
    QList<Play> plays;
    for (const DiagramSlideCatalogEntry& entry : m_catalog)
        plays.append(entry.plays);
    return plays;
}

QList<const DiagramSlideCatalogEntry*> DiagramSlideCatalog::filteredCatalog() const
{
    QList<const DiagramSlideCatalogEntry*> entries;
    for (const DiagramSlideCatalogEntry& entry : m_catalog) {
        if (std::any_of(entry.plays.cbegin(), entry.plays.cend(),
                        [this](const Play& play) { return passes(play); }))
            entries.append(&entry);
    }
    return entries;
}

const DiagramSlideCatalogEntry* DiagramSlideCatalog::selectedCatalogEntry() const
{
    const std::optional<QUuid> selected = m_bindings.selectedPlaybookId.value();
    if (!selected)
        return nullptr;
    for (const DiagramSlideCatalogEntry& entry : m_catalog) {
        if (entry.summary.id == *selected)
            return &entry;
    }
    return nullptr;
}

QList<const Play*> DiagramSlideCatalog::filteredPlays() const
{
    QList<const Play*> plays;
    if (const DiagramSlideCatalogEntry* entry = selectedCatalogEntry()) {
        for (const Play& play : entry->plays) {
            if (passes(play))
                plays.append(&play);
        }
    }
    return plays;
}

std::optional<Play> DiagramSlideCatalog::selectedPlay() const
{
    const std::optional<QUuid> playId = m_bindings.selectedPlayId.value();
    const DiagramSlideCatalogEntry* entry = selectedCatalogEntry();
    if (!playId || !entry)
        return std::nullopt;
    for (const Play* play : filteredPlays()) {
        if (play->id == *playId)
            return *play;
    }
    for (const Play& play : entry->plays) {
        if (play.id == *playId)
            return play;
    }
    return std::nullopt;
}

bool DiagramSlideCatalog::isSelectionValid() const
{
    const std::optional<QUuid> playbookId = m_bindings.selectedPlaybookId.value();
    const std::optional<QUuid> playId = m_bindings.selectedPlayId.value();
    if (!playbookId || !playId)
        return false;
    const QList<const DiagramSlideCatalogEntry*> visible = filteredCatalog();
    const bool playbookVisible =
        std::any_of(visible.cbegin(), visible.cend(), [&](const DiagramSlideCatalogEntry* entry) {
            return entry->summary.id == *playbookId;
        });
    if (!playbookVisible)
        return false;
    const QList<const Play*> plays = filteredPlays();
    return std::any_of(plays.cbegin(), plays.cend(),
                       [&](const Play* play) { return play->id == *playId; });
}

QString DiagramSlideCatalog::statusText() const
{
    const QList<const DiagramSlideCatalogEntry*> visible = filteredCatalog();
    if (visible.isEmpty())
        return localizedAppString(
            QStringLiteral("production.ningun.playbook.coincide.con.los.filtros"));
    const DiagramSlideCatalogEntry* entry = selectedCatalogEntry();
    const qint64 playbooks = visible.size();
    if (!entry)
        return localizedAppFormat(QStringLiteral("production.status.playbooks.elige"),
                                  {playbooks});
    const qint64 shown = filteredPlays().size();
    const qint64 all = entry->plays.size();
    if (shown == all)
        return localizedAppFormat(QStringLiteral("production.status.playbooks.jugadas.en"),
                                  {playbooks, shown, entry->summary.name});
    return localizedAppFormat(QStringLiteral("production.status.playbooks.jugadas.de"),
                              {playbooks, shown, all, entry->summary.name});
}

QString DiagramSlideCatalog::playbookOptionLabel(const DiagramSlideCatalogEntry& entry) const
{
    const qint64 count = std::count_if(entry.plays.cbegin(), entry.plays.cend(),
                                       [this](const Play& play) { return passes(play); });
    return entry.summary.name + QStringLiteral(" (") + QString::number(count) +
           QStringLiteral(")");
}

void DiagramSlideCatalog::reconcileSelection()
{
    const QList<const DiagramSlideCatalogEntry*> visible = filteredCatalog();
    if (visible.isEmpty()) {
        m_bindings.selectedPlaybookId.write(std::nullopt);
        m_bindings.selectedPlayId.write(std::nullopt);
        return;
    }
    const std::optional<QUuid> selected = m_bindings.selectedPlaybookId.value();
    if (selected && std::any_of(visible.cbegin(), visible.cend(),
                                [&](const DiagramSlideCatalogEntry* entry) {
                                    return entry->summary.id == *selected;
                                })) {
        selectPlaybook(*selected, true);
        return;
    }
    const DiagramSlideCatalogEntry* target = visible.first();
    for (const DiagramSlideCatalogEntry* entry : visible) {
        if (entry->summary.name == kLibraryPlaybookName) {
            target = entry;
            break;
        }
    }
    selectPlaybook(target->summary.id, true);
}

void DiagramSlideCatalog::selectPlaybook(const QUuid& playbookId, bool keepPlayIfVisible)
{
    m_bindings.selectedPlaybookId.write(playbookId);
    const QList<const Play*> plays = filteredPlays();
    const std::optional<QUuid> playId = m_bindings.selectedPlayId.value();
    if (keepPlayIfVisible && playId &&
        std::any_of(plays.cbegin(), plays.cend(),
                    [&](const Play* play) { return play->id == *playId; }))
        return;
    m_bindings.selectedPlayId.write(plays.isEmpty() ? std::nullopt
                                                    : std::optional<QUuid>(plays.first()->id));
    m_bindings.stepIndex.write(0);
}

void DiagramSlideCatalog::choosePlay(const QUuid& playId)
{
    m_bindings.selectedPlayId.write(playId);
    m_bindings.stepIndex.write(0);
}
