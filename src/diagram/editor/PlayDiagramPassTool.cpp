#include "diagram/editor/PlayDiagramPassTool.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/NameOrdering.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

std::optional<QUuid> effectivePasserId(const PlayDiagramEditorState& editor)
{
    if (editor.passComposerFromPlayerId)
        return editor.passComposerFromPlayerId;
    if (const std::optional<QUuid> selected = editor.ballActionTargetPlayerId())
        return selected;
    for (const PlayPlayer& player : editor.currentStep().players) {
        if (player.hasBall)
            return player.id;
    }
    return std::nullopt;
}

QString passMenuTitle(const PlayDiagramEditorState& editor)
{
    const QString title = localizedAppString(QStringLiteral("diagram.pase"));
    if (editor.tool != PlayDiagramTool::pass)
        return title;
    const std::optional<QUuid> passer = effectivePasserId(editor);
    const PlayStep step = editor.currentStep();
    const PlayPlayer* player = passer ? step.player(*passer) : nullptr;
    return player ? title + QStringLiteral(" \u00B7 ") + player->label : title;
}

void activatePassTool(PlayDiagramEditorState& editor)
{
    editor.tool = PlayDiagramTool::pass;
    editor.strokePaletteVisible = false;
    editor.showPlayerPalette = false;
    editor.pendingPlayerLabel.reset();
    editor.clearDrawingPreviews();
    editor.handoffHoverPreview.reset();
}

void setPasser(PlayDiagramEditorState& editor, const QUuid& playerId)
{
    activatePassTool(editor);
    editor.passComposerFromPlayerId = playerId;
}

void clearChosenPasser(PlayDiagramEditorState& editor)
{
    activatePassTool(editor);
    editor.passComposerFromPlayerId.reset();
}

void createPass(PlayDiagramEditorState& editor, const QUuid& passerId, const QUuid& receiverId)
{
    editor.createPass(passerId, receiverId);
}

QList<PlayPlayer> playersSortedByLabel(const QList<PlayPlayer>& players)
{
    QList<PlayPlayer> sorted = players;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PlayPlayer& a, const PlayPlayer& b) {
        return localizedStandardLessThan(a.label, b.label);
    });
    return sorted;
}

PlayDiagramPassMenuButton::PlayDiagramPassMenuButton(PlayDiagramEditorState& editor,
                                                     QWidget* parent)
    : QToolButton(parent), m_editor(editor), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("passMenuButton"));
    setIcon(uiSymbolIcon(QStringLiteral("line.diagonal.arrow")));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setToolTip(localizedAppString(
        QStringLiteral("diagram.elige.el.receptor.por.numero.o.haz.clic.en.la.pi")));
    m_menu->setObjectName(QStringLiteral("passMenu"));
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &PlayDiagramPassMenuButton::rebuildMenu);
    refresh();
}

void PlayDiagramPassMenuButton::refresh()
{
    setText(passMenuTitle(m_editor));
    setAccessibleName(text());
    update();
}

void PlayDiagramPassMenuButton::rebuildMenu()
{
    m_menu->clear();
    const auto acted = [this] {
        refresh();
        emit edited();
    };
    QAction* hint =
        m_menu->addAction(localizedAppString(QStringLiteral("diagram.clic.en.receptor.en.la.pista")));
    connect(hint, &QAction::triggered, this, [this, acted] {
        activatePassTool(m_editor);
        acted();
    });
    m_menu->addSeparator();
    const PlayStep step = m_editor.currentStep();
    if (step.players.size() < 2) {
        m_menu->addAction(localizedAppString(QStringLiteral("diagram.necesitas.al.menos.2.jugadores")))
            ->setEnabled(false);
        return;
    }
    const std::optional<QUuid> passerId = effectivePasserId(m_editor);
    const PlayPlayer* passer = passerId ? step.player(*passerId) : nullptr;
    const QList<PlayPlayer> sorted = playersSortedByLabel(step.players);
    if (passer) {
        const QUuid from = passer->id;
        m_menu->addSection(localizedAppFormat(QStringLiteral("Desde jugador %@"), {passer->label}));
        QList<PlayPlayer> receivers;
        for (const PlayPlayer& player : sorted) {
            if (player.id != from)
                receivers.append(player);
        }
        if (receivers.isEmpty()) {
            m_menu->addAction(localizedAppString(QStringLiteral("diagram.sin.receptor.disponible")))
                ->setEnabled(false);
        }
        for (const PlayPlayer& receiver : receivers) {
            QAction* action =
                m_menu->addAction(localizedAppFormat(QStringLiteral("Pase a %@"), {receiver.label}));
            action->setObjectName(QStringLiteral("passTo_") + receiver.id.toString(QUuid::WithoutBraces));
            const QUuid to = receiver.id;
            connect(action, &QAction::triggered, this, [this, from, to, acted] {
                activatePassTool(m_editor);
                createPass(m_editor, from, to);
                acted();
            });
        }
        m_menu->addSeparator();
        connect(m_menu->addAction(localizedAppString(QStringLiteral("diagram.elegir.otro.pasador"))),
                &QAction::triggered, this, [this, acted] {
                    clearChosenPasser(m_editor);
                    acted();
                });
        return;
    }
    m_menu->addSection(localizedAppString(
        QStringLiteral("diagram.asigna.el.balon.o.haz.clic.en.el.pasador.en.la.p")));
    for (const PlayPlayer& player : sorted) {
        QAction* action =
            m_menu->addAction(localizedAppFormat(QStringLiteral("Pasador: %@"), {player.label}));
        action->setObjectName(QStringLiteral("passer_") + player.id.toString(QUuid::WithoutBraces));
        const QUuid id = player.id;
        connect(action, &QAction::triggered, this, [this, id, acted] {
            setPasser(m_editor, id);
            acted();
        });
    }
}

void PlayDiagramPassMenuButton::paintEvent(QPaintEvent* event)
{
    if (m_editor.tool == PlayDiagramTool::pass) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, uiColorWithOpacity(uiColor(UiColor::accent, palette()), 0.14));
    }
    QToolButton::paintEvent(event);
}
