#include "ButtonPanelTestSupport.h"

#include "buttonpanel/ButtonPanelDesignParts.h"
#include "buttonpanel/ButtonPanelDesignWindowView.h"
#include "buttonpanel/ButtonPanelEditingSheetsModifier.h"
#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class DesignWindowTest : public ButtonPanelFixture {
protected:
    ButtonPanelDesignWindowConfig homeConfig()
    {
        ButtonPanelDesignWindowConfig config;
        config.canvasPlacementHint =
            QStringLiteral("marking.arrastra.para.ver.el.lienzo.para.terminar.usa.canc");
        config.onClose = [this] { ++closes; };
        return config;
    }

    ButtonPanelDesignWindowConfig markingConfig()
    {
        ButtonPanelDesignWindowConfig config = homeConfig();
        config.showsViewerPresentationToggle = true;
        config.canvasPlacementHint =
            QStringLiteral("marking.arrastra.esta.ventana.para.ver.la.botonera");
        config.buttonPanelOnViewerBinding = ButtonPanelPlacementBinding{
            [this] { return onViewer; }, [this](bool value) { writes << value; }};
        return config;
    }

    static QString subtitleOf(ButtonPanelDesignGroupCard* card)
    {
        return card->subtitleLabel()->isVisibleTo(card) ? card->subtitleLabel()->text() : QString();
    }

    int closes = 0;
    bool onViewer = false;
    QList<bool> writes;
};

TEST_F(DesignWindowTest, TheHomeEditorHasNoCloseBarAndEndsWithTheLeadTimeCard)
{
    auto model = loadedModel();
    ButtonPanelDesignWindowView view(*model, homeConfig());
    view.show();
    EXPECT_FALSE(view.closeButton());
    EXPECT_EQ(view.hintLabel()->text(),
              localizedAppString("marking.arrastra.para.ver.el.lienzo.para.terminar.usa.canc"));
    EXPECT_EQ(view.width(), 360);
    ButtonPanelEditingActionsSection* actions = view.actionsSection();
    EXPECT_FALSE(actions->presentationCard());
    ASSERT_TRUE(actions->leadTimeCard());
    EXPECT_EQ(subtitleOf(actions->addButtonsCard()),
              localizedAppString("marking.se.colocan.en.el.lienzo"));
    EXPECT_EQ(view.selectedTab(), ButtonPanelDesignPanelTab::actions);
}

TEST_F(DesignWindowTest, TheMarkingWorkspaceChoosesWhereThePanelIsAndCloses)
{
    auto model = loadedModel();
    ButtonPanelDesignWindowView view(*model, markingConfig());
    view.show();
    ButtonPanelEditingActionsSection* actions = view.actionsSection();
    ASSERT_TRUE(actions->presentationCard());
    EXPECT_FALSE(actions->leadTimeCard());
    EXPECT_EQ(subtitleOf(actions->presentationCard()),
              localizedAppString("marking.en.la.ventana.botonera.aparte"));
    QTest::mouseClick(actions->presentationPicker()->segment(1), Qt::LeftButton);
    EXPECT_EQ(writes, QList<bool>{true});

    // Moved by other means: the wording follows.
    view.setButtonPanelOnViewer(true);
    EXPECT_EQ(subtitleOf(actions->presentationCard()),
              localizedAppString("marking.superpuesta.al.video.del.analisis"));
    EXPECT_EQ(subtitleOf(actions->addButtonsCard()),
              localizedAppString("marking.se.colocan.sobre.el.video"));
    EXPECT_EQ(view.propertiesSection()->instructionTexts().first(),
              localizedAppString("marking.clic.en.un.boton.del.visor"));

    ASSERT_TRUE(view.closeButton());
    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(DesignWindowTest, SelectingButtonsTurnsToProperties)
{
    auto model = loadedModel();
    ButtonPanelDesignWindowView view(*model, homeConfig());
    view.show();
    const QUuid first = model->buttons()[0].id;
    const QUuid second = model->buttons()[1].id;
    model->setSelectedButtonIds({first});
    EXPECT_EQ(view.selectedTab(), ButtonPanelDesignPanelTab::properties);
    view.setSelectedTab(ButtonPanelDesignPanelTab::actions);
    // The model announces every write; the same selection again does not turn the page.
    model->setSelectedButtonIds({first});
    EXPECT_EQ(view.selectedTab(), ButtonPanelDesignPanelTab::actions);
    model->setSelectedButtonIds({first, second});
    EXPECT_EQ(view.selectedTab(), ButtonPanelDesignPanelTab::properties);
    model->setSelectedButtonIds({});
    EXPECT_EQ(view.selectedTab(), ButtonPanelDesignPanelTab::properties);
    QTest::mouseClick(view.tabPicker()->segment(0), Qt::LeftButton);
    EXPECT_EQ(view.selectedTab(), ButtonPanelDesignPanelTab::actions);
}

TEST_F(DesignWindowTest, PropertiesArrangeTheSelectionOrExplain)
{
    auto empty = makeModel("Vacio");
    ButtonPanelEditingPropertiesSection emptyPage(*empty, false);
    emptyPage.show();
    EXPECT_FALSE(emptyPage.arrangeCard()->isVisible());
    EXPECT_TRUE(emptyPage.instructionsCard()->isVisible());
    EXPECT_EQ(emptyPage.instructionTexts().first(),
              localizedAppString("marking.clic.en.un.boton.del.lienzo"));

    auto model = loadedModel();
    ButtonPanelEditingPropertiesSection page(*model, false);
    page.show();
    EXPECT_TRUE(page.arrangeCard()->isVisible());
    EXPECT_FALSE(page.arrangeMenuButton()->isEnabled());
    EXPECT_EQ(page.selectAllButton()->text(), localizedAppString("marking.seleccionar.todos"));
    EXPECT_EQ(page.arrangeCard()->subtitleLabel()->text(),
              localizedAppString("marking.selecciona.botones.para.alinear.o.distribuir"));

    model->setSelectedButtonIds({model->buttons()[0].id});
    EXPECT_TRUE(page.arrangeMenuButton()->isEnabled());
    EXPECT_TRUE(page.inspectorColumn()->isVisible());
    EXPECT_FALSE(page.instructionsCard()->isVisible());
    EXPECT_EQ(page.arrangeCard()->subtitleLabel()->text(),
              localizedAppString("marking.un.boton.seleccionado"));
    int enabled = 0;
    for (QAction* action : page.arrangeMenuButton()->menu()->actions())
        enabled += !action->isSeparator() && action->isEnabled();
    EXPECT_EQ(enabled, 2);

    QTest::mouseClick(page.selectAllButton(), Qt::LeftButton);
    EXPECT_TRUE(page.allSelected());
    EXPECT_EQ(page.selectAllButton()->text(), localizedAppString("marking.deseleccionar"));
    EXPECT_EQ(page.arrangeCard()->subtitleLabel()->text(),
              localizedAppFormat("marking.n.botones.seleccionados.fmt", {3}));
    QTest::mouseClick(page.selectAllButton(), Qt::LeftButton);
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_FALSE(model->primarySelectedButtonId());
    EXPECT_EQ(page.selectAllButton()->text(), localizedAppString("marking.seleccionar.todos"));
}

TEST_F(DesignWindowTest, TheTypeTilesAndRowsChangeTheModel)
{
    auto model = loadedModel();
    ButtonPanelDesignWindowView view(*model, homeConfig());
    view.show();
    ButtonPanelEditingActionsSection* actions = view.actionsSection();
    const qsizetype before = model->buttons().size();
    auto* category = actions->findChild<ButtonPanelDesignTypeTile*>("typeTile:category");
    ASSERT_TRUE(category);
    QTest::mouseClick(category, Qt::LeftButton);
    QTest::mouseClick(category, Qt::LeftButton);
    EXPECT_EQ(model->buttons().size(), before + 2);
    auto* system = actions->findChild<ButtonPanelDesignTypeTile*>("typeTile:systemPicker");
    QTest::mouseClick(system, Qt::LeftButton);
    EXPECT_EQ(model->buttons().size(), before + 2);
    flushSaves();
    EXPECT_EQ(savedButtons().size(), before + 2);

    actions->openBulkText();
    model->setBulkEditDraftText("edited and left unapplied");
    model->setShowingBulkEditSheet(false);
    actions->openBulkText();
    EXPECT_EQ(model->bulkEditDraftText(), BulkButtonTextInterpretation::text(model->buttons()));
    EXPECT_TRUE(view.sheets()->bulkSheet());

    actions->openSavedDesign();
    EXPECT_TRUE(model->showingLayoutPicker());
    EXPECT_TRUE(view.sheets()->layoutPicker());
}

TEST_F(DesignWindowTest, AnActionsPageThatMayNotEditIsDimmed)
{
    auto model = loadedModel();
    ButtonPanelEditingActionsSection page(*model, false, false, false, std::nullopt);
    EXPECT_FALSE(page.isEnabled());
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(page.graphicsEffect());
    ASSERT_TRUE(effect);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.45);
}

} // namespace
