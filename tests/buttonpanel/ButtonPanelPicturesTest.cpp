#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "support/CoachView.h"

// The panel as a coach sees it, in marking mode and in edit mode with a selection, knobs,
// guides, a marquee being drawn and the inspector: no button over another, the inspector's texts
// whole and its fields apart. scripts/pictures keeps the pictures ("buttonpanel-*.png").
class ButtonPanelPictures : public ButtonPanelViewFixture {
protected:
    void SetUp() override
    {
        ButtonPanelViewFixture::SetUp();
        QList<ButtonDefinition> buttons = standardPanel();
        // The master beside the pickers rather than under "Jugadores".
        buttons[0].frame = {380, 52, 160, 50};
        ButtonDefinition ataque =
            makeButton("Ataque posicional", ButtonType::category, {40, 140, 160, 50});
        ataque.markPreSeconds = 2;
        ataque.markPostSeconds = 1.5;
        ataque.shortcut = "A";
        ButtonDefinition contra =
            makeButton("Contraataque", ButtonType::category, {210, 140, 160, 50});
        contra.backgroundColor = "#1F7A8C";
        contra.shortcut = "C";
        ButtonDefinition tiro =
            makeButton("tiro de tres", ButtonType::descriptor, {40, 210, 140, 40});
        tiro.shape = ButtonShape::capsule;
        tiro.backgroundColor = "#8E8E93";
        ButtonDefinition falta = makeButton("falta", ButtonType::descriptor, {190, 210, 90, 90});
        falta.shape = ButtonShape::circle;
        falta.backgroundColor = "#AF52DE";
        ButtonDefinition largo = makeButton("Un título bastante largo que no cabe en una línea",
                                            ButtonType::category, {290, 210, 170, 60});
        largo.backgroundColor = "#FF3B30";
        buttons << ataque << contra << tiro << falta << largo;
        writePanel("Panel", buttons);
        ids = {ataque.id, contra.id, tiro.id, falta.id, largo.id};
    }

    void expectSeen(const QString& name)
    {
        QCoreApplication::processEvents();
        const QList<ButtonDefinition>& buttons = model->buttons();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            for (qsizetype j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(rectOf(buttons[i].frame).intersects(rectOf(buttons[j].frame)))
                    << name.toStdString() << ": " << buttons[i].title.toStdString() << " and "
                    << buttons[j].title.toStdString() << " overlap";
            }
        }
        CoachView::expectSeenWhole(*view, "buttonpanel-" + name);
    }

    static QRectF rectOf(const CGRectCodable& frame)
    {
        return {frame.originX, frame.originY, frame.width, frame.height};
    }

    QList<QUuid> ids;
};

TEST_F(ButtonPanelPictures, MarkingAndEditMode)
{
    ButtonPanelViewOptions options;
    options.showsFloatingEditChrome = true;
    show(false, options);
    view->resize(820, 520);
    model->setSelectedButtonIds({ids[1]}); // the glow of a selected button while marking
    QCoreApplication::processEvents();
    expectSeen("marking");

    model->setSelectedButtonIds({});
    view->toggleEditingMode();
    click(centerOf(ids[0]));
    click(centerOf(ids[2]), Qt::ControlModifier);
    click(centerOf(ids[3]), Qt::ControlModifier);
    model->setPrimarySelectedButtonId(ids[3]);
    model->setActiveAlignmentGuides(
        {AlignmentGuideItem::vertical(190), AlignmentGuideItem::horizontal(210)});
    model->beginMarquee({420, 300}, {420, 300}, false);
    model->beginMarquee({420, 300}, {560, 380}, false);
    view->resize(1100, 560);
    QCoreApplication::processEvents();
    expectSeen("edit-multiple");
    model->setMarquee(std::nullopt, std::nullopt, false);
    model->setActiveAlignmentGuides({});

    click({700, 450});
    click(centerOf(ids[0]));
    QCoreApplication::processEvents();
    expectSeen("edit-single");
    EXPECT_EQ(view->inspectorColumn()->shown(), ButtonPanelInspectorSidebarColumn::Shown::single);
}

TEST_F(ButtonPanelPictures, ViewerOverlay)
{
    ButtonPanelViewOptions options;
    options.embedsAsViewerOverlay = true;
    options.viewerOverlayScalesWithHostSize = true;
    options.showsFloatingEditChrome = true;
    options.allowsLayoutEditing = false;
    show(false, options);
    view->resize(360, 220);
    QCoreApplication::processEvents();
    expectSeen("overlay");
}
