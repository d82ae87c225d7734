#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"

#include "buttonpanel/FlowLayout.h"
#include "diagram/editor/PlayDiagramColorMenu.h"
#include "diagram/editor/PlayDiagramEditorCommands.h"
#include "diagram/editor/PlayDiagramEditorTools.h"
#include "diagram/editor/PlayDiagramGridZoomToolbar.h"
#include "diagram/editor/PlayDiagramPassTool.h"
#include "diagram/editor/PlayDiagramPlayerPickers.h"
#include "diagram/editor/PlayDiagramToolPopover.h"
#include "diagram/editor/PlayDiagramToolRowLayout.h"
#include "diagram/editor/PlayDiagramTypographyMenu.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int rowSpacing = 8;

QFrame* toolDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(22);
    return line;
}

QString activeStyle(bool active, double opacity)
{
    if (!active)
        return QString();
    const QColor tint = uiColorWithOpacity(uiColor(UiColor::accent), opacity);
    return QStringLiteral("QToolButton { background: %1; border-radius: 6px; }")
        .arg(tint.name(QColor::HexArgb));
}

} // namespace

PlayDiagramEditorHeaderToolbar::PlayDiagramEditorHeaderToolbar(PlayDiagramEditorState& editor,
                                                               Options options, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_options(std::move(options))
{
    setObjectName(QStringLiteral("headerToolbar"));
    auto* row = new PlayDiagramToolRowLayout(rowSpacing, this);

    m_undo = addButton(QStringLiteral("undoButton"), QStringLiteral("arrow.uturn.backward"), {});
    m_undo->setToolTip(localizedAppString(QStringLiteral("diagram.deshacer.z")));
    m_undo->setAccessibleName(m_undo->toolTip());
    m_undo->setFixedSize(28, 24);
    connect(m_undo, &QToolButton::clicked, this, [this] {
        m_editor.performUndoRedo(false);
        acted();
    });
    m_redo = addButton(QStringLiteral("redoButton"), QStringLiteral("arrow.uturn.forward"), {});
    m_redo->setToolTip(localizedAppString(QStringLiteral("diagram.rehacer.z")));
    m_redo->setAccessibleName(m_redo->toolTip());
    m_redo->setFixedSize(28, 24);
    connect(m_redo, &QToolButton::clicked, this, [this] {
        m_editor.performUndoRedo(true);
        acted();
    });
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    row->addWidget(toolDivider(this));

    for (PlayDiagramTool tool : {PlayDiagramTool::select, PlayDiagramTool::draw}) {
        const std::optional<QChar> letter = toolShortcutLetter(tool);
        QToolButton* button =
            addButton(QStringLiteral("tool_") + QString::number(int(tool)), systemImage(tool),
                      letter ? QString(*letter) : QString());
        button->setToolTip(toolHelpText(tool));
        button->setAccessibleName(button->toolTip());
        button->setProperty("tool", int(tool));
        connect(button, &QToolButton::clicked, this, [this, tool] {
            m_editor.setTool(tool);
            m_editor.takeKeyboardFromNotes();
            acted();
        });
        m_tools.append(button);
        row->addWidget(button);
    }
    row->addWidget(toolDivider(this));

    m_palette = addButton(QStringLiteral("paletteButton"), QStringLiteral("person.3"),
                          localizedAppString(QStringLiteral("diagram.posiciones")));
    m_palette->setToolTip(
        localizedAppString(QStringLiteral("diagram.mostrar.u.ocultar.paleta.de.jugadores")));
    connect(m_palette, &QToolButton::clicked, this, [this] {
        togglePlayerPalette(m_editor);
        acted();
    });
    m_ballTitle = localizedAppString(QStringLiteral("🏀")) + u' '
                  + localizedAppString(QStringLiteral("diagram.balon"));
    m_ball = addButton(QStringLiteral("ballButton"), {}, m_ballTitle);
    m_ball->setToolTip(localizedAppString(QStringLiteral("diagram.balon.al.jugador.seleccionado.b")));
    connect(m_ball, &QToolButton::clicked, this, [this] {
        m_editor.applyBallAction();
        acted();
    });
    m_handoff = addButton(QStringLiteral("handoffButton"), {},
                          localizedAppString(QStringLiteral("diagram.mano.a.mano")));
    m_handoff->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_handoff->setIconSize(PlayDiagramHandoffIcon::frameSize);
    m_handoff->setToolTip(localizedAppString(
        QStringLiteral("diagram.clic.en.la.pista.para.colocar.el.marcador.de.man")));
    connect(m_handoff, &QToolButton::clicked, this, [this] {
        activateHandoffTool(m_editor);
        m_editor.takeKeyboardFromNotes();
        acted();
    });
    m_pass = new PlayDiagramPassMenuButton(m_editor, this);
    connect(m_pass, &PlayDiagramPassMenuButton::edited, this, [this] {
        m_editor.takeKeyboardFromNotes();
        acted();
    });
    m_zones = addButton(QStringLiteral("zonesButton"), QStringLiteral("square.on.circle"),
                        localizedAppString(QStringLiteral("diagram.zonas")));
    m_zones->setToolTip(localizedAppString(
        QStringLiteral("diagram.sombrear.una.zona.del.campo.arrastrar.para.dibuj")));
    m_zones->setPopupMode(QToolButton::InstantPopup);
    auto* zoneMenu = new QMenu(m_zones);
    zoneMenu->setObjectName(QStringLiteral("zonesMenu"));
    const QStringList zoneSymbols{QStringLiteral("rectangle.fill"), QStringLiteral("circle.fill"),
                                  QStringLiteral("oval.fill"), QStringLiteral("triangle.fill")};
    const QList<PlayZoneKind> kinds = allPlayZoneKinds();
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const PlayZoneKind kind = kinds.at(i);
        QAction* action = zoneMenu->addAction(uiSymbolIcon(zoneSymbols.value(i)),
                                              localizedAppString(titleKey(kind)));
        connect(action, &QAction::triggered, this, [this, kind] {
            activateZoneTool(m_editor, kind);
            m_editor.takeKeyboardFromNotes();
            acted();
        });
    }
    m_zones->setMenu(zoneMenu);
    m_text = addButton(QStringLiteral("textToolButton"), QStringLiteral("text.alignleft"),
                       localizedAppString(QStringLiteral("diagram.texto")));
    m_text->setToolTip(
        localizedAppString(QStringLiteral("diagram.colocar.texto.multilinea.en.la.pista.t")));
    connect(m_text, &QToolButton::clicked, this, [this] {
        activateTextTool(m_editor);
        m_editor.takeKeyboardFromNotes();
        acted();
    });

    m_color = addButton(QStringLiteral("colorButton"), QStringLiteral("paintpalette"),
                        localizedAppString(QStringLiteral("diagram.color")));
    connect(m_color, &QToolButton::clicked, this,
            &PlayDiagramEditorHeaderToolbar::toggleColorPopover);
    m_typography = addButton(QStringLiteral("typographyButton"), QStringLiteral("textformat"),
                             localizedAppString(QStringLiteral("diagram.tipografia")));
    connect(m_typography, &QToolButton::clicked, this,
            &PlayDiagramEditorHeaderToolbar::toggleTypographyPopover);

    m_colorMenu = new PlayDiagramColorMenu(m_editor);
    m_colorPopover = new PlayDiagramToolPopover(m_colorMenu, this);
    m_colorPopover->setObjectName(QStringLiteral("colorPopover"));
    m_colorPopover->onHidden = [this] { m_editor.showColorPopover = false; };
    connect(m_colorMenu, &PlayDiagramColorMenu::edited, this, &PlayDiagramEditorHeaderToolbar::acted);
    m_typographyMenu = new PlayDiagramTypographyMenu(m_editor, m_options.showAllPlayerCircles);
    m_typographyPopover = new PlayDiagramToolPopover(m_typographyMenu, this);
    m_typographyPopover->setObjectName(QStringLiteral("typographyPopover"));
    m_typographyPopover->onHidden = [this] { m_editor.showTypographyPopover = false; };
    connect(m_typographyMenu, &PlayDiagramTypographyMenu::edited, this,
            &PlayDiagramEditorHeaderToolbar::acted);

    m_titled = {m_palette, m_ball, m_handoff, m_pass, m_zones, m_text, m_color, m_typography};
    for (QToolButton* button : std::as_const(m_titled))
        row->addWidget(button);

    m_deleteDivider = toolDivider(this);
    m_delete = addButton(QStringLiteral("deleteSelectionButton"), QStringLiteral("trash"), {});
    m_delete->setAccessibleName(localizedAppString(QStringLiteral("app.eliminar")));
    connect(m_delete, &QToolButton::clicked, this, [this] {
        m_editor.deleteSelection();
        acted();
    });
    row->addWidget(m_deleteDivider);
    row->addWidget(m_delete);

    m_label = new QLineEdit(this);
    m_label->setObjectName(QStringLiteral("playerLabelField"));
    m_label->setPlaceholderText(QStringLiteral("#"));
    m_label->setFixedWidth(48);
    connect(m_label, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_editor.editingPlayerLabel = text; });
    connect(m_label, &QLineEdit::returnPressed, this, [this] {
        commitPlayerLabelEdit(m_editor);
        acted();
    });
    row->addWidget(m_label);

    if (m_options.showsEmbeddedViewModeToolbar && !m_editor.bindings.clipsReviewLayout) {
        row->addWidget(toolDivider(this));
        m_gridZoom = new PlayDiagramGridZoomToolbar(m_editor.bindings.showGridView,
                                                    m_options.diagramZoomPercent, false, this);
        connect(m_gridZoom, &PlayDiagramGridZoomToolbar::changed, this,
                &PlayDiagramEditorHeaderToolbar::changed);
        row->addWidget(m_gridZoom);
    }
    refresh();
}

QToolButton* PlayDiagramEditorHeaderToolbar::addButton(const QString& name, const QString& symbol,
                                                       const QString& title)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    if (!symbol.isEmpty())
        button->setIcon(uiSymbolIcon(symbol));
    button->setText(title);
    button->setToolButtonStyle(title.isEmpty() ? Qt::ToolButtonIconOnly
                               : symbol.isEmpty() ? Qt::ToolButtonTextOnly
                                                  : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(title.isEmpty());
    if (!title.isEmpty())
        button->setAccessibleName(title);
    return button;
}

QToolButton* PlayDiagramEditorHeaderToolbar::toolButton(PlayDiagramTool tool) const
{
    for (QToolButton* button : m_tools) {
        if (button->property("tool").toInt() == int(tool))
            return button;
    }
    return nullptr;
}

void PlayDiagramEditorHeaderToolbar::acted()
{
    refresh();
    emit changed();
}

void PlayDiagramEditorHeaderToolbar::toggleColorPopover()
{
    if (m_colorPopover->isVisible()) {
        m_colorPopover->hide();
        return;
    }
    m_editor.showColorPopover = true;
    m_colorMenu->refresh();
    m_colorPopover->showUnder(m_color);
}

void PlayDiagramEditorHeaderToolbar::toggleTypographyPopover()
{
    if (m_typographyPopover->isVisible()) {
        m_typographyPopover->hide();
        return;
    }
    m_editor.showTypographyPopover = true;
    m_typographyMenu->refreshDisplayedSize();
    m_typographyPopover->showUnder(m_typography);
}

void PlayDiagramEditorHeaderToolbar::refresh()
{
    m_undo->setEnabled(m_editor.undoStack.canUndo());
    m_redo->setEnabled(m_editor.undoStack.canRedo());
    for (QToolButton* button : m_tools)
        button->setStyleSheet(
            activeStyle(button->property("tool").toInt() == int(m_editor.tool), 0.15));
    m_palette->setIcon(uiSymbolIcon(m_editor.showPlayerPalette ? QStringLiteral("person.3.fill")
                                                               : QStringLiteral("person.3")));
    m_ball->setEnabled(canApplyBallAction(m_editor));
    const bool handoff = m_editor.tool == PlayDiagramTool::handoff;
    m_handoff->setStyleSheet(activeStyle(handoff, 0.15));
    const QColor handoffColor = uiColor(handoff ? UiColor::accent : UiColor::primary, palette());
    if (handoffColor != m_handoffIconColor) {
        m_handoffIconColor = handoffColor;
        m_handoff->setIcon(PlayDiagramHandoffIcon::pixmap(handoffColor, devicePixelRatioF()));
    }
    m_text->setStyleSheet(activeStyle(m_editor.tool == PlayDiagramTool::text, 0.15));
    m_zones->setStyleSheet(activeStyle(m_editor.tool == PlayDiagramTool::zone, 0.15));
    m_pass->refresh();
    const bool selection = !m_editor.selectedElements.isEmpty();
    m_color->setToolTip(localizedAppString(
        selection ? QStringLiteral("diagram.cambia.el.color.de.la.seleccion")
                  : QStringLiteral("diagram.cambia.el.color.de.todo.el.cuadro")));
    m_typography->setToolTip(localizedAppString(typographyHelpKey(m_editor)));
    m_deleteDivider->setVisible(selection);
    m_delete->setVisible(selection);
    const bool singlePlayer = m_editor.ballActionTargetPlayerId().has_value();
    m_label->setVisible(singlePlayer);
    if (singlePlayer && !m_label->hasFocus())
        m_label->setText(m_editor.editingPlayerLabel);
    m_colorMenu->refresh();
    m_typographyMenu->refresh();
    if (m_gridZoom)
        m_gridZoom->refresh();
    measureTitles();
    if (isVisible())
        showTitles(iconOnlyCountFor(width()));
}

void PlayDiagramEditorHeaderToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    measureTitles();
    showTitles(iconOnlyCountFor(width()));
}

void PlayDiagramEditorHeaderToolbar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Its font and style are those of the window now.
    measureTitles();
    updateGeometry();
}

int PlayDiagramEditorHeaderToolbar::heightForWidth(int width) const
{
    // Asked while the column is laid out, before this toolbar gets the width: the titles that
    // width will show count already, so the row takes its final height in one pass.
    const QList<QSize> sizes = itemSizes(iconOnlyCountFor(width), true);
    return FlowLayout::arrange(sizes, std::max(width, 1), rowSpacing).height;
}

void PlayDiagramEditorHeaderToolbar::measureTitles()
{
    m_titledSizes.resize(m_titled.size());
    for (qsizetype i = 0; i < m_titled.size(); ++i) {
        QToolButton* button = m_titled.at(i);
        TitledSizes& sizes = m_titledSizes[i];
        const QString title = button == m_ball ? m_ballTitle : button->text();
        const bool wasIconOnly = i >= m_titled.size() - m_iconOnlyCount;
        const auto size = [button] {
            return button->sizeHint()
                .expandedTo(button->minimumSizeHint())
                .expandedTo(button->minimumSize())
                .boundedTo(button->maximumSize());
        };
        // Measured again when the title, the font or the style changed what the button takes.
        if (sizes.text == title && size() == (wasIconOnly ? sizes.iconOnly : sizes.titled))
            continue;
        const auto look = [this, button, &title, &size](bool iconOnly) {
            if (button == m_ball)
                button->setText(iconOnly ? title.section(u' ', 0, 0) : title);
            else
                button->setToolButtonStyle(iconOnly ? Qt::ToolButtonIconOnly
                                                    : Qt::ToolButtonTextBesideIcon);
            return size();
        };
        sizes.text = title;
        sizes.iconOnly = look(true);
        sizes.titled = look(false);
        look(wasIconOnly);
    }
}

QList<QSize> PlayDiagramEditorHeaderToolbar::itemSizes(int iconOnly, bool shownOnly) const
{
    const qsizetype firstIconOnly = m_titled.size() - iconOnly;
    QList<QSize> sizes;
    for (int i = 0; i < layout()->count(); ++i) {
        QLayoutItem* item = layout()->itemAt(i);
        QWidget* widget = item->widget();
        if (!widget || (shownOnly && widget->isHidden()))
            continue;
        // Separators and other widgets share the row: only a button can be a titled tool.
        const auto* button = qobject_cast<QToolButton*>(widget);
        const qsizetype titled = button ? m_titled.indexOf(button) : -1;
        if (titled >= 0 && titled < m_titledSizes.size()) {
            const TitledSizes& known = m_titledSizes.at(titled);
            sizes.append(titled < firstIconOnly ? known.titled : known.iconOnly);
        } else if (!widget->isHidden()) {
            sizes.append(item->sizeHint());
        } else {
            // A hidden item's layout entry is empty: its widget tells what it would take.
            sizes.append(widget->sizeHint().expandedTo(widget->minimumSizeHint())
                             .expandedTo(widget->minimumSize())
                             .boundedTo(widget->maximumSize()));
        }
    }
    return sizes;
}

int PlayDiagramEditorHeaderToolbar::iconOnlyCountFor(int width) const
{
    // Every item counts, shown or not, so that a selection showing the delete button and the
    // label field leaves the titles as they are.
    const auto oneLine = [this](int iconOnly) {
        const QList<QSize> sizes = itemSizes(iconOnly, false);
        int total = rowSpacing * std::max(0, int(sizes.size()) - 1);
        for (const QSize& size : sizes)
            total += size.width();
        return total;
    };
    int iconOnly = 0;
    while (iconOnly < m_titled.size() && oneLine(iconOnly) > width)
        ++iconOnly;
    return iconOnly;
}

void PlayDiagramEditorHeaderToolbar::showTitles(int iconOnly)
{
    const qsizetype firstIconOnly = m_titled.size() - iconOnly;
    for (qsizetype i = 0; i < m_titled.size(); ++i) {
        QToolButton* button = m_titled.at(i);
        const bool titled = i < firstIconOnly;
        if (button == m_ball) {
            // The ball's icon is the first character of its title.
            const QString text = titled ? m_ballTitle : m_ballTitle.section(u' ', 0, 0);
            if (button->text() != text)
                button->setText(text);
            continue;
        }
        const Qt::ToolButtonStyle style =
            titled ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        if (button->toolButtonStyle() != style)
            button->setToolButtonStyle(style);
    }
    m_iconOnlyCount = iconOnly;
}

PlayDiagramEditorStepBar::PlayDiagramEditorStepBar(PlayDiagramEditorState& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("stepBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addStepButton"));
    m_add->setIcon(uiSymbolIcon(QStringLiteral("arrow.right.doc.on.clipboard")));
    m_add->setText(localizedAppString(QStringLiteral("diagram.flow.next")));
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setToolTip(localizedAppString(
        QStringLiteral("diagram.anade.un.cuadro.nuevo.con.continuidad.automatica")));
    connect(m_add, &QToolButton::clicked, this, [this] {
        addStepFromGrid(m_editor);
        refresh();
        emit changed();
    });
    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("deleteStepButton"));
    m_delete->setIcon(uiSymbolIcon(QStringLiteral("trash")));
    m_delete->setText(localizedAppString(QStringLiteral("diagram.eliminar.cuadro")));
    m_delete->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        deleteCurrentStepFromStepBar(m_editor);
        refresh();
        emit changed();
    });
    const QColor tertiary = uiColor(UiColor::tertiary, palette());
    auto* dot = new QLabel(localizedAppString(QStringLiteral("·")), this);
    uiApplyTextColor(dot, tertiary);
    auto* hint = new QLabel(
        localizedAppString(QStringLiteral("diagram.paleta.1.clic.espacio.play.pausa.esc.cuadros")),
        this);
    hint->setObjectName(QStringLiteral("stepBarHint"));
    hint->setFont(uiFont(UiTextStyle::caption2));
    uiApplyTextColor(hint, tertiary);
    row->addWidget(m_add);
    row->addWidget(m_delete);
    row->addWidget(dot);
    row->addWidget(hint);
    row->addStretch(1);
    refresh();
}

void PlayDiagramEditorStepBar::refresh()
{
    m_delete->setVisible(m_editor.play().steps.size() >= 2);
}
