#include "buttonpanel/ButtonPanelDesignWindowView.h"

#include "buttonpanel/ButtonPanelDesignParts.h"
#include "buttonpanel/ButtonPanelEditingSheetsModifier.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

QList<ButtonPanelDesignPanelTab> allButtonPanelDesignPanelTabs()
{
    return {ButtonPanelDesignPanelTab::actions, ButtonPanelDesignPanelTab::properties};
}

QString rawValue(ButtonPanelDesignPanelTab tab)
{
    return tab == ButtonPanelDesignPanelTab::actions ? QStringLiteral("actions")
                                                     : QStringLiteral("properties");
}

QString segmentTitleKey(ButtonPanelDesignPanelTab tab)
{
    return tab == ButtonPanelDesignPanelTab::actions ? QStringLiteral("marking.acciones")
                                                     : QStringLiteral("marking.propiedades");
}

namespace {

constexpr int kWidth = 360;
constexpr int kMinimumHeight = 520;
constexpr int kIdealHeight = 620;

QScrollArea* pageScroll(QWidget* section, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* host = new QWidget(scroll);
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(14, 0, 14, 14);
    column->addWidget(section);
    scroll->setWidget(host);
    return scroll;
}

} // namespace

ButtonPanelDesignWindowView::ButtonPanelDesignWindowView(ButtonPanelLayoutModel& model,
                                                         ButtonPanelDesignWindowConfig config,
                                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_config(std::move(config)),
      m_lastSelection(model.selectedButtonIds())
{
    setObjectName(QStringLiteral("buttonPanelDesignWindowView"));
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 12, 14, 10);
    header->setSpacing(8);
    header->addWidget(new UiSymbolView(QStringLiteral("arrow.up.and.down.and.arrow.left.and.right"),
                                       uiColor(UiColor::secondary),
                                       uiTextStylePixelSize(UiTextStyle::caption), 0, this),
                      0, Qt::AlignTop);
    m_hint = makeStyledLabel(localizedAppString(m_config.canvasPlacementHint),
                             uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, this);
    m_hint->setObjectName(QStringLiteral("canvasPlacementHint"));
    header->addWidget(m_hint, 1);
    stack->addLayout(header);

    QStringList titles;
    for (const ButtonPanelDesignPanelTab tab : allButtonPanelDesignPanelTabs())
        titles << segmentTitleKey(tab);
    m_tabs = new ButtonPanelSegmentedControl(titles, 0, this);
    m_tabs->setObjectName(QStringLiteral("designTabPicker"));
    connect(m_tabs, &ButtonPanelSegmentedControl::selectionChanged, this,
            [this](int index) { setSelectedTab(allButtonPanelDesignPanelTabs().value(index)); });
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(14, 0, 14, 12);
    tabsRow->addWidget(m_tabs);
    stack->addLayout(tabsRow);

    m_actions = new ButtonPanelEditingActionsSection(
        m_model, true, m_config.showsViewerPresentationToggle, m_config.buttonPanelOnViewer,
        m_config.buttonPanelOnViewerBinding, this);
    m_properties =
        new ButtonPanelEditingPropertiesSection(m_model, m_config.buttonPanelOnViewer, this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(pageScroll(m_actions, m_pages));
    m_pages->addWidget(pageScroll(m_properties, m_pages));
    stack->addWidget(m_pages, 1);

    if (m_config.showsViewerPresentationToggle) {
        QWidget* divider = makeSeparatorLine(this);
        stack->addWidget(divider);
        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("designCloseBar"));
        bar->setAutoFillBackground(true);
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
        bar->setPalette(barPalette);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(14, 10, 14, 10);
        row->addStretch();
        m_close = new QPushButton(localizedAppString(QStringLiteral("marking.cerrar")), bar);
        m_close->setObjectName(QStringLiteral("designCloseButton"));
        applyButtonLook(m_close, UiButtonLook::bordered);
        connect(m_close, &QPushButton::clicked, this, [this] {
            if (m_config.onClose)
                m_config.onClose();
        });
        row->addWidget(m_close);
        stack->addWidget(bar);
    }

    m_sheets = new ButtonPanelEditingSheetsModifier(m_model, true, this);
    connect(&m_model, &ButtonPanelLayoutModel::selectionChanged, this,
            &ButtonPanelDesignWindowView::followSelection);
}

QSize ButtonPanelDesignWindowView::sizeHint() const
{
    return {kWidth, kIdealHeight};
}

void ButtonPanelDesignWindowView::setSelectedTab(ButtonPanelDesignPanelTab tab)
{
    m_selectedTab = tab;
    const int index = int(allButtonPanelDesignPanelTabs().indexOf(tab));
    m_tabs->setSelectedIndex(index);
    m_pages->setCurrentIndex(index);
}

void ButtonPanelDesignWindowView::setButtonPanelOnViewer(bool onViewer)
{
    m_config.buttonPanelOnViewer = onViewer;
    m_actions->setButtonPanelOnViewer(onViewer);
    m_properties->setButtonPanelOnViewer(onViewer);
}

void ButtonPanelDesignWindowView::followSelection()
{
    // The model announces every write; only a real change to a non-empty selection turns the page.
    const QSet<QUuid>& selection = m_model.selectedButtonIds();
    if (selection == m_lastSelection)
        return;
    m_lastSelection = selection;
    if (!selection.isEmpty())
        setSelectedTab(ButtonPanelDesignPanelTab::properties);
}

void ButtonPanelDesignWindowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::windowBackground));
}
