#include "diagram/linked/PlayLinkedClipsColumnView.h"

#include "diagram/linked/PlayLinkedClipColumnParts.h"
#include "diagram/linked/PlayLinkedClipKeys.h"
#include "diagram/linked/PlayLinkedClipPlaybackControls.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipResolver.h"
#include "diagram/linked/PlayLinkedClipVideoBlock.h"
#include "model/JsonCoding.h"
#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QColor white(double opacity)
{
    return QColor(255, 255, 255, qRound(255 * opacity));
}

QLabel* label(const QString& name, UiTextStyle style, const QColor& color, QWidget* parent,
              bool semibold = false)
{
    auto* result = new QLabel(parent);
    result->setObjectName(name);
    QFont font = uiFont(style);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    result->setFont(font);
    uiApplyTextColor(result, color);
    result->setAttribute(Qt::WA_TransparentForMouseEvents);
    return result;
}

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

PlayLinkedClipsColumnView::PlayLinkedClipsColumnView(
    AppState& store, const Play& play, const QUuid& playbookId,
    std::function<void(const Play&)> onPlayChanged,
    std::shared_ptr<AppStatePlayerFactory> playerFactory, QWidget* parent)
    : QWidget(parent), m_store(store), m_play(play), m_playbookId(playbookId),
      m_signature(linkSignature(play)), m_onPlayChanged(std::move(onPlayChanged)),
      m_playback(new PlayLinkedClipPlaybackSession(std::move(playerFactory), this)),
      m_keyMonitor(new PlayLinkedClipKeyMonitor(
          this, [this](const KeyEventInfo& key, bool text) { return handleKeyDown(key, text); }))
{
    setObjectName(QStringLiteral("playLinkedClipsColumn"));
    m_presence = std::make_unique<PlayLinkedClipColumnPresence>(*m_keyMonitor, *m_playback);
    paintLinkedClipColumnBackground(this);
    buildLayout();
    connect(m_playback, &PlayLinkedClipPlaybackSession::changed, this,
            &PlayLinkedClipsColumnView::refresh);
    refresh();
}

PlayLinkedClipsColumnView::~PlayLinkedClipsColumnView()
{
    m_keyMonitor->remove();
    m_playback->stop();
}

QString PlayLinkedClipsColumnView::linkSignature(const Play& play)
{
    QStringList entries;
    for (qsizetype i = 0; i < play.links.size(); ++i) {
        const PlayLink& link = play.links.at(i);
        entries.append(QString::number(i) + QLatin1Char(':') + storedText(link.kind) +
                       QLatin1Char('-') + uuidText(link.targetId));
    }
    return entries.join(QLatin1Char('|'));
}

void PlayLinkedClipsColumnView::setPlay(const Play& play, const QUuid& playbookId)
{
    const bool otherPlay = play.id != m_play.id;
    const QString signature = linkSignature(play);
    const bool otherLinks = signature != m_signature;
    m_play = play;
    m_playbookId = playbookId;
    m_signature = signature;
    if (m_presence->isOnScreen() && (otherPlay || otherLinks))
        reloadClips();
}

void PlayLinkedClipsColumnView::reloadClips(const std::optional<QUuid>& keptTargetId)
{
    m_playback->stop();
    QList<PlayLinkedClip> clips =
        PlayLinkedClipResolver::resolveClips(m_play, m_playbookId, m_store, false);
    m_resolvedClips = std::move(clips);
    m_playback->stop();
    m_playback->setClips(m_resolvedClips);
    rebuildRows();
    if (keptTargetId) {
        for (int i = 0; i < m_resolvedClips.size(); ++i) {
            if (m_resolvedClips.at(i).link.targetId == *keptTargetId) {
                m_playback->playClip(i, false);
                refresh();
                return;
            }
        }
    }
    for (int i = 0; i < m_resolvedClips.size(); ++i) {
        if (m_resolvedClips.at(i).isPlayable()) {
            m_playback->playClip(i, false);
            break;
        }
    }
    refresh();
}

// --- Moving links --------------------------------------------------------------------------

// A row stands for its own link, found by kind and target (the n-th row of one target is the
// n-th link to it): mark links that a linked item covers have no row, so positions differ.
std::optional<qsizetype> PlayLinkedClipsColumnView::linkPositionOfRow(int row) const
{
    if (row < 0 || row >= m_resolvedClips.size())
        return std::nullopt;
    const PlayLink& link = m_resolvedClips.at(row).link;
    int occurrence = 0;
    for (int i = 0; i < row; ++i) {
        const PlayLink& other = m_resolvedClips.at(i).link;
        occurrence += other.kind == link.kind && other.targetId == link.targetId;
    }
    for (qsizetype i = 0; i < m_play.links.size(); ++i) {
        const PlayLink& candidate = m_play.links.at(i);
        if (candidate.kind == link.kind && candidate.targetId == link.targetId &&
            occurrence-- == 0)
            return i;
    }
    return std::nullopt;
}

void PlayLinkedClipsColumnView::moveLinkUp(int row)
{
    if (row < 0 || row >= m_resolvedClips.size())
        return;
    movedTo(row, row > 0 ? linkPositionOfRow(row - 1) : std::nullopt);
}

void PlayLinkedClipsColumnView::moveLinkDown(int row)
{
    if (row < 0 || row >= m_resolvedClips.size())
        return;
    movedTo(row, row + 1 < m_resolvedClips.size() ? linkPositionOfRow(row + 1) : std::nullopt);
}

// The row's link takes the place of its neighbour row's link; without one the play is written
// back unchanged.
void PlayLinkedClipsColumnView::movedTo(int row, std::optional<qsizetype> destination)
{
    std::optional<QUuid> kept;
    if (m_playback->activeClip())
        kept = m_playback->activeClip()->link.targetId;
    Play copy = m_play;
    const std::optional<qsizetype> source = linkPositionOfRow(row);
    if (source && destination)
        copy.moveLink(*source, *destination);
    m_play = copy;
    m_signature = linkSignature(m_play);
    if (m_onPlayChanged)
        m_onPlayChanged(m_play);
    reloadClips(kept);
}

// --- State ---------------------------------------------------------------------------------

int PlayLinkedClipsColumnView::playableCount() const
{
    return int(std::count_if(m_resolvedClips.begin(), m_resolvedClips.end(),
                             [](const PlayLinkedClip& clip) { return clip.isPlayable(); }));
}

QString PlayLinkedClipsColumnView::speedReverseLabel() const
{
    const PlayLinkedClipSpeedMode mode = m_playback->speedMode();
    return mode.kind == PlayLinkedClipSpeedMode::Kind::reverse ? linkedClipSpeedLabel(mode)
                                                                : QStringLiteral("×1");
}

QString PlayLinkedClipsColumnView::speedForwardLabel() const
{
    const PlayLinkedClipSpeedMode mode = m_playback->speedMode();
    return mode.kind == PlayLinkedClipSpeedMode::Kind::forward ? linkedClipSpeedLabel(mode)
                                                                : QStringLiteral("×1");
}

bool PlayLinkedClipsColumnView::handleKeyDown(const KeyEventInfo& key, bool textInputFocused)
{
    return handleLinkedClipsColumnKey(key, textInputFocused, *m_playback, m_resolvedClips);
}

bool PlayLinkedClipsColumnView::isKeyMonitorInstalled() const
{
    return m_keyMonitor->isInstalled();
}

void PlayLinkedClipsColumnView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_presence->shown([this] {
        m_signature = linkSignature(m_play);
        reloadClips();
    });
}

void PlayLinkedClipsColumnView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_presence->hidden(*event);
}

// --- Layout --------------------------------------------------------------------------------

void PlayLinkedClipsColumnView::buildLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(14, 12, 14, 8);
    headerLayout->setSpacing(4);
    m_headerTitle = label(QStringLiteral("linkedClipsHeaderTitle"), UiTextStyle::subheadline,
                          white(0.92), header, true);
    m_headerTitle->setWordWrap(true);
    m_headerSubtitle = label(QStringLiteral("linkedClipsHeaderSubtitle"), UiTextStyle::caption,
                             white(0.62), header);
    headerLayout->addWidget(m_headerTitle);
    headerLayout->addWidget(m_headerSubtitle);
    column->addWidget(header);

    m_player = std::make_unique<PlayLinkedClipPlayerArea>(*m_playback, 200, 320, true, this,
                                                          column);

    m_listSection = new QWidget(this);
    m_listSection->setObjectName(QStringLiteral("linkedClipsList"));
    auto* section = new QVBoxLayout(m_listSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(10);
    auto* divider = new QFrame(m_listSection);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(white(0.12))));
    section->addWidget(divider);

    auto* listHeader = new QHBoxLayout;
    listHeader->setContentsMargins(14, 12 - 10, 14, 0);
    listHeader->setSpacing(10);
    m_listTitle = label(QStringLiteral("linkedClipsCount"), UiTextStyle::subheadline, white(1.0),
                        m_listSection, true);
    auto* playAll = new QToolButton(m_listSection);
    playAll->setObjectName(QStringLiteral("linkedClipsPlayAll"));
    playAll->setAutoRaise(true);
    playAll->setFocusPolicy(Qt::NoFocus);
    playAll->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    playAll->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("play.rectangle.on.rectangle"), 14,
                                          white(0.88), devicePixelRatioF())));
    playAll->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }")
                               .arg(cssColor(white(0.88))));
    connect(playAll, &QToolButton::clicked, this, [this] { m_playback->playAll(0); });
    m_playAll = playAll;
    m_playableLabel = label(QStringLiteral("linkedClipsPlayableCount"), UiTextStyle::caption,
                            white(0.55), m_listSection);
    listHeader->addWidget(m_listTitle);
    listHeader->addStretch(1);
    listHeader->addWidget(m_playAll);
    listHeader->addWidget(m_playableLabel);
    section->addLayout(listHeader);

    m_scroll = new QScrollArea(m_listSection);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setMaximumHeight(180);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsHost = new QWidget;
    paintLinkedClipColumnBackground(rowsHost);
    m_rowsLayout = new QVBoxLayout(rowsHost);
    m_rowsLayout->setContentsMargins(12, 0, 12, 12);
    m_rowsLayout->setSpacing(6);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(rowsHost);
    paintLinkedClipColumnBackground(m_scroll);
    section->addWidget(m_scroll);
    column->addWidget(m_listSection);
}

PlayLinkedClipVideoBlock* PlayLinkedClipsColumnView::videoBlock() const
{
    return m_player->videoBlock;
}

PlayLinkedClipCard* PlayLinkedClipsColumnView::card() const
{
    return m_player->card;
}

PlayLinkedClipPlaybackControls* PlayLinkedClipsColumnView::transport() const
{
    return m_player->transport;
}

QAbstractButton* PlayLinkedClipsColumnView::rowButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).button : nullptr;
}

QAbstractButton* PlayLinkedClipsColumnView::rowUpButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).up : nullptr;
}

QAbstractButton* PlayLinkedClipsColumnView::rowDownButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).down : nullptr;
}

void PlayLinkedClipsColumnView::rebuildRows()
{
    // A row may be rebuilt from its own button's click: it goes once that click is over.
    for (const Row& row : std::as_const(m_rows)) {
        QWidget* rowWidget = row.button->parentWidget();
        m_rowsLayout->removeWidget(rowWidget);
        rowWidget->hide();
        rowWidget->deleteLater();
    }
    m_rows.clear();
    QWidget* host = m_scroll->widget();
    for (int position = 0; position < m_resolvedClips.size(); ++position) {
        const PlayLinkedClip& clip = m_resolvedClips.at(position);
        auto* rowWidget = new QWidget(host);
        auto* rowLayout = new QHBoxLayout(rowWidget);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(4);

        Row row;
        auto* button = new QPushButton(rowWidget);
        button->setObjectName(QStringLiteral("linkedClipRow"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(clip.isPlayable());
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, [this, position] {
            if (position < m_resolvedClips.size() && m_resolvedClips.at(position).isPlayable())
                m_playback->playClip(position, true);
        });
        auto* content = new QHBoxLayout(button);
        content->setContentsMargins(10, 8, 10, 8);
        content->setSpacing(8);
        row.icon = new QLabel(button);
        row.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->addWidget(row.icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        row.title = label(QStringLiteral("linkedClipRowTitle"), UiTextStyle::caption, white(0.92),
                          button);
        row.title->setText(localizedIfKey(clip.title));
        row.title->setWordWrap(true);
        texts->addWidget(row.title);
        if (clip.notes) {
            QLabel* notes = label(QStringLiteral("linkedClipRowNotes"), UiTextStyle::caption2,
                                  white(0.62), button);
            notes->setText(*clip.notes);
            notes->setWordWrap(true);
            texts->addWidget(notes);
        }
        content->addLayout(texts, 1);
        if (clip.isPlayable()) {
            QLabel* duration = label(QStringLiteral("linkedClipRowDuration"),
                                     UiTextStyle::caption2, white(0.45), button);
            duration->setFont(uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption2),
                                           UiFontWeight::regular, true));
            duration->setText(linkedClipDurationText(clip.startMs, clip.endMs));
            content->addWidget(duration, 0, Qt::AlignVCenter);
        }
        button->setMinimumHeight(content->sizeHint().height());
        row.button = button;
        rowLayout->addWidget(button, 1);

        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        const auto arrow = [&](const QString& symbol, const QString& help, bool enabled,
                               void (PlayLinkedClipsColumnView::*move)(int)) {
            auto* tool = new QToolButton(rowWidget);
            tool->setObjectName(symbol == QLatin1String("chevron.up")
                                    ? QStringLiteral("linkedClipRowUp")
                                    : QStringLiteral("linkedClipRowDown"));
            tool->setAutoRaise(true);
            tool->setFocusPolicy(Qt::NoFocus);
            tool->setFixedSize(22, 16);
            tool->setIcon(QIcon(uiSymbolPixmap(symbol, 9, white(0.55), devicePixelRatioF())));
            tool->setToolTip(localizedAppString(help));
            tool->setAccessibleName(tool->toolTip());
            tool->setEnabled(enabled);
            connect(tool, &QToolButton::clicked, this, [this, position, move] {
                (this->*move)(position);
            });
            arrows->addWidget(tool);
            return tool;
        };
        row.up = arrow(QStringLiteral("chevron.up"), QStringLiteral("diagram.subir.en.la.playlist"),
                       position > 0, &PlayLinkedClipsColumnView::moveLinkUp);
        row.down = arrow(QStringLiteral("chevron.down"),
                         QStringLiteral("diagram.bajar.en.la.playlist"),
                         position < m_resolvedClips.size() - 1,
                         &PlayLinkedClipsColumnView::moveLinkDown);
        rowLayout->addLayout(arrows);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, rowWidget);
        m_rows.append(row);
    }
    m_shownActiveIndex.reset();
    refreshRows();
}

void PlayLinkedClipsColumnView::refreshRows()
{
    const std::optional<int> active = m_playback->activeIndex();
    for (int position = 0; position < m_rows.size(); ++position) {
        const Row& row = m_rows.at(position);
        const PlayLinkedClip& clip = m_resolvedClips.at(position);
        const bool isActive = active == position;
        QString symbol = QStringLiteral("exclamationmark.triangle");
        QColor color = uiSystemOrange();
        if (clip.isPlayable()) {
            symbol = isActive ? QStringLiteral("play.circle.fill") : QStringLiteral("film");
            color = isActive ? uiColor(UiColor::accent) : uiColor(UiColor::secondary);
        }
        row.icon->setPixmap(uiSymbolPixmap(symbol, 16, color, devicePixelRatioF()));
        QFont font = row.title->font();
        font.setWeight(isActive ? QFont::DemiBold : QFont::Normal);
        row.title->setFont(font);
        const QColor fill =
            isActive ? uiColorWithOpacity(uiColor(UiColor::accent), 0.28) : white(0.08);
        row.button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px; }")
                .arg(cssColor(fill)));
    }
    m_shownActiveIndex = active;
}

void PlayLinkedClipsColumnView::refresh()
{
    const std::optional<PlayLinkedClip>& active = m_playback->activeClip();
    const QString prompt =
        localizedAppString(QStringLiteral("diagram.selecciona.un.clip.en.la.lista.o.reproducir.todo"));
    if (active) {
        m_headerTitle->setText(localizedIfKey(active->title));
        m_headerSubtitle->setText(localizedIfKey(active->sourceLabel) + QStringLiteral(" · ") +
                                  linkedClipDurationText(active->startMs, active->endMs));
        m_headerSubtitle->show();
    } else {
        m_headerTitle->setText(prompt);
        m_headerSubtitle->hide();
    }

    PlayLinkedClipPlaybackControls::Values values = linkedClipTransportValues(*m_playback);
    values.speedReverseLabel = speedReverseLabel();
    values.speedForwardLabel = speedForwardLabel();
    if (m_player->update(*m_playback, values)) {
        if (!m_resolvedClips.isEmpty() && !m_resolvedClips.first().isPlayable()) {
            const PlayLinkedClip& first = m_resolvedClips.first();
            m_player->card->present(QStringLiteral("exclamationmark.triangle"), uiSystemOrange(),
                                    first.title,
                                    first.unavailableMessage.value_or(
                                        QStringLiteral("diagram.clip.no.reproducible")));
        } else {
            m_player->card->present(QStringLiteral("film"), white(0.35), QString(), prompt);
        }
    }

    m_listSection->setVisible(!m_resolvedClips.isEmpty());
    m_listTitle->setText(
        localizedAppFormat(QStringLiteral("diagram.clips.n.fmt"), {qlonglong(m_resolvedClips.size())}));
    const int playable = playableCount();
    m_playAll->setVisible(playable >= 1);
    m_playAll->setText(playable == 1 ? localizedAppString(QStringLiteral("Reproducir"))
                                     : localizedAppString(QStringLiteral("diagram.reproducir.todos")));
    m_playAll->setToolTip(
        localizedAppString(playable == 1 ? QStringLiteral("diagram.reproduce.el.clip.enlazado")
                                         : QStringLiteral(
                                               "diagram.encadena.todos.los.clips.reproducibles")));
    m_playableLabel->setText(
        localizedAppFormat(QStringLiteral("diagram.n.reproducibles.fmt"), {qlonglong(playable)}));
    if (m_shownActiveIndex != m_playback->activeIndex())
        refreshRows();
}
