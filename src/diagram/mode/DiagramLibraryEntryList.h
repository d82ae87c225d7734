#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"

#include <QList>
#include <QUuid>

// The library pane's rows in the store's order: the latest change first, then by name (ignoring
// case), then in the playbook's order. The list remembers the plays it was made from, so that a
// reload after the screen's own save replaces only the rows of the plays that changed and moves
// them to their place, instead of building and sorting thousands of rows again. The result is
// always the list a full build gives.
class DiagramLibraryEntryList {
public:
    // The rows of every play of `library`, sorted.
    static QList<PlayLibraryEntry> build(const PlaybookDocument& library);

    // The rows of `library`. `shown` is the list the screen holds: when it is the one this
    // returned last and the library keeps its plays in the same order, only the rows of
    // changed plays are replaced; anything else is built in full.
    QList<PlayLibraryEntry> update(const PlaybookDocument& library,
                                   const QList<PlayLibraryEntry>& shown);

private:
    QUuid m_libraryId;
    QList<Play> m_plays;
    QList<PlayLibraryEntry> m_entries;
};
