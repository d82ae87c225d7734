#include "AppStateFixture.h"

// Loading a video's production: the file's lists win when they hold clips, otherwise the
// analysis's lists are taken; everything else still comes from the file.
TEST_F(AppStateTest, LoadingAProductionTakesTheListsThatHoldClips)
{
    struct Row {
        const char* name;
        int fileClips;     // -1: the file has no lists at all
        int analysisClips; // -1: the analysis has no lists
        const char* expectedFirstList;
        int expectedClips;
    };
    const Row rows[] = {
        {"file without lists, analysis with clips", -1, 2, "De análisis", 2},
        {"file with empty lists, analysis with clips", 0, 2, "De análisis", 2},
        {"file with clips beats a fuller analysis", 1, 3, "De archivo", 1},
        {"both empty: the file's empty lists", 0, 0, "De archivo", 0},
    };
    for (const Row& row : rows) {
        const Media media = makeMedia(QStringLiteral("Partido %1.mp4").arg(row.fileClips + 7));
        const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
        MarkList marks;
        for (int i = 0; i < 3; ++i)
            marks.append(makeMark(media.id, category.id, i * 4000, i * 4000 + 3000));

        AnalysisSnapshot analysis = makeAnalysis(media, marks, {category});
        if (row.analysisClips >= 0) {
            QList<ProductionItem> items;
            for (int i = 0; i < row.analysisClips; ++i)
                items.append(clipOf(marks[i], i));
            analysis.manualLists = {listOf(QStringLiteral("De análisis"), items)};
        }
        storage->writeAnalysisFile(analysis);

        ProductionSnapshot file;
        file.mediaId = media.id;
        file.autoListCustomNames.insert(QStringLiteral("auto"), QStringLiteral("Del archivo"));
        if (row.fileClips >= 0) {
            QList<ProductionItem> items;
            for (int i = 0; i < row.fileClips; ++i)
                items.append(clipOf(marks[i], i));
            file.manualLists = {listOf(QStringLiteral("De archivo"), items)};
        }
        storage->writeProductionFile(QString(media.videoFilename).replace(".mp4", ".pr"), file);

        AppState& state = makeState();
        state.setCurrentMedia(media);
        state.loadProduction(media.id, false);

        ASSERT_FALSE(state.manualLists().isEmpty()) << row.name;
        EXPECT_EQ(state.manualLists().first().name, row.expectedFirstList) << row.name;
        EXPECT_EQ(state.manualLists().first().items.size(), row.expectedClips) << row.name;
        EXPECT_EQ(state.autoListCustomNames().value(QStringLiteral("auto")),
                  QStringLiteral("Del archivo"))
            << row.name;
    }
}
