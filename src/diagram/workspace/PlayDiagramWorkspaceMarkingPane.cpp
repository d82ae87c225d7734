#include "diagram/workspace/PlayDiagramWorkspaceMarkingPane.h"

#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTrimEditorStyleVideoBlock.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

PlayDiagramWorkspaceMarkingPane::PlayDiagramWorkspaceMarkingPane(MarkingWorkspaceSession& session,
                                                                 MarkingViewModel& viewModel,
                                                                 PlayDiagramEditorContext context,
                                                                 AppState& store, QWidget* parent)
    : QWidget(parent), m_session(&session), m_viewModel(&viewModel),
      m_context(std::move(context)), m_store(store)
{
    setObjectName(QStringLiteral("workspaceMarkingPane"));
    // Its own dark surface, whatever the workspace around it shows.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setWeight(QFont::DemiBold);
    m_title = makeStyledLabel(QString(), titleFont, Qt::white, true, this);
    m_title->setObjectName(QStringLiteral("markingPaneTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                                 QColor(255, 255, 255, qRound(255 * 0.82)), true, this);
    m_subtitle->setObjectName(QStringLiteral("markingPaneSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    column->addLayout(header);

    m_video = new MarkingTrimEditorStyleVideoBlock(session, store, nullptr, true, this);
    column->addWidget(m_video, 1);
    m_transport = new MarkingTrimEditorStyleTransportBar(
        session, viewModel, store,
        {[this] { selectPreviousMark(); }, [this] { selectNextMark(); },
         [this] { toggleMarkingMute(); }},
        true, this);
    column->addWidget(m_transport);

    connect(&viewModel, &MarkingViewModel::selectedActionIndexChanged, this,
            &PlayDiagramWorkspaceMarkingPane::refreshHeader);
    connect(&viewModel, &MarkingViewModel::actionsChanged, this,
            &PlayDiagramWorkspaceMarkingPane::refreshHeader);
    refreshHeader();
}

void PlayDiagramWorkspaceMarkingPane::refreshHeader()
{
    const bool markContext = std::holds_alternative<PlayDiagramEditorContext::Mark>(m_context.value);
    m_subtitle->setVisible(markContext);
    if (!markContext) {
        m_title->setText(localizedAppString(QStringLiteral("diagram.clip.de.produccion")));
        return;
    }
    const QString dash = QStringLiteral("—");
    const std::optional<QString> category =
        m_viewModel ? m_viewModel->selectedActionCategory() : std::nullopt;
    m_title->setText(category && !category->isEmpty() ? *category : dash);
    const QList<QString> descriptors =
        m_viewModel ? m_viewModel->selectedActionDescriptors() : QList<QString>{};
    m_subtitle->setText(descriptors.isEmpty() ? dash : QStringList(descriptors).join(u", "));
}

void PlayDiagramWorkspaceMarkingPane::selectNeighbourMark(int delta,
                                                          MarkingWorkspaceSession& session,
                                                          MarkingViewModel& viewModel,
                                                          AppState& store)
{
    const std::optional<qsizetype> index = viewModel.selectedActionIndex();
    if (!index)
        return;
    const qsizetype target = *index + delta;
    if (target < 0 || target >= viewModel.actions().size())
        return;
    const std::optional<double> start = viewModel.selectAction(target);
    if (!start)
        return;
    session.seekPlayerToSeconds(*start, store);
}

void PlayDiagramWorkspaceMarkingPane::selectPreviousMark()
{
    if (m_session && m_viewModel)
        selectNeighbourMark(-1, *m_session, *m_viewModel, m_store);
}

void PlayDiagramWorkspaceMarkingPane::selectNextMark()
{
    if (m_session && m_viewModel)
        selectNeighbourMark(1, *m_session, *m_viewModel, m_store);
}

void PlayDiagramWorkspaceMarkingPane::toggleMarkingMute()
{
    if (m_session)
        m_session->toggleMute(m_store);
}
