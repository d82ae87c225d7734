#include "marking/MarkingAnalysisHeader.h"

#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWindowManager.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "ui/BrandingViews.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A help text: a key's text when it is a key, else the text itself.
QString help(const char* key)
{
    return localizedIfKey(QString::fromUtf8(key));
}

QAction* addEntry(QMenu* menu, const char* key, std::function<void()> action,
                  const QString& symbol = {})
{
    QAction* entry = menu->addAction(localizedAppString(key));
    entry->setObjectName(QString::fromUtf8(key));
    if (!symbol.isEmpty())
        entry->setIcon(uiSymbolIcon(symbol));
    QObject::connect(entry, &QAction::triggered, menu, std::move(action));
    return entry;
}

// A bordered tool button with a symbol and, unless compact, a title beside it. A symbol the icon
// theme lacks gives way to the title.
QToolButton* makeSymbolButton(const QString& symbol, const char* titleKey, bool compact,
                              const char* helpKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    const QIcon icon = uiSymbolIcon(symbol);
    button->setText(localizedAppString(titleKey));
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    if (icon.isNull())
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else
        button->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setToolTip(help(helpKey));
    button->setAccessibleName(compact ? help(helpKey) : localizedAppString(titleKey));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

MarkingAnalysisHeader::WidthClass MarkingAnalysisHeader::widthClassFor(int width)
{
    if (width >= 980)
        return WidthClass::regular;
    if (width >= 520)
        return WidthClass::compact;
    return WidthClass::narrow;
}

MarkingAnalysisHeader::MarkingAnalysisHeader(std::function<void()> onGoToProduction,
                                             std::function<void()> onReturnToStart,
                                             MarkingViewModel& viewModel,
                                             MarkingWorkspaceSession& session, AppState& store,
                                             QWidget* parent)
    : QWidget(parent), m_onGoToProduction(std::move(onGoToProduction)),
      m_onReturnToStart(std::move(onReturnToStart)), m_viewModel(viewModel), m_session(session),
      m_store(store)
{
    setObjectName(QStringLiteral("markingAnalysisHeader"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    // The width decides the class, so the controls must not hold the header wider.
    m_row->setSizeConstraint(QLayout::SetNoConstraint);
    m_row->setContentsMargins(24, verticalMargin, 24, verticalMargin);
    rebuild();
}

QSize MarkingAnalysisHeader::sizeHint() const
{
    return {980, barHeight + 2 * verticalMargin};
}

QSize MarkingAnalysisHeader::minimumSizeHint() const
{
    return {0, barHeight + 2 * verticalMargin};
}

MarkingWindowManager* MarkingAnalysisHeader::windowManager() const
{
    return m_session.windowManager();
}

void MarkingAnalysisHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::controlBackground, palette()));
}

void MarkingAnalysisHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const WidthClass fitting = widthClassFor(width());
    if (fitting != m_widthClass) {
        m_widthClass = fitting;
        rebuild();
    }
}

void MarkingAnalysisHeader::rebuild()
{
    while (QLayoutItem* item = m_row->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const bool regular = m_widthClass == WidthClass::regular;
    const bool compact = !regular;
    const int inset = regular ? 24 : 10;
    m_row->setContentsMargins(inset, verticalMargin, inset, verticalMargin);
    m_row->setSpacing(regular ? 16 : 8);

    m_row->addWidget(makeBrand(compact), 0, Qt::AlignVCenter | Qt::AlignLeft);
    m_row->addSpacing(4);
    m_row->addStretch(1);
    auto* controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("markingHeaderControls"));
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_widthClass == WidthClass::narrow) {
        row->setSpacing(8);
        row->addWidget(makeToolsMenuButton(true));
        row->addWidget(makeMoreMenuButton());
    } else {
        row->setSpacing(regular ? 12 : 8);
        row->addWidget(makeDispositionMenuButton(compact));
        row->addWidget(makeCourtButton(compact));
        row->addWidget(makeToolsMenuButton(compact));
        row->addWidget(makeHomeButton(compact));
        row->addWidget(makeProductionButton(compact));
    }
    m_row->addWidget(controls, 0, Qt::AlignVCenter);
}

QWidget* MarkingAnalysisHeader::makeBrand(bool compact)
{
    auto* brand = new QuillmereBrandMark(compact ? 28 : 34, compact ? 18 : 22, compact ? 6 : 10,
                                         uiColor(UiColor::primary, palette()), this);
    brand->setObjectName(QStringLiteral("markingBrand"));
    // The brand gives up room first.
    brand->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (m_widthClass == WidthClass::narrow)
        brand->setMaximumWidth(152);
    return brand;
}

void MarkingAnalysisHeader::fillDispositionMenu(QMenu* menu)
{
    QPointer<MarkingAnalysisHeader> self(this);
    auto resize = [self](MarkingViewerSizeOption option) {
        return [self, option] {
            if (self && self->windowManager())
                self->windowManager()->resizeMainViewer(option);
        };
    };
    QMenu* sizes = menu->addMenu(localizedAppString("marking.tamano.del.visor"));
    sizes->menuAction()->setObjectName(QStringLiteral("marking.tamano.del.visor"));
    addEntry(sizes, "marking.50", resize(MarkingViewerSizeOption::half));
    addEntry(sizes, "marking.75", resize(MarkingViewerSizeOption::threeQuarters));
    addEntry(sizes, "marking.100", resize(MarkingViewerSizeOption::full));
    addEntry(sizes, "marking.ajustar.a.pantalla", resize(MarkingViewerSizeOption::fitScreen));

    auto preset = [self](MarkingWorkspaceLayoutPreset value) {
        return [self, value] {
            if (self && self->windowManager())
                self->windowManager()->applyLayoutPreset(value, false);
        };
    };
    QMenu* layouts = menu->addMenu(localizedAppString("marking.distribucion.del.espacio"));
    layouts->menuAction()->setObjectName(QStringLiteral("marking.distribucion.del.espacio"));
    addEntry(layouts, "marking.layout.estudio", preset(MarkingWorkspaceLayoutPreset::studio));
    addEntry(layouts, "marking.layout.visor.grande",
             preset(MarkingWorkspaceLayoutPreset::viewerFocused));
    addEntry(layouts, "marking.layout.linea.tiempo.grande",
             preset(MarkingWorkspaceLayoutPreset::timelineFocused));
    menu->addSeparator();

    auto toggle = [self](MarkingAuxiliaryWindowKind kind) {
        return [self, kind] {
            if (self && self->windowManager())
                self->windowManager()->toggleAuxiliaryWindow(kind);
        };
    };
    addEntry(menu, "marking.linea.de.tiempo.grafica",
             toggle(MarkingAuxiliaryWindowKind::graphicTimeline));
    addEntry(menu, "marking.botonera.ventana", toggle(MarkingAuxiliaryWindowKind::buttonPanel));
    addEntry(menu, "marking.acciones", toggle(MarkingAuxiliaryWindowKind::actionFeed));
}

void MarkingAnalysisHeader::fillToolsMenu(QMenu* menu)
{
    menu->clear();
    QPointer<MarkingAnalysisHeader> self(this);
    QAction* roughCut = addEntry(
        menu, "marking.partir.con.ia",
        [self] {
            if (self && self->windowManager())
                self->windowManager()->toggleAuxiliaryWindow(
                    MarkingAuxiliaryWindowKind::iaEnvironmentV11);
        },
        QStringLiteral("scissors"));
    // Enabled only where the window's content factory makes the rough-cut assistant: its window
    // would be empty otherwise.
    const MarkingWindowContentFactory* factory =
        windowManager() ? windowManager()->contentFactory() : nullptr;
    roughCut->setEnabled(factory && factory->makesContent(MarkingWindowContentKind::iaEnvironment));
    if (!m_session.isButtonPanelEditingMode()) {
        addEntry(
            menu, "marking.editar.botonera",
            [self] {
                if (self)
                    self->m_session.toggleButtonPanelEditing();
            },
            QStringLiteral("pencil.and.outline"));
    } else {
        addEntry(
            menu, "marking.salir.de.edicion.de.botonera",
            [self] {
                if (self)
                    self->m_session.exitButtonPanelEditing();
            },
            QStringLiteral("pencil.slash"));
    }
}

QWidget* MarkingAnalysisHeader::makeDispositionMenuButton(bool compact)
{
    QToolButton* button =
        makeSymbolButton(QStringLiteral("macwindow.on.rectangle"), "marking.disposicion", compact,
                         "marking.tamano.del.visor.distribucion.del.espacio.y.pane", this);
    button->setObjectName(QStringLiteral("markingDispositionMenu"));
    auto* menu = new QMenu(button);
    fillDispositionMenu(menu);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QWidget* MarkingAnalysisHeader::makeCourtButton(bool compact)
{
    QToolButton* button =
        makeSymbolButton(QStringLiteral("sportscourt"), "marking.pista", compact,
                         "marking.mapa.de.tiros.y.marcas.con.coordenadas.en.la.pla", this);
    button->setObjectName(QStringLiteral("markingCourtButton"));
    QPointer<MarkingAnalysisHeader> self(this);
    connect(button, &QToolButton::clicked, this, [self] {
        if (self && self->windowManager())
            self->windowManager()->toggleAuxiliaryWindow(
                MarkingAuxiliaryWindowKind::courtShotChart);
    });
    return button;
}

QWidget* MarkingAnalysisHeader::makeToolsMenuButton(bool compact)
{
    QToolButton* button =
        makeSymbolButton(QStringLiteral("gearshape"), "editor.herramientas", compact,
                         "marking.partir.el.partido.con.ia.y.editar.el.diseno.de.l", this);
    button->setObjectName(QStringLiteral("markingToolsMenu"));
    auto* menu = new QMenu(button);
    fillToolsMenu(menu);
    // The editing entry follows the session live.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillToolsMenu(menu); });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QWidget* MarkingAnalysisHeader::makeMoreMenuButton()
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("markingMoreMenu"));
    button->setText(localizedAppString("marking.mas"));
    button->setIcon(uiSymbolIcon(QStringLiteral("ellipsis.circle")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMinimumWidth(36);
    button->setAccessibleName(localizedAppString("marking.mas"));
    auto* menu = new QMenu(button);
    QMenu* disposition = menu->addMenu(localizedAppString("marking.disposicion"));
    disposition->menuAction()->setObjectName(QStringLiteral("marking.disposicion"));
    fillDispositionMenu(disposition);
    menu->addSeparator();
    QPointer<MarkingAnalysisHeader> self(this);
    addEntry(menu, "marking.pista", [self] {
        if (self && self->windowManager())
            self->windowManager()->toggleAuxiliaryWindow(
                MarkingAuxiliaryWindowKind::courtShotChart);
    });
    menu->addSeparator();
    addEntry(menu, "marking.volver.al.inicio", [self] {
        if (self && self->m_onReturnToStart)
            self->m_onReturnToStart();
    });
    addEntry(menu, "marking.ir.a.produccion", [self] {
        if (self && self->m_onGoToProduction)
            self->m_onGoToProduction();
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QWidget* MarkingAnalysisHeader::makeHomeButton(bool compact)
{
    auto* button = new QPushButton(
        localizedAppString(compact ? "marking.inicio" : "marking.volver.al.inicio"), this);
    button->setObjectName(QStringLiteral("markingHomeButton"));
    applyButtonLook(button, UiButtonLook::bordered);
    button->setToolTip(help(compact ? "marking.guarda.y.vuelve.a.la.pantalla.de.inicio"
                                    : "marking.guarda.el.analisis.y.vuelve.a.la.pantalla.de.ini"));
    connect(button, &QPushButton::clicked, this, [this] {
        if (m_onReturnToStart)
            m_onReturnToStart();
    });
    return button;
}

QWidget* MarkingAnalysisHeader::makeProductionButton(bool compact)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("markingProductionButton"));
    applyButtonLook(button, UiButtonLook::prominent);
    if (compact) {
        const QString symbol = QStringLiteral("film.stack");
        if (uiSymbolIcon(symbol).isNull()) {
            button->setText(localizedAppString("marking.ir.a.produccion"));
        } else {
            // White on the accent fill, as the button's text would be; sharp at any scale.
            QIcon icon;
            for (double ratio : {1.0, 2.0, 3.0})
                icon.addPixmap(uiSymbolPixmap(symbol, 18, Qt::white, ratio));
            button->setIcon(icon);
            button->setIconSize(QSize(18, 18));
        }
        button->setToolTip(help("marking.ir.a.produccion.el.analisis.se.guarda.automatica"));
        button->setAccessibleName(button->toolTip());
    } else {
        button->setText(localizedAppString("marking.ir.a.produccion"));
        button->setToolTip(help("marking.abre.produccion.el.analisis.se.guarda.automatica"));
    }
    connect(button, &QPushButton::clicked, this, [this] {
        if (m_onGoToProduction)
            m_onGoToProduction();
    });
    return button;
}
