#include "diagram/linked/PlayDiagramProductionClipColumnView.h"

#include "diagram/linked/PlayLinkedClipColumnParts.h"
#include "diagram/linked/PlayLinkedClipKeys.h"
#include "diagram/linked/PlayLinkedClipPlaybackControls.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipResolver.h"
#include "diagram/linked/PlayLinkedClipVideoBlock.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

PlayDiagramProductionClipColumnView::PlayDiagramProductionClipColumnView(
    AppState& store, const QUuid& listId, const QUuid& itemId,
    std::shared_ptr<AppStatePlayerFactory> playerFactory, QWidget* parent)
    : QWidget(parent), m_store(store), m_listId(listId), m_itemId(itemId),
      m_playback(new PlayLinkedClipPlaybackSession(std::move(playerFactory), this)),
      m_keyMonitor(new PlayLinkedClipKeyMonitor(
          this, [this](const KeyEventInfo& key, bool text) { return handleKeyDown(key, text); }))
{
    setObjectName(QStringLiteral("playDiagramProductionClipColumn"));
    m_presence = std::make_unique<PlayLinkedClipColumnPresence>(*m_keyMonitor, *m_playback);
    paintLinkedClipColumnBackground(this);
    buildLayout();
    connect(m_playback, &PlayLinkedClipPlaybackSession::changed, this,
            &PlayDiagramProductionClipColumnView::refresh);
    refresh();
}

PlayLinkedClipVideoBlock* PlayDiagramProductionClipColumnView::videoBlock() const
{
    return m_player->videoBlock;
}

PlayLinkedClipCard* PlayDiagramProductionClipColumnView::card() const
{
    return m_player->card;
}

PlayLinkedClipPlaybackControls* PlayDiagramProductionClipColumnView::transport() const
{
    return m_player->transport;
}

PlayDiagramProductionClipColumnView::~PlayDiagramProductionClipColumnView()
{
    m_keyMonitor->remove();
    m_playback->stop();
}

void PlayDiagramProductionClipColumnView::setItem(const QUuid& listId, const QUuid& itemId)
{
    m_listId = listId;
    if (itemId == m_itemId)
        return;
    m_itemId = itemId;
    if (m_presence->isOnScreen())
        reloadClip();
}

void PlayDiagramProductionClipColumnView::reloadClip()
{
    m_playback->stop();
    const PlayLink link{PlayLinkKind::productionItem, m_itemId, std::nullopt};
    const PlayLinkedClipSources sources = PlayLinkedClipResolver::gatherSources(m_store, true);
    m_resolvedClip = PlayLinkedClipResolver::resolveProductionItemLink(
        link, sources.itemIndex, sources.markIndex, m_store);
    m_playback->stop();
    m_playback->setClips({*m_resolvedClip});
    if (m_resolvedClip->isPlayable())
        m_playback->playClip(0, false);
    refresh();
}

bool PlayDiagramProductionClipColumnView::handleKeyDown(const KeyEventInfo& key,
                                                        bool textInputFocused)
{
    return handleProductionClipColumnKey(key, textInputFocused, *m_playback);
}

bool PlayDiagramProductionClipColumnView::isKeyMonitorInstalled() const
{
    return m_keyMonitor->isInstalled();
}

void PlayDiagramProductionClipColumnView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_presence->shown([this] { reloadClip(); });
}

void PlayDiagramProductionClipColumnView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_presence->hidden(*event);
}

void PlayDiagramProductionClipColumnView::buildLayout()
{
    const QColor white92(255, 255, 255, qRound(255 * 0.92));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(14, 12, 14, 8);
    headerLayout->setSpacing(4);
    auto* heading = new QLabel(localizedAppString(QStringLiteral("diagram.clip.de.referencia")),
                               header);
    heading->setObjectName(QStringLiteral("productionClipHeading"));
    heading->setFont(uiFont(UiTextStyle::headline));
    uiApplyTextColor(heading, Qt::white);
    m_clipTitle = new QLabel(header);
    m_clipTitle->setObjectName(QStringLiteral("productionClipTitle"));
    QFont titleFont = uiFont(UiTextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    m_clipTitle->setFont(titleFont);
    m_clipTitle->setWordWrap(true);
    uiApplyTextColor(m_clipTitle, white92);
    m_clipSubtitle = new QLabel(header);
    m_clipSubtitle->setObjectName(QStringLiteral("productionClipSubtitle"));
    m_clipSubtitle->setFont(uiFont(UiTextStyle::caption));
    uiApplyTextColor(m_clipSubtitle, QColor(255, 255, 255, qRound(255 * 0.62)));
    headerLayout->addWidget(heading);
    headerLayout->addWidget(m_clipTitle);
    headerLayout->addWidget(m_clipSubtitle);
    column->addWidget(header);

    m_player = std::make_unique<PlayLinkedClipPlayerArea>(*m_playback, 180, 280, false, this,
                                                          column);
}

void PlayDiagramProductionClipColumnView::refresh()
{
    m_clipTitle->setVisible(m_resolvedClip.has_value());
    m_clipSubtitle->setVisible(m_resolvedClip.has_value());
    if (m_resolvedClip) {
        m_clipTitle->setText(localizedIfKey(m_resolvedClip->title));
        m_clipSubtitle->setText(
            localizedIfKey(m_resolvedClip->sourceLabel) + QStringLiteral(" · ") +
            linkedClipDurationText(m_resolvedClip->startMs, m_resolvedClip->endMs));
    }
    const QString warning = QStringLiteral("exclamationmark.triangle");
    // The speed labels stay "×1" in this column.
    if (m_player->update(*m_playback, linkedClipTransportValues(*m_playback))) {
        if (m_resolvedClip && !m_resolvedClip->isPlayable())
            m_player->card->present(warning, uiSystemOrange(), m_resolvedClip->title,
                                    m_resolvedClip->unavailableMessage.value_or(
                                        QStringLiteral("diagram.clip.no.reproducible")));
        else
            m_player->card->present(warning, uiSystemOrange(), QStringLiteral("diagram.sin.video"),
                                    QStringLiteral("diagram.no.se.pudo.cargar.el.clip"));
    }
}
