#include "ButtonPanelViewTestSupport.h"

#include "buttonpanel/ButtonPanelInspectorSidebarColumn.h"

#include <QDir>
#include <QImage>

// Pictures of the panel as a user sees it, for a look by eye: marking mode, and edit mode with a
// selection, knobs, guides, a marquee being drawn and the inspector. Written to the build's
// test-cache folder ("buttonpanel-*.png").
class ButtonPanelPictures : public ButtonPanelViewFixture {
protected:
    void SetUp() override
    {
        ButtonPanelViewFixture::SetUp();
        QList<ButtonDefinition> buttons = standardPanel();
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

    void save(const QString& name)
    {
        const QString folder = QStringLiteral(QM_TEST_CACHE_DIR);
        QDir().mkpath(folder);
        const QImage image = view->grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(folder + "/buttonpanel-" + name + ".png")) << name.toStdString();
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
    save("marking");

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
    save("edit-multiple");
    model->setMarquee(std::nullopt, std::nullopt, false);
    model->setActiveAlignmentGuides({});

    click({700, 450});
    click(centerOf(ids[0]));
    QCoreApplication::processEvents();
    save("edit-single");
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
    save("overlay");
}
