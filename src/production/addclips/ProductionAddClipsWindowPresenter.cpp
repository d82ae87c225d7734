#include "production/addclips/ProductionAddClipsWindowPresenter.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "ui/StoredWindowFrame.h"

#include <QEvent>
#include <QScreen>

#include <utility>

namespace {

constexpr double kCornerInset = 24;

} // namespace

ProductionAddClipsWindowPresenter::ProductionAddClipsWindowPresenter(
    UserDefaults& defaults, ProductionAddClipsContents& contents, QWidget* owner, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_contents(contents), m_owner(owner)
{
}

ProductionAddClipsWindowPresenter::~ProductionAddClipsWindowPresenter()
{
    m_onClose = nullptr;
    dismiss();
}

void ProductionAddClipsWindowPresenter::present(AppState& store,
                                                const ProductionAddClipsRequest& request,
                                                std::function<void(const QList<QUuid>&)> onConfirm,
                                                std::function<void()> onCancel)
{
    if (isOpen())
        dismiss();
    m_onClose = onCancel;
    m_onConfirm = std::move(onConfirm);
    m_onCancel = std::move(onCancel);
    QWidget* timeline = makeWindow(WindowRole::timeline,
                                   QStringLiteral("Quillmere — ") +
                                       localizedAppString(QStringLiteral("app.linea.de.tiempo")) +
                                       QStringLiteral(" · ") + request.listName);
    QWidget* viewer =
        makeWindow(WindowRole::viewer,
                   QStringLiteral("Quillmere — ") +
                       localizedAppString(QStringLiteral("production.visor.anadir.clips")));
    ProductionAddClipsContents::Flow flow;
    flow.request = request;
    QPointer<ProductionAddClipsWindowPresenter> self(this);
    flow.confirm = [self](const QList<QUuid>& ids) {
        if (self)
            self->confirm(ids);
    };
    flow.cancel = [self] {
        if (self)
            self->cancel();
    };
    flow.bringViewerForward = [self] {
        if (self && self->m_viewer) {
            self->m_viewer->raise();
            self->m_viewer->activateWindow();
        }
    };
    m_contents.fillWindows(store, flow, timeline, viewer);
    place(timeline, WindowRole::timeline);
    place(viewer, WindowRole::viewer);
    m_timeline = timeline;
    m_viewer = viewer;
    timeline->installEventFilter(this);
    viewer->installEventFilter(this);
    viewer->setAttribute(Qt::WA_ShowWithoutActivating);
    viewer->show();
    timeline->show();
    timeline->raise();
    timeline->activateWindow();
}

QWidget* ProductionAddClipsWindowPresenter::makeWindow(WindowRole role, const QString& title)
{
    auto* window = new QWidget(m_owner ? m_owner->window() : nullptr, Qt::Window);
    const bool isTimeline = role == WindowRole::timeline;
    window->setObjectName(isTimeline ? QStringLiteral("addClipsTimelineWindow")
                                     : QStringLiteral("addClipsViewerWindow"));
    window->setWindowTitle(title);
    window->setMinimumSize(isTimeline ? timelineMinimumSize : viewerMinimumSize);
    if (!isTimeline) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, Qt::black);
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    }
    return window;
}

void ProductionAddClipsWindowPresenter::place(QWidget* window, WindowRole role)
{
    const bool isTimeline = role == WindowRole::timeline;
    const QSize minimum = window->minimumSize();
    if (const auto frame = restoreFrame(isTimeline ? timelineFrameKey : viewerFrameKey, minimum)) {
        StoredWindowFrame::setFrame(window, *frame);
        return;
    }
    window->resize(isTimeline ? timelineDefaultSize : viewerDefaultSize);
    QScreen* screen = StoredWindowFrame::mainScreen();
    const QRectF visible = screen ? StoredWindowFrame::visibleFrame(screen)
                                  : StoredWindowFrame::fallbackVisibleFrame();
    const QSizeF size = StoredWindowFrame::frameOf(window).size();
    // Bottom-left coordinates: y grows upwards from the bottom of the primary screen.
    const QPointF origin =
        isTimeline ? QPointF(visible.left() + kCornerInset, visible.top() + kCornerInset)
                   : QPointF(visible.right() - size.width() - kCornerInset,
                             visible.bottom() - size.height() - kCornerInset);
    StoredWindowFrame::setFrame(window, QRectF(origin, size));
}

std::optional<QRectF> ProductionAddClipsWindowPresenter::restoreFrame(const QString& key,
                                                                      const QSize& minimum) const
{
    const std::optional<QByteArray> data = m_defaults.data(key);
    if (!data)
        return std::nullopt;
    const auto frame = StoredWindowFrame::decode(*data, 1);
    if (!frame || frame->width() < minimum.width() || frame->height() < minimum.height())
        return std::nullopt;
    if (QScreen* screen = StoredWindowFrame::mainScreen()) {
        if (!frame->intersects(StoredWindowFrame::visibleFrame(screen)))
            return std::nullopt;
    }
    return frame;
}

void ProductionAddClipsWindowPresenter::saveFrame(const QString& key, const QRectF& frame)
{
    const QByteArray data = StoredWindowFrame::encode(frame);
    if (!data.isEmpty())
        m_defaults.setData(key, data);
}

void ProductionAddClipsWindowPresenter::saveFrames()
{
    if (m_timeline)
        saveFrame(timelineFrameKey, StoredWindowFrame::frameOf(m_timeline));
    if (m_viewer)
        saveFrame(viewerFrameKey, StoredWindowFrame::frameOf(m_viewer));
}

void ProductionAddClipsWindowPresenter::confirm(const QList<QUuid>& markIds)
{
    m_onClose = nullptr;
    const auto onConfirm = m_onConfirm;
    if (onConfirm)
        onConfirm(markIds);
    dismiss();
}

void ProductionAddClipsWindowPresenter::cancel()
{
    m_onClose = nullptr;
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

void ProductionAddClipsWindowPresenter::forgetWindow(QPointer<QWidget>& window)
{
    QWidget* taken = window;
    window = nullptr;
    if (!taken)
        return;
    taken->removeEventFilter(this);
    taken->close();
    taken->deleteLater();
}

void ProductionAddClipsWindowPresenter::dismiss()
{
    saveFrames();
    m_onClose = nullptr;
    m_onConfirm = nullptr;
    m_onCancel = nullptr;
    forgetWindow(m_timeline);
    forgetWindow(m_viewer);
}

void ProductionAddClipsWindowPresenter::closeViewerWindow()
{
    forgetWindow(m_viewer);
}

void ProductionAddClipsWindowPresenter::handleWindowWillClose(WindowRole role)
{
    saveFrames();
    if (role == WindowRole::viewer) {
        forgetWindow(m_viewer);
        return;
    }
    const auto onClose = std::exchange(m_onClose, nullptr);
    m_onConfirm = nullptr;
    m_onCancel = nullptr;
    forgetWindow(m_timeline);
    closeViewerWindow();
    if (onClose)
        onClose();
}

bool ProductionAddClipsWindowPresenter::eventFilter(QObject* watched, QEvent* event)
{
    const bool isTimeline = watched == m_timeline.data();
    const bool isViewer = watched == m_viewer.data();
    if (!isTimeline && !isViewer)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (static_cast<QWidget*>(watched)->isVisible())
            saveFrames();
        break;
    case QEvent::Close:
        handleWindowWillClose(isTimeline ? WindowRole::timeline : WindowRole::viewer);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
