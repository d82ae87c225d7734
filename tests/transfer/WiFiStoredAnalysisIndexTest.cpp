#include "storage/StoreTestSupport.h"

#include "transfer/WiFiStoredAnalysisIndex.h"

#include <gtest/gtest.h>

namespace {
class WiFiStoredAnalysisIndexTest : public StoreFixture {
protected:
    WiFiStoredAnalysisIndex::Match byName(const QString& name)
    {
        return index().lookUp(QUuid::createUuid(), WiFiStoredAnalysisIndex::comparable(name));
    }
    WiFiStoredAnalysisIndex& index()
    {
        if (!m_index)
            m_index = std::make_unique<WiFiStoredAnalysisIndex>(store());
        return *m_index;
    }
    std::unique_ptr<WiFiStoredAnalysisIndex> m_index;
};
} // namespace

// Kept between offers, the index still sees every change of the folder since the last one.
TEST_F(WiFiStoredAnalysisIndexTest, EachLookupSeesTheFolderAsItIsNow)
{
    const AnalysisSnapshot match = makeAnalysis(QStringLiteral("Match.mp4"), 2);
    store().saveAnalysis(match, std::nullopt);
    index().warmUp();
    EXPECT_EQ(byName(QStringLiteral("match.MP4")).sameVideoFilename, QStringLiteral("Match.mp4"));
    EXPECT_FALSE(byName(QStringLiteral("match.mov")).sameVideoFilename);
    // Composed and decomposed forms are one name.
    store().saveAnalysis(makeAnalysis(QStringLiteral("Pe\u00F1a.mp4")), std::nullopt);
    EXPECT_TRUE(byName(QStringLiteral("Pen\u0303a.mp4")).sameVideoFilename);

    // Renamed in place: the old name is gone, the new one found.
    AnalysisSnapshot renamed = match;
    renamed.media.videoFilename = QStringLiteral("Final.mp4");
    store().renameAnalysisFile(renamed, std::nullopt);
    EXPECT_FALSE(byName(QStringLiteral("Match.mp4")).sameVideoFilename);
    EXPECT_EQ(byName(QStringLiteral("final.mp4")).sameVideoFilename, QStringLiteral("Final.mp4"));

    // A media id found in the files, whether or not the store's own index knows it.
    m_index.reset();
    restartStore();
    EXPECT_TRUE(index().lookUp(match.media.id, std::nullopt).sameMedia);
    EXPECT_FALSE(index().lookUp(QUuid::createUuid(), std::nullopt).sameMedia);

    // A file that does not read is no analysis; a removed one is forgotten.
    writeFile(QDir(store().analysisFolder()).filePath(QStringLiteral("roto.ay")), "{no");
    store().deleteAnalysis(match.media.id);
    EXPECT_FALSE(index().lookUp(match.media.id, std::nullopt).sameMedia);
    EXPECT_FALSE(byName(QStringLiteral("Final.mp4")).sameVideoFilename);
    EXPECT_TRUE(byName(QStringLiteral("pe\u00F1a.mp4")).sameVideoFilename);
}
