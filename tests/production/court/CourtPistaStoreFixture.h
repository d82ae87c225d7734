#pragma once

#include "production/court/ProductionCourtPistaController.h"
#include "production/court/ProductionCourtPistaVideoSidebar.h"
#include "state/ProductionListsFixture.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

// One mark of the court view's video: its range, whether it stands on the court, its note.
struct CourtPistaTestMark {
    qint64 inMs = 0;
    qint64 outMs = 0;
    bool placed = true;
    QString note;
};

// The real store with a production of one video whose file "Partido.mp4" exists, and the court
// view's controller over it as the production screen opens it. The marks are of one category;
// those placed stand on the court 0.01 apart; the seeded list holds a clip of each.
class CourtPistaStoreTest : public ProductionListsTest {
protected:
    void TearDown() override
    {
        sidebar.reset();
        controller.reset();
        ProductionListsTest::TearDown();
    }

    // `videoSource`: a real video to copy in; else an empty file.
    void openCourtView(const QList<CourtPistaTestMark>& marks, const QString& videoSource = {})
    {
        QDir(root).mkpath(QStringLiteral("videos"));
        const QString videoPath = QDir(root).filePath(QStringLiteral("videos/Partido.mp4"));
        if (!videoSource.isEmpty()) {
            ASSERT_TRUE(QFile::copy(videoSource, videoPath));
        }
        QFile video(videoPath);
        ASSERT_TRUE(video.open(QIODevice::Append));
        media = makeMedia(QStringLiteral("Partido.mp4"), QDir(root).filePath("videos"));
        media.fps = videoFps;
        analysis = AnalysisSnapshot{};
        analysis.id = media.id;
        analysis.media = media;
        const Category category{QUuid::createUuid(), QStringLiteral("Ataque"),
                                QStringLiteral("#FF0000")};
        analysis.categories = {category};
        for (const CourtPistaTestMark& wanted : marks) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = wanted.inMs;
            mark.tOutMs = wanted.outMs;
            mark.categoryId = category.id;
            mark.note = wanted.note;
            if (wanted.placed) {
                mark.courtNormX = 0.1 + 0.01 * analysis.marks.size();
                mark.courtNormY = 0.5;
            }
            analysis.marks.append(mark);
        }
        store->saveAnalysis(analysis, std::nullopt);
        AppState& s = makeState();
        s.ensureAnalysisInStore(media.id);
        s.createProductionFromAnalysis(media.id);
        controller = std::make_unique<ProductionCourtPistaController>(s);
        controller->prepareOnAppear();
    }

    // The court view's video sidebar beside it, shown.
    void showSidebar()
    {
        sidebar = std::make_unique<ProductionCourtPistaVideoSidebar>(*controller, *defaults);
        sidebar->resize(400, 600);
        sidebar->show();
    }

    double videoFps = 25.0; // as the analysis records it
    std::unique_ptr<ProductionCourtPistaController> controller;
    std::unique_ptr<ProductionCourtPistaVideoSidebar> sidebar;
};
