#include "projection/ProjectionPlaybackArea.h"

#include "export/ClipVideoLoadIssue.h"
#include "platform/Localization.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionViewController.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Slides are drawn at the video's 16:9, centred on black, as the video is.
class SlideBox : public QWidget {
public:
    explicit SlideBox(QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
    }
    QWidget* content = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (content)
            content->setGeometry(
                projectionAspectFitRect(QRectF(rect()), 16.0 / 9.0).toAlignedRect());
    }
};

} // namespace

ProjectionPlaybackContent projectionPlaybackContent(const ProjectionViewController& c)
{
    const QList<ProductionItem>& items = c.filteredItems();
    if (std::none_of(items.begin(), items.end(),
                     [](const ProductionItem& item) { return !item.isHiddenInProjection; }))
        return ProjectionPlaybackContent::empty;
    if (const std::optional<ProductionItem> item = c.currentVisibleItem();
        item && item->kind != ProductionItemKind::clip)
        return ProjectionPlaybackContent::staticSlide;
    if (c.videoLoadIssue())
        return ProjectionPlaybackContent::videoLoadIssue;
    return ProjectionPlaybackContent::video;
}

QString projectionEmptyPlaybackDetailKey(const ProjectionViewController& c)
{
    return c.filteredItems().isEmpty() ? QStringLiteral("production.lista.sin.clips")
                                       : QStringLiteral("production.todos.clips.ocultos");
}

// --- Empty state ---------------------------------------------------------------------------------

ProjectionEmptyPlaybackState::ProjectionEmptyPlaybackState(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectionEmptyPlayback"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addStretch(1);
    auto* symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("projectionEmptyPlaybackSymbol"));
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setPixmap(uiSymbolPixmap(QStringLiteral("video.slash"), 48, uiColor(UiColor::secondary),
                                     devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    m_title = makeStyledLabel(localizedAppString(QStringLiteral("production.no.hay.clips.disponibles")),
                              uiFont(UiTextStyle::title2), uiColor(UiColor::primary), true, this);
    m_title->setObjectName(QStringLiteral("projectionEmptyPlaybackTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_detail = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                               uiColor(UiColor::secondary), true, this);
    m_detail->setObjectName(QStringLiteral("projectionEmptyPlaybackDetail"));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setContentsMargins(24, 0, 24, 0);
    column->addWidget(m_detail);
    column->addStretch(1);
}

void ProjectionEmptyPlaybackState::setDetailKey(const QString& key)
{
    if (key == m_detailKey)
        return;
    m_detailKey = key;
    m_detail->setText(localizedAppString(key));
}

QString ProjectionEmptyPlaybackState::title() const
{
    return m_title->text();
}

QString ProjectionEmptyPlaybackState::detail() const
{
    return m_detail->text();
}

// --- Missing video -------------------------------------------------------------------------------

ProjectionVideoLoadIssueView::ProjectionVideoLoadIssueView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectionVideoLoadIssue"));
    auto* column = new QVBoxLayout(this);
    m_panel = new ClipVideoLoadIssuePanel(this);
    column->addWidget(m_panel, 0, Qt::AlignCenter);
}

void ProjectionVideoLoadIssueView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.85f));
}

// --- Pages ---------------------------------------------------------------------------------------

ProjectionPlaybackPages::ProjectionPlaybackPages(ProjectionViewController& controller,
                                                 PersistenceManager& store, QWidget* videoPage,
                                                 QVBoxLayout* column, QWidget* controlsBar)
    : QObject(videoPage), m_controller(controller), m_videoPage(videoPage),
      m_controlsBar(controlsBar)
{
    QWidget* owner = column->parentWidget();
    m_empty = new ProjectionEmptyPlaybackState(owner);
    column->insertWidget(0, m_empty, 1);
    m_issue = new ProjectionVideoLoadIssueView(owner);
    m_issue->panel()->onRelink = [this] {
        if (const std::optional<ClipVideoLoadIssue>& issue = m_controller.videoLoadIssue())
            m_controller.relinkVideo(*issue);
    };
    column->insertWidget(1, m_issue, 1);
    auto* box = new SlideBox(owner);
    box->setObjectName(QStringLiteral("projectionStaticSlideArea"));
    m_slide = new ProductionStaticSlidePlaybackView(store, {}, box);
    m_slide->setObjectName(QStringLiteral("projectionStaticSlide"));
    m_slide->setShowHeader(true);
    m_slide->setSlideLayout(ProductionStaticSlidePlaybackView::Layout::projection);
    m_slide->onDiagramPlaybackFinished = [this] { m_controller.handleDiagramSlideFinished(); };
    box->content = m_slide;
    m_slideBox = box;
    column->insertWidget(2, m_slideBox, 1);
    auto* divider = new QFrame(owner);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(uiColor(UiColor::separator).name(QColor::HexArgb)));
    m_divider = divider;
    column->insertWidget(column->indexOf(controlsBar), m_divider);
    m_controlsBar->setFixedHeight(120);
    m_notice = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline), Qt::white, true, owner);
    m_notice->setObjectName(QStringLiteral("projectionPlaybackNotice"));
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setContentsMargins(12, 8, 12, 8);
    m_notice->setAutoFillBackground(true);
    QPalette dim = m_notice->palette();
    dim.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, 0.75f));
    m_notice->setPalette(dim);
    m_notice->hide();
    owner->installEventFilter(this);
    refresh();
}

bool ProjectionPlaybackPages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_notice->parentWidget() && event->type() == QEvent::Resize)
        placeNotice();
    return QObject::eventFilter(watched, event);
}

// Centred at the top of the column, as wide as its text (on more lines where the column is
// narrower).
void ProjectionPlaybackPages::placeNotice()
{
    const QWidget* column = m_notice->parentWidget();
    const int room = std::max(column->width() - 32, 0);
    const QMargins margins = m_notice->contentsMargins();
    const int textWidth =
        int(std::ceil(QFontMetricsF(m_notice->font()).horizontalAdvance(m_notice->text()))) +
        margins.left() + margins.right() + 2;
    const int width = std::min(textWidth, room);
    m_notice->setGeometry((column->width() - width) / 2, 16, width,
                          m_notice->heightForWidth(width));
    m_notice->raise();
}

void ProjectionPlaybackPages::refresh()
{
    ProjectionViewController& c = m_controller;
    m_content = projectionPlaybackContent(c);
    const bool slide = m_content == ProjectionPlaybackContent::staticSlide;
    if (slide) {
        const ProductionItem item = *c.currentVisibleItem();
        if (!(m_slide->item() == item) || m_slide->item().id != item.id)
            m_slide->setItem(item);
        m_slide->setPlaying(c.isPlayingClip());
    }
    if (m_content == ProjectionPlaybackContent::empty)
        m_empty->setDetailKey(projectionEmptyPlaybackDetailKey(c));
    if (m_content == ProjectionPlaybackContent::videoLoadIssue) {
        const ClipVideoLoadIssue& issue = *c.videoLoadIssue();
        if (!(m_issue->panel()->issue() == issue)
            || m_issue->panel()->canRelink() != c.canRelinkVideo(issue))
            m_issue->panel()->setIssue(issue, c.canRelinkVideo(issue));
    }
    // Hidden first, so the column never lays out two pages at once.
    const QList<std::pair<QWidget*, bool>> pages{
        {m_empty, m_content == ProjectionPlaybackContent::empty},
        {m_issue, m_content == ProjectionPlaybackContent::videoLoadIssue},
        {m_slideBox, slide},
        {m_videoPage, m_content == ProjectionPlaybackContent::video}};
    for (const auto& [page, shown] : pages)
        if (!shown)
            page->setVisible(false);
    for (const auto& [page, shown] : pages)
        if (shown)
            page->setVisible(true);
    const bool bar = slide || m_content == ProjectionPlaybackContent::video;
    m_divider->setVisible(bar);
    m_controlsBar->setVisible(bar);
    const QString& notice = c.playbackNotice();
    if (m_notice->text() != notice) {
        m_notice->setText(notice);
        placeNotice();
    }
    m_notice->setVisible(!notice.isEmpty());
}
