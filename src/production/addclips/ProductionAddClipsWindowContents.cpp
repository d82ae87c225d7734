#include "production/addclips/ProductionAddClipsWindowContents.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/addclips/ProductionAddClipsSession.h"
#include "production/addclips/ProductionAddClipsViewerView.h"
#include "production/addclips/ProductionAnalysisTimelinePicker.h"

#include <QVBoxLayout>

ProductionAddClipsWindowContents::ProductionAddClipsWindowContents(
    AppStatePlayerFactory* playerFactory, std::function<bool(const QString&)> fileExists)
    : m_playerFactory(playerFactory), m_fileExists(std::move(fileExists))
{
}

void ProductionAddClipsWindowContents::fillWindows(AppState& store, const Flow& flow,
                                                   QWidget* timelineWindow, QWidget* viewerWindow)
{
    auto* session = new ProductionAddClipsSession(flow.request, flow.confirm, flow.cancel, nullptr,
                                                  timelineWindow);
    session->setObjectName(QStringLiteral("addClipsSession"));

    auto* timelineLayout = new QVBoxLayout(timelineWindow);
    timelineLayout->setContentsMargins(0, 0, 0, 0);
    timelineLayout->addWidget(
        new ProductionAnalysisTimelinePicker(*session, flow.bringViewerForward, timelineWindow));

    // The viewer window keeps its native window when its video surface arrives.
    PlayerSurface::prepareHostWindow(viewerWindow);
    ProductionAddClipsViewerServices services;
    services.store = &store;
    services.playerFactory = m_playerFactory;
    services.fileExists = m_fileExists;
    services.bringViewerForward = flow.bringViewerForward;
    auto* viewerLayout = new QVBoxLayout(viewerWindow);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    viewerLayout->addWidget(new ProductionAddClipsViewerView(*session, services, viewerWindow));
}
