#include "buttonpanel/ButtonPanelEditingToolbarRow.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

struct ArrangeItem {
    const char* key;
    void (ButtonPanelLayoutModel::*command)();
    int minimumSelection;
};

// Four groups, separated by dividers.
const QList<QList<ArrangeItem>>& arrangeGroups()
{
    using M = ButtonPanelLayoutModel;
    static const QList<QList<ArrangeItem>> groups{
        {{"marking.alinear.a.la.izquierda", &M::alignSelectionLeft, 2},
         {"marking.alinear.al.centro.horizontal", &M::alignSelectionHorizontalCenters, 2},
         {"marking.distribuir.horizontalmente", &M::distributeSelectionHorizontally, 2},
         {"marking.distribuir.verticalmente", &M::distributeSelectionVertically, 2}},
        {{"marking.igualar.anchos.al.mayor", &M::matchSelectionWidthsToLargest, 2},
         {"marking.igualar.alturas.al.mayor", &M::matchSelectionHeightsToLargest, 2},
         {"marking.unificar.tamano.ancho.y.alto.al.mayor", &M::matchSelectionSizesToLargest, 2}},
        {{"marking.igualar.anchos.al.menor", &M::matchSelectionWidthsToSmallest, 2},
         {"marking.igualar.alturas.al.menor", &M::matchSelectionHeightsToSmallest, 2},
         {"marking.unificar.tamano.ancho.y.alto.al.menor", &M::matchSelectionSizesToSmallest, 2}},
        {{"marking.ajustar.posiciones.a.la.rejilla.8.pt", &M::snapSelectionPositionsToGrid, 1},
         {"marking.ajustar.tamanos.a.la.rejilla.4.pt", &M::snapSelectionSizesToGrid, 1}},
    };
    return groups;
}

} // namespace

ButtonPanelEditingToolbarRow::ButtonPanelEditingToolbarRow(ButtonPanelLayoutModel& model,
                                                           QWidget* parent)
    : QFrame(parent), m_model(model)
{
    setObjectName(QStringLiteral("buttonPanelEditingToolbarRow"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);

    QToolButton* bulk = addControl("marking.multiple", "plus", "bulkButtonsButton");
    const QString bulkTip = localizedAppString(
        QStringLiteral("marking.crear.muchos.botones.desde.texto.una.linea.por.bot"));
    bulk->setToolTip(bulkTip);
    connect(bulk, &QToolButton::clicked, this, [this] { openBulkSheet(m_model); });
    connect(addControl("marking.categoria", "plus", "addCategoryButton"), &QToolButton::clicked,
            this, [this] { m_model.addButton(ButtonType::category); });
    connect(addControl("marking.descriptor", "plus", "addDescriptorButton"), &QToolButton::clicked,
            this, [this] { m_model.addButton(ButtonType::descriptor); });
    connect(addControl("marking.abrir", "folder", "openLayoutButton"), &QToolButton::clicked, this,
            [this] { m_model.setShowingLayoutPicker(true); });

    QToolButton* arrange = addControl("marking.organizar", "square.grid.3x3", "arrangeButton");
    m_arrangeMenu = new QMenu(arrange);
    m_arrangeMenu->setObjectName(QStringLiteral("arrangeMenu"));
    bool first = true;
    for (const QList<ArrangeItem>& group : arrangeGroups()) {
        if (!first)
            m_arrangeMenu->addSeparator();
        first = false;
        for (const ArrangeItem& item : group) {
            QAction* action =
                m_arrangeMenu->addAction(localizedAppString(QString::fromLatin1(item.key)));
            action->setObjectName(QString::fromLatin1(item.key));
            action->setProperty("minimumSelection", item.minimumSelection);
            const auto command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { (m_model.*command)(); });
        }
    }
    arrange->setMenu(m_arrangeMenu);
    arrange->setPopupMode(QToolButton::InstantPopup);
    connect(&m_model, &ButtonPanelLayoutModel::selectionChanged, this,
            &ButtonPanelEditingToolbarRow::updateMenuItems);
    updateMenuItems();
}

QToolButton* ButtonPanelEditingToolbarRow::addControl(const QString& key, const QString& symbol,
                                                      const QString& name)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(localizedAppString(key));
    button->setIcon(uiSymbolIcon(symbol));
    button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false); // the bordered look
    button->setAccessibleName(button->text());
    layout()->addWidget(button);
    return button;
}

void ButtonPanelEditingToolbarRow::updateMenuItems()
{
    const qsizetype count = m_model.selectedButtonIds().size();
    for (QAction* action : m_arrangeMenu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(count >= action->property("minimumSelection").toInt());
    }
}

void ButtonPanelEditingToolbarRow::openBulkSheet(ButtonPanelLayoutModel& model)
{
    // The draft always starts from the panel as it is, so an earlier unapplied draft is lost.
    model.setBulkEditDraftText(BulkButtonTextInterpretation::text(model.buttons()));
    model.setShowingBulkEditSheet(true);
}

void ButtonPanelEditingToolbarRow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uiMaterialFill(UiMaterial::thin, palette()));
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
    QFrame::paintEvent(event);
}
