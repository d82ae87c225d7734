#pragma once

#include "model/PlayStep.h"
#include "projection/ProjectionViewController.h"
#include "state/ProductionListsFixture.h"
#include "storage/PersistenceManager.h"
#include "support/FakeAppStatePlayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QTest>

#include <memory>

// A play of `steps` empty steps.
inline Play playOfEmptySteps(int steps, const QString& name = QStringLiteral("Cuernos"))
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    for (int i = 0; i < steps; ++i) {
        PlayStep step;
        step.id = QUuid::createUuid();
        play.steps.append(step);
    }
    return play;
}

// Players made by the test: fakes that are ready at once and whose seeks land at once unless the
// test holds them.
class FakeProjectionPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->status = AppStatePlayer::ItemStatus::readyToPlay;
        player->duration = 600.0;
        player->completeSeeksAtOnce = seeksLandAtOnce;
        player->reversible = reversible;
        player->url = videoUrl;
        urls.append(videoUrl);
        made.append(player);
        return player;
    }

    FakeAppStatePlayer* last() const { return made.isEmpty() ? nullptr : made.last().get(); }

    bool seeksLandAtOnce = true;
    bool reversible = true;
    QList<QUrl> urls;
    QList<std::shared_ptr<FakeAppStatePlayer>> made;
};

// An open production of `clipCount` clips of one video (marks at 0, 1, 2 ... s, 3 s long) over
// the real store, projected from the production screen with fake players.
class ProjectionTest : public ProductionListsTest {
protected:
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        AppState& s = openProduction(QStringLiteral("Partido.mp4"), clipCount);
        media.fps = 30.0;
        list = *s.activeProductionList();
        sortProductionItemsByPosition(list.items);
        inputs.productionList = list;
        inputs.productionLists = s.productionLists();
        inputs.marks = analysis.marks;
        inputs.categories = analysis.categories;
        inputs.mediaItems = {media};
        services.store = &s;
        services.persistence = store.get();
        services.defaults = defaults.get();
        services.notifications = &notifications;
        services.playerFactory = &players;
        services.fileExists = [this](const QString& path) { return !missingPaths.contains(path); };
        services.loadDurationSeconds = [](const QUrl&, QObject*,
                                          std::function<void(std::optional<double>)>) {};
        services.legacyDetailedEdit = [this](const QUuid& id) {
            return legacyEdits.value(id);
        };
        services.legacyFreezeFrames = [this](const QUuid& markId) {
            ++freezeFrameReads;
            return markFreezeFrames.value(markId);
        };
        services.freezeHoldIntervalMs = [](qint64) { return 0; };
    }

    void TearDown() override
    {
        projection.reset();
        ProductionListsTest::TearDown();
    }

    ProjectionViewController& makeProjection()
    {
        projection = std::make_unique<ProjectionViewController>(inputs, services);
        return *projection;
    }

    ProjectionViewController& openProjection()
    {
        makeProjection().handleAppear();
        QCoreApplication::processEvents();
        return *projection;
    }

    // The store's list with its items changed by `edit`, handed in again.
    template <typename Edit> void editHandedInItems(Edit edit)
    {
        for (ProductionItem& item : inputs.productionList->items)
            edit(item);
        (*inputs.productionLists)[0] = *inputs.productionList;
    }

    FakeAppStatePlayer* fakePlayer() const
    {
        return projection ? dynamic_cast<FakeAppStatePlayer*>(projection->player()) : nullptr;
    }

    // The fake player plays to the end of its window (the clip's out point) and stops there, as
    // a real one does.
    void playToWindowEnd() const
    {
        FakeAppStatePlayer* player = fakePlayer();
        player->tick(player->window.value().second);
        player->setRate(0.0);
        player->playToEnd();
    }

    // Saves a playbook of one play of three steps and links it to the items at `indexes`; the
    // store's lists are handed in again. The play.
    Play linkPlayToItems(std::initializer_list<int> indexes)
    {
        PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Ataques"));
        const Play play = playOfEmptySteps(3);
        playbook.plays = {play};
        EXPECT_TRUE(store->savePlaybook(playbook));
        for (const int index : indexes)
            state->listEditor().linkPlayToProductionItem(list.id, list.items[index].id,
                                                         playbook.id, play.id);
        inputs.productionList = *state->activeProductionList();
        inputs.productionLists = state->productionLists();
        return play;
    }

    int indexOf(const QUuid& id) const
    {
        const QList<ProductionItem>& items = projection->filteredItems();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].id == id)
                return i;
        return -1;
    }

    int clipCount = 4;
    ProductionList list;
    ProjectionScreenInputs inputs;
    ProjectionServices services;
    FakeProjectionPlayers players;
    QSet<QString> missingPaths;
    QHash<QUuid, std::optional<DetailedEditConfig>> legacyEdits;
    QHash<QUuid, QList<FreezeFrameEvent>> markFreezeFrames;
    int freezeFrameReads = 0;
    std::unique_ptr<ProjectionViewController> projection;
};

inline ProductionItem makeClipItem(const std::optional<QUuid>& markId, qint64 position = 0)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    item.position = position;
    return item;
}

inline Mark makeMarkAt(const QUuid& mediaId, qint64 inMs, qint64 outMs, const QUuid& categoryId)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.tInMs = inMs;
    mark.tOutMs = outMs;
    mark.categoryId = categoryId;
    return mark;
}

// A left-button drag through the points, pressed at the first and released at the last.
inline void dragThrough(QWidget* widget, const QList<QPoint>& points)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(points[i]), widget->mapToGlobal(QPointF(points[i])),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, points.last());
}
