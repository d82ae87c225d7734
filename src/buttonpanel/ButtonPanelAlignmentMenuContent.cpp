#include "buttonpanel/ButtonPanelAlignmentMenuContent.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QPointer>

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

void updateItems(QMenu& menu, const ButtonPanelLayoutModel& model)
{
    const qsizetype count = model.selectedButtonIds().size();
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            action->setEnabled(count >= action->property("minimumSelection").toInt());
    }
}

} // namespace

void populateButtonPanelAlignmentMenu(QMenu& menu, ButtonPanelLayoutModel& model)
{
    bool first = true;
    for (const QList<ArrangeItem>& group : arrangeGroups()) {
        if (!first)
            menu.addSeparator();
        first = false;
        for (const ArrangeItem& item : group) {
            QAction* action = menu.addAction(localizedAppString(QString::fromLatin1(item.key)));
            action->setObjectName(QString::fromLatin1(item.key));
            action->setProperty("minimumSelection", item.minimumSelection);
            const auto command = item.command;
            QPointer<ButtonPanelLayoutModel> target(&model);
            QObject::connect(action, &QAction::triggered, &menu, [target, command] {
                if (target)
                    ((*target).*command)();
            });
        }
    }
    QPointer<QMenu> weakMenu(&menu);
    QObject::connect(&model, &ButtonPanelLayoutModel::selectionChanged, &menu, [weakMenu, &model] {
        if (weakMenu)
            updateItems(*weakMenu, model);
    });
    updateItems(menu, model);
}
