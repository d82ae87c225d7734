#include "diagram/catalog/PlayDiagramHeaderFields.h"

#include "platform/Localization.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QAccessible>

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PlayDiagramHeaderFields, ZoomTextTruncatesAndPresetsCheckWithinAThousandth)
{
    struct Row {
        double zoom;
        QString text;
        std::optional<double> checkedPreset;
    };
    const Row rows[] = {
        {87.9, "87%", std::nullopt},
        {99.99, "99%", std::nullopt},
        {100.0004, "100%", 100},
        {40, "40%", 40},
        {200, "200%", 200},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlayDiagramHeaderZoomField::zoomText(row.zoom), row.text);
        std::optional<double> checked;
        for (const double preset : PlayDiagramHeaderZoomField::presets())
            if (PlayDiagramHeaderZoomField::presetIsCurrent(preset, row.zoom))
                checked = preset;
        EXPECT_EQ(checked, row.checkedPreset) << row.zoom;
    }
    EXPECT_EQ(PlayDiagramHeaderZoomField::presets(),
              (QList<double>{40, 50, 65, 75, 100, 125, 150, 175, 200}));
}

TEST(PlayDiagramHeaderFields, ZoomFieldStepsThroughItsOwnerAndWritesPresets)
{
    double zoom = 99.99;
    QList<double> steps;
    PlayDiagramHeaderZoomField field(UiBinding<double>::of(zoom),
                                     [&](double step) { steps << step; });
    EXPECT_EQ(field.captionLabel()->text(), "Zoom");
    EXPECT_EQ(field.menuButton()->text(), "99%");
    QTest::mouseClick(field.minusButton(), Qt::LeftButton);
    QTest::mouseClick(field.plusButton(), Qt::LeftButton);
    EXPECT_EQ(steps, (QList<double>{-5, 5}));
    EXPECT_EQ(zoom, 99.99); // the owner applies steps
    field.rebuildMenu();
    for (QAction* action : field.presetMenu()->actions())
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    field.presetMenu()->actions()[4]->trigger();
    EXPECT_EQ(zoom, 100);
    EXPECT_EQ(field.menuButton()->text(), "100%");
}

// A screen reader hears what the step buttons do, not the names of their symbols.
TEST(PlayDiagramHeaderFields, ZoomStepButtonsAreNamedForWhatTheyDo)
{
    struct Row {
        QuillmereLanguagePreference language;
        const char* minus;
        const char* plus;
    };
    const Row rows[] = {{QuillmereLanguagePreference::english, "Zoom out", "Zoom in"},
                        {QuillmereLanguagePreference::spanish, "Alejar", "Acercar"}};
    for (const Row& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        double zoom = 100;
        PlayDiagramHeaderZoomField field(UiBinding<double>::of(zoom), [](double) {});
        const std::pair<QWidget*, const char*> buttons[] = {{field.minusButton(), row.minus},
                                                            {field.plusButton(), row.plus}};
        for (const auto& [button, expected] : buttons) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), expected);
            EXPECT_EQ(button->toolTip(), expected);
        }
    }
}

TEST(PlayDiagramHeaderFields, ActionFieldsShowKeysLookedUpAndIgnoreClicksWhenDisabled)
{
    struct Row {
        QString label;
        bool active;
        bool disabled;
    };
    const Row rows[] = {
        {"diagram.pista.blanca", false, false},
        {"diagram. pista", true, false},
        {"Pista blanca", true, true},
    };
    for (const Row& row : rows) {
        int clicks = 0;
        PlayDiagramHeaderActionField field(QStringLiteral("diagram.pista"), row.label,
                                           QStringLiteral("square.grid.2x2"),
                                           PlayDiagramHeaderFieldStyle::classification, row.active,
                                           row.disabled, [&] { ++clicks; });
        const QString expected =
            isLocalizationKey(row.label) ? localizedAppString(row.label) : row.label;
        EXPECT_EQ(field.valueText()->text(), expected);
        QTest::mouseClick(field.button(), Qt::LeftButton);
        EXPECT_EQ(clicks, row.disabled ? 0 : 1);
        EXPECT_DOUBLE_EQ(field.drawnOpacity(), row.disabled ? 0.45 : 1.0);
        EXPECT_EQ(field.chrome()->isActive(), row.active);
        if (row.active) {
            EXPECT_GT(field.chrome()->fillColor().alpha(), 0);
        }
    }
}

TEST(PlayDiagramHeaderFields, FontsFollowTheStyle)
{
    const QFont classification = playDiagramHeaderCaptionFont(PlayDiagramHeaderFieldStyle::classification);
    const QFont viewControl = playDiagramHeaderCaptionFont(PlayDiagramHeaderFieldStyle::viewControl);
    EXPECT_EQ(classification.weight(), QFont::DemiBold);
    EXPECT_EQ(viewControl.weight(), QFont::Medium);
    EXPECT_EQ(playDiagramHeaderValueFont(PlayDiagramHeaderFieldStyle::viewControl).weight(),
              QFont::Medium);
}

} // namespace
