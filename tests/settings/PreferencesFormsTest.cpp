#include "SettingsFixture.h"

#include "export/ClipsExportSheetModel.h"
#include "export/ExportOptions.h"
#include "export/OverlayStylePreviewView.h"
#include "model/JsonCoding.h"
#include "platform/LocalizedFormat.h"
#include "settings/ExportPreferencesForm.h"
#include "settings/OverlayStyleEditorForm.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "settings/SettingsCards.h"
#include "support/QtPrinting.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

namespace {

using Section = QuillmerePreferencesSection;

class PreferencesForms : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        showWindow();
    }
    void TearDown() override
    {
        sheet.reset();
        SettingsFixture::TearDown();
    }

    QuillmerePreferencesSheet& openOn(Section section)
    {
        sheet = std::make_unique<QuillmerePreferencesSheet>(environment(), window.get());
        sheet->open();
        QTest::mouseClick(sheet->sidebarRow(section), Qt::LeftButton);
        return *sheet;
    }

    int writesOf(const char* name)
    {
        return QFileInfo::exists(layoutsFile(name)) ? 1 : 0;
    }

    OverlayStyleSettings storedOverlay()
    {
        return OverlayStyleSettings::fromJson(
            parseJsonDocument(readBytes(layoutsFile("overlay-style.json"))));
    }

    std::unique_ptr<QuillmerePreferencesSheet> sheet;
};

TEST_F(PreferencesForms, OverlayDefaultsShowTheWhiteAndBlackSwatchesAndTheirHeaders)
{
    openOn(Section::overlay);
    OverlayStyleEditorForm* form = sheet->overlayForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->width(), QuillmerePreferencesSheet::overlayControlsWidth);
    QStringList selected;
    for (OverlayColorSwatch* swatch : form->fontSwatches() + form->backgroundSwatches()) {
        if (swatch->isSelectedSwatch())
            selected << swatch->hex();
    }
    EXPECT_EQ(selected, (QStringList{"#FFFFFF", "#000000"}));
    EXPECT_EQ(form->sliderValue("overlayHorizontalPosition")->text(), QStringLiteral("4%"));
    EXPECT_EQ(form->sliderValue("overlayVerticalPosition")->text(), QStringLiteral("4%"));
    EXPECT_EQ(form->sliderValue("overlayBackgroundOpacity")->text(), QStringLiteral("70%"));
    EXPECT_EQ(form->sliderValue("overlayTextSize")->text(),
              localizedAppFormat("app.overlay.texto.ref.format", {17.0}));
    EXPECT_EQ(OverlayStyleEditorForm::percentHeader(0.55 * 100), QStringLiteral("55%"));
    EXPECT_EQ(form->fontSwatches().first()->toolTip(), localizedAppString("app.color.blanco"));
    // The preview draws the fixed samples, in every language.
    OverlayStylePreviewView* preview = sheet->overlayPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->inputs().categoryName, QStringLiteral("Transición ofensiva"));
    EXPECT_EQ(preview->inputs().descriptorNames,
              (QStringList{"Pick and roll", "Bandeja"}));
    EXPECT_EQ(preview->inputs().note, QStringLiteral("Buena lectura defensiva"));
    EXPECT_TRUE(preview->inputs().fillsAvailableSpace);
}

TEST_F(PreferencesForms, SlidersMoveWithinTheirBoundsInTheirSteps)
{
    openOn(Section::overlay);
    OverlayStyleEditorForm* form = sheet->overlayForm();
    struct Row {
        const char* slider;
        int minimum;
        int maximum;
        double OverlayStyleSettings::*field;
        double atMinimum;
        double atMaximum;
    };
    const Row rows[] = {
        {"overlayTextSize", 10, 36, &OverlayStyleSettings::textSize, 10, 36},
        {"overlayHorizontalPosition", 0, 100, &OverlayStyleSettings::horizontalPosition, 0, 100},
        {"overlayVerticalPosition", 0, 100, &OverlayStyleSettings::verticalPosition, 0, 100},
        {"overlayBackgroundOpacity", 2, 20, &OverlayStyleSettings::backgroundOpacity, 0.1, 1.0},
    };
    for (const Row& row : rows) {
        QSlider* slider = form->slider(row.slider);
        ASSERT_NE(slider, nullptr) << row.slider;
        EXPECT_EQ(slider->minimum(), row.minimum);
        EXPECT_EQ(slider->maximum(), row.maximum);
        slider->setValue(row.minimum - 5);
        EXPECT_DOUBLE_EQ(store->overlayStyleSettings().*row.field, row.atMinimum) << row.slider;
        slider->setValue(row.maximum + 5);
        EXPECT_DOUBLE_EQ(store->overlayStyleSettings().*row.field, row.atMaximum) << row.slider;
    }
    // One key step of the opacity is 0.05, and 14 steps read back as exactly 0.7.
    QSlider* opacity = form->slider("overlayBackgroundOpacity");
    opacity->setValue(14);
    EXPECT_EQ(store->overlayStyleSettings().backgroundOpacity, 0.7);
    QTest::keyClick(opacity, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(store->overlayStyleSettings().backgroundOpacity, 0.75);
    EXPECT_EQ(form->sliderValue("overlayBackgroundOpacity")->text(), QStringLiteral("75%"));
}

TEST_F(PreferencesForms, AValueReadOutsideTheBoundsIsShownAndNeverWrittenBack)
{
    OverlayStyleSettings read;
    read.textSize = 50;
    read.horizontalPosition = 140;
    read.fontColorHex = QStringLiteral("#ffffff");
    read.backgroundColorHex = QStringLiteral("#000");
    store->setOverlayStyleSettings(read);
    store->drainPendingSaves();
    const QByteArray written = readBytes(layoutsFile("overlay-style.json"));
    openOn(Section::overlay);
    OverlayStyleEditorForm* form = sheet->overlayForm();
    EXPECT_EQ(form->sliderValue("overlayHorizontalPosition")->text(), QStringLiteral("140%"));
    EXPECT_EQ(form->slider("overlayTextSize")->value(), 36);
    for (OverlayColorSwatch* swatch : form->fontSwatches() + form->backgroundSwatches())
        EXPECT_FALSE(swatch->isSelectedSwatch()) << swatch->hex().toStdString();
    EXPECT_EQ(store->overlayStyleSettings(), read);
    QTest::qWait(debounceMs * 3);
    EXPECT_EQ(readBytes(layoutsFile("overlay-style.json")), written);
    // A click stores the list's exact text; the other out-of-range values stay.
    QTest::mouseClick(form->fontSwatches().first(), Qt::LeftButton);
    EXPECT_EQ(store->overlayStyleSettings().fontColorHex, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(store->overlayStyleSettings().textSize, 50);
    EXPECT_TRUE(form->fontSwatches().first()->isSelectedSwatch());
}

TEST_F(PreferencesForms, TheBackgroundToggleHidesItsControlsAndKeepsTheirValues)
{
    openOn(Section::overlay);
    OverlayStyleEditorForm* form = sheet->overlayForm();
    QTest::mouseClick(form->backgroundSwatches()[2], Qt::LeftButton);
    form->slider("overlayBackgroundOpacity")->setValue(11);
    form->toggle("overlayIncludeBackground")->click();
    EXPECT_FALSE(store->overlayStyleSettings().includeBackground);
    EXPECT_FALSE(form->backgroundDetails()->isVisible());
    EXPECT_EQ(store->overlayStyleSettings().backgroundColorHex, QStringLiteral("#8B0000"));
    form->toggle("overlayIncludeBackground")->click();
    EXPECT_TRUE(form->backgroundDetails()->isVisible());
    EXPECT_TRUE(form->backgroundSwatches()[2]->isSelectedSwatch());
    EXPECT_EQ(form->sliderValue("overlayBackgroundOpacity")->text(), QStringLiteral("55%"));
    // All three texts off: the preview shows its hint.
    for (const char* name :
         {"overlayIncludeCategory", "overlayIncludeDescriptors", "overlayIncludeNotes"})
        form->toggle(name)->click();
    EXPECT_TRUE(sheet->overlayPreview()->showsHint());
}

TEST_F(PreferencesForms, ADragWritesTheFileOnceWithTheLastValue)
{
    openOn(Section::overlay);
    QSlider* slider = sheet->overlayForm()->slider("overlayVerticalPosition");
    for (int value : {10, 20, 30}) {
        slider->setValue(value);
        EXPECT_DOUBLE_EQ(sheet->overlayPreview()->inputs().settings.verticalPosition, value);
        QTest::qWait(10);
    }
    EXPECT_EQ(writesOf("overlay-style.json"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(layoutsFile("overlay-style.json")), 2000);
    const QDateTime first = QFileInfo(layoutsFile("overlay-style.json")).lastModified();
    EXPECT_EQ(storedOverlay().verticalPosition, 30);
    QTest::qWait(debounceMs * 3);
    EXPECT_EQ(QFileInfo(layoutsFile("overlay-style.json")).lastModified(), first);
}

TEST_F(PreferencesForms, ExportModeCardsMenusAndSummaryFollowTheRecord)
{
    openOn(Section::exportDefaults);
    ExportPreferencesForm* form = sheet->exportForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->modeCard(ExportMode::clips)->isSelected());
    EXPECT_FALSE(form->modeCard(ExportMode::montage)->isSelected());
    EXPECT_EQ(form->summaryTexts(),
              (QStringList{exportModeTitle(ExportMode::clips),
                           localizedAppString("app.export.misma.original"),
                           exportBitrateTitle(ExportBitrate::alta)}));
    QTest::mouseClick(form->modeCard(ExportMode::montage), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(store->exportPreferences().defaultMode, ExportMode::montage);
    EXPECT_TRUE(form->modeCard(ExportMode::montage)->isSelected());
    EXPECT_FALSE(form->modeCard(ExportMode::clips)->isSelected());

    QStringList resolutions;
    for (int i = 0; i < form->resolutionMenu()->count(); ++i)
        resolutions << form->resolutionMenu()->itemText(i);
    EXPECT_EQ(resolutions, (QStringList{localizedAppString("app.export.misma.original"),
                                        "1920x1080", "1280x720", "720x576"}));
    form->resolutionMenu()->activated(2);
    form->bitrateMenu()->activated(0);
    EXPECT_EQ(store->exportPreferences().defaultResolution, ExportResolution::hd);
    EXPECT_EQ(store->exportPreferences().defaultBitrate, ExportBitrate::baja);
    EXPECT_EQ(form->summaryTexts(),
              (QStringList{exportModeTitle(ExportMode::montage), "1280x720",
                           exportBitrateTitle(ExportBitrate::baja)}));
    for (const char* name : {"exportMuteToggle", "exportCategoryToggle",
                             "exportDescriptorsToggle", "exportNotesToggle"})
        form->toggle(name)->click();
    const ExportPreferences now = store->exportPreferences();
    EXPECT_FALSE(now.defaultMute);
    EXPECT_FALSE(now.defaultIncludeCategory);
    EXPECT_TRUE(now.defaultIncludeDescriptors);
    EXPECT_FALSE(now.defaultIncludeNotes);
    store->drainPendingSaves();
    EXPECT_EQ(ExportPreferences::fromJson(
                  parseJsonDocument(readBytes(layoutsFile("export-preferences.json")))),
              now);
}

TEST_F(PreferencesForms, TheFolderChooserStartsAtTheResolvedFolderAndStoresTheChoice)
{
    ExportPreferences gone;
    gone.defaultDestinationPath = QDir(root).filePath("ya-no-existe");
    store->setExportPreferences(gone);
    openOn(Section::exportDefaults);
    ExportPreferencesForm* form = sheet->exportForm();
    const QString fallback = resolvedExportDestinationFolder(gone);
    EXPECT_EQ(form->folderPath()->text(), fallback);
    panels.answers = {std::nullopt};
    form->chooseDestinationFolder();
    EXPECT_EQ(panels.folderStarts, QStringList{fallback});
    EXPECT_EQ(panels.folderTitles, QStringList{localizedAppString("app.carpeta.de.destino.por.defecto")});
    EXPECT_EQ(store->exportPreferences(), gone) << "a cancelled panel changes nothing";

    const QString chosen = QDir(root).filePath("Partidos 2026");
    QDir().mkpath(chosen);
    panels.answers = {chosen};
    form->chooseDestinationFolder();
    EXPECT_EQ(store->exportPreferences().defaultDestinationPath, chosen);
    EXPECT_EQ(form->folderName()->text(), QStringLiteral("Partidos 2026"));
    EXPECT_EQ(form->folderPath()->text(), chosen);
}

} // namespace
