#include "buttonpanel/ButtonPanelDesignSections.h"

#include "buttonpanel/ButtonPanelAlignmentMenuContent.h"
#include "buttonpanel/ButtonPanelDesignParts.h"
#include "buttonpanel/ButtonPanelEditingToolbarRow.h"
#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString presentationSubtitle(bool onViewer)
{
    return onViewer ? QStringLiteral("marking.superpuesta.al.video.del.analisis")
                    : QStringLiteral("marking.en.la.ventana.botonera.aparte");
}

QString addButtonsSubtitle(bool showsToggle, bool onViewer)
{
    if (!showsToggle)
        return QStringLiteral("marking.se.colocan.en.el.lienzo");
    return onViewer ? QStringLiteral("marking.se.colocan.sobre.el.video")
                    : QStringLiteral("marking.se.colocan.en.ventana.botonera");
}

struct TypeTile {
    const char* symbol;
    const char* caption;
    ButtonType type;
};

const TypeTile kTypeTiles[] = {
    {"tag.fill", "marking.categoria", ButtonType::category},
    {"textformat", "marking.descriptor", ButtonType::descriptor},
    {"square.grid.2x2", "marking.sistema", ButtonType::systemPicker},
    {"person.2.fill", "marking.jugadores", ButtonType::playerPicker},
};

QVBoxLayout* pageColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

} // namespace

ButtonPanelEditingActionsSection::ButtonPanelEditingActionsSection(
    ButtonPanelLayoutModel& model, bool allowsLayoutEditing, bool showsViewerPresentationToggle,
    bool buttonPanelOnViewer, std::optional<ButtonPanelPlacementBinding> onViewerBinding,
    QWidget* parent)
    : QWidget(parent), m_model(model), m_showsToggle(showsViewerPresentationToggle),
      m_binding(std::move(onViewerBinding))
{
    setObjectName(QStringLiteral("designActionsSection"));
    auto* column = pageColumn(this);

    if (m_showsToggle && m_binding) {
        m_presentationCard =
            new ButtonPanelDesignGroupCard(QStringLiteral("marking.donde.se.muestra"),
                                           presentationSubtitle(buttonPanelOnViewer), this);
        m_presentationCard->setObjectName(QStringLiteral("presentationCard"));
        m_presentationPicker = new ButtonPanelSegmentedControl(
            {QStringLiteral("marking.ventana.aparte"), QStringLiteral("marking.sobre.el.visor")},
            buttonPanelOnViewer ? 1 : 0, m_presentationCard);
        m_presentationPicker->setAccessibleName(
            localizedAppString(QStringLiteral("marking.presentacion")));
        connect(m_presentationPicker, &ButtonPanelSegmentedControl::selectionChanged, this,
                [this](int index) {
                    if (m_binding && m_binding->set)
                        m_binding->set(index == 1);
                });
        m_presentationCard->contentLayout()->addWidget(m_presentationPicker);
        column->addWidget(m_presentationCard);
    }

    m_addCard = new ButtonPanelDesignGroupCard(
        QStringLiteral("marking.anadir.botones"),
        addButtonsSubtitle(m_showsToggle, buttonPanelOnViewer), this);
    m_addCard->setObjectName(QStringLiteral("addButtonsCard"));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const TypeTile& tile : kTypeTiles) {
        const ButtonType type = tile.type;
        auto* widget = new ButtonPanelDesignTypeTile(
            QString::fromLatin1(tile.symbol), QString::fromLatin1(tile.caption),
            [this, type] { addButtonOfType(type); }, m_addCard);
        widget->setObjectName(QStringLiteral("typeTile:") + storedText(type));
        widget->setMinimumWidth(10);
        grid->addWidget(widget, index / 2, index % 2);
        ++index;
    }
    m_addCard->contentLayout()->addLayout(grid);
    auto* bulk = new ButtonPanelDesignActionRow(
        QStringLiteral("marking.varios.desde.texto"), QStringLiteral("marking.una.linea.por.boton"),
        QStringLiteral("text.badge.plus"), true, [this] { openBulkText(); }, m_addCard);
    bulk->setObjectName(QStringLiteral("bulkTextRow"));
    m_addCard->contentLayout()->addWidget(bulk);
    column->addWidget(m_addCard);

    auto* templateCard = new ButtonPanelDesignGroupCard(
        QStringLiteral("marking.plantilla"),
        QStringLiteral("marking.carga.un.diseno.que.ya.tengas.guardado"), this);
    templateCard->setObjectName(QStringLiteral("templateCard"));
    auto* open = new ButtonPanelDesignActionRow(
        QStringLiteral("marking.abrir.diseno.guardado.2"), std::nullopt, QStringLiteral("folder"),
        true, [this] { openSavedDesign(); }, templateCard);
    open->setObjectName(QStringLiteral("openSavedDesignRow"));
    templateCard->contentLayout()->addWidget(open);
    column->addWidget(templateCard);

    if (!m_showsToggle) {
        m_leadTimeCard = new ButtonPanelDesignGroupCard(
            QStringLiteral("marking.pre.y.post.categorias"),
            QStringLiteral("marking.al.marcar.en.analisis.amplia.el.clip.respecto.al"), this);
        m_leadTimeCard->setObjectName(QStringLiteral("leadTimeCard"));
        m_leadTimeCard->contentLayout()->addWidget(makeStyledLabel(
            localizedAppString(
                QStringLiteral("marking.selecciona.un.boton.de.tipo.categoria.en.el.lienzo")),
            uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, m_leadTimeCard));
        column->addWidget(m_leadTimeCard);
    }
    column->addStretch();

    if (!allowsLayoutEditing) {
        setEnabled(false);
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.45);
        setGraphicsEffect(dim);
    }
}

void ButtonPanelEditingActionsSection::setButtonPanelOnViewer(bool onViewer)
{
    if (m_presentationCard) {
        m_presentationCard->setSubtitle(presentationSubtitle(onViewer));
        m_presentationPicker->setSelectedIndex(onViewer ? 1 : 0);
    }
    m_addCard->setSubtitle(addButtonsSubtitle(m_showsToggle, onViewer));
}

void ButtonPanelEditingActionsSection::addButtonOfType(ButtonType type)
{
    m_model.addButton(type);
}

void ButtonPanelEditingActionsSection::openBulkText()
{
    ButtonPanelEditingToolbarRow::openBulkSheet(m_model);
}

void ButtonPanelEditingActionsSection::openSavedDesign()
{
    m_model.setShowingLayoutPicker(true);
}

ButtonPanelEditingPropertiesSection::ButtonPanelEditingPropertiesSection(
    ButtonPanelLayoutModel& model, bool buttonPanelOnViewer, QWidget* parent)
    : QWidget(parent), m_model(model), m_onViewer(buttonPanelOnViewer)
{
    setObjectName(QStringLiteral("designPropertiesSection"));
    auto* column = pageColumn(this);

    m_arrangeCard =
        new ButtonPanelDesignGroupCard(QStringLiteral("marking.organizar"), std::nullopt, this);
    m_arrangeCard->setObjectName(QStringLiteral("arrangeCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_selectAll = new QPushButton(m_arrangeCard);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    applyButtonLook(m_selectAll, UiButtonLook::bordered);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { toggleSelectAll(); });
    row->addWidget(m_selectAll);
    m_arrangeButton = new QToolButton(m_arrangeCard);
    m_arrangeButton->setObjectName(QStringLiteral("arrangeMenuButton"));
    m_arrangeButton->setText(localizedAppString(QStringLiteral("marking.alinear.y.rejilla")));
    m_arrangeButton->setIcon(uiSymbolIcon(QStringLiteral("square.grid.3x3")));
    m_arrangeButton->setToolButtonStyle(
        m_arrangeButton->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    m_arrangeButton->setPopupMode(QToolButton::InstantPopup);
    m_arrangeButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* menu = new QMenu(m_arrangeButton);
    menu->setObjectName(QStringLiteral("arrangeMenu"));
    populateButtonPanelAlignmentMenu(*menu, m_model);
    m_arrangeButton->setMenu(menu);
    row->addWidget(m_arrangeButton, 1);
    m_arrangeCard->contentLayout()->addLayout(row);
    column->addWidget(m_arrangeCard);

    m_inspector = new ButtonPanelInspectorSidebarColumn(m_model, false, 276, true, this);
    column->addWidget(m_inspector);

    m_instructions = new ButtonPanelDesignGroupCard(
        QStringLiteral("marking.ningun.boton.seleccionado"), std::nullopt, this);
    m_instructions->setObjectName(QStringLiteral("instructionsCard"));
    const char* symbols[] = {"1.circle", "2.circle", "3.circle"};
    int number = 0;
    for (const char* symbol : symbols) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        const QString name = QString::fromLatin1(symbol);
        ++number;
        // Without a numbered symbol the step number is written.
        if (uiHasSymbol(name))
            line->addWidget(new UiSymbolView(name, uiColor(UiColor::secondary),
                                             uiTextStylePixelSize(UiTextStyle::caption), 0,
                                             m_instructions),
                            0, Qt::AlignTop);
        else
            line->addWidget(makeStyledLabel(QStringLiteral("%1.").arg(number),
                                            uiFont(UiTextStyle::caption),
                                            uiColor(UiColor::secondary), false, m_instructions),
                            0, Qt::AlignTop);
        auto* label = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                                      true, m_instructions);
        line->addWidget(label, 1);
        m_instructionLabels.append(label);
        m_instructions->contentLayout()->addLayout(line);
    }
    column->addWidget(m_instructions);
    column->addStretch();

    connect(&m_model, &ButtonPanelLayoutModel::buttonsChanged, this,
            &ButtonPanelEditingPropertiesSection::refresh);
    connect(&m_model, &ButtonPanelLayoutModel::selectionChanged, this,
            &ButtonPanelEditingPropertiesSection::refresh);
    refreshInstructions();
    refresh();
}

bool ButtonPanelEditingPropertiesSection::allSelected() const
{
    return !m_model.buttons().isEmpty() &&
           m_model.selectedButtonIds().size() == m_model.buttons().size();
}

void ButtonPanelEditingPropertiesSection::toggleSelectAll()
{
    if (allSelected()) {
        m_model.setSelectedButtonIds({});
        m_model.setPrimarySelectedButtonId(std::nullopt);
    } else {
        m_model.selectAll();
    }
}

void ButtonPanelEditingPropertiesSection::setButtonPanelOnViewer(bool onViewer)
{
    m_onViewer = onViewer;
    refreshInstructions();
}

void ButtonPanelEditingPropertiesSection::refresh()
{
    const qsizetype selected = m_model.selectedButtonIds().size();
    const bool hasSelection = selected > 0;
    m_arrangeCard->setVisible(!m_model.buttons().isEmpty());
    if (!hasSelection)
        m_arrangeCard->setSubtitle(
            QStringLiteral("marking.selecciona.botones.para.alinear.o.distribuir"));
    else if (selected == 1)
        m_arrangeCard->setSubtitle(QStringLiteral("marking.un.boton.seleccionado"));
    else
        m_arrangeCard->setSubtitle(localizedAppFormat(
            QStringLiteral("marking.n.botones.seleccionados.fmt"), {qint64(selected)}));
    m_selectAll->setText(localizedAppString(allSelected()
                                                ? QStringLiteral("marking.deseleccionar")
                                                : QStringLiteral("marking.seleccionar.todos")));
    m_arrangeButton->setEnabled(hasSelection);
    m_inspector->setVisible(hasSelection);
    m_instructions->setVisible(!hasSelection);
}

void ButtonPanelEditingPropertiesSection::refreshInstructions()
{
    const QStringList keys =
        m_onViewer
            ? QStringList{QStringLiteral("marking.clic.en.un.boton.del.visor"),
                          QStringLiteral("marking.marco.en.zona.libre.para.varios.a.la.vez"),
                          QStringLiteral("marking.clic.para.anadir.o.quitar.de.la.seleccion")}
            : QStringList{QStringLiteral("marking.clic.en.un.boton.del.lienzo"),
                          QStringLiteral("marking.marco.para.varios.a.la.vez"),
                          QStringLiteral("marking.clic.para.anadir.o.quitar")};
    for (qsizetype i = 0; i < m_instructionLabels.size(); ++i)
        m_instructionLabels[i]->setText(localizedAppString(keys[i]));
}

QStringList ButtonPanelEditingPropertiesSection::instructionTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_instructionLabels)
        texts << label->text();
    return texts;
}
