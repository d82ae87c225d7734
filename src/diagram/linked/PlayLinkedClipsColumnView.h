#pragma once

#include "diagram/linked/PlayLinkedClip.h"

#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
struct KeyEventInfo;
class PlayLinkedClipCard;
class PlayLinkedClipColumnPresence;
class PlayLinkedClipKeyMonitor;
class PlayLinkedClipPlaybackControls;
class AppStatePlayerFactory;
class PlayLinkedClipPlayerArea;
class PlayLinkedClipPlaybackSession;
class PlayLinkedClipVideoBlock;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The video column beside a play diagram that lists and plays the clips the play links to: the
// player with its transport on top, then the clips, each playable one a button, with buttons
// that move its link up or down. The play is the workspace's: the column shows what setPlay gives
// it and hands a reordered play to onPlayChanged. It resolves the links when it comes on screen,
// when the play or its list of links (kind and target, in order) changes and after a move; keys
// work while it is on screen, in its own window only.
class PlayLinkedClipsColumnView : public QWidget {
    Q_OBJECT
public:
    PlayLinkedClipsColumnView(AppState& store, const Play& play, const QUuid& playbookId,
                              std::function<void(const Play&)> onPlayChanged,
                              std::shared_ptr<AppStatePlayerFactory> playerFactory = {},
                              QWidget* parent = nullptr);
    ~PlayLinkedClipsColumnView() override;

    // The bound play changed: another play, or other links, resolve again; anything else (its
    // name, steps, link notes) only shows.
    void setPlay(const Play& play, const QUuid& playbookId);
    const Play& play() const { return m_play; }

    void reloadClips(const std::optional<QUuid>& keptTargetId = std::nullopt);
    void moveLinkUp(int row);
    void moveLinkDown(int row);

    // "0:mark-<UUID>|1:productionItem-<UUID>": changes with the links' order, kinds and targets.
    static QString linkSignature(const Play& play);
    int playableCount() const;
    QString speedReverseLabel() const;
    QString speedForwardLabel() const;

    const QList<PlayLinkedClip>& resolvedClips() const { return m_resolvedClips; }
    PlayLinkedClipPlaybackSession& playback() const { return *m_playback; }
    bool handleKeyDown(const KeyEventInfo& key, bool textInputFocused);
    bool isKeyMonitorInstalled() const;

    // What a test or the workspace looks at.
    QLabel* headerTitle() const { return m_headerTitle; }
    QLabel* headerSubtitle() const { return m_headerSubtitle; }
    PlayLinkedClipVideoBlock* videoBlock() const;
    PlayLinkedClipCard* card() const;
    PlayLinkedClipPlaybackControls* transport() const;
    QLabel* listTitle() const { return m_listTitle; }
    QAbstractButton* playAllButton() const { return m_playAll; }
    QLabel* playableCountLabel() const { return m_playableLabel; }
    QAbstractButton* rowButton(int row) const;
    QAbstractButton* rowUpButton(int row) const;
    QAbstractButton* rowDownButton(int row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Row {
        QAbstractButton* button = nullptr;
        QAbstractButton* up = nullptr;
        QAbstractButton* down = nullptr;
        QLabel* icon = nullptr;
        QLabel* title = nullptr;
    };

    void buildLayout();
    void rebuildRows();
    void refresh();
    void refreshRows();
    std::optional<qsizetype> linkPositionOfRow(int row) const;
    void movedTo(int row, std::optional<qsizetype> destination);

    AppState& m_store;
    Play m_play;
    QUuid m_playbookId;
    QString m_signature;
    std::function<void(const Play&)> m_onPlayChanged;
    PlayLinkedClipPlaybackSession* m_playback;
    PlayLinkedClipKeyMonitor* m_keyMonitor;
    QList<PlayLinkedClip> m_resolvedClips;
    std::unique_ptr<PlayLinkedClipColumnPresence> m_presence;
    std::optional<int> m_shownActiveIndex;

    QLabel* m_headerTitle = nullptr;
    QLabel* m_headerSubtitle = nullptr;
    std::unique_ptr<PlayLinkedClipPlayerArea> m_player;
    QWidget* m_listSection = nullptr;
    QLabel* m_listTitle = nullptr;
    QAbstractButton* m_playAll = nullptr;
    QLabel* m_playableLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<Row> m_rows;
};
