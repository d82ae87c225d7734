#include "MarkingPanelsFixture.h"
#include "marking/MarkingTrimModalCurationInfoSection.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

using Section = MarkingTrimModalCurationInfoSection;

class MarkingTrimCurationTest : public MarkingPanelsFixture {
protected:
    Section& makeSection()
    {
        section = std::make_unique<Section>(model, *session, *store, MarkingSystemPlayResolver{});
        section->resize(500, 400);
        section->show();
        return *section;
    }

    static ButtonLayoutSnapshot layoutOf(const QList<ButtonDefinition>& buttons)
    {
        ButtonLayoutSnapshot layout;
        layout.buttons = buttons;
        return layout;
    }

    static DynamicPaletteEntry entry(const QString& name)
    {
        DynamicPaletteEntry value;
        value.playId = QUuid::createUuid();
        value.playbookId = QUuid::createUuid();
        value.displayName = name;
        return value;
    }

    void TearDown() override
    {
        section.reset();
        MarkingPanelsFixture::TearDown();
    }

    std::unique_ptr<Section> section;
};

} // namespace

TEST(MarkingCurationTitles, AppendTrimsAndSkipsRepeatsAndDashes)
{
    QSet<QString> seen;
    QList<QString> titles;
    for (const QString& title :
         {QStringLiteral("  Ataque "), QStringLiteral("Ataque"), QStringLiteral("ataque"),
          QString(QChar(0x2014)), QStringLiteral("  "), QStringLiteral("Zona\n")})
        Section::appendCurationTitle(title, seen, titles);
    EXPECT_EQ(titles, QList<QString>({"Ataque", "ataque", "Zona"}));
}

TEST(MarkingCurationTitles, LayoutButtonsOfOneType)
{
    ButtonLayoutSnapshot layout;
    const auto add = [&](const QString& title, ButtonType type) {
        ButtonDefinition button;
        button.title = title;
        button.type = type;
        layout.buttons.append(button);
    };
    add(" Flex ", ButtonType::category);
    add("Tiro", ButtonType::descriptor);
    add("Flex", ButtonType::category);
    add(QString(QChar(0x2014)), ButtonType::category);
    add("", ButtonType::category);
    EXPECT_EQ(Section::layoutButtonTitles(layout, ButtonType::category),
              QList<QString>({"Flex", QString(QChar(0x2014))}));
    EXPECT_TRUE(Section::layoutButtonTitles(std::nullopt, ButtonType::category).isEmpty());
}

TEST_F(MarkingTrimCurationTest, CategoryTitlesFromEverySourceSortedStably)
{
    tag(1, 2, "Rebote");
    store->findOrCreateTaxonomyEntry(" Zona ", std::nullopt,
                                     AppState::TaxonomyListTarget::categories);
    session->pickerSessionMemory().setUsedSystems({entry("cuernos"), entry(dash), entry("  ")});
    const auto layout =
        layoutOf({button("Zona", ButtonType::category), button("zona", ButtonType::category),
                  button("Cuernos", ButtonType::category)});
    model.selectAction(0);
    const QList<QString> titles = Section::curationCategoryTitles(*store, *session, layout, model);
    // "Zona" and "zona" compare equal and keep their order of collection.
    const qsizetype upper = titles.indexOf("Zona");
    const qsizetype lower = titles.indexOf("zona");
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    EXPECT_LT(upper, lower);
    EXPECT_TRUE(titles.contains("Rebote"));
    EXPECT_TRUE(titles.contains("cuernos"));
    EXPECT_TRUE(titles.contains("Cuernos"));
    EXPECT_FALSE(titles.contains(dash));
    EXPECT_EQ(titles.count("Zona"), 1);
}

TEST_F(MarkingTrimCurationTest, DescriptorTitlesLeaveTheAnalysisDescriptorsOut)
{
    tag(1, 2, "Ataque", {"Triple"});
    store->findOrCreateDescriptor("SoloEnElAnalisis");
    DynamicPaletteEntry player = entry("7 Pau");
    session->pickerSessionMemory().setPlayerRoster({player});
    const auto layout = layoutOf({button("Bloqueo", ButtonType::descriptor)});
    model.selectAction(0);
    const QList<QString> titles = Section::curationDescriptorTitles(*session, layout, model);
    EXPECT_EQ(titles, QList<QString>({"7 Pau", "Bloqueo", "Triple"}));
}

TEST_F(MarkingTrimCurationTest, NoSelectionShowsOnlyTheHint)
{
    tag(1, 2, "Ataque");
    Section& curation = makeSection();
    EXPECT_TRUE(curation.noSelectionLabel()->isVisible());
    EXPECT_FALSE(curation.categoryButton()->isVisible());
    model.selectAction(0);
    EXPECT_FALSE(curation.noSelectionLabel()->isVisible());
}

TEST_F(MarkingTrimCurationTest, ChoosingACategoryCommitsAndFollowsThePlayLink)
{
    const QUuid id = tag(1, 2, "Ataque", {"Tiro"});
    model.selectAction(0);
    model.updateSelectedActionNote("nota");
    Section& curation = makeSection();
    DynamicPaletteEntry flex = entry("Flex");
    session->pickerSessionMemory().setUsedSystems({flex});
    curation.setTitles({"Ataque", "Flex", "Zona"}, {"Tiro"});
    EXPECT_EQ(curation.categoryButton()->text(), "Ataque");

    std::unique_ptr<QMenu> menu(curation.makeCategoryMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions()[1]->trigger(); // "Flex": a system of the palette
    const Mark linked = *store->markWithId(id);
    EXPECT_EQ(model.actionCategory(0), "Flex");
    EXPECT_EQ(model.actionDescriptors(0), QList<QString>({"Tiro"}));
    EXPECT_EQ(linked.linkedPlayId, flex.playId);
    EXPECT_EQ(linked.linkedPlaybookId, flex.playbookId);
    EXPECT_EQ(linked.note, "nota");
    EXPECT_EQ(curation.categoryButton()->text(), "Flex");

    curation.chooseCategory("Zona"); // no system: the link goes
    EXPECT_FALSE(store->markWithId(id)->linkedPlayId);
    EXPECT_EQ(store->categories().last().name, "Zona");
}

TEST_F(MarkingTrimCurationTest, DescriptorMenuTogglesWithCheckMarks)
{
    tag(1, 2, "Ataque", {"Tiro", "Falta"});
    model.selectAction(0);
    Section& curation = makeSection();
    curation.setTitles({"Ataque"}, {"Bloqueo", "Falta", "Tiro"});
    EXPECT_EQ(curation.descriptorButton()->text(), "Tiro, Falta");
    std::unique_ptr<QMenu> menu(curation.makeDescriptorMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    menu->actions()[2]->trigger(); // Tiro off
    EXPECT_EQ(model.actionDescriptors(0), QList<QString>({"Falta"}));
    curation.toggleDescriptor("Bloqueo"); // appended at the end
    EXPECT_EQ(model.actionDescriptors(0), QList<QString>({"Falta", "Bloqueo"}));
    curation.toggleDescriptor("Falta");
    curation.toggleDescriptor("Bloqueo");
    EXPECT_EQ(curation.descriptorButton()->text(), dash);
    EXPECT_EQ(store->marks().first().descriptorIds.size(), 0);
}

TEST_F(MarkingTrimCurationTest, MessagesOfEmptyListsAndMissingCategory)
{
    masterOnly(5);
    model.selectAction(0);
    Section& curation = makeSection();
    EXPECT_TRUE(curation.categoryEmptyLabel()->isVisible());
    EXPECT_EQ(curation.descriptorMessageLabel()->text(),
              localizedAppString("marking.sin.descriptores.ni.jugadores.en.el.catalogo"));
    curation.setTitles({"Ataque"}, {"Tiro"});
    EXPECT_EQ(curation.descriptorMessageLabel()->text(),
              localizedAppString("marking.elige.primero.una.categoria"));
    EXPECT_EQ(curation.categoryButton()->text(), dash);
}

TEST_F(MarkingTrimCurationTest, TheNoteKeepsWhatIsTypedAndStoresItTrimmed)
{
    const QUuid id = tag(1, 2, "Ataque");
    model.selectAction(0);
    Section& curation = makeSection();
    curation.setTitles({"Ataque"}, {});
    QPlainTextEdit* field = curation.noteField();
    field->setFocus();
    QApplication::setActiveWindow(&curation);
    QTest::keyClicks(field, "buen ");
    EXPECT_EQ(field->toPlainText(), "buen "); // the blank stays while typing
    EXPECT_EQ(model.metadata()[0].note, "buen");
    EXPECT_EQ(store->markWithId(id)->note, "buen");
    QTest::keyClicks(field, "corte");
    EXPECT_EQ(store->markWithId(id)->note, "buen corte");
    field->clear();
    EXPECT_FALSE(model.metadata()[0].note);
}

TEST_F(MarkingTrimCurationTest, CourtCardFollowsTheFourConditions)
{
    writePanel("default", {button("Ataque", ButtonType::category)});
    const QUuid shot = tag(1, 2, "Ataque", {"Tiro"});
    tag(5, 6, "Ataque");
    session->setCourtCoordinatesEnabled(true);
    model.selectAction(0);
    Section& curation = makeSection();
    curation.setTitles({"Ataque"}, {"Tiro"});
    EXPECT_FALSE(curation.showsCourtCard()); // Tiro asks for no point, no position yet
    store->setMarkCourtPosition(shot, 0.4, 0.6);
    EXPECT_TRUE(curation.showsCourtCard());
    EXPECT_TRUE(curation.courtCard()->isVisible());
    curation.courtButton()->click();
    EXPECT_TRUE(model.awaitingCourtCoordinateTap());
    EXPECT_EQ(model.pendingCourtCoordsMarkId(), shot);
    model.endCourtCoordinateWait();
    model.selectAction(1);
    EXPECT_FALSE(curation.courtCard()->isVisible());
    session->setCourtCoordinatesEnabled(false);
    model.selectAction(0);
    EXPECT_FALSE(curation.courtCard()->isVisible());
}

TEST(MarkingSystemResolution, PaletteSystemsOnly)
{
    DynamicButtonPalette palette;
    DynamicPaletteEntry flex;
    flex.playId = QUuid::createUuid();
    flex.playbookId = QUuid::createUuid();
    flex.displayName = "Flex";
    palette.systems = {flex};
    EXPECT_EQ(resolveSystemInPalette("  flex ", palette),
              (MarkingSystemPlayReference{flex.playbookId, flex.playId}));
    EXPECT_FALSE(resolveSystemInPalette(QString(QChar(0x2014)), palette));
    EXPECT_FALSE(resolveSystemInPalette("", palette));
    EXPECT_FALSE(resolveSystemInPalette("Cuernos", palette));
}
