// The clips toolbar shows only what applies: the badge, the menus and the action buttons follow
// its inputs, and each control calls its one callback.

#include "production/tables/TableToolbarView.h"
#include "platform/LocalizedFormat.h"
#include "production/tables/ProductionTableColors.h"
#include "ui/UiText.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QStringList buttonsOf(const TableToolbarView& bar)
{
    QStringList names;
    for (const QToolButton* button : bar.findChildren<QToolButton*>()) {
        if (!button->objectName().isEmpty())
            names.append(button->objectName());
    }
    return names;
}

TEST(TableToolbarView, ShowsOnlyWhatApplies)
{
    TableToolbarInputs inputs;
    TableToolbarView bar(inputs);
    EXPECT_EQ(buttonsOf(bar), (QStringList{"addMenu", "export"}));
    EXPECT_FALSE(bar.findChild<QLabel*>("countBadge"));
    EXPECT_EQ(bar.findChild<QToolButton*>("export")->toolTip(),
              localizedIfKey("production.exportar.todos.clips.lista.activa"));

    inputs.hasSelectedItems = true;
    inputs.selectedItemsCount = 1;
    inputs.onSelectAll = [] {};
    inputs.onOrganizeByColor = [] {};
    bar.setInputs(inputs);
    EXPECT_EQ(buttonsOf(bar),
              (QStringList{"clearMarks", "addMenu", "selectMenu", "organizeMenu", "duplicate",
                           "copy", "edit", "preview", "delete", "export"}));
    EXPECT_EQ(bar.findChild<QLabel*>("countBadge")->text(),
              localizedAppFormat("production.seleccionado.uno", {1}));
    EXPECT_EQ(bar.findChild<QToolButton*>("delete")->toolTip(),
              localizedIfKey("production.eliminar.clip.2"));
    EXPECT_EQ(bar.findChild<QToolButton*>("organizeMenu")->menu()->actions().size(), 1);

    // Marks win over the selection; plural tooltips; the export names the count.
    inputs.markedItemsCount = 3;
    inputs.selectedItemsCount = 3;
    bar.setInputs(inputs);
    EXPECT_EQ(bar.findChild<QLabel*>("countBadge")->text(), productionMarkedCountText(3));
    EXPECT_EQ(bar.findChild<QToolButton*>("clearMarks")->toolTip(),
              localizedIfKey("production.desmarcar.escape"));
    EXPECT_EQ(bar.findChild<QToolButton*>("copy")->toolTip(),
              localizedIfKey("production.copiar.elementos.marcados"));
    EXPECT_EQ(bar.findChild<QToolButton*>("export")->toolTip(),
              localizedAppFormat("production.exportar.n.clips.marcados.fmt", {3}));

    // Nothing selected but items copied: a divider and paste only.
    inputs = {};
    inputs.hasCopiedItems = true;
    bar.setInputs(inputs);
    EXPECT_EQ(buttonsOf(bar), (QStringList{"addMenu", "paste", "export"}));
}

TEST(TableToolbarView, EachControlCallsItsCallback)
{
    QStringList calls;
    TableToolbarInputs inputs;
    inputs.hasSelectedItems = true;
    inputs.selectedItemsCount = 2;
    inputs.hasCopiedItems = true;
    const auto record = [&](const char* name) { return [&calls, name] { calls.append(name); }; };
    inputs.onDuplicateItem = record("duplicate");
    inputs.onCopyItems = record("copy");
    inputs.onPasteItems = record("paste");
    inputs.onEditItem = record("edit");
    inputs.onPreview = record("preview");
    inputs.onDeleteItems = record("delete");
    inputs.onExport = record("export");
    inputs.onDeselect = record("deselect");
    inputs.onSelectAll = record("selectAll");
    inputs.onAddTitleCard = record("titleCard");
    TableToolbarView bar(inputs);
    for (const char* name :
         {"duplicate", "copy", "paste", "edit", "preview", "delete", "export", "clearMarks"})
        bar.findChild<QToolButton*>(name)->click();
    const QList<QAction*> select = bar.findChild<QToolButton*>("selectMenu")->menu()->actions();
    select[0]->trigger();
    select[1]->trigger();
    bar.findChild<QToolButton*>("addMenu")->menu()->actions()[3]->trigger();
    EXPECT_EQ(calls, (QStringList{"duplicate", "copy", "paste", "edit", "preview", "delete",
                                  "export", "deselect", "selectAll", "deselect", "titleCard"}));
}

} // namespace
