#pragma once

#include "model/PlayDiagramExportScope.h"
#include "model/PlaybookDocument.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

// The store's search of every playbook file for a play (PersistenceManager::
// findPlaybookContainingPlay); absent when no file holds it. May be empty: nothing is found.
using PlaybookPlaySearch = std::function<std::optional<Play>(const QUuid& playId)>;

struct PlaybookLibraryAddResult {
    qint64 added = 0;
    qint64 skipped = 0;
    bool operator==(const PlaybookLibraryAddResult&) const = default;
};

// Appends a reference per found play to the given section, looking each play up in the
// library, then in the store. Unknown chapter or section: (0, count) and no change. Direct chapter
// references move into sections first (`newSectionName` names one made for them).
PlaybookLibraryAddResult addLibraryPlays(PlaybookDocument& document, const QList<QUuid>& playIds,
                                         const QUuid& chapterId, const QUuid& sectionId,
                                         const PlaybookDocument& library,
                                         bool skipPlaysWithoutSteps,
                                         const PlaybookPlaySearch& searchStore,
                                         const QString& newSectionName, Date now = playClockNow());

// The plays of an export in order, each with its chapter and section. Plays are found in the
// library, then the document, then the store; plays without steps are never exported. Direct
// chapter references are exported in a section named `newSectionName`.
QList<PlaybookExportItem> resolvePlaybookExportItems(const PlaybookDocument& document,
                                                     const std::optional<PlaybookDocument>& library,
                                                     const PlayDiagramExportScope& scope,
                                                     const PlaybookPlaySearch& searchStore,
                                                     const QString& newSectionName);

QList<Play> playsOfExportItems(const PlaybookDocument& document,
                               const std::optional<PlaybookDocument>& library,
                               const PlayDiagramExportScope& scope,
                               const PlaybookPlaySearch& searchStore);
