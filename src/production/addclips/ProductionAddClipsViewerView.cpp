#include "production/addclips/ProductionAddClipsViewerView.h"

#include "court/CourtPistaKeyboardMonitorView.h"
#include "marking/MarkingViewerPanel.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum Page { emptyPage, playerPage };

QColor white(double opacity)
{
    return uiColorWithOpacity(Qt::white, opacity);
}

QLabel* whiteLabel(const QString& text, const QFont& font, double opacity, QWidget* parent)
{
    auto* label = makeStyledLabel(text, font, white(opacity), true, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ProductionAddClipsViewerView::ProductionAddClipsViewerView(ProductionAddClipsSession& session,
                                                           ProductionAddClipsViewerServices services,
                                                           QWidget* parent)
    : QWidget(parent),
      m_controller(std::make_unique<ProductionAddClipsViewerController>(session, std::move(services)))
{
    setObjectName(QStringLiteral("productionAddClipsViewer"));
    setMinimumSize(480, 320);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->insertWidget(emptyPage, buildEmptyState());
    m_stack->insertWidget(playerPage, buildPlayerPage());
    root->addWidget(m_stack);

    m_keyMonitor = CourtPistaKeyboardShortcutsHook::attach(
        this, [this](QKeyEvent& event, QWidget* window) {
            return m_controller->handleKey(
                keyEventInfo(event), CourtPistaKeyboardMonitorView::isTextInputFirstResponder(window));
        });
    m_controller->installKeyHandler();

    connect(m_controller.get(), &ProductionAddClipsViewerController::changed, this,
            &ProductionAddClipsViewerView::refresh);
    connect(m_controller.get(), &ProductionAddClipsViewerController::playerChanged, this,
            &ProductionAddClipsViewerView::refreshPlayer);
    connect(&session, &ProductionAddClipsSession::changed, this, &ProductionAddClipsViewerView::refresh);
    refreshPlayer();
}

ProductionAddClipsViewerView::~ProductionAddClipsViewerView()
{
    // The window closes: the timeline window's keys no longer reach a player.
    if (m_surface)
        m_surface->setPlayer(nullptr);
    m_controller->disappear();
}

QWidget* ProductionAddClipsViewerView::buildEmptyState()
{
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("addClipsViewerEmpty"));
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(new UiSymbolView(QStringLiteral("play.rectangle"), white(0.35), 36, 0, empty),
                      0, Qt::AlignHCenter);
    column->addWidget(whiteLabel(localizedAppString(QStringLiteral("production.pulsa.una.marca.en.la.timeline")),
                                 uiFont(UiTextStyle::subheadline), 0.55, empty));
    column->addWidget(whiteLabel(localizedAppString(QStringLiteral("production.j.k.l.espacio.n.m.g.h.flechas")),
                                 uiFont(UiTextStyle::caption), 0.35, empty));
    column->addStretch(1);
    return empty;
}

QWidget* ProductionAddClipsViewerView::buildPlayerPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("addClipsViewerPlayer"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without OpenGL (the offscreen platform) the picture stays black; everything else works.
    if (MarkingViewerPanel::canShowPlayerSurfaces()) {
        m_surface = new PlayerSurface(page);
        m_surface->setObjectName(QStringLiteral("addClipsViewerSurface"));
        column->addWidget(m_surface, 1);
    } else {
        auto* black = new QWidget(page);
        black->setObjectName(QStringLiteral("addClipsViewerBlack"));
        column->addWidget(black, 1);
    }

    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("addClipsViewerTransport"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0, 0, 0, 217));
    bar->setPalette(barPalette);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    m_caption = makeStyledLabel({}, uiFont(UiTextStyle::caption), white(0.85), true, bar);
    m_caption->setObjectName(QStringLiteral("addClipsViewerCaption"));
    m_caption->setMaximumHeight(2 * m_caption->fontMetrics().lineSpacing() + 2);
    row->addWidget(m_caption, 1);
    QFont badgeFont = uiFont(UiTextStyle::caption, true);
    badgeFont.setWeight(QFont::DemiBold);
    m_badge = makeStyledLabel({}, badgeFont, white(0.7), false, bar);
    m_badge->setObjectName(QStringLiteral("addClipsViewerSpeedBadge"));
    row->addWidget(m_badge);
    m_playPause = new QToolButton(bar);
    m_playPause->setObjectName(QStringLiteral("addClipsViewerPlayPause"));
    m_playPause->setAutoRaise(true);
    m_playPause->setFixedSize(32, 28);
    m_playPause->setIconSize(QSize(13, 13));
    m_playPause->setFocusPolicy(Qt::NoFocus);
    m_playPause->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    connect(m_playPause, &QToolButton::clicked, this, [this] {
        if (const auto mark = m_controller->previewMark())
            m_controller->togglePlayPause(*mark);
    });
    row->addWidget(m_playPause);
    column->addWidget(bar);
    return page;
}

bool ProductionAddClipsViewerView::showsPlayerPage() const
{
    return m_stack->currentIndex() == playerPage;
}

void ProductionAddClipsViewerView::refreshPlayer()
{
    if (m_surface) {
        AppStatePlayer* player = m_controller->player();
        m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    }
    refresh();
}

void ProductionAddClipsViewerView::refresh()
{
    const bool showsPlayer = m_controller->showsPlayer();
    m_stack->setCurrentIndex(showsPlayer ? playerPage : emptyPage);
    if (!showsPlayer)
        return;
    const auto caption = m_controller->previewCaption();
    m_caption->setText(caption.value_or(QString()));
    m_caption->setVisible(caption.has_value());
    const auto badge = m_controller->speedBadgeText();
    m_badge->setText(badge.value_or(QString()));
    m_badge->setVisible(badge.has_value());
    const bool playing = m_controller->isPlaying();
    const QString symbol = playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    if (m_playPause->property("symbol").toString() != symbol) {
        m_playPause->setProperty("symbol", symbol);
        m_playPause->setIcon(QIcon(uiSymbolPixmap(symbol, 13, Qt::white, devicePixelRatioF())));
    }
    const QString tip = localizedAppString(playing ? QStringLiteral("production.pausar.k.espacio")
                                                   : QStringLiteral("production.reproducir.k.espacio"));
    m_playPause->setToolTip(tip);
    m_playPause->setAccessibleName(tip);
}
