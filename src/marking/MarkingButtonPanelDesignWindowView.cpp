#include "marking/MarkingButtonPanelDesignWindowView.h"

#include "buttonpanel/ButtonPanelDesignWindowView.h"
#include "marking/MarkingWorkspaceSession.h"

#include <QPointer>
#include <QVBoxLayout>

const QString MarkingButtonPanelDesignWindowView::canvasPlacementHint =
    QStringLiteral("marking.arrastra.esta.ventana.para.ver.la.botonera");

MarkingButtonPanelDesignWindowView::MarkingButtonPanelDesignWindowView(
    ButtonPanelLayoutModel& layoutModel, MarkingWorkspaceSession& session, AppState& appState,
    MarkingViewModel& viewModel, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("markingButtonPanelDesignWindowView"));
    QPointer<MarkingWorkspaceSession> weakSession(&session);
    ButtonPanelDesignWindowConfig config;
    config.showsViewerPresentationToggle = true;
    config.buttonPanelOnViewer = session.buttonPanelUsesViewerOverlay();
    config.buttonPanelOnViewerBinding = ButtonPanelPlacementBinding{
        [weakSession] { return weakSession && weakSession->buttonPanelUsesViewerOverlay(); },
        [weakSession, &appState, &viewModel](bool onViewer) {
            if (weakSession)
                weakSession->setButtonPanelUsesViewerOverlay(onViewer, viewModel, appState);
        }};
    config.canvasPlacementHint = canvasPlacementHint;
    config.onClose = std::move(onClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_inspector = new ButtonPanelDesignWindowView(layoutModel, std::move(config), this);
    layout->addWidget(m_inspector);
    connect(&session, &MarkingWorkspaceSession::buttonPanelUsesViewerOverlayChanged, this,
            [this, weakSession] {
                if (weakSession)
                    m_inspector->setButtonPanelOnViewer(
                        weakSession->buttonPanelUsesViewerOverlay());
            });
}
