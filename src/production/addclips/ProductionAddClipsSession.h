#pragma once

#include "production/addclips/ProductionAddClipsContents.h"
#include "production/court/ProductionTimelineMarkIndex.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

// The wait before typed search text is applied. The session's own runs a single-shot QTimer;
// tests hand in one they fire by hand.
class AddClipsSearchDebounce {
public:
    virtual ~AddClipsSearchDebounce() = default;
    // Replaces any pending call.
    virtual void start(int milliseconds, std::function<void()> call) = 0;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

std::unique_ptr<AddClipsSearchDebounce> makeTimerSearchDebounce(QObject* owner);

// The model of one add-clips flow: what the production screen handed in, the user's video scope,
// taxonomy filters, search and selection, and the filtered mark index both windows draw from.
// Categories and descriptors of different videos are matched by name key, never by id. Every
// write of a published value emits changed(), also when the value is unchanged.
//
// Threading: main thread only.
class ProductionAddClipsSession : public QObject {
    Q_OBJECT
public:
    static constexpr int searchDebounceMs = 140;
    static inline const QString unknownLaneColor = QStringLiteral("#888888");

    struct TaxonomyLane {
        QString nameKey;
        Category display;
        QList<Mark> marks;
    };
    struct TaxonomyFilterOption {
        QString nameKey;
        QString displayName;
        bool operator==(const TaxonomyFilterOption&) const = default;
    };
    struct VideoOption {
        QUuid id;
        QString name;
        qint64 durationMs = 0;
    };
    // A key press and the window it was typed in; true when the handler took it.
    using KeyHandler = std::function<bool(QKeyEvent& event, QWidget* eventWindow)>;

    ProductionAddClipsSession(ProductionAddClipsRequest request,
                              std::function<void(const QList<QUuid>&)> onConfirm,
                              std::function<void()> onCancel,
                              std::unique_ptr<AddClipsSearchDebounce> debounce = nullptr,
                              QObject* parent = nullptr);
    ~ProductionAddClipsSession() override;

    // Handed in.
    const QString& listName() const { return m_request.listName; }
    const QList<Mark>& marks() const { return m_request.marks; }
    const QList<Category>& categories() const { return m_request.categories; }
    const QList<Descriptor>& descriptors() const { return m_request.descriptors; }
    const QList<Media>& mediaItems() const { return m_request.mediaItems; }
    const QSet<QUuid>& alreadyInListMarkIds() const { return m_request.alreadyInListMarkIds; }
    const std::optional<QUuid>& preferredMediaId() const { return m_request.preferredMediaId; }
    void cancel();
    void videoNeedsRelinking(const QUuid& mediaId, const QString& videoFilename,
                             const std::optional<QString>& formerPath);

    // Published.
    const QSet<QUuid>& selectedMarkIds() const { return m_selectedMarkIds; }
    const std::optional<QUuid>& selectedMediaId() const { return m_selectedMediaId; }
    void setSelectedMediaId(const std::optional<QUuid>& mediaId);
    const QSet<QString>& filterCategoryNameKeys() const { return m_categoryKeys; }
    const QSet<QString>& descriptorOrNameKeys() const { return m_orKeys; }
    const QSet<QString>& descriptorAndNameKeys() const { return m_andKeys; }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const QString& appliedSearchText() const { return m_appliedSearchText; }
    const std::optional<QUuid>& previewMarkId() const { return m_previewMarkId; }
    void setPreviewMarkId(const std::optional<QUuid>& markId);
    bool isPreviewPlaying() const { return m_isPreviewPlaying; }
    void setPreviewPlaying(bool playing);
    const ProductionTimelineMarkIndex& markIndex() const { return m_markIndex; }
    const KeyHandler& viewerKeyboardHandler() const { return m_viewerKeyHandler; }
    void setViewerKeyboardHandler(KeyHandler handler);
    bool isSearchApplyPending() const { return m_debounce->isPending(); }

    // Operations.
    void recomputeMarkIndex(bool pruneToVisible);
    void scheduleSearchApply();
    void toggleCategoryFilter(const QString& nameKey);
    void toggleDescriptorOr(const QString& nameKey);
    void toggleDescriptorAnd(const QString& nameKey);
    void clearCategoryFilter();
    void clearDescriptorOr();
    void clearDescriptorAnd();
    void toggleMarkSelection(const QUuid& markId);
    void selectMarks(const QList<QUuid>& markIds);
    void deselectMarks(const QList<QUuid>& markIds);
    void clearSelection();
    // Hands on every selected mark: the visible ones in display order, then those the scope,
    // filters or search hide, by video and time (all in time order when none is visible).
    void confirmSelection();
    void confirmAllVisible();

    // Derived.
    QList<Mark> marksInScope() const;
    bool hasMarksInScope() const;
    const QList<VideoOption>& videoOptions() const { return m_videoOptions; }
    const QHash<QUuid, QString>& mediaLabelById() const { return m_mediaLabelById; }
    const QHash<QUuid, Category>& categoryById() const { return m_categoryById; }
    const QHash<QUuid, Descriptor>& descriptorById() const { return m_descriptorById; }
    std::optional<Mark> previewMark() const;
    qint64 timelineTotalMs() const;
    qint64 timelineTotalMs(const QUuid& mediaId) const;
    // Cached per index.
    const QList<TaxonomyLane>& lanes() const;
    QList<TaxonomyFilterOption> categoryFilterOptions() const;
    QList<TaxonomyFilterOption> descriptorFilterOptions() const;
    QList<QUuid> visibleAddableMarkIds() const;
    bool hasNarrowing() const;

    QSet<QUuid> categoryIdsForNameKey(const QString& nameKey) const;
    QSet<QUuid> descriptorIdsForNameKey(const QString& nameKey) const;
    QList<TaxonomyFilterOption> makeCategoryOptions(const QSet<QUuid>& ids) const;
    QList<TaxonomyFilterOption> makeDescriptorOptions(const QSet<QUuid>& ids) const;
    std::optional<TaxonomyLane> makeLane(const QString& nameKey) const;

signals:
    void changed();

private:
    bool passesCategoryFilter(const Mark& mark) const;
    bool passesDescriptorFilters(const Mark& mark) const;
    void writeSelection(QSet<QUuid> selection);
    void applySearch();
    void confirm(const QList<QUuid>& markIds);

    ProductionAddClipsRequest m_request;
    std::function<void(const QList<QUuid>&)> m_onConfirm;
    std::function<void()> m_onCancel;
    std::unique_ptr<AddClipsSearchDebounce> m_debounce;

    QSet<QUuid> m_selectedMarkIds;
    std::optional<QUuid> m_selectedMediaId;
    QSet<QString> m_categoryKeys;
    QSet<QString> m_orKeys;
    QSet<QString> m_andKeys;
    QString m_searchText;
    QString m_appliedSearchText;
    std::optional<QUuid> m_previewMarkId;
    bool m_isPreviewPlaying = false;
    ProductionTimelineMarkIndex m_markIndex;
    KeyHandler m_viewerKeyHandler;

    // Fixed for the session's life: its inputs never change.
    QList<VideoOption> m_videoOptions;
    QHash<QUuid, QString> m_mediaLabelById;
    QHash<QUuid, Category> m_categoryById;
    QHash<QUuid, Descriptor> m_descriptorById;
    QHash<QUuid, QString> m_categoryKeyById;
    QHash<QUuid, QString> m_descriptorKeyById;
    QHash<QUuid, qint64> m_latestOutByMedia;
    mutable std::optional<QList<TaxonomyLane>> m_lanes;
};
