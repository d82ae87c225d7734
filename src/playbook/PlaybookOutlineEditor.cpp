#include "playbook/PlaybookOutlineEditor.h"

#include "diagram/catalog/CopyPlayStartPickerSheet.h"
#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QCollator>

namespace {

PlaybookExportChapter* firstChapter(QList<PlaybookExportChapter>& chapters, const QUuid& id)
{
    for (auto& chapter : chapters) {
        if (chapter.id == id)
            return &chapter;
    }
    return nullptr;
}

const PlaybookExportChapter* firstChapter(const QList<PlaybookExportChapter>& chapters,
                                          const QUuid& id)
{
    for (const auto& chapter : chapters) {
        if (chapter.id == id)
            return &chapter;
    }
    return nullptr;
}

PlaybookExportSection* firstSection(PlaybookExportChapter& chapter, const QUuid& id)
{
    for (auto& section : chapter.sections) {
        if (section.id == id)
            return &section;
    }
    return nullptr;
}

bool hasSection(const PlaybookExportChapter& chapter, const QUuid& id)
{
    return std::any_of(chapter.sections.cbegin(), chapter.sections.cend(),
                       [&id](const PlaybookExportSection& section) { return section.id == id; });
}

// A reference of the block with the position of its section, so that sections sharing an id
// (a hand-edited file) still get back exactly the references they held.
struct PositionedReference {
    qsizetype sectionPosition = 0;
    PlaybookExportPlayReference reference;
};

// Where a reference moved into the section at `position` goes: after the last reference of that
// section, else before the first reference of a later section, else at the end.
qsizetype flatInsertionIndex(const QList<PositionedReference>& flat, qsizetype position)
{
    for (qsizetype index = flat.size() - 1; index >= 0; --index) {
        if (flat[index].sectionPosition == position)
            return index + 1;
    }
    for (qsizetype index = 0; index < flat.size(); ++index) {
        if (flat[index].sectionPosition > position)
            return index;
    }
    return flat.size();
}

const QString kPlayersGroup = QStringLiteral("Jugadores");

} // namespace

PlaybookOutlineEditor::PlaybookOutlineEditor(PlaybookOutlineInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_seasonFilter(playLibraryFilterAll()),
      m_teamFilter(playLibraryFilterAll()), m_groupFilter(playLibraryFilterAll())
{
}

// --- State --------------------------------------------------------------------------------------

void PlaybookOutlineEditor::setSelectedChapterId(const std::optional<QUuid>& id)
{
    if (m_selectedChapterId == id)
        return;
    m_selectedChapterId = id;
    syncInsertionTarget();
    emit changed();
}

void PlaybookOutlineEditor::setShowThumbnails(bool show)
{
    m_showThumbnails = show;
    emit changed();
}

void PlaybookOutlineEditor::clearRenameSheets()
{
    m_renameChapterSheet.reset();
    m_renameSectionSheet.reset();
    emit changed();
}

void PlaybookOutlineEditor::setSeasonFilter(const QString& value)
{
    m_seasonFilter = value;
    emit changed();
}

void PlaybookOutlineEditor::setTeamFilter(const QString& value)
{
    m_teamFilter = value;
    emit changed();
}

void PlaybookOutlineEditor::setGroupFilter(const QString& value)
{
    m_groupFilter = value;
    emit changed();
}

void PlaybookOutlineEditor::setNameFilter(const QString& value)
{
    m_nameFilter = value;
    emit changed();
}

// --- Derived values -----------------------------------------------------------------------------

void PlaybookOutlineEditor::refreshLibraryIndex() const
{
    const QList<Play> plays = m_inputs.libraryPlays ? m_inputs.libraryPlays() : QList<Play>();
    // The lists are shared copies of the screen's library: the same data is the same library.
    if (m_libraryRead && plays.constData() == m_library.constData() &&
        plays.size() == m_library.size())
        return;
    m_libraryRead = true;
    m_library = plays;
    m_libraryById.clear();
    for (qsizetype index = plays.size() - 1; index >= 0; --index)
        m_libraryById.insert(plays[index].id, index);
    m_sortedLibrary = plays;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_sortedLibrary.begin(), m_sortedLibrary.end(),
                     [&collator](const Play& a, const Play& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    m_storePlays.clear();
}

QList<Play> PlaybookOutlineEditor::sortedLibraryPlays() const
{
    refreshLibraryIndex();
    if (document().category != PlaybookCategory::opponent)
        return m_sortedLibrary;
    // An opponent's playbook is not offered the plays of one's own players.
    QList<Play> plays = m_sortedLibrary;
    plays.removeIf([](const Play& play) { return play.group == kPlayersGroup; });
    return plays;
}

QList<Play> PlaybookOutlineEditor::filteredLibraryPlays() const
{
    return copyPlayStartFilteredPlays(sortedLibraryPlays(), m_seasonFilter, m_teamFilter,
                                      m_groupFilter, m_nameFilter);
}

QList<Play> PlaybookOutlineEditor::filteredPlaysWithSteps() const
{
    QList<Play> plays = filteredLibraryPlays();
    plays.removeIf([](const Play& play) { return play.steps.isEmpty(); });
    return plays;
}

QList<Play> PlaybookOutlineEditor::filteredPlaysWithoutSteps() const
{
    QList<Play> plays = filteredLibraryPlays();
    plays.removeIf([](const Play& play) { return !play.steps.isEmpty(); });
    return plays;
}

std::optional<Play> PlaybookOutlineEditor::resolvePlay(const QUuid& playId) const
{
    refreshLibraryIndex();
    if (const auto found = m_libraryById.constFind(playId); found != m_libraryById.cend())
        return m_library.at(*found);
    if (const auto known = m_storePlays.constFind(playId); known != m_storePlays.cend())
        return *known;
    std::optional<Play> play;
    if (m_inputs.searchStore)
        play = m_inputs.searchStore(playId);
    m_storePlays.insert(playId, play);
    return play;
}

std::optional<PlaybookExportChapter> PlaybookOutlineEditor::selectedChapter() const
{
    if (!m_selectedChapterId)
        return std::nullopt;
    const PlaybookDocument current = document();
    if (const auto* chapter = firstChapter(current.exportOutline.chapters, *m_selectedChapterId))
        return *chapter;
    return std::nullopt;
}

QString PlaybookOutlineEditor::insertionTargetTitle() const
{
    const auto chapter = selectedChapter();
    if (!chapter)
        return localizedAppString(QStringLiteral("diagram.selecciona.un.bloque"));
    if (!m_insertionTarget) {
        return localizedAppString(chapter->sections.isEmpty()
                                      ? QStringLiteral("diagram.crea.una.seccion")
                                      : QStringLiteral("diagram.selecciona.una.seccion"));
    }
    if (m_insertionTarget->chapterId == chapter->id) {
        for (const auto& section : chapter->sections) {
            if (section.id == m_insertionTarget->sectionId)
                return section.name;
        }
    }
    if (!chapter->sections.isEmpty())
        return chapter->sections.first().name;
    return localizedAppString(QStringLiteral("diagram.selecciona.una.seccion"));
}

bool PlaybookOutlineEditor::canAddPlays() const
{
    const auto chapter = selectedChapter();
    return chapter && !chapter->sections.isEmpty() && m_insertionTarget.has_value();
}

QString PlaybookOutlineEditor::defaultFirstBlockName() const
{
    if (m_groupFilter != playLibraryFilterAll())
        return m_groupFilter;
    for (const Play& play : filteredPlaysWithSteps()) {
        const QString group = play.group.trimmed();
        if (!group.isEmpty())
            return group;
    }
    return localizedAppString(QStringLiteral("diagram.bloque.1"));
}

// --- Blocks and sections ------------------------------------------------------------------------

void PlaybookOutlineEditor::syncInsertionTarget()
{
    const auto chapter = selectedChapter();
    if (!chapter) {
        m_insertionTarget.reset();
    } else if (m_insertionTarget && m_insertionTarget->chapterId == chapter->id &&
               hasSection(*chapter, m_insertionTarget->sectionId)) {
        // The target still names a section of the selected block.
    } else if (chapter->sections.isEmpty()) {
        m_insertionTarget.reset();
    } else {
        m_insertionTarget = Target{chapter->id, chapter->sections.first().id};
    }
    emit changed();
}

void PlaybookOutlineEditor::presentAddPlays(const std::optional<QUuid>& chapterId,
                                            const std::optional<QUuid>& sectionId)
{
    if (chapterId && sectionId)
        m_insertionTarget = Target{*chapterId, *sectionId};
    else
        syncInsertionTarget();
    m_showAddPlaysSheet = true;
    emit changed();
}

void PlaybookOutlineEditor::closeAddPlaysSheet()
{
    m_showAddPlaysSheet = false;
    emit changed();
}

void PlaybookOutlineEditor::handleAppear()
{
    normalizeOutline();
    if (!m_selectedChapterId) {
        const PlaybookDocument current = document();
        if (!current.exportOutline.chapters.isEmpty())
            m_selectedChapterId = current.exportOutline.chapters.first().id;
    }
    syncInsertionTarget();
}

void PlaybookOutlineEditor::normalizeOutline()
{
    const PlaybookExportOutline current = document().exportOutline;
    PlaybookExportOutline normalized = current;
    normalized.moveChapterReferencesIntoSections(
        localizedAppString(QStringLiteral("diagram.seccion.1")));
    if (normalized != current)
        writeOutline(normalized);
}

void PlaybookOutlineEditor::addBlock(const std::optional<QString>& name)
{
    const qsizetype count = document().exportOutline.chapters.size();
    QString blockName =
        count == 0 ? defaultFirstBlockName()
                   : localizedAppFormat(QStringLiteral("diagram.bloque.n.fmt"), {count + 1});
    if (name && !name->trimmed().isEmpty())
        blockName = name->trimmed();
    const PlaybookExportSection section{
        QUuid::createUuid(), localizedAppString(QStringLiteral("diagram.seccion.1")), {}};
    const PlaybookExportChapter chapter{QUuid::createUuid(), blockName, std::nullopt, {}, {section}};
    commit([&chapter](QList<PlaybookExportChapter>& chapters) { chapters.append(chapter); });
    m_selectedChapterId = chapter.id;
    m_insertionTarget = Target{chapter.id, section.id};
    emit changed();
}

void PlaybookOutlineEditor::renameBlock(const QUuid& chapterId, const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return;
    commit([&](QList<PlaybookExportChapter>& chapters) {
        if (auto* chapter = firstChapter(chapters, chapterId))
            chapter->name = name;
    });
}

void PlaybookOutlineEditor::beginRenameBlock(const PlaybookExportChapter& chapter)
{
    m_renameChapterSheet = chapter;
    emit changed();
}

void PlaybookOutlineEditor::deleteBlock(QUuid chapterId)
{
    commit([&chapterId](QList<PlaybookExportChapter>& chapters) {
        chapters.removeIf(
            [&chapterId](const PlaybookExportChapter& chapter) { return chapter.id == chapterId; });
    });
    if (m_selectedChapterId != chapterId)
        return;
    const PlaybookDocument current = document();
    setSelectedChapterId(current.exportOutline.chapters.isEmpty()
                             ? std::nullopt
                             : std::optional(current.exportOutline.chapters.first().id));
}

void PlaybookOutlineEditor::addSection(QUuid chapterId)
{
    std::optional<QUuid> created;
    commit([&](QList<PlaybookExportChapter>& chapters) {
        auto* chapter = firstChapter(chapters, chapterId);
        if (!chapter)
            return;
        const PlaybookExportSection section{
            QUuid::createUuid(),
            localizedAppFormat(QStringLiteral("diagram.seccion.n.fmt"),
                               {qint64(chapter->sections.size() + 1)}),
            {}};
        chapter->sections.append(section);
        created = section.id;
    });
    if (!created)
        return;
    m_insertionTarget = Target{chapterId, *created};
    emit changed();
}

void PlaybookOutlineEditor::renameSection(const QUuid& chapterId, const QUuid& sectionId,
                                          const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty())
        return;
    commit([&](QList<PlaybookExportChapter>& chapters) {
        if (auto* chapter = firstChapter(chapters, chapterId)) {
            if (auto* section = firstSection(*chapter, sectionId))
                section->name = name;
        }
    });
}

// --- Sections and references --------------------------------------------------------------------

void PlaybookOutlineEditor::moveSections(const QUuid& chapterId, const QList<int>& sourceOffsets,
                                         int destinationOffset)
{
    commit([&](QList<PlaybookExportChapter>& chapters) {
        if (auto* chapter = firstChapter(chapters, chapterId))
            chapter->sections = movedByOffsets(chapter->sections, sourceOffsets, destinationOffset);
    });
}

void PlaybookOutlineEditor::moveReferences(const QUuid& chapterId, const QUuid& sectionId,
                                           const QList<int>& sourceOffsets, int destinationOffset)
{
    commit([&](QList<PlaybookExportChapter>& chapters) {
        auto* chapter = firstChapter(chapters, chapterId);
        auto* section = chapter ? firstSection(*chapter, sectionId) : nullptr;
        if (section)
            section->references =
                movedByOffsets(section->references, sourceOffsets, destinationOffset);
    });
}

void PlaybookOutlineEditor::moveReference(const QUuid& chapterId,
                                          const PlaybookExportPlayReference& reference,
                                          const QUuid& targetSectionId)
{
    commit([&](QList<PlaybookExportChapter>& chapters) {
        auto* chapter = firstChapter(chapters, chapterId);
        if (!chapter)
            return;
        qsizetype position = -1;
        for (qsizetype index = 0; index < chapter->sections.size() && position < 0; ++index) {
            if (chapter->sections[index].id == targetSectionId)
                position = index;
        }
        // A section outside the block would take the reference out of the outline.
        if (position < 0)
            return;
        QList<PositionedReference> flat;
        for (qsizetype index = 0; index < chapter->sections.size(); ++index) {
            for (const auto& held : chapter->sections[index].references)
                flat.append(PositionedReference{index, held});
        }
        qsizetype moved = -1;
        for (qsizetype index = 0; index < flat.size() && moved < 0; ++index) {
            if (flat[index].reference.id == reference.id)
                moved = index;
        }
        if (moved < 0)
            return;
        const PlaybookExportPlayReference kept = flat.takeAt(moved).reference;
        flat.insert(flatInsertionIndex(flat, position), PositionedReference{position, kept});
        for (auto& section : chapter->sections)
            section.references.clear();
        for (const auto& entry : flat)
            chapter->sections[entry.sectionPosition].references.append(entry.reference);
    });
}

void PlaybookOutlineEditor::removeReferenceFromBlock(const QUuid& chapterId,
                                                     const QUuid& sectionId,
                                                     const PlaybookExportPlayReference& reference)
{
    commit([&](QList<PlaybookExportChapter>& chapters) {
        auto* chapter = firstChapter(chapters, chapterId);
        auto* section = chapter ? firstSection(*chapter, sectionId) : nullptr;
        if (section)
            section->references.removeIf(
                [&](const PlaybookExportPlayReference& held) { return held.id == reference.id; });
    });
}

void PlaybookOutlineEditor::deleteSection(QUuid chapterId, QUuid sectionId)
{
    commit([&](QList<PlaybookExportChapter>& chapters) {
        if (auto* chapter = firstChapter(chapters, chapterId))
            chapter->sections.removeIf(
                [&](const PlaybookExportSection& section) { return section.id == sectionId; });
    });
    if (m_insertionTarget != Target{chapterId, sectionId})
        return;
    const PlaybookDocument current = document();
    const auto* chapter = firstChapter(current.exportOutline.chapters, chapterId);
    if (chapter && !chapter->sections.isEmpty())
        m_insertionTarget = Target{chapterId, chapter->sections.first().id};
    else
        m_insertionTarget.reset();
    emit changed();
}

void PlaybookOutlineEditor::addPlaysHere(const QUuid& chapterId, const QUuid& sectionId)
{
    presentAddPlays(chapterId, sectionId);
}

void PlaybookOutlineEditor::addPlaysToBlock()
{
    presentAddPlays(std::nullopt, std::nullopt);
}

void PlaybookOutlineEditor::selectInsertionSection(const QUuid& chapterId, const QUuid& sectionId)
{
    m_insertionTarget = Target{chapterId, sectionId};
    emit changed();
}

void PlaybookOutlineEditor::presentRenameSection(const QUuid& chapterId,
                                                 const PlaybookExportSection& section)
{
    m_renameSectionSheet = RenameSectionSheetItem{chapterId, section};
    emit changed();
}

QString PlaybookOutlineEditor::chapterName(const QUuid& chapterId) const
{
    const PlaybookDocument current = document();
    const auto* chapter = firstChapter(current.exportOutline.chapters, chapterId);
    return chapter ? chapter->name : QString();
}

void PlaybookOutlineEditor::setChapterName(const QUuid& chapterId, const QString& text)
{
    commit([&](QList<PlaybookExportChapter>& chapters) {
        if (auto* chapter = firstChapter(chapters, chapterId))
            chapter->name = text;
    });
}

QString PlaybookOutlineEditor::chapterSubtitle(const QUuid& chapterId) const
{
    const PlaybookDocument current = document();
    const auto* chapter = firstChapter(current.exportOutline.chapters, chapterId);
    return chapter ? chapter->subtitle.value_or(QString()) : QString();
}

void PlaybookOutlineEditor::setChapterSubtitle(const QUuid& chapterId, const QString& text)
{
    const QString trimmed = text.trimmed();
    commit([&](QList<PlaybookExportChapter>& chapters) {
        if (auto* chapter = firstChapter(chapters, chapterId))
            chapter->subtitle = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    });
}

PlaybookOutlineEditor::Target PlaybookOutlineEditor::destinationSelection(const QUuid& chapterId) const
{
    if (m_insertionTarget && m_insertionTarget->chapterId == chapterId)
        return *m_insertionTarget;
    const PlaybookDocument current = document();
    const auto* chapter = firstChapter(current.exportOutline.chapters, chapterId);
    if (chapter && !chapter->sections.isEmpty())
        return {chapterId, chapter->sections.first().id};
    return {chapterId, QUuid::createUuid()};
}

void PlaybookOutlineEditor::setDestinationSelection(const Target& target)
{
    m_insertionTarget = target;
    emit changed();
}

// --- Adding library plays -----------------------------------------------------------------------

QString PlaybookOutlineEditor::destinationSentence() const
{
    return localizedAppFormat("diagram.se.anadiran.a.en.fmt",
                              {insertionTargetTitle(), document().name});
}

void PlaybookOutlineEditor::addLibraryPlay(const Play& play)
{
    ensureBlockForLibraryPlay(play);
    appendLibraryPlayReference(play);
}

void PlaybookOutlineEditor::ensureBlockForLibraryPlay(const Play& play)
{
    const PlaybookDocument current = document();
    if (current.exportOutline.chapters.isEmpty()) {
        const QString group = play.group.trimmed();
        addBlock(group.isEmpty() ? std::nullopt : std::optional(group));
        return;
    }
    if (!m_selectedChapterId)
        m_selectedChapterId = current.exportOutline.chapters.first().id;
    syncInsertionTarget();
}

void PlaybookOutlineEditor::appendLibraryPlayReference(const Play& play)
{
    const std::optional<Play> found = resolvePlay(play.id);
    if (!found || found->steps.isEmpty() || !m_insertionTarget)
        return;
    const PlaybookExportPlayReference reference{QUuid::createUuid(), found->id};
    const Target target = *m_insertionTarget;
    commit([&](QList<PlaybookExportChapter>& chapters) {
        auto* chapter = firstChapter(chapters, target.chapterId);
        auto* section = chapter ? firstSection(*chapter, target.sectionId) : nullptr;
        if (section)
            section->references.append(reference);
    });
}

// --- Commit -------------------------------------------------------------------------------------

void PlaybookOutlineEditor::commit(const std::function<void(QList<PlaybookExportChapter>&)>& change)
{
    PlaybookExportOutline outline = document().exportOutline;
    change(outline.chapters);
    outline.moveChapterReferencesIntoSections(
        localizedAppString(QStringLiteral("diagram.seccion.1")));
    writeOutline(outline);
}

void PlaybookOutlineEditor::writeOutline(const PlaybookExportOutline& outline)
{
    // One write of both fields: the screen redraws once per edit.
    PlaybookDocument written = document();
    written.exportOutline = outline;
    written.updatedAt = playClockNow();
    m_inputs.document.write(written);
    if (m_inputs.onDocumentChange)
        m_inputs.onDocumentChange();
    emit changed();
}
