#include "export/ClipsExportSheetModel.h"
#include "export/ExportProgressModal.h"
#include "export/MontageExportRun.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

ProductionList listOf(const QString& name, int items)
{
    ProductionList list;
    list.name = name;
    for (int i = 0; i < items; ++i) {
        ProductionItem item;
        item.id = QUuid::createUuid();
        list.items << item;
    }
    return list;
}

TEST(ClipsExportSheetModelTest, CalloutAndExportButtonFollowItemsFolderAndRun)
{
    struct Row {
        int items;
        bool folder;
        bool running;
        std::optional<QString> callout;
        bool disabled;
    };
    const QList<Row> rows = {
        {0, true, false, QStringLiteral("production.no.hay.clips.para.exportar"), true},
        {0, false, false, QStringLiteral("production.no.hay.clips.para.exportar"), true},
        {2, false, false, QStringLiteral("production.selecciona.una.carpeta.de.destino"), true},
        {2, true, false, std::nullopt, false},
        {2, true, true, std::nullopt, true},
    };
    for (const Row& row : rows) {
        ClipsExportSheetState state;
        state.exportDestinationURL =
            row.folder ? std::optional<QString>(QStringLiteral("/tmp")) : std::nullopt;
        state.exportInProgress = row.running;
        const ProductionList list = listOf(QStringLiteral("Lista"), row.items);
        EXPECT_EQ(clipsExportValidationMessage(list, state), row.callout) << row.items;
        EXPECT_EQ(isClipsExportDisabled(list, state), row.disabled) << row.items;
    }
}

TEST(ClipsExportSheetModelTest, SubtitleSummaryAndMontageCaption)
{
    EXPECT_EQ(clipsExportSubtitle(listOf(QStringLiteral("12 seleccionados"), 12)),
              localizedAppString(QStringLiteral("production.export.subtitle.seleccionados")));
    EXPECT_EQ(clipsExportSubtitle(listOf(QStringLiteral("12 Seleccionados"), 12)),
              localizedAppFormat(QStringLiteral("production.export.subtitle.lista.fmt"), {12}));

    ClipsExportSheetState state;
    state.exportResolution = ExportResolution::fullHD;
    state.exportMode = ExportMode::montage;
    QList<ModalSummaryLabel> labels = clipsExportSummaryLabels(listOf("L", 1), state);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0].text, localizedAppString(QStringLiteral("production.un.clip")));
    EXPECT_EQ(labels[1].text, localizedAppString(QStringLiteral("production.un.solo.mp4")));
    EXPECT_EQ(labels[1].systemImage, "film.stack");
    EXPECT_EQ(labels[2].text, "1920x1080");
    state.exportMode = ExportMode::clips;
    labels = clipsExportSummaryLabels(listOf("L", 7), state);
    EXPECT_EQ(labels[0].text, localizedAppFormat(QStringLiteral("production.n.clips.fmt"), {7}));
    EXPECT_EQ(labels[1].systemImage, "square.stack.3d.up");
    EXPECT_TRUE(clipsExportSummaryLabels(listOf("L", 0), state).isEmpty());

    struct Row {
        ExportMode mode;
        bool category, descriptors, notes;
        bool shown;
    };
    for (const Row& row : QList<Row>{{ExportMode::montage, false, false, false, false},
                                     {ExportMode::montage, false, true, false, true},
                                     {ExportMode::montage, true, false, true, true},
                                     {ExportMode::clips, true, true, true, false}}) {
        ClipsExportSheetState s;
        s.exportMode = row.mode;
        s.exportIncludeCategoryName = row.category;
        s.exportIncludeDescriptors = row.descriptors;
        s.exportIncludeNotes = row.notes;
        EXPECT_EQ(showsMontageTitlesCaption(s), row.shown);
    }
}

TEST(ClipsExportSheetModelTest, StatusSignByOutcomeElseByWords)
{
    using Sign = ClipsExportStatusSign;
    struct Row {
        bool running;
        QString message;
        std::optional<ExportRunOutcome> outcome;
        Sign sign;
    };
    const QList<Row> rows = {
        {true, "Exportación finalizada.", std::nullopt, Sign::spinner},
        {false, "Exportación parcial: 2 de 3 clips.", std::nullopt, Sign::warning},
        {false, "Error concatenando clips del montaje.", std::nullopt, Sign::warning},
        {false, "Exportación finalizada.", std::nullopt, Sign::success},
        {false, "Exportación cancelada.", std::nullopt, Sign::success},
        {false, "Montaje guardado correctamente.", std::nullopt, Sign::success},
        // A run that says how it ended is signed by that, whatever its words.
        {false, "No se pudo exportar ningún clip.", ExportRunOutcome::nothingExported,
         Sign::warning},
        {false, "Montaje guardado (2 de 3 clips · 0:04).", ExportRunOutcome::partial,
         Sign::warning},
        {false, "Exportación cancelada.", ExportRunOutcome::cancelled, Sign::success},
    };
    for (const Row& row : rows) {
        ClipsExportSheetState state;
        state.exportInProgress = row.running;
        state.exportStatusMessage = row.message;
        state.exportOutcome = row.outcome;
        EXPECT_EQ(clipsExportStatusSign(state), row.sign) << row.message.toStdString();
    }
}

TEST(ClipsExportSheetModelTest, PreferencesAndDestinationFolder)
{
    const QString folder = TestEnvironment::makeTempFolder();
    ExportPreferences preferences;
    preferences.defaultMode = ExportMode::montage;
    preferences.defaultResolution = ExportResolution::hd;
    preferences.defaultBitrate = ExportBitrate::baja;
    preferences.defaultMute = false;
    preferences.defaultIncludeCategory = false;
    preferences.defaultIncludeDescriptors = true;
    preferences.defaultIncludeNotes = false;
    preferences.defaultDestinationPath = QStringLiteral("  ") + folder + QStringLiteral("\n");
    ClipsExportSheetState state;
    applyExportPreferences(state, preferences);
    EXPECT_EQ(state.exportMode, ExportMode::montage);
    EXPECT_EQ(state.exportResolution, ExportResolution::hd);
    EXPECT_EQ(state.exportBitrate, ExportBitrate::baja);
    EXPECT_FALSE(state.exportMute);
    EXPECT_FALSE(state.exportIncludeCategoryName);
    EXPECT_TRUE(state.exportIncludeDescriptors);
    EXPECT_FALSE(state.exportIncludeNotes);
    EXPECT_EQ(state.exportDestinationURL, QDir::cleanPath(folder));

    // A stored folder that is gone, or a file, falls back to the Movies folder.
    const QString movies = ClipsExportSheetState::defaultExportMoviesFolder().value_or(
        QDir(QDir::homePath()).filePath("Movies"));
    for (const QString& stored : {QDir(folder).filePath("gone"), QString(), QStringLiteral("  ")}) {
        preferences.defaultDestinationPath = stored;
        EXPECT_EQ(resolvedExportDestinationFolder(preferences), movies);
    }
    preferences.defaultDestinationPath.reset();
    EXPECT_EQ(resolvedExportDestinationFolder(preferences), movies);
}

TEST(ClipsExportSheetModelTest, OverlayTextsFollowTheToggles)
{
    Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QString()};
    Descriptor first{QUuid::createUuid(), QStringLiteral("Rápido"), QString()};
    Descriptor second{QUuid::createUuid(), QStringLiteral("Zona"), QString()};
    Mark mark;
    mark.categoryId = category.id;
    mark.descriptorIds = {second.id, QUuid::createUuid(), first.id};
    mark.note = QStringLiteral("  nota de la marca \n");
    ProductionItem item;

    ClipsExportSheetState state;
    state.exportIncludeDescriptors = true;
    std::optional<OverlayTexts> texts =
        clipsExportOverlayTexts(item, mark, {category}, {first, second}, state);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->category, "Ataque");
    EXPECT_EQ(texts->descriptors, "Zona, Rápido");
    EXPECT_EQ(texts->note, "nota de la marca");

    // The item's own description wins over the mark's note, even when empty.
    item.clipDescription = QString();
    texts = clipsExportOverlayTexts(item, mark, {category}, {first, second}, state);
    EXPECT_FALSE(texts->note);

    // Without a mark: the outside video's fallback; no descriptors.
    texts = clipsExportOverlayTexts(item, std::nullopt, {category}, {first}, state);
    EXPECT_EQ(texts->category, "Video externo");
    EXPECT_FALSE(texts->descriptors);

    state.exportIncludeCategoryName = false;
    state.exportIncludeDescriptors = false;
    state.exportIncludeNotes = false;
    EXPECT_FALSE(clipsExportOverlayTexts(item, mark, {category}, {first}, state));
}

TEST(ExportProgressModalRulesTest, HeadlineFinderButtonAndCleanedMessage)
{
    struct Row {
        QString message;
        std::optional<ExportRunOutcome> outcome;
        QString headline;
        bool revealDisabled;
    };
    const QString done = QStringLiteral("production.exportacion.completada");
    const QString errors = QStringLiteral("production.exportacion.con.errores");
    const QString cancelled = QStringLiteral("production.exportacion.cancelada");
    const QList<Row> rows = {
        {"Exportación cancelada.", std::nullopt, cancelled, true},
        {"No se pudo exportar ningún clip.", std::nullopt, errors, true},
        {"Error concatenando clips del montaje.", std::nullopt, errors, true},
        {"Exportación parcial: 2 de 3 clips.", std::nullopt, done, false},
        {"It could not finish.", std::nullopt, errors, false},
        {"El montaje no se guardó.", std::nullopt, errors, false},
        {"Cancelled because of an error", std::nullopt, cancelled, true},
        {"", std::nullopt, done, false},
        // Runs that give their outcome: a partial run is headed as one with errors.
        {"Exportación parcial: 2 de 3 clips.", ExportRunOutcome::partial, errors, false},
        {"Exportación finalizada.", ExportRunOutcome::completed, done, false},
        {"Exportación cancelada.", ExportRunOutcome::cancelled, cancelled, true},
        {"No se pudo exportar ningún clip.", ExportRunOutcome::nothingExported, errors, true},
        {"Error: el montaje generado no coincide con la duración esperada. No se guardó el "
         "archivo.",
         ExportRunOutcome::failed, errors, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(exportProgressResultTitleKey(row.message, row.outcome), row.headline)
            << row.message.toStdString();
        EXPECT_EQ(exportProgressRevealDisabled(row.message, row.outcome), row.revealDisabled)
            << row.message.toStdString();
    }

    const QList<std::pair<QString, QString>> cleaned = {
        {"✅ Exportación finalizada con overlays", "Exportación finalizada"},
        {"🔵 [OPCIÓN D] ❌ Falló\n", "Falló"},
        {"Listo\n[DEBUG] detalle", "Listo\ndetalle"},
        {"Listo\nDEBUG detalle", "Listo"},
        {"⚠️ 🔇 Sin sonido", "Sin sonido"},
        {"Overlays aplicados: ok", ": ok"},
    };
    for (const auto& [raw, shown] : cleaned)
        EXPECT_EQ(exportProgressDisplayMessage(raw), shown) << raw.toStdString();

    const QList<std::pair<double, QString>> percents = {
        {0.0, "0%"}, {0.42, "42%"}, {0.999, "99%"}, {1.0, "100%"}};
    for (const auto& [value, text] : percents)
        EXPECT_EQ(exportProgressPercentText(value), text);
}

TEST(MontageExportRunTest, LengthCheckHasBothBounds)
{
    struct Row {
        std::optional<qint64> measured;
        qint64 expected;
        bool kept;
    };
    const QList<Row> rows = {
        {100000, 10000, true},  {100001, 10000, false}, {350000, 200000, true},
        {350001, 200000, false}, {4500, 10000, true},   {4499, 10000, false},
        {std::nullopt, 10000, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(montageDurationFits(row.measured, row.expected), row.kept)
            << row.measured.value_or(-1) << " of " << row.expected;
}

} // namespace
