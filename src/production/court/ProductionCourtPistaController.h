#pragma once

#include "court/CourtChartSnapshot.h"
#include "court/CourtPistaPlayerTransport.h"
#include "model/Mark.h"
#include "state/AppStatePlayer.h"
#include "ui/KeyEventInfo.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;
class CourtChartFilterState;

// The clip preview the court view lays over itself, opened on one item of one list; a new id
// for every request so that a repeated request presents again.
struct ProductionPistaPreviewContext {
    QUuid id;
    QUuid listId;
    QUuid itemId;
};

// The confirmation asked before marks are appended to the target list.
struct ProductionPistaAppendConfirmationContext {
    QUuid id;
    QString listName;
    CourtPistaAppendMarksSummary summary;
};

// The state of the production court view and everything it does without a widget: the marks of
// the production's video under the chart filters and the search, the target list, the list
// actions with their banners, the playlist, playback in the store's one player and the keys.
// The view shows this state and calls these operations; `changed` tells it to redraw.
//
// The filtered marks are kept until the marks' revision, the lists' revision, the video, a
// filter, the search text or the taxonomy changes, so redraws during playback filter nothing.
//
// Threading: main thread only. The banner's timer and the deferred play die with the object.
class ProductionCourtPistaController : public QObject {
    Q_OBJECT
public:
    using VideoRelinkRequest = std::function<void(
        const QUuid& mediaId, const QString& videoFilename, const std::optional<QString>& formerPath)>;

    static constexpr int bannerDurationMs = 2800;
    // The proposed name of a list made from the court, in the interface's language.
    static QString defaultNewListName();

    explicit ProductionCourtPistaController(AppState& store, QObject* parent = nullptr);
    ~ProductionCourtPistaController() override;

    AppState& store() const { return m_store; }
    CourtChartFilterState* filters() const { return m_filters; }
    // Asked when a mark's video cannot be found.
    void setOnVideoNeedsRelinking(VideoRelinkRequest request) { m_relink = std::move(request); }
    // Tests shorten the banner's time.
    void setBannerDurationMs(int ms) { m_bannerTimer.setInterval(ms); }
    const QTimer& bannerTimer() const { return m_bannerTimer; }

    // --- Derived values -----------------------------------------------------------------------
    std::optional<QUuid> pistaMediaId() const;
    const QList<Mark>& mediaMarks() const;
    const QList<Mark>& chartFilteredMarks() const;
    const QList<Mark>& filteredPistaMarks() const;
    const QList<QUuid>& filteredPistaMarkIds() const;
    const QList<QUuid>& playableFilteredMarkIds() const;
    std::optional<QString> pistaTitle() const;
    QHash<QUuid, QString> mediaNameById() const;
    const QHash<QUuid, QStringList>& productionDisplayNames() const;
    int derivedBuilds() const { return m_builds; }

    // --- Target list and list actions ---------------------------------------------------------
    const std::optional<QUuid>& selectedTargetListId() const { return m_selectedTargetListId; }
    std::optional<QString> selectedTargetListName() const;
    std::optional<CourtPistaAppendMarksSummary> appendSummaryForTargetList() const;
    QString addMarksButtonTitle() const;
    bool canAddMarks() const;
    QString targetListMenuTitle() const;
    QString targetListMenuToolTip() const;

    void syncSelectedTargetList();
    void selectActiveListAsTarget(const std::optional<QUuid>& newId);
    void prepareOnAppear();
    void reloadPistaPlayer();
    void chooseTargetList(const QUuid& listId);
    void requestAppendFilteredMarks();
    void appendFilteredMarksToTargetList();
    void cancelAppendConfirmation();
    void confirmAppend();
    void beginNewListFromPista();
    void cancelNewList();
    // False when the store made no list (the name is taken): the sheet stays open.
    bool createListFromFilter();

    const std::optional<ProductionPistaAppendConfirmationContext>& pendingAppendConfirmation() const
    {
        return m_pendingAppendConfirmation;
    }
    bool showingNewListSheet() const { return m_showingNewListSheet; }
    const QString& newListName() const { return m_newListName; }
    void setNewListName(const QString& name) { m_newListName = name; }

    // --- Banner ---------------------------------------------------------------------------------
    const std::optional<QString>& listActionBanner() const { return m_listActionBanner; }
    // The banner as shown: a localisation key localised, any other text as written.
    std::optional<QString> shownBannerText() const;
    void showListActionBanner(const QString& text);

    // --- Playback, playlist and keys ------------------------------------------------------------
    const QList<QUuid>& playlistMarkIds() const { return m_playlistMarkIds; }
    const std::optional<int>& playlistCursor() const { return m_playlistCursor; }
    void clearPlaylist();
    CourtPistaPlayerTransport::SpeedMode pistaSpeedMode() const { return m_speedMode; }

    void playMark(const Mark& mark);
    void playMarkWithId(const QUuid& markId);
    void playChartMark(const Mark& mark, const QList<QUuid>& ids);
    void navigatePlaylist(int step);
    void playlistPrevious();
    void playlistNext();
    void openMark(const Mark& mark);
    // Play on a mark that played to its out point starts it again from its in point; true when
    // it did (the caller's own play or pause is then not wanted).
    bool replayEndedMark();
    const std::optional<Mark>& playingMark() const { return m_playingMark; }
    // The court view goes away: the store's player is free again before another screen uses it.
    void releasePlayer();
    // True when the key was taken; `textInputFocused` says the window's focus is in a text field.
    bool handlePistaKey(const KeyEventInfo& key, bool textInputFocused);

    // --- Presentations ----------------------------------------------------------------------
    const std::optional<ProductionPistaPreviewContext>& previewContext() const
    {
        return m_previewContext;
    }
    void closePreview();
    const std::optional<Mark>& markInOutSheetMark() const { return m_markInOutSheetMark; }
    void closeMarkInOutSheet();

signals:
    // Any state the view shows may have changed.
    void changed();
    // A sheet or the preview is to be presented.
    void appendConfirmationRequested();
    void newListSheetRequested();
    void markInOutSheetRequested();
    void previewRequested();

private:
    struct CacheKey {
        qint64 marksRevision = -1;
        qint64 listsRevision = -1;
        std::optional<QUuid> mediaId;
        QString searchText;
        quint64 filterGeneration = 0;
        bool operator==(const CacheKey&) const = default;
    };

    void rebuildIfNeeded() const;
    const Mark* mediaMarkWithId(const QUuid& id) const;
    void jump(double seconds, bool forward);
    bool requestRelinkingIfMissing(const QUuid& mediaId);
    void observeMarkEnd(const std::shared_ptr<AppStatePlayer>& player, const Mark& mark);
    void handleMarkEndReached();
    void handleMarkStartReached();
    // A jump or step back before the played mark's in point shows the match there, and play from
    // there goes on into the mark to its out point.
    void keepMarkWindowFrom(double seconds);
    // The played mark stopped at its out point, the player paused there.
    bool restsOnPlayedMarkEnd() const;
    void playOnPastEndedMark();
    // N and M (`direction` -1 and 1).
    void stepFrame(int direction, const std::optional<QUuid>& mediaId,
                   CourtPistaPlayerTransport::SpeedMode& mode);
    // The played mark's window given up: the player is free again, or a seek asked right after
    // replaces the picture (no seek off the mark's held end of the player's own first).
    enum class MarkPlayEnd { freesThePlayer, aSeekFollows };
    void endMarkPlay(MarkPlayEnd end = MarkPlayEnd::freesThePlayer);

    AppState& m_store;
    CourtChartFilterState* m_filters;
    VideoRelinkRequest m_relink;

    std::optional<QUuid> m_selectedTargetListId;
    bool m_showingNewListSheet = false;
    std::optional<ProductionPistaAppendConfirmationContext> m_pendingAppendConfirmation;
    QString m_newListName = defaultNewListName();
    std::optional<QString> m_listActionBanner;
    QTimer m_bannerTimer;
    QList<QUuid> m_playlistMarkIds;
    std::optional<int> m_playlistCursor;
    std::optional<ProductionPistaPreviewContext> m_previewContext;
    std::optional<Mark> m_markInOutSheetMark;
    CourtPistaPlayerTransport::SpeedMode m_speedMode;
    // The mark played last, stopped at its out point and backwards at its in point (the edges of
    // the player's playback window) while it stays the one played.
    std::optional<Mark> m_playingMark;
    std::weak_ptr<AppStatePlayer> m_markPlayer; // the player that keeps to it
    std::unique_ptr<AppStatePlayer::Observation> m_markEnd;
    std::unique_ptr<AppStatePlayer::Observation> m_markStart;
    quint64 m_filterGeneration = 0;

    mutable bool m_valid = false;
    mutable CacheKey m_key;
    mutable QList<Mark> m_mediaMarks;
    mutable QList<Mark> m_chartFiltered;
    mutable QList<Mark> m_filtered;
    mutable QList<QUuid> m_filteredIds;
    mutable QList<QUuid> m_playableIds;
    mutable QHash<QUuid, QStringList> m_displayNames;
    mutable int m_builds = 0;
};
