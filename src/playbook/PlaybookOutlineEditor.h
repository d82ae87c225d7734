#pragma once

#include "model/PlaybookDocument.h"
#include "model/PlaybookExportResolution.h"
#include "ui/UiBinding.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>

// The section into which the add-plays sheet puts the plays it adds. It may name a block or a
// section that no longer exists; every reader checks it against the outline.
struct PlayDiagramOrganizeInsertionTarget {
    QUuid chapterId;
    QUuid sectionId;
    bool operator==(const PlayDiagramOrganizeInsertionTarget&) const = default;
};

// The section whose rename sheet is open, as it was when the rename was asked for.
struct RenameSectionSheetItem {
    QUuid chapterId;
    PlaybookExportSection section;
    bool operator==(const RenameSectionSheetItem&) const = default;
};

// Moves the items at `sourceOffsets` so that they land before the item that stood at
// `destinationOffset` (counted before the move), or at the end; the moved items keep their
// order. Offsets outside the list are ignored.
template <class T>
QList<T> movedByOffsets(const QList<T>& list, QList<int> sourceOffsets, int destinationOffset)
{
    std::sort(sourceOffsets.begin(), sourceOffsets.end());
    sourceOffsets.erase(std::unique(sourceOffsets.begin(), sourceOffsets.end()),
                        sourceOffsets.end());
    destinationOffset = std::clamp(destinationOffset, 0, int(list.size()));
    QList<T> moved;
    QList<T> kept;
    int insertAt = 0;
    for (int index = 0; index < list.size(); ++index) {
        if (index == destinationOffset)
            insertAt = kept.size();
        if (std::binary_search(sourceOffsets.begin(), sourceOffsets.end(), index))
            moved.append(list[index]);
        else
            kept.append(list[index]);
    }
    if (destinationOffset == list.size())
        insertAt = kept.size();
    for (int index = 0; index < moved.size(); ++index)
        kept.insert(insertAt + index, moved[index]);
    return kept;
}

// What the outline editor works on: the organised playbook, the library plays it may add and
// the store's search for plays that are not in the library.
struct PlaybookOutlineInputs {
    UiBinding<PlaybookDocument> document;
    std::function<QList<Play>()> libraryPlays;
    PlaybookPlaySearch searchStore;
    std::function<void()> onDocumentChange;
};

// The state and operations of the playbook outline editor, without widgets. Every change of the
// outline is a commit: a copy of the blocks is changed, its direct references folded into
// sections, written back through the binding, the update date stamped in a second write, and
// onDocumentChange called once. `changed` follows every change of state or document.
class PlaybookOutlineEditor final : public QObject {
    Q_OBJECT
public:
    using Target = PlayDiagramOrganizeInsertionTarget;

    explicit PlaybookOutlineEditor(PlaybookOutlineInputs inputs, QObject* parent = nullptr);

    PlaybookDocument document() const { return m_inputs.document.value(); }

    // --- State ----------------------------------------------------------------------------------
    const std::optional<QUuid>& selectedChapterId() const { return m_selectedChapterId; }
    // A change of the selection refits the insertion target.
    void setSelectedChapterId(const std::optional<QUuid>& id);
    const std::optional<Target>& insertionTarget() const { return m_insertionTarget; }
    bool showThumbnails() const { return m_showThumbnails; }
    void setShowThumbnails(bool show);
    bool showAddPlaysSheet() const { return m_showAddPlaysSheet; }
    const std::optional<PlaybookExportChapter>& renameChapterSheet() const
    {
        return m_renameChapterSheet;
    }
    const std::optional<RenameSectionSheetItem>& renameSectionSheet() const
    {
        return m_renameSectionSheet;
    }
    void clearRenameSheets();
    QString seasonFilter() const { return m_seasonFilter; }
    QString teamFilter() const { return m_teamFilter; }
    QString groupFilter() const { return m_groupFilter; }
    QString nameFilter() const { return m_nameFilter; }
    void setSeasonFilter(const QString& value);
    void setTeamFilter(const QString& value);
    void setGroupFilter(const QString& value);
    void setNameFilter(const QString& value);

    // --- Derived values -------------------------------------------------------------------------
    // The library by name (localised, case-insensitive, stable), then filtered.
    QList<Play> sortedLibraryPlays() const;
    QList<Play> filteredLibraryPlays() const;
    QList<Play> filteredPlaysWithSteps() const;
    QList<Play> filteredPlaysWithoutSteps() const;
    // The library's play, else the store's; found once per library or outline change.
    std::optional<Play> resolvePlay(const QUuid& playId) const;
    std::optional<PlaybookExportChapter> selectedChapter() const;
    QString insertionTargetTitle() const;
    bool canAddPlays() const;
    QString defaultFirstBlockName() const;

    // --- Blocks and sections --------------------------------------------------------------------
    void syncInsertionTarget();
    void presentAddPlays(const std::optional<QUuid>& chapterId,
                         const std::optional<QUuid>& sectionId);
    void closeAddPlaysSheet();
    void handleAppear();
    void normalizeOutline();
    void addBlock(const std::optional<QString>& name = std::nullopt);
    void renameBlock(const QUuid& chapterId, const QString& text);
    void beginRenameBlock(const PlaybookExportChapter& chapter);
    // By value, here and below: callers pass ids held in the outline, which the change replaces.
    void deleteBlock(QUuid chapterId);
    void addSection(QUuid chapterId);
    void renameSection(const QUuid& chapterId, const QUuid& sectionId, const QString& text);

    // --- Sections and references ----------------------------------------------------------------
    void moveSections(const QUuid& chapterId, const QList<int>& sourceOffsets,
                      int destinationOffset);
    void moveReferences(const QUuid& chapterId, const QUuid& sectionId,
                        const QList<int>& sourceOffsets, int destinationOffset);
    // The reference becomes the last one of the target section; the others keep their places.
    void moveReference(const QUuid& chapterId, const PlaybookExportPlayReference& reference,
                       const QUuid& targetSectionId);
    void removeReferenceFromBlock(const QUuid& chapterId, const QUuid& sectionId,
                                  const PlaybookExportPlayReference& reference);
    void deleteSection(QUuid chapterId, QUuid sectionId);
    void addPlaysHere(const QUuid& chapterId, const QUuid& sectionId);
    void addPlaysToBlock();
    void selectInsertionSection(const QUuid& chapterId, const QUuid& sectionId);
    void presentRenameSection(const QUuid& chapterId, const PlaybookExportSection& section);
    // The block header fields: the name as typed; the subtitle trimmed, none when blank.
    QString chapterName(const QUuid& chapterId) const;
    void setChapterName(const QUuid& chapterId, const QString& text);
    QString chapterSubtitle(const QUuid& chapterId) const;
    void setChapterSubtitle(const QUuid& chapterId, const QString& text);
    // The destination picker's choice for a block; reading never changes the target.
    Target destinationSelection(const QUuid& chapterId) const;
    void setDestinationSelection(const Target& target);

    // --- Adding library plays -------------------------------------------------------------------
    // "Se añadirán a «<destination>» en «<playbook>»."
    QString destinationSentence() const;
    // A new reference to the play at the end of the destination section; a block is made first
    // for an empty outline.
    void addLibraryPlay(const Play& play);

    // The outline commit.
    void commit(const std::function<void(QList<PlaybookExportChapter>&)>& change);

signals:
    void changed();

private:
    void refreshLibraryIndex() const;
    void ensureBlockForLibraryPlay(const Play& play);
    void appendLibraryPlayReference(const Play& play);
    void writeOutline(const PlaybookExportOutline& outline);

    PlaybookOutlineInputs m_inputs;
    std::optional<QUuid> m_selectedChapterId;
    std::optional<Target> m_insertionTarget;
    bool m_showThumbnails = true;
    bool m_showAddPlaysSheet = false;
    std::optional<PlaybookExportChapter> m_renameChapterSheet;
    std::optional<RenameSectionSheetItem> m_renameSectionSheet;
    QString m_seasonFilter;
    QString m_teamFilter;
    QString m_groupFilter;
    QString m_nameFilter;

    // The library as last read, sorted by name, and its plays by id; the plays searched in the
    // store (found or not) since the library last changed, so that a missing play does not
    // read every playbook file at each redraw.
    mutable QList<Play> m_library;
    mutable bool m_libraryRead = false;
    mutable QList<Play> m_sortedLibrary;
    mutable QHash<QUuid, qsizetype> m_libraryById;
    mutable QHash<QUuid, std::optional<Play>> m_storePlays;
};
