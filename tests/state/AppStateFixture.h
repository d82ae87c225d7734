#pragma once

#include "FakeAppStateStorage.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "support/DiagnosticLines.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

// A store over a temporary folder and temporary defaults, with every delay at zero so that
// the deferred work runs when the test drives the event loop.
class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("state"));
        storage = std::make_unique<FakeAppStateStorage>(root);
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
    }

    AppState& makeState()
    {
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = defaults.get();
        services.timings = {0, 0, 0};
        state = std::make_unique<AppState>(services);
        return *state;
    }

    static void drainEvents()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Lets the workers finish and the main thread take in what they handed back.
    static void settleWorkers()
    {
        for (int i = 0; i < 4; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            drainEvents();
        }
    }

    static Media makeMedia(const QString& fileName, qint64 durationMs = 60000)
    {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = fileName;
        media.fps = 25.0;
        media.durationMs = durationMs;
        media.createdAt = Date{1000.0};
        return media;
    }

    static Mark makeMark(const QUuid& mediaId, const QUuid& categoryId, qint64 inMs, qint64 outMs,
                         QList<QUuid> descriptorIds = {})
    {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId;
        mark.tInMs = inMs;
        mark.tOutMs = outMs;
        mark.categoryId = categoryId;
        mark.author = QStringLiteral("Quillmere");
        mark.descriptorIds = std::move(descriptorIds);
        return mark;
    }

    static AnalysisSnapshot makeAnalysis(const Media& media, const MarkList& marks,
                                         const CategoryList& categories,
                                         const DescriptorList& descriptors = {})
    {
        AnalysisSnapshot analysis;
        analysis.id = media.id;
        analysis.media = media;
        analysis.marks = marks;
        analysis.categories = categories;
        analysis.descriptors = descriptors;
        return analysis;
    }

    static ProductionItem clipOf(const Mark& mark, qint64 position)
    {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = position;
        return item;
    }

    static ProductionList listOf(const QString& name, const QList<ProductionItem>& items)
    {
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = name;
        list.items = items;
        list.createdAt = Date{2000.0};
        return list;
    }

    QString productionPath(const QString& fileName) const
    {
        return QDir(root).filePath("Produccion/" + fileName);
    }

    QString root;
    std::unique_ptr<FakeAppStateStorage> storage;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<AppState> state;
};
