#include "AppStateFixture.h"

namespace {

DynamicButtonPalette paletteOf(const QString& playbookName)
{
    DynamicButtonPalette palette;
    palette.lastSeasonFilter = playbookName;
    return palette;
}

} // namespace

// The palette reaches the file only with the next save; a pending one never replaces the one the
// stored analysis already has.
TEST_F(AppStateTest, PendingPaletteIsWrittenByTheNextSaveOnly)
{
    struct Row {
        const char* name;
        bool storedHasPalette;
        const char* expectedSeason;
    };
    const Row rows[] = {
        {"no stored palette: the pending one is written", false, "pending"},
        {"stored palette: it is kept, the pending one dropped", true, "stored"},
    };
    for (const Row& row : rows) {
        storage->savedAnalyses.clear();
        AppState& state = makeState();
        const Media media = makeMedia(QStringLiteral("Partido.mp4"));
        state.updateDynamicButtonPalette(paletteOf(QStringLiteral("pending")));
        EXPECT_TRUE(storage->savedAnalyses.isEmpty()) << row.name;

        AnalysisSnapshot stored = makeAnalysis(media, {}, {});
        if (row.storedHasPalette)
            stored.dynamicButtonPalette = paletteOf(QStringLiteral("stored"));
        storage->savedAnalyses.clear();
        state.setCurrentMedia(media);
        state.upsertAnalysisSnapshot(stored);
        state.saveCurrentAnalysis(true);

        ASSERT_FALSE(storage->savedAnalyses.isEmpty()) << row.name;
        const auto& written = storage->savedAnalyses.last();
        ASSERT_TRUE(written.dynamicButtonPalette.has_value()) << row.name;
        EXPECT_EQ(written.dynamicButtonPalette->lastSeasonFilter, row.expectedSeason) << row.name;

        // The pending palette is spent: a later save writes what is stored.
        state.saveCurrentAnalysis(true);
        EXPECT_EQ(storage->savedAnalyses.last().dynamicButtonPalette->lastSeasonFilter,
                  row.expectedSeason)
            << row.name;
    }
}
