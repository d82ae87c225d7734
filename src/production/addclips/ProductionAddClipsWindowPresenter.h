#pragma once

#include "production/addclips/ProductionAddClipsContents.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class UserDefaults;

// Opens, keeps and closes the two windows of the add-clips flow: the timeline window (the
// picker) and the viewer window. At most one flow is open; opening another closes the first
// without handing anything on. Each window's frame is saved under its key whenever either
// window moves or resizes and when the flow ends, and reused next time when it is still usable
// (decodes, at least the window's minimum size, on the main screen); otherwise the window takes
// its default size in its corner of the main screen. The windows are top-level windows owned by
// `owner`, so they close with it.
//
// Confirming in the picker runs onConfirm with the picked mark ids, then closes both windows;
// cancelling runs onCancel, then closes them. The user closing the timeline window ends the flow
// like a cancel (onCancel runs, unless the caller dropped it with forgetCancelHandler); closing
// only the viewer window leaves the picker open.
//
// Threading: main thread only.
class ProductionAddClipsWindowPresenter : public QObject {
    Q_OBJECT
public:
    enum class WindowRole { timeline, viewer };

    static inline const QString timelineFrameKey =
        QStringLiteral("Quillmere.ProductionAddClips.timelineFrame");
    static inline const QString viewerFrameKey =
        QStringLiteral("Quillmere.ProductionAddClips.viewerFrame");
    static constexpr QSize timelineMinimumSize{720, 360};
    static constexpr QSize viewerMinimumSize{480, 320};
    static constexpr QSize timelineDefaultSize{1100, 520};
    static constexpr QSize viewerDefaultSize{720, 480};

    ProductionAddClipsWindowPresenter(UserDefaults& defaults, ProductionAddClipsContents& contents,
                                      QWidget* owner, QObject* parent = nullptr);
    ~ProductionAddClipsWindowPresenter() override;

    void present(AppState& store, const ProductionAddClipsRequest& request,
                 std::function<void(const QList<QUuid>& markIds)> onConfirm,
                 std::function<void()> onCancel);
    // Saves the frames and closes both windows; nothing is handed on.
    void dismiss();
    // Drops the cancel handler without running it (the screen does so before dismiss()).
    void forgetCancelHandler() { m_onClose = nullptr; }
    void closeViewerWindow();
    void saveFrames();
    void saveFrame(const QString& key, const QRectF& frame);
    std::optional<QRectF> restoreFrame(const QString& key, const QSize& minimum) const;

    bool isOpen() const { return m_timeline || m_viewer; }
    QWidget* timelineWindow() const { return m_timeline; }
    QWidget* viewerWindow() const { return m_viewer; }
    // The flow's confirm and cancel, as the picker calls them.
    void confirm(const QList<QUuid>& markIds);
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeWindow(WindowRole role, const QString& title);
    void place(QWidget* window, WindowRole role);
    void handleWindowWillClose(WindowRole role);
    void forgetWindow(QPointer<QWidget>& window);

    UserDefaults& m_defaults;
    ProductionAddClipsContents& m_contents;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_timeline;
    QPointer<QWidget> m_viewer;
    std::function<void()> m_onClose;
    std::function<void(const QList<QUuid>&)> m_onConfirm;
    std::function<void()> m_onCancel;
};
