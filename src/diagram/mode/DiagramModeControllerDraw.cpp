// Draw mode's side of the diagram screen: the drawn play read and written back, the document's
// display settings, and the draw header's commands.

#include "diagram/mode/DiagramModeController.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"

#include <algorithm>

namespace {

QString& fieldOf(Play& play, DiagramModeController::PlayTextField field)
{
    switch (field) {
    case DiagramModeController::PlayTextField::season:
        return play.season;
    case DiagramModeController::PlayTextField::team:
        return play.team;
    case DiagramModeController::PlayTextField::group:
        return play.group;
    case DiagramModeController::PlayTextField::name:
        break;
    }
    return play.name;
}

qsizetype documentIndexOfPlay(const PlaybookDocument& document, const QUuid& playId)
{
    const auto found = std::find_if(document.plays.cbegin(), document.plays.cend(),
                                    [&](const Play& play) { return play.id == playId; });
    return found == document.plays.cend() ? -1 : found - document.plays.cbegin();
}

} // namespace

PlaybookDocument DiagramModeController::drawDocumentOrEmpty() const
{
    if (m_fields.drawDocument)
        return *m_fields.drawDocument;
    return PlaybookDocument::create(QString(), now());
}

std::optional<Play> DiagramModeController::selectedPlay() const
{
    if (!m_fields.drawDocument || !m_fields.selectedPlayId)
        return std::nullopt;
    if (const Play* play = m_fields.drawDocument->play(*m_fields.selectedPlayId))
        return *play;
    return std::nullopt;
}

Play DiagramModeController::readSelectedPlay(const QUuid& playId) const
{
    if (m_fields.drawDocument) {
        if (const Play* play = m_fields.drawDocument->play(playId))
            return *play;
    }
    Play placeholder;
    placeholder.id = QUuid::createUuid();
    placeholder.name = localizedAppFormat(QStringLiteral("diagram.jugada.n.fmt"), {1});
    placeholder.steps = {PlayStep::makeEmpty()};
    placeholder.createdAt = now();
    placeholder.updatedAt = placeholder.createdAt;
    return placeholder;
}

void DiagramModeController::writeSelectedPlay(const QUuid& playId, const Play& play)
{
    if (!m_fields.drawDocument)
        return;
    const qsizetype index = documentIndexOfPlay(*m_fields.drawDocument, playId);
    if (index < 0)
        return;
    Batch batch(*this);
    PlaybookDocument document = *m_fields.drawDocument;
    document.plays[index] = play;
    document.updatedAt = now();
    m_fields.drawDocument = std::move(document);
    mirrorIntoLibrary();
    scheduleAutosave(DiagramAutosaveDocument::draw);
}

void DiagramModeController::setShowAllPlayerCircles(bool value)
{
    editDrawDocument([value](PlaybookDocument& d) { d.showAllPlayerCircles = value; });
}

void DiagramModeController::setDefaultPlayerColorHex(const QString& value)
{
    editDrawDocument([&value](PlaybookDocument& d) { d.defaultPlayerColorHex = value; });
}

void DiagramModeController::setDefaultLineColorHex(const QString& value)
{
    editDrawDocument([&value](PlaybookDocument& d) { d.defaultLineColorHex = value; });
}

void DiagramModeController::setCourtStyle(PlayDiagramCourtStyle value)
{
    setDrawDocumentChoice(&PlaybookDocument::courtStyle, value);
}

bool DiagramModeController::allowsMultipleBallPossession() const
{
    return m_fields.drawDocument && m_fields.drawDocument->category == PlaybookCategory::exercise;
}

void DiagramModeController::setShowGridView(bool value)
{
    mutate([value](DiagramModeFields& f) { f.showGridView = value; });
}

void DiagramModeController::setDiagramZoomPercent(double value)
{
    mutate([value](DiagramModeFields& f) { f.diagramZoomPercent = value; });
}

void DiagramModeController::setVideoCollapsed(bool value)
{
    mutate([value](DiagramModeFields& f) { f.videoCollapsed = value; });
}

// --- Header ------------------------------------------------------------------------------------

QString DiagramModeController::readPlayMetadata(const QUuid& playId, PlayTextField field) const
{
    if (!m_fields.drawDocument)
        return {};
    const Play* play = m_fields.drawDocument->play(playId);
    if (!play)
        return {};
    Play copy = *play;
    return fieldOf(copy, field);
}

void DiagramModeController::writePlayMetadata(const QUuid& playId, PlayTextField field,
                                              const QString& text)
{
    if (!m_fields.drawDocument)
        return;
    const qsizetype index = documentIndexOfPlay(*m_fields.drawDocument, playId);
    if (index < 0)
        return;
    Batch batch(*this);
    PlaybookDocument document = *m_fields.drawDocument;
    Play& play = document.plays[index];
    fieldOf(play, field) = text;
    play.updatedAt = now();
    document.updatedAt = play.updatedAt;
    m_fields.drawDocument = std::move(document);
    mirrorIntoLibrary();
    scheduleAutosave(DiagramAutosaveDocument::draw);
    reloadPlaybooks();
}

void DiagramModeController::requestPlayMetadataCreate(PlayLibraryMetadataCatalog::Kind kind,
                                                      const QUuid& playId)
{
    mutate([&](DiagramModeFields& f) {
        f.pendingPlayMetadataCreate = PendingPlayMetadataCreate{kind, playId};
    });
}

void DiagramModeController::toggleCourtStyle()
{
    const PlayDiagramCourtStyle current = drawDocumentOrEmpty().courtStyle;
    setCourtStyle(current == PlayDiagramCourtStyle::classic ? PlayDiagramCourtStyle::lineArt
                                                            : PlayDiagramCourtStyle::classic);
}

void DiagramModeController::toggleGridView()
{
    setShowGridView(!m_fields.showGridView);
}

void DiagramModeController::adjustDiagramZoom(double step)
{
    const double zoom = std::min(std::max(m_fields.diagramZoomPercent + step, 40.0), 200.0);
    setDiagramZoomPercent(zoom);
}

void DiagramModeController::presentDiagramProjection()
{
    if (!m_fields.drawDocument || !m_fields.selectedPlayId)
        return;
    const PlaybookDocument document = *m_fields.drawDocument;
    const Play* play = document.play(*m_fields.selectedPlayId);
    if (!play)
        return;
    const Play shown = *play;
    saveCurrentDocument();
    presentProjection(document, shown);
}

void DiagramModeController::showLinkedClips()
{
    setVideoCollapsed(false);
}

QString DiagramModeController::linkedClipsLabel(qsizetype linkCount)
{
    if (linkCount < 1)
        return localizedAppString(QStringLiteral("diagram.sin.clips"));
    return localizedAppFormat(QStringLiteral("diagram.ver.n.fmt"), {linkCount});
}
