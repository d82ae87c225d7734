#pragma once

#include "platform/media/MediaPlayer.h" // PlayerSurface.h needs it whole
#include "platform/media/PlayerSurface.h"
#include "production/preview/DazudadurePreviewController.h"
#include "production/preview/DazudadurePreviewView.h"
#include "state/ProductionListsFixture.h"
#include "support/FakeAppStatePlayer.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <tuple>

// Players of the preview made by the test: fakes that are ready at once, a given length long,
// whose seeks land at once.
class FakePreviewPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->status = AppStatePlayer::ItemStatus::readyToPlay;
        player->duration = durationSeconds;
        player->completeSeeksAtOnce = true;
        player->reversible = reversible;
        urls.append(videoUrl);
        made.append(player);
        return player;
    }

    std::optional<double> durationSeconds = 600.0;
    bool reversible = true;
    QList<QUrl> urls;
    QList<std::shared_ptr<FakeAppStatePlayer>> made;
};

// What the preview sent to its owner.
struct PreviewCalls {
    struct Times {
        QUuid itemId;
        std::optional<qint64> inMs;
        std::optional<qint64> outMs;
    };
    struct NameNote {
        QUuid itemId;
        std::optional<QString> name;
        std::optional<QString> note;
    };
    QList<Times> times;
    QList<NameNote> nameNotes;
    QList<std::pair<QList<QUuid>, std::optional<QString>>> bulkNames;
    QList<QList<QUuid>> deletions;
    QList<std::pair<QUuid, std::optional<DetailedEditConfig>>> detailedEdits;
    QList<QUuid> legacyRemovals;
    QList<std::optional<QUuid>> closes;
    QList<QUuid> relinks;
    int missingVideosModal = 0;
    int undos = 0;
};

// A production of four clips of one video open in the real store, and a preview of its list
// with fake players. `services` and `inputs` may be changed before makePreview().
class PreviewTest : public ProductionListsTest {
protected:
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        AppState& s = openProduction(QStringLiteral("Partido.mp4"), 4);
        list = s.productionLists().first();
        sortProductionItemsByPosition(list.items);
        inputs.list = list;
        inputs.marks = analysis.marks;
        inputs.categories = analysis.categories;
        inputs.mediaItems = {media};
        inputs.initialItemId = list.items.first().id;
        services.appState = &s;
        services.defaults = defaults.get();
        services.playerFactory = &players;
        services.fileExists = [this](const QString& path) { return !missingPaths.contains(path); };
        services.monotonicMs = [this] { return clockMs; };
        services.legacyDetailedEdit = [](const QUuid&) {
            return std::optional<DetailedEditConfig>();
        };
        services.removeLegacyDetailedEdit = [this](const QUuid& id) {
            calls.legacyRemovals.append(id);
        };
    }

    void TearDown() override
    {
        preview.reset();
        ProductionListsTest::TearDown();
    }

    DazudadurePreviewController& makePreview()
    {
        DazudadurePreviewCallbacks callbacks;
        callbacks.onUpdateTimes = [this](const QUuid&, const QUuid& id, std::optional<qint64> in,
                                         std::optional<qint64> out) {
            calls.times.append({id, in, out});
        };
        callbacks.onEditItemCategoryName = [this](const QUuid&, const QUuid& id,
                                                  const std::optional<QString>& name,
                                                  const std::optional<QString>& note) {
            calls.nameNotes.append({id, name, note});
        };
        callbacks.onSetDisplayCategoryNameForItems = [this](const QUuid&, const QList<QUuid>& ids,
                                                            const std::optional<QString>& name) {
            calls.bulkNames.append({ids, name});
        };
        callbacks.onDeleteItems = [this](const QUuid&, const QList<QUuid>& ids) {
            calls.deletions.append(ids);
        };
        callbacks.onUpdateDetailedEdit = [this](const QUuid&, const QUuid& id,
                                                const std::optional<DetailedEditConfig>& config) {
            calls.detailedEdits.append({id, config});
        };
        callbacks.onClose = [this](const std::optional<QUuid>& id) { calls.closes.append(id); };
        callbacks.onUndo = [this] {
            ++calls.undos;
            return true;
        };
        callbacks.onVideoNeedsRelinking = [this](const QUuid& mediaId, const QString&,
                                                 const std::optional<QString>&) {
            calls.relinks.append(mediaId);
        };
        if (withMissingVideosModal)
            callbacks.onOpenMissingVideosModal = [this] { ++calls.missingVideosModal; };
        for (auto& callback : extraCallbacks)
            callback(callbacks);
        preview = std::make_unique<DazudadurePreviewController>(inputs, callbacks, services);
        return *preview;
    }

    DazudadurePreviewController& openPreview()
    {
        makePreview().appear();
        QCoreApplication::processEvents();
        return *preview;
    }

    // The player made last (the preview's own, or a view's).
    FakeAppStatePlayer& player() const { return *players.made.last(); }

    const Mark& markOf(int index) const
    {
        for (const Mark& mark : analysis.marks)
            if (mark.id == *list.items[index].markId)
                return mark;
        return analysis.marks.first();
    }

    // Gives the store's copy of item `index` a detailed edit, as the owner would.
    void giveDetailedEdit(int index, const DetailedEditConfig& config)
    {
        state->listEditor().setProductionItemDetailedEdit(list.id, list.items[index].id, config);
        list = *std::find_if(state->productionLists().begin(), state->productionLists().end(),
                             [this](const ProductionList& l) { return l.id == list.id; });
        sortProductionItemsByPosition(list.items);
        inputs.list = list;
    }

    // A clip of a mark of another video ("Otro.mp4", in `other`), last in the previewed list;
    // the mark runs as the first mark does unless a range is given.
    QUuid addClipOfAnotherVideo(std::optional<std::pair<qint64, qint64>> rangeMs = std::nullopt)
    {
        other = makeMedia(QStringLiteral("Otro.mp4"), QDir(root).filePath("otros"));
        Mark mark = analysis.marks.first();
        mark.id = QUuid::createUuid();
        mark.mediaId = other.id;
        if (rangeMs)
            std::tie(mark.tInMs, mark.tOutMs) = *rangeMs;
        inputs.marks.append(mark);
        inputs.mediaItems.append(other);
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = 99;
        inputs.list.items.append(item);
        return item.id;
    }

    FakePreviewPlayers players;
    Media other;
    DazudadurePreviewInputs inputs;
    DazudadurePreviewServices services;
    QList<std::function<void(DazudadurePreviewCallbacks&)>> extraCallbacks;
    PreviewCalls calls;
    QSet<QString> missingPaths;
    qint64 clockMs = 1000;
    bool withMissingVideosModal = false;
    ProductionList list;
    std::unique_ptr<DazudadurePreviewController> preview;
};

// The preview as a widget, shown in its own window with the given presenters.
class PreviewView : public PreviewTest {
protected:
    DazudadurePreviewView& showView()
    {
        DazudadurePreviewCallbacks callbacks;
        callbacks.onClose = [this](const std::optional<QUuid>& id) { calls.closes.append(id); };
        callbacks.onEditItemCategoryName = [this](const QUuid&, const QUuid& id,
                                                  const std::optional<QString>& name,
                                                  const std::optional<QString>& note) {
            calls.nameNotes.append({id, name, note});
        };
        callbacks.onUpdateDetailedEdit = [this](const QUuid&, const QUuid& id,
                                                const std::optional<DetailedEditConfig>& config) {
            calls.detailedEdits.append({id, config});
        };
        callbacks.onSetDisplayCategoryNameForItems =
            [this](const QUuid&, const QList<QUuid>& ids, const std::optional<QString>& name) {
                calls.bulkNames.append({ids, name});
            };
        callbacks.onVideoNeedsRelinking = [this](const QUuid& mediaId, const QString&,
                                                 const std::optional<QString>&) {
            calls.relinks.append(mediaId);
        };
        view = std::make_unique<DazudadurePreviewView>(inputs, callbacks, services, presenters);
        view->resize(1280, 800);
        PlayerSurface::prepareHostWindow(view.get());
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        return *view;
    }

    void TearDown() override
    {
        view.reset();
        PreviewTest::TearDown();
    }

    DazudadurePreviewPresenters presenters;
    std::unique_ptr<DazudadurePreviewView> view;
};
