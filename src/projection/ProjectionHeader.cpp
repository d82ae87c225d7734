#include "projection/ProjectionHeader.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "projection/ProjectionViewController.h"
#include "ui/BrandingViews.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/KeyboardShortcutsPanel.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString rowObjectName(OutputLayoutMode mode)
{
    return QStringLiteral("projectionOutputLayoutRow_") + outputLayoutModeRawValue(mode);
}

} // namespace

QString projectionHeaderTitle(const ProjectionViewController& c)
{
    const QSet<QUuid>& selected = c.selectedLists();
    if (selected.size() == 1)
        for (const ProductionList& list : c.availableLists())
            if (list.id == *selected.begin())
                return localizedAppFormat(QStringLiteral("projection.titulo.con.nombre"),
                                          {list.name});
    if (selected.size() >= 2)
        return localizedAppFormat(QStringLiteral("projection.titulo.n.listas"),
                                  {qint64(selected.size())});
    const std::optional<ProductionList>& list =
        c.inputs().productionList ? c.inputs().productionList : c.selectedList();
    return list ? localizedAppFormat(QStringLiteral("projection.titulo.con.nombre"), {list->name})
                : localizedAppString(QStringLiteral("projection.modo"));
}

// --- Icon button ---------------------------------------------------------------------------------

ProjectionHeaderIconButton::ProjectionHeaderIconButton(const QString& objectName,
                                                       const QString& symbol, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(objectName);
    applyButtonLook(this, UiButtonLook::bordered);
    setFixedSize(40, 32);
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    setSymbol(symbol);
}

void ProjectionHeaderIconButton::setSymbol(const QString& symbol)
{
    if (m_label && symbol == m_symbol)
        return;
    m_symbol = symbol;
    delete m_label;
    m_label = new QuillmereWorkspaceHeaderIconLabel(symbol, this);
    layout()->addWidget(m_label);
    layout()->setAlignment(m_label, Qt::AlignCenter);
    m_label->show();
}

void ProjectionHeaderIconButton::setHelp(const QString& help)
{
    if (toolTip() == help)
        return;
    setToolTip(help);
    setAccessibleName(help);
}

// --- Output layout popover -----------------------------------------------------------------------

ProjectionOutputLayoutPopover::ProjectionOutputLayoutPopover(
    OutputLayoutMode current, std::function<void(OutputLayoutMode)> onChoose, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("projectionOutputLayoutPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A click on the layout button closes the popover and is not passed on to open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(200);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    for (const OutputLayoutMode mode : allOutputLayoutModes()) {
        auto* row = new QToolButton(this);
        row->setObjectName(rowObjectName(mode));
        row->setAutoRaise(true);
        row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QColor colour = uiColor(mode == current ? UiColor::accent : UiColor::primary);
        row->setText(localizedAppString(outputLayoutModeTitleKey(mode)));
        row->setIcon(QIcon(uiSymbolPixmap(outputLayoutModeSymbol(mode), 16, colour,
                                          devicePixelRatioF())));
        row->setStyleSheet(QStringLiteral("QToolButton { color: %1; padding: 4px 2px; }")
                               .arg(colour.name(QColor::HexArgb)));
        connect(row, &QToolButton::clicked, this, [onChoose, mode] { onChoose(mode); });
        column->addWidget(row);
    }
}

QToolButton* ProjectionOutputLayoutPopover::row(OutputLayoutMode mode) const
{
    return findChild<QToolButton*>(rowObjectName(mode));
}

// --- Header --------------------------------------------------------------------------------------

ProjectionHeader::ProjectionHeader(ProjectionViewController& controller,
                                   const ProjectionHeaderButtons& buttons,
                                   std::function<void()> onToggleOutputWindow, QWidget* parent)
    : QWidget(parent), m_controller(controller),
      m_onToggleOutputWindow(std::move(onToggleOutputWindow))
{
    setObjectName(QStringLiteral("projectionHeader"));
    uiFillBackground(this, UiColor::controlBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    row->addWidget(new QuillmereBrandMark(40, 28, 10, uiColor(UiColor::primary), this));
    row->addStretch(1);
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setWeight(QFont::DemiBold);
    m_title = new ElidedLabel(QString(), Qt::ElideMiddle, this);
    m_title->setObjectName(QStringLiteral("projectionTitle"));
    m_title->setFont(titleFont);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_title);
    row->addStretch(1);
    m_controls = new QHBoxLayout;
    m_controls->setSpacing(12);
    row->addLayout(m_controls);

    ProjectionViewController* c = &m_controller;
    m_showLinkedDiagram = addIconButton("projectionShowLinkedDiagram", QStringLiteral("sportscourt"));
    m_showLinkedDiagram->setCheckable(true);
    m_showLinkedDiagram->setHelp(
        localizedAppString(QStringLiteral("production.mostrar.jugada.enlazada.al.clip")));
    connect(m_showLinkedDiagram, &QPushButton::toggled, this, [this, c](bool on) {
        if (!m_refreshing)
            c->setShowLinkedDiagram(on);
    });
    m_animateDiagramSteps = addIconButton("projectionAnimateDiagramSteps",
                                          QStringLiteral("arrow.trianglehead.2.clockwise"));
    m_animateDiagramSteps->setCheckable(true);
    m_animateDiagramSteps->setHelp(localizedAppString(
        QStringLiteral("production.animar.pasos.del.diagrama.independiente.del.vide")));
    connect(m_animateDiagramSteps, &QPushButton::toggled, this, [this, c](bool on) {
        if (!m_refreshing)
            c->setAnimateDiagramSteps(on);
    });
    m_listsPanel = addIconButton("projectionListsPanelButton", QStringLiteral("sidebar.leading"));
    connect(m_listsPanel, &QPushButton::clicked, this,
            [c] { c->setShowFilters(!c->showFilters()); });
    m_outputWindow = addIconButton("projectionOutputWindowButton",
                                   QStringLiteral("rectangle.on.rectangle"));
    connect(m_outputWindow, &QPushButton::clicked, this, [this] {
        if (m_onToggleOutputWindow)
            m_onToggleOutputWindow();
    });
    m_outputLayout = addIconButton("projectionOutputLayout",
                                   outputLayoutModeSymbol(OutputLayoutMode::mirror));
    m_outputLayout->setHelp(localizedAppString(
        QStringLiteral("production.modo.pantalla.jugadores.puedes.elegir.video.diag")));
    connect(m_outputLayout, &QPushButton::clicked, this,
            [this] { setShowingOutputLayoutPopover(!isShowingOutputLayoutPopover()); });

    if (buttons.makeHelpButton)
        if (QWidget* help = buttons.makeHelpButton(this))
            m_controls->addWidget(help);
    if (buttons.makePreferencesButton)
        if (QWidget* preferences = buttons.makePreferencesButton(this))
            m_controls->addWidget(preferences);
    m_shortcuts = new QuillmereKeyboardShortcutsButton(
        QuillmereShortcutsSurface::projection, QuillmereKeyboardShortcutsButton::Style::bordered,
        this);
    m_shortcuts->setObjectName(QStringLiteral("projectionShortcutsButton"));
    connect(m_shortcuts, &QuillmereKeyboardShortcutsButton::presentedChanged, this,
            [this, c](bool presented) {
                if (!m_refreshing && presented != c->showingProjectionShortcutsHelp())
                    c->toggleShortcutsHelp();
            });
    m_controls->addWidget(m_shortcuts);
    m_back = new QPushButton(localizedAppString(QStringLiteral("production.volver")), this);
    m_back->setObjectName(QStringLiteral("projectionBack"));
    applyButtonLook(m_back, UiButtonLook::prominent);
    connect(m_back, &QPushButton::clicked, this, [c] {
        if (const auto& onBack = c->inputs().onBack)
            onBack();
    });
    m_controls->addWidget(m_back);
}

ProjectionHeaderIconButton* ProjectionHeader::addIconButton(const char* objectName,
                                                            const QString& symbol)
{
    auto* button = new ProjectionHeaderIconButton(QString::fromLatin1(objectName), symbol, this);
    m_controls->addWidget(button);
    return button;
}

void ProjectionHeader::refresh()
{
    m_refreshing = true;
    const ProjectionViewController& c = m_controller;
    // Unchanged titles are not set again: a new text lays the header out anew.
    if (const QString title = projectionHeaderTitle(c); title != m_title->text())
        m_title->setText(title);
    const bool hasList = c.inputs().productionList || c.selectedList();
    const bool projecting = hasList && !c.filteredItems().isEmpty();
    const bool linked = projecting && c.currentItemHasLinkedPlay();
    m_showLinkedDiagram->setVisible(linked);
    m_animateDiagramSteps->setVisible(linked);
    m_showLinkedDiagram->setSymbol(c.showLinkedDiagram() ? QStringLiteral("sportscourt.fill")
                                                         : QStringLiteral("sportscourt"));
    m_showLinkedDiagram->setChecked(c.showLinkedDiagram());
    m_animateDiagramSteps->setChecked(c.animateDiagramSteps());
    m_animateDiagramSteps->setEnabled(c.showLinkedDiagram());
    for (QWidget* control : {static_cast<QWidget*>(m_listsPanel), static_cast<QWidget*>(m_outputWindow),
                             static_cast<QWidget*>(m_outputLayout)})
        control->setVisible(projecting);
    m_listsPanel->setSymbol(c.showFilters() ? QStringLiteral("sidebar.leading")
                                            : QStringLiteral("rectangle.leadinghalf.filled"));
    m_listsPanel->setHelp(
        localizedAppString(c.showFilters() ? QStringLiteral("production.ocultar.panel.de.listas")
                                           : QStringLiteral("production.mostrar.panel.de.listas")));
    const bool windowOpen = c.outputWindow() != nullptr;
    m_outputWindow->setSymbol(windowOpen ? QStringLiteral("rectangle.on.rectangle.fill")
                                         : QStringLiteral("rectangle.on.rectangle"));
    m_outputWindow->setHelp(localizedAppString(
        windowOpen
            ? QStringLiteral("production.cerrar.ventana.para.jugadores")
            : QStringLiteral("production.abrir.espejo.para.jugadores.mismo.contenido.que.")));
    m_outputLayout->setSymbol(outputLayoutModeSymbol(c.outputLayoutMode()));
    if (!projecting)
        setShowingOutputLayoutPopover(false);
    m_shortcuts->setPresented(c.showingProjectionShortcutsHelp());
    m_refreshing = false;
}

void ProjectionHeader::setShowingOutputLayoutPopover(bool showing)
{
    if (showing == isShowingOutputLayoutPopover())
        return;
    if (!showing) {
        m_popover->close();
        return;
    }
    m_popover = new ProjectionOutputLayoutPopover(
        m_controller.outputLayoutMode(), [this](OutputLayoutMode mode) { chooseOutputLayout(mode); },
        m_outputLayout);
    m_popover->adjustSize();
    // Under its button, kept on the button's screen.
    QPoint origin = m_outputLayout->mapToGlobal(
        QPoint(m_outputLayout->width() / 2 - m_popover->width() / 2, m_outputLayout->height() + 4));
    if (const QScreen* screen = m_outputLayout->screen()) {
        const QRect room = screen->availableGeometry();
        origin.setX(std::clamp(origin.x(), room.left(),
                               std::max(room.left(), room.right() - m_popover->width())));
    }
    m_popover->move(origin);
    m_popover->show();
}

void ProjectionHeader::chooseOutputLayout(OutputLayoutMode mode)
{
    // Applied again even when it is the current one.
    m_controller.setOutputLayoutMode(mode);
    setShowingOutputLayoutPopover(false);
}
