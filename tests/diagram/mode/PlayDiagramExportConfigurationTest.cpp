#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "diagram/playback/PlayDiagramExportError.h"
#include "platform/Localization.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Settings = PlayDiagramPDFExportSettings;
using Preset = PlayDiagramPDFExportPreset;

// Every field set away from both presets, so each preset's writes show.
Settings unusualSettings()
{
    Settings s;
    s.preset = Preset::custom;
    s.stepsPerRow = 5;
    s.rowsPerPage = 7;
    s.includeCover = s.includePlayLabels = s.includeFrameLabels = false;
    s.includePlayNotes = s.includeDiagramFrames = false;
    s.playSubtitleMode = PlayDiagramPDFPlaySubtitleMode::category;
    s.startEachPlayOnNewRow = false;
    s.startEachPlayOnNewPage = s.avoidPlayLineBreak = s.avoidPlayPageBreak = true;
    s.startEachSectionOnNewRow = s.startEachSectionOnNewPage = true;
    s.pageTitleMode = PlayDiagramPDFPageTitleMode::custom;
    s.customPageTitle = "Scouting";
    s.pageSubtitleText = "Temporada";
    s.includePageNumbers = false;
    s.pageNumberPosition = PlayDiagramPDFPageNumberPosition::top;
    s.teamLogoPath = "/tmp/logo.png";
    s.includeTableOfContents = true;
    s.includePlaysInTableOfContents = false;
    s.ballStyle = PlayDiagramBallStyle::orange;
    return s;
}

} // namespace

TEST(PlayDiagramExportConfiguration, PresetsWriteOnlyTheFieldsTheyFix)
{
    struct Row {
        Preset preset;
        std::function<void(Settings&)> expectedChange;
    };
    const Row rows[] = {
        {Preset::custom, [](Settings& s) { s.preset = Preset::custom; }},
        {Preset::setsScouting,
         [](Settings& s) {
             s.preset = Preset::setsScouting;
             s.stepsPerRow = 3;
             s.rowsPerPage = 4;
             s.includeCover = s.includePlayLabels = s.includeFrameLabels = true;
             s.includePlayNotes = s.includeDiagramFrames = true;
             s.playSubtitleMode = PlayDiagramPDFPlaySubtitleMode::none;
             s.startEachPlayOnNewRow = true;
             s.startEachPlayOnNewPage = s.avoidPlayLineBreak = s.avoidPlayPageBreak = false;
             s.pageTitleMode = PlayDiagramPDFPageTitleMode::playbookName;
             s.includePageNumbers = true;
             s.pageNumberPosition = PlayDiagramPDFPageNumberPosition::bottom;
             s.includeTableOfContents = false;
             s.includePlaysInTableOfContents = true;
             s.ballStyle = PlayDiagramBallStyle::printMonochrome;
         }},
        // Section rules, the play subtitle, the texts and the contents choices stay.
        {Preset::oneStepPerPage,
         [](Settings& s) {
             s.preset = Preset::oneStepPerPage;
             s.stepsPerRow = 1;
             s.rowsPerPage = 1;
             s.includeCover = s.includePlayLabels = s.includeFrameLabels = true;
             s.includePlayNotes = s.includeDiagramFrames = true;
             s.startEachPlayOnNewRow = false;
             s.startEachPlayOnNewPage = s.avoidPlayLineBreak = s.avoidPlayPageBreak = false;
             s.pageTitleMode = PlayDiagramPDFPageTitleMode::playbookName;
             s.includePageNumbers = true;
             s.pageNumberPosition = PlayDiagramPDFPageNumberPosition::bottom;
             s.ballStyle = PlayDiagramBallStyle::printMonochrome;
         }},
    };
    for (const Row& row : rows) {
        Settings applied = unusualSettings();
        applied.applyPreset(row.preset);
        Settings expected = unusualSettings();
        row.expectedChange(expected);
        EXPECT_EQ(applied, expected) << rawValue(row.preset).toStdString();
    }
}

TEST(PlayDiagramExportConfiguration, DefaultsDifferFromScoutingOnlyInTheBall)
{
    Settings fresh;
    EXPECT_EQ(fresh.ballStyle, PlayDiagramBallStyle::orange);
    Settings scouting;
    scouting.applyPreset(Preset::setsScouting);
    EXPECT_EQ(scouting.ballStyle, PlayDiagramBallStyle::printMonochrome);
    scouting.ballStyle = PlayDiagramBallStyle::orange;
    EXPECT_EQ(scouting, fresh);

    // One frame per page after scouting keeps the contents and section choices.
    Settings pages;
    pages.includeTableOfContents = true;
    pages.startEachSectionOnNewPage = true;
    pages.applyPreset(Preset::setsScouting);
    pages.includeTableOfContents = true;
    pages.applyPreset(Preset::oneStepPerPage);
    EXPECT_TRUE(pages.includeTableOfContents);
    EXPECT_TRUE(pages.startEachSectionOnNewPage);

    PlayDiagramExportConfiguration configuration;
    EXPECT_EQ(configuration.playbackSpeed, 0.375);
    EXPECT_EQ(configuration.format, PlayDiagramExportFormat::pdf);
    EXPECT_EQ(configuration.scope, PlayDiagramExportScope::entirePlaybook());
    EXPECT_EQ(configuration.videoSettings,
              (PlayDiagramVideoExportSettings{ExportResolution::fullHD, ExportBitrate::media, true}));
    EXPECT_EQ(configuration.pdfSettings, Settings{});
}

TEST(PlayDiagramExportConfiguration, SummaryListsCountsThenTheFlagsThatAreOn)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    const QString dot = QStringLiteral(" \u00B7 ");
    Settings none = unusualSettings();
    none.includePlayLabels = none.includeFrameLabels = none.includePlayNotes = false;
    none.includeDiagramFrames = none.startEachPlayOnNewRow = none.startEachPlayOnNewPage = false;
    none.startEachSectionOnNewRow = none.startEachSectionOnNewPage = false;
    none.avoidPlayLineBreak = none.avoidPlayPageBreak = none.includeTableOfContents = false;
    // The cover, the texts, the numbers, the logo and the ball never show.
    none.includeCover = true;

    struct Row {
        std::function<void(Settings&)> change;
        QString expected;
    };
    const Row rows[] = {
        {[](Settings&) {}, "5 cuadros por fila" + dot + "7 filas por página"},
        {[](Settings& s) {
             s.includeTableOfContents = true;
             s.includePlayLabels = true;
             s.avoidPlayLineBreak = true;
             s.startEachSectionOnNewPage = true;
         },
         "5 cuadros por fila" + dot + "7 filas por página" + dot + "etiqueta de jugada" + dot +
             "nueva página por sección" + dot + "sin partir jugadas entre filas" + dot + "índice"},
    };
    for (const Row& row : rows) {
        Settings settings = none;
        row.change(settings);
        EXPECT_EQ(settings.summaryLines(), row.expected);
    }

    Settings all;
    all.startEachPlayOnNewPage = all.startEachSectionOnNewRow = true;
    all.startEachSectionOnNewPage = all.avoidPlayLineBreak = all.avoidPlayPageBreak = true;
    all.includeTableOfContents = true;
    EXPECT_EQ(all.summaryLines().split(dot).size(), 13);
}

TEST(PlayDiagramExportConfiguration, ChoicesCarryTheirTitleKeys)
{
    using F = PlayDiagramExportFormat;
    struct Row {
        F format;
        const char* raw;
        const char* title;
        const char* subtitle;
        const char* action;
        const char* saveTitle;
        const char* saveMessage;
    };
    const Row rows[] = {
        {F::pdf, "pdf", "diagram.formato.pdf.cuadros.estaticos", "diagram.formato.pdf.subtitle",
         "diagram.exportar.pdf", "diagram.guardar.pdf", "diagram.documento.listo.imprimir.compartir"},
        {F::animatedDiagram, "animatedDiagram", "diagram.formato.diagrama.en.movimiento",
         "diagram.formato.animacion.subtitle", "diagram.exportar.animacion",
         "diagram.guardar.video", "diagram.animacion.diagrama.entre.cuadros.mp4"},
        {F::animatedPlusVideo, "animatedPlusVideo", "diagram.formato.diagrama.video",
         "diagram.formato.diagrama.video.subtitle", "diagram.exportar.diagrama.video",
         "diagram.guardar.video", "diagram.primero.animacion.despues.clips.mp4"},
        {F::linkedVideo, "linkedVideo", "diagram.formato.jugada.en.video",
         "diagram.formato.jugada.video.subtitle", "diagram.exportar.jugada.en.video",
         "diagram.guardar.video", "diagram.clips.enlazados.unico.mp4"},
    };
    ASSERT_EQ(allPlayDiagramExportFormats().size(), 4);
    const QStringList english = localizationTableKeys("en");
    const QStringList spanish = localizationTableKeys("es");
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(allPlayDiagramExportFormats()[i], row.format);
        EXPECT_EQ(rawValue(row.format), row.raw);
        const QStringList keys{titleKey(row.format), subtitleKey(row.format),
                               actionTitleKey(row.format), exportSavePanelTitleKey(row.format),
                               exportSavePanelMessageKey(row.format)};
        EXPECT_EQ(keys, (QStringList{row.title, row.subtitle, row.action, row.saveTitle,
                                     row.saveMessage}));
        for (const QString& key : keys)
            EXPECT_TRUE(english.contains(key) && spanish.contains(key)) << key.toStdString();
    }

    const QStringList otherKeys{
        titleKey(Preset::setsScouting), titleKey(Preset::oneStepPerPage), titleKey(Preset::custom),
        titleKey(PlayDiagramPDFPageTitleMode::none),
        titleKey(PlayDiagramPDFPageTitleMode::playbookName),
        titleKey(PlayDiagramPDFPageTitleMode::custom),
        titleKey(PlayDiagramPDFPageNumberPosition::top),
        titleKey(PlayDiagramPDFPageNumberPosition::center),
        titleKey(PlayDiagramPDFPageNumberPosition::bottom)};
    EXPECT_EQ(otherKeys,
              (QStringList{"diagram.preset.sets.scouting", "diagram.preset.un.cuadro.por.pagina",
                           "diagram.preset.personalizado", "diagram.ninguno",
                           "diagram.nombre.del.playbook", "diagram.texto.personalizado",
                           "diagram.arriba", "diagram.centro", "diagram.abajo"}));
    for (const QString& key : otherKeys)
        EXPECT_TRUE(english.contains(key) && spanish.contains(key)) << key.toStdString();
    EXPECT_EQ(allPlayDiagramPDFExportPresets(),
              (QList{Preset::setsScouting, Preset::oneStepPerPage, Preset::custom}));
    EXPECT_EQ(rawValue(Preset::oneStepPerPage), "oneStepPerPage");
    EXPECT_EQ(rawValue(PlayDiagramPDFPageTitleMode::playbookName), "playbookName");
    EXPECT_EQ(rawValue(PlayDiagramPDFPageNumberPosition::center), "center");
    EXPECT_EQ(rawValue(PlayDiagramPDFPlaySubtitleMode::category), "category");
}

TEST(PlayDiagramExportConfiguration, ErrorDescriptionsLookUpKeysOnly)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    using E = PlayDiagramExportError;
    struct Row {
        E error;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {E::exportFailed("diagram.no.hay.jugadas.para.exportar"),
         localizedAppString("diagram.no.hay.jugadas.para.exportar")},
        {E::exportFailed("The disk is full."), QStringLiteral("The disk is full.")},
        {E::exportFailed(QString()), QString()},
        {E::of(E::Kind::noPlaysToExport), localizedAppString("diagram.no.hay.jugadas.para.exportar")},
        {E::of(E::Kind::writeFailed), localizedAppString("diagram.no.se.pudo.guardar.el.archivo")},
        {E::of(E::Kind::exportCancelled), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.error.localizedDescription(), row.expected) << row.error.message.toStdString();
    EXPECT_NE(*rows[0].expected, "diagram.no.hay.jugadas.para.exportar");
}
