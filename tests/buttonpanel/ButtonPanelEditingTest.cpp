#include "ButtonPanelTestSupport.h"

#include "platform/Localization.h"
#include "support/ScopedInterfaceLanguage.h"

#include <cmath>

using ButtonPanelEditing = ButtonPanelFixture;

namespace {

ButtonDefinition styled(ButtonDefinition button, const QString& background, ButtonShape shape)
{
    button.backgroundColor = background;
    button.shape = shape;
    return button;
}

} // namespace

TEST_F(ButtonPanelEditing, UniqueTitles)
{
    writePanel("Panel", standardPanel({makeButton("Ataque"), makeButton("Ataque (2)"),
                                       makeButton("Acción")}));
    auto model = loadedModel();
    const QUuid self = model->buttons()[3].id;
    const struct {
        const char* wished;
        QUuid excluded;
        const char* expected;
    } rows[] = {
        {"Ataque", QUuid(), "Ataque (3)"}, {"  ataque ", QUuid(), "ataque (3)"},
        {"Ataque", self, "Ataque"},        {"Accion", QUuid(), "Accion"},
        {"ACCIÓN", QUuid(), "ACCIÓN (2)"}, {"   ", QUuid(), "Botón"},
        {"Defensa", QUuid(), "Defensa"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(model->uniqueButtonTitle(row.excluded, QString::fromUtf8(row.wished), "Botón"),
                  QString::fromUtf8(row.expected))
            << row.wished;
}

TEST_F(ButtonPanelEditing, AddCategoryUnderTheLastOfItsType)
{
    writePanel("Panel", standardPanel(
                            {styled(makeButton("Defensa", ButtonType::category, {40, 120, 150, 40}),
                                    "#111111", ButtonShape::capsule),
                             styled(makeButton("Ataque", ButtonType::category, {200, 300, 170, 44}),
                                    "#222222", ButtonShape::circle)}));
    auto model = loadedModel();
    model->addButton(ButtonType::category);
    const ButtonDefinition added = savedButtons().last();
    EXPECT_EQ(added.title, "Ataque (2)");
    EXPECT_EQ(added.frame, QRectF(200, 356, 170, 44));
    EXPECT_EQ(added.backgroundColor, "#222222");
    EXPECT_EQ(added.shape, ButtonShape::circle);
    EXPECT_EQ(added.fontSize, 16);
    EXPECT_EQ(added.shortcut, std::nullopt);
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
}

TEST_F(ButtonPanelEditing, AddToPanelsWithoutReference)
{
    auto model = loadedModel(); // only the standard buttons
    model->addButton(ButtonType::descriptor);
    const ButtonDefinition underPicker = savedButtons().last();
    EXPECT_EQ(underPicker.type, ButtonType::descriptor);
    EXPECT_EQ(underPicker.frame, QRectF(210, 114, 160, 50)); // under the player picker
    EXPECT_EQ(underPicker.title, localizedAppString("marking.jugadores") + " (2)");
    EXPECT_EQ(underPicker.backgroundColor, "#5856D6");

    // An empty panel (as a view sees it before its first load).
    auto fresh = makeModel("Nuevo");
    fresh->setButtons({});
    fresh->addButton(ButtonType::category);
    const ButtonDefinition first = fresh->buttons().first();
    EXPECT_EQ(first.frame, QRectF(40, 120, 160, 36));
    EXPECT_EQ(first.backgroundColor, "#D2691E");
    EXPECT_EQ(first.title, localizedAppString("marking.nueva.categoria"));
    EXPECT_EQ(savedButtons("Nuevo").size(), 4);
}

TEST_F(ButtonPanelEditing, AddPickerOnlyWhenMissing)
{
    auto model = loadedModel();
    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    model->addButton(ButtonType::systemPicker);
    EXPECT_EQ(saves, 0);
    model->deleteButton(model->buttons()[2].id); // the player picker; the save puts one back
    flushSaves();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedButtons().size(), 3);
    EXPECT_EQ(savedButtons()[2].type, ButtonType::playerPicker);
}

TEST_F(ButtonPanelEditing, BulkTextColumnOrStack)
{
    using Line = BulkButtonTextInterpretation::Line;
    auto model = loadedModel();
    model->setCanvasSize({400, 500});
    model->applyBulkText({{"Ataque", true}, {"bote", false}, {"Ataque", true}});
    QList<ButtonDefinition> saved = savedButtons();
    ASSERT_EQ(saved.size(), 6);
    const QList<double> ys{100, 144, 188};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(saved[3 + i].frame, QRectF(120, ys[i], 160, 36));
        EXPECT_NEAR(saved[3 + i].fontSize, 13.68, 1e-9);
    }
    EXPECT_EQ(saved[3].title, "Ataque");
    EXPECT_EQ(saved[5].title, "Ataque (2)");
    EXPECT_EQ(saved[4].shape, ButtonShape::capsule);
    EXPECT_EQ(saved[4].backgroundColor, "#8E8E93");
    EXPECT_EQ(saved[3].backgroundColor, "#E74C3C");
    EXPECT_EQ(saved[5].backgroundColor, "#E74C3C"); // the colour of the first Ataque

    // A canvas too narrow: a column under the lowest non-master button.
    model->setCanvasSize({80, 500});
    model->applyBulkText({{"pase", false}});
    saved = savedButtons();
    EXPECT_EQ(saved.last().frame, QRectF(120, 236, 160, 36));
    EXPECT_EQ(saved.last().fontSize, 16);

    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    model->applyBulkText(QList<Line>{});
    EXPECT_EQ(saves, 0);
}

TEST_F(ButtonPanelEditing, BulkColumnFrames)
{
    EXPECT_FALSE(ButtonPanelLayoutModel::bulkColumnFrames(400, 500, 0));
    EXPECT_FALSE(ButtonPanelLayoutModel::bulkColumnFrames(90, 500, 1));
    EXPECT_FALSE(ButtonPanelLayoutModel::bulkColumnFrames(400, 50, 1));
    const auto narrow = ButtonPanelLayoutModel::bulkColumnFrames(100, 60, 2);
    ASSERT_TRUE(narrow);
    EXPECT_EQ((*narrow)[1], QRectF(12, 144, 76, 36));
}

TEST_F(ButtonPanelEditing, DeleteRules)
{
    writePanel("Panel", standardPanel({makeButton("A"), makeButton("B"), makeButton("C")}));
    auto model = loadedModel();
    const QUuid master = model->buttons()[0].id;
    const QUuid a = model->buttons()[3].id;
    const QUuid b = model->buttons()[4].id;
    const QUuid c = model->buttons()[5].id;
    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };

    model->deleteButton(master);
    model->setSelectedButtonIds({master});
    model->deleteSelectedButtons();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{master});

    model->setSelectedButtonIds({a, b, c});
    model->setPrimarySelectedButtonId(a);
    model->deleteButton(a);
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>({b, c}));
    EXPECT_TRUE(model->primarySelectedButtonId() == b || model->primarySelectedButtonId() == c);
    EXPECT_EQ(findButton(savedButtons(), a), nullptr);

    model->setSelectedButtonIds({master, b, c});
    model->deleteSelectedButtons();
    EXPECT_TRUE(model->selectedButtonIds().isEmpty());
    EXPECT_EQ(model->primarySelectedButtonId(), std::nullopt);
    EXPECT_EQ(typesOf(savedButtons()),
              QList<ButtonType>(
                  {ButtonType::master, ButtonType::systemPicker, ButtonType::playerPicker}));

    // Two masters: either goes, then the last one is protected.
    model->updateButton(
        [&] {
            ButtonDefinition second = model->buttons()[1];
            second.type = ButtonType::master;
            return second;
        }(),
        model->buttons()[1].id);
    const QUuid secondMaster = model->buttons()[1].id;
    EXPECT_FALSE(model->isSoleMasterButton(master));
    model->deleteButton(master);
    EXPECT_TRUE(model->isSoleMasterButton(secondMaster));
}

TEST_F(ButtonPanelEditing, DuplicateCopiesWhatTheTypeKeeps)
{
    ButtonDefinition source = makeButton("tiro", ButtonType::descriptor, {100, 100, 160, 50});
    source.shortcut = "T";
    source.requestsCourtCoordinates = true;
    source.fontSize = 96;
    ButtonDefinition blank = makeButton("  ");
    writePanel("Panel", standardPanel({source, makeButton("Botón"), blank}));
    auto model = loadedModel();
    // The reader clamps a stored font of 120 to 96; the copy clamps again to 8-96.
    model->duplicateButton(source.id);
    QList<ButtonDefinition> saved = savedButtons();
    const ButtonDefinition& copy = saved[4];
    EXPECT_EQ(copy.title, "tiro (2)");
    EXPECT_EQ(copy.type, ButtonType::descriptor);
    EXPECT_EQ(copy.shortcut, std::nullopt);
    EXPECT_TRUE(copy.requestsCourtCoordinates);
    EXPECT_EQ(copy.fontSize, 96);
    EXPECT_EQ(copy.frame, QRectF(118, 118, 160, 50));
    EXPECT_EQ(model->selectedButtonIds(), QSet<QUuid>{copy.id});
    EXPECT_EQ(model->primarySelectedButtonId(), copy.id);
    EXPECT_EQ(model->focusCanvasToken(), 1);

    model->duplicateButton(source.id);
    EXPECT_EQ(savedButtons()[4].title, "tiro (3)");
    model->duplicateButton(blank.id);
    EXPECT_EQ(savedButtons().last().title, "Botón (2)");
    // The title a blank button's copy takes is a new text, in the interface's language.
    {
        const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
        model->duplicateButton(blank.id);
        QStringList titles;
        for (const ButtonDefinition& button : savedButtons()) {
            if (button.id == model->primarySelectedButtonId())
                titles.append(button.title);
        }
        EXPECT_EQ(titles, QStringList{"Button"});
    }

    model->setEditingMode(false);
    const qsizetype count = model->buttons().size();
    model->duplicateButton(source.id);
    EXPECT_EQ(model->buttons().size(), count);
}

TEST_F(ButtonPanelEditing, SelectionProperties)
{
    ButtonDefinition category = makeButton("Ataque", ButtonType::category, {100, 0, 160, 50});
    category.markPreSeconds = 2;
    category.markPostSeconds = 2;
    ButtonDefinition descriptor = makeButton("tiro", ButtonType::descriptor, {100, 100, 100, 40});
    descriptor.requestsCourtCoordinates = true;
    writePanel("Panel", standardPanel({category, descriptor}));
    auto model = loadedModel();
    const QUuid master = model->buttons()[0].id;
    const QUuid system = model->buttons()[1].id;

    model->setSelectedButtonIds({master});
    EXPECT_EQ(model->selectionButtonType(), ButtonType::category);
    model->setSelectionButtonType(ButtonType::descriptor);
    EXPECT_EQ(savedButtons()[0].type, ButtonType::master);

    model->setSelectedButtonIds({category.id, descriptor.id});
    model->setPrimarySelectedButtonId(descriptor.id);
    EXPECT_EQ(model->selectionFontSize(), 16);
    EXPECT_EQ(model->selectionWidthBinding().get(), 100);
    EXPECT_TRUE(model->selectionRequestsCourtCoordinates());
    model->setSelectionButtonType(ButtonType::descriptor);
    QList<ButtonDefinition> saved = savedButtons();
    EXPECT_EQ(findButton(saved, category.id)->type, ButtonType::descriptor);
    EXPECT_EQ(findButton(saved, category.id)->markPreSeconds, 0);
    EXPECT_FALSE(model->selectionRequestsCourtCoordinates()); // one descriptor without it
    model->setSelectionRequestsCourtCoordinates(true);
    EXPECT_TRUE(model->selectionRequestsCourtCoordinates());
    model->setSelectionButtonType(ButtonType::category);
    saved = savedButtons();
    EXPECT_FALSE(findButton(saved, descriptor.id)->requestsCourtCoordinates);
    model->setSelectionButtonType(ButtonType::master); // refused
    EXPECT_EQ(findButton(model->buttons(), category.id)->type, ButtonType::category);

    model->setSelectionFontSize(4);
    EXPECT_EQ(findButton(savedButtons(), category.id)->fontSize, 8);
    model->setSelectionFontSize(200);
    EXPECT_EQ(findButton(savedButtons(), descriptor.id)->fontSize, 96);
    model->setSelectionFontSize(16);

    model->setSelectedButtonIds({category.id});
    model->setSelectionWidth(200);
    const ButtonDefinition widened = *findButton(savedButtons(), category.id);
    EXPECT_EQ(widened.frame, QRectF(80, 0, 200, 50));
    EXPECT_NEAR(widened.fontSize, 16 * std::sqrt(1.25), 1e-9);
    model->setSelectionWidth(60);
    EXPECT_EQ(findButton(savedButtons(), category.id)->frame.width, 80);
    model->setSelectionHeight(2000);
    EXPECT_EQ(findButton(savedButtons(), category.id)->frame.height, 800);

    // The system picker turned into a category: the save brings a new standard one.
    model->setSelectedButtonIds({system});
    model->setSelectionButtonType(ButtonType::category);
    saved = savedButtons();
    EXPECT_EQ(findButton(saved, system)->type, ButtonType::category);
    EXPECT_EQ(saved.last().type, ButtonType::systemPicker);
}

TEST_F(ButtonPanelEditing, InspectedButtonFollowsThePrimaryElseTheUuidText)
{
    auto model = loadedModel();
    const QUuid low("{00000000-0000-0000-0000-000000000001}");
    const QUuid high("{F0000000-0000-0000-0000-000000000001}");
    ButtonDefinition a = makeButton("A");
    a.id = high;
    a.shape = ButtonShape::circle;
    ButtonDefinition b = makeButton("B");
    b.id = low;
    b.shape = ButtonShape::capsule;
    model->setButtons(model->buttons() + QList<ButtonDefinition>{a, b});
    model->setSelectedButtonIds({low, high});
    EXPECT_EQ(model->inspectedButtonId(), low);
    EXPECT_EQ(model->selectionShape(), ButtonShape::capsule);
    model->setPrimarySelectedButtonId(high);
    EXPECT_EQ(model->selectionShape(), ButtonShape::circle);
    model->setPrimarySelectedButtonId(QUuid::createUuid()); // outside the selection
    EXPECT_EQ(model->inspectedButtonId(), low);
    EXPECT_EQ(model->canvasStackingOrder(low), 2);
    model->setPrimarySelectedButtonId(high);
    EXPECT_EQ(model->canvasStackingOrder(high), 3);
    EXPECT_EQ(model->canvasStackingOrder(low), 2);
    EXPECT_EQ(model->canvasStackingOrder(model->buttons()[0].id), 1);
    model->setSelectedButtonIds({low});
    model->setPrimarySelectedButtonId(std::nullopt);
    EXPECT_EQ(model->canvasStackingOrder(low), 3);
    model->setSelectedButtonIds({});
    EXPECT_EQ(model->selectionShape(), ButtonShape::roundedRect);
    EXPECT_EQ(model->selectionBackgroundColor(), "#FFFFFF");
    EXPECT_EQ(model->selectionHeightBinding().get(), 36);
}

TEST_F(ButtonPanelEditing, UpdateButtonKeepsTitlesAndShortcutsUnique)
{
    ButtonDefinition other = makeButton("Otro");
    other.shortcut = "k";
    ButtonDefinition third = makeButton("Tercero");
    third.shortcut = "K";
    writePanel("Panel", standardPanel({makeButton("Ataque"), other, third}));
    auto model = loadedModel();
    ButtonDefinition edited = model->buttons()[3];
    edited.title = "  otro ";
    edited.shortcut = QString(" k ");
    model->updateButton(edited, edited.id);
    QList<ButtonDefinition> saved = savedButtons();
    EXPECT_EQ(saved[3].title, "otro (2)");
    EXPECT_EQ(saved[3].shortcut, "K");
    EXPECT_EQ(saved[4].shortcut, std::nullopt);
    EXPECT_EQ(saved[5].shortcut, std::nullopt);

    edited = model->buttons()[3];
    edited.shortcut = QString("ab");
    edited.title = "";
    model->updateButton(edited, edited.id);
    EXPECT_EQ(savedButtons()[3].shortcut, "A");
    EXPECT_EQ(savedButtons()[3].title, "Botón");
    edited.shortcut = QString("  \t");
    edited.markPreSeconds = std::numeric_limits<double>::infinity();
    model->updateButton(edited, edited.id);
    EXPECT_EQ(savedButtons()[3].shortcut, std::nullopt);
    EXPECT_EQ(savedButtons()[3].markPreSeconds, 0);

    int saves = 0;
    model->onLayoutSaved = [&] { ++saves; };
    model->updateButton(edited, QUuid::createUuid());
    EXPECT_EQ(saves, 0);
}

TEST(ButtonPanelFont, ScaledFontSize)
{
    const struct {
        double font, w, h, nw, nh, expected;
    } rows[] = {
        {16, 160, 50, 320, 50, 16 * std::sqrt(2.0)},
        {16, 160, 50, 80, 50, 16 * std::sqrt(0.5)},
        {16, 0.4, 50, 80, 50, 16},
        {16, 160, 50, 160, 0.5, 16},
        {16, 80, 36, 800, 800, 96},
        {8, 800, 800, 80, 36, 8},
        {10, 400, 50, 1000, 50, 10 * std::sqrt(2.5)},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(ButtonPanelLayoutModel::scaledFontSize(r.font, r.w, r.h, r.nw, r.nh),
                    r.expected, 1e-9);
}
