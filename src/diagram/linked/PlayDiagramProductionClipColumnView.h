#pragma once

#include "diagram/linked/PlayLinkedClip.h"

#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class AppState;
class PlayLinkedClipCard;
class PlayLinkedClipColumnPresence;
class PlayLinkedClipKeyMonitor;
class PlayLinkedClipPlaybackControls;
class AppStatePlayerFactory;
class PlayLinkedClipPlayerArea;
class PlayLinkedClipPlaybackSession;
class PlayLinkedClipVideoBlock;
class QLabel;
struct KeyEventInfo;

// The video column beside the diagram of one production item: the item's clip, paused at its
// start when it comes on screen, with the shared transport and keys, or a warning card saying why
// there is nothing to play. It resolves the clip again when it comes on screen and when the item
// changes.
class PlayDiagramProductionClipColumnView : public QWidget {
    Q_OBJECT
public:
    PlayDiagramProductionClipColumnView(AppState& store, const QUuid& listId, const QUuid& itemId,
                                        std::shared_ptr<AppStatePlayerFactory> playerFactory = {},
                                        QWidget* parent = nullptr);
    ~PlayDiagramProductionClipColumnView() override;

    // Another item resolves again while on screen; another list alone changes nothing.
    void setItem(const QUuid& listId, const QUuid& itemId);
    void reloadClip();

    const std::optional<PlayLinkedClip>& resolvedClip() const { return m_resolvedClip; }
    PlayLinkedClipPlaybackSession& playback() const { return *m_playback; }
    bool handleKeyDown(const KeyEventInfo& key, bool textInputFocused);
    bool isKeyMonitorInstalled() const;

    QLabel* headerTitle() const { return m_clipTitle; }
    QLabel* headerSubtitle() const { return m_clipSubtitle; }
    PlayLinkedClipVideoBlock* videoBlock() const;
    PlayLinkedClipCard* card() const;
    PlayLinkedClipPlaybackControls* transport() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    void refresh();

    AppState& m_store;
    QUuid m_listId;
    QUuid m_itemId;
    PlayLinkedClipPlaybackSession* m_playback;
    PlayLinkedClipKeyMonitor* m_keyMonitor;
    std::optional<PlayLinkedClip> m_resolvedClip;
    std::unique_ptr<PlayLinkedClipColumnPresence> m_presence;

    QLabel* m_clipTitle = nullptr;
    QLabel* m_clipSubtitle = nullptr;
    std::unique_ptr<PlayLinkedClipPlayerArea> m_player;
};
