#include "diagram/playback/PlayDiagramStepGridView.h"

#include "diagram/playback/PlayDiagramStepCaptionBar.h"
#include "diagram/playback/PlayDiagramStepViewParts.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInset = 12; // left and right of the grid
constexpr int kInsetY = 8; // top and bottom of the grid
constexpr int kGap = 12;   // between columns and rows
constexpr int kMargin = 8; // inside a card, each side
constexpr double kMinimumContentWidth = 72;

QFont titleFont()
{
    return uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold);
}

int titleHeight()
{
    return int(std::ceil(QFontMetricsF(titleFont()).height() * 2));
}

// A step at rest, drawn from the cache; clicking it makes the step current.
class GridThumbnail : public QAbstractButton {
public:
    GridThumbnail(PlayDiagramStepThumbnailCache& cache, const PlayStep& step, int side,
                  const PlayDiagramThumbnailStyle& style, QWidget* parent)
        : QAbstractButton(parent), m_cache(cache), m_step(step), m_side(side), m_style(style)
    {
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), uiColor(UiColor::controlBackground, palette()));
        const double scale = std::clamp(m_side / 260.0, 0.35, 1.15);
        painter.drawImage(QRectF(rect()),
                          m_cache.thumbnail(m_step, m_side, scale, m_style, devicePixelRatioF()));
    }

private:
    PlayDiagramStepThumbnailCache& m_cache;
    PlayStep m_step;
    int m_side;
    PlayDiagramThumbnailStyle m_style;
};

} // namespace

// One card of the grid: court, title and caption on a rounded background.
class PlayDiagramStepCard : public QWidget {
public:
    PlayDiagramStepCard(PlayDiagramStepGridView* grid, int index, bool current, int contentWidth)
        : QWidget(grid->m_content), m_grid(grid), m_index(index), m_current(current)
    {
        setObjectName(QStringLiteral("stepCard%1").arg(index));
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // The menu belongs to the grid: its actions may rebuild this card.
            QMenu* menu = m_grid->makeStepMenu(m_index, m_grid);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(at));
        });
        const PlayStep& step = grid->m_steps[index];
        if (current && grid->m_activeCourt) {
            m_court = grid->m_activeCourt(contentWidth);
            if (m_court)
                m_court->setParent(this);
        }
        if (!m_court) {
            auto* thumbnail =
                new GridThumbnail(grid->m_thumbnails, step, contentWidth, grid->m_style, this);
            thumbnail->setObjectName(QStringLiteral("stepCardThumbnail"));
            connect(thumbnail, &QAbstractButton::clicked, this,
                    [this] { m_grid->chooseStep(m_index); });
            m_court = thumbnail;
        }
        m_court->setGeometry(kMargin, kMargin, contentWidth, contentWidth);
        m_court->show();

        auto* title = new QLabel(this);
        title->setObjectName(QStringLiteral("stepCardTitle"));
        title->setFont(titleFont());
        title->setWordWrap(true);
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        uiApplyTextColor(title, current ? uiColor(UiColor::accent, palette())
                                        : uiColor(UiColor::secondary, palette()));
        const QString name =
            step.displayTitle(index, [](const QString& key) { return localizedAppString(key); });
        title->setText(
            QFontMetricsF(titleFont()).elidedText(name, Qt::ElideRight, 2.0 * contentWidth - 8));
        title->setGeometry(kMargin, kMargin + contentWidth + 6, contentWidth, titleHeight());

        m_caption = new PlayDiagramStepCaptionBar(this);
        m_caption->setCompact(true);
        const bool editing = grid->m_captionEditIndex && *grid->m_captionEditIndex == index;
        m_caption->setCaption(editing && grid->m_captionEditDraft ? grid->m_captionEditDraft
                                                                  : step.caption);
        m_caption->setEditable(grid->m_captionEditable && current);
        m_caption->setEditing(editing);
        m_caption->setFallbackColorHex(grid->m_style.defaultLineColorHex);
        m_caption->setOnRequestEdit([this] {
            if (m_grid->m_actions.onCaptionRequestEdit)
                m_grid->m_actions.onCaptionRequestEdit(m_index);
        });
        const int captionTop = kMargin + contentWidth + 6 + titleHeight();
        m_caption->setGeometry(kMargin, captionTop, contentWidth,
                               m_caption->heightForWidth(contentWidth));
        m_height = captionTop + m_caption->height() + 6;
    }

    int naturalHeight() const { return m_height; }
    PlayDiagramStepCaptionBar* caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(outline,
                         uiColorWithOpacity(uiColor(UiColor::controlBackground, palette()), 0.55));
        const double width = m_current ? 2.5 : 1.0;
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2),
                             8, 8);
        QPen pen(m_current ? uiColor(UiColor::accent, palette())
                           : uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.12),
                 width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(inner, pen);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The title and caption area of another card make it current.
        if (event->button() == Qt::LeftButton && !m_current) {
            m_grid->chooseStep(m_index);
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    PlayDiagramStepGridView* m_grid;
    int m_index;
    bool m_current;
    QWidget* m_court = nullptr;
    PlayDiagramStepCaptionBar* m_caption = nullptr;
    int m_height = 0;
};

PlayDiagramStepGridView::PlayDiagramStepGridView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepGrid"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("stepGridScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, as the visible indicator, so its arrival never changes the card width.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { syncVisibleCards(); });
    m_addCard = new PlayDiagramAddStepTile(
        QStringLiteral("arrow.right.doc.on.clipboard"), uiTextStylePixelSize(UiTextStyle::title2),
        localizedAppString("diagram.flow.next"), titleFont(), m_content);
    m_addCard->setObjectName(QStringLiteral("addStepCard"));
    m_addCard->setToolTip(localizedAppString("diagram.anade.cuadro.con.continuidad"));
    connect(m_addCard, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onAddStep)
            m_actions.onAddStep();
    });
}

PlayDiagramStepGridView::~PlayDiagramStepGridView() = default;

double PlayDiagramStepGridView::cardContentWidth(double gridWidth, int columnCount,
                                                 std::optional<double> preferredCellWidth,
                                                 double zoomPercent)
{
    const int columns = columnCount > 1 ? columnCount : 1;
    const double available = std::max(gridWidth - 2 * kInset, 1.0);
    const double derived = (available - kGap * (columns - 1)) / columns - 2 * kMargin;
    const double base = preferredCellWidth ? *preferredCellWidth : derived;
    const double width = base * zoomPercent / 100.0;
    // Not-a-number and huge values are held to sizes a card can have.
    if (!(width >= kMinimumContentWidth))
        return kMinimumContentWidth;
    return std::min(width, 4096.0);
}

double PlayDiagramStepGridView::contentWidth() const
{
    return cardContentWidth(m_scroll->viewport()->width(), m_columnCount, m_preferredCellWidth,
                            m_zoomPercent ? m_zoomPercent.value() : 100.0);
}

int PlayDiagramStepGridView::columnCount() const
{
    return m_columnCount > 1 ? m_columnCount : 1;
}

void PlayDiagramStepGridView::setSteps(const QList<PlayStep>& steps)
{
    m_steps = steps;
    m_thumbnails.keepOnly(steps);
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::setStepIndexBinding(UiBinding<int> stepIndex)
{
    m_stepIndex = std::move(stepIndex);
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::stepIndexDidChange()
{
    clearCards();
    relayout();
    scrollToCurrent(true);
}

void PlayDiagramStepGridView::setZoomPercentBinding(UiBinding<double> zoomPercent)
{
    m_zoomPercent = std::move(zoomPercent);
    zoomPercentDidChange();
}

void PlayDiagramStepGridView::zoomPercentDidChange()
{
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::setThumbnailStyle(const PlayDiagramThumbnailStyle& style)
{
    m_style = style;
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::setColumnCount(int columnCount)
{
    m_columnCount = columnCount;
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::setPreferredCellWidth(std::optional<double> width)
{
    m_preferredCellWidth = width;
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::setCaptionEditing(bool editable, std::optional<int> editIndex,
                                                std::optional<PlayStepCaption> draft)
{
    m_captionEditable = editable;
    m_captionEditIndex = editIndex;
    m_captionEditDraft = std::move(draft);
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::setActions(Actions actions)
{
    m_actions = std::move(actions);
}

void PlayDiagramStepGridView::setActiveCourt(ActiveCourt activeCourt)
{
    m_activeCourt = std::move(activeCourt);
    clearCards();
    relayout();
}

int PlayDiagramStepGridView::cardHeight() const
{
    // Every card: court, two title lines and a compact caption of up to two lines.
    const double width = contentWidth();
    PlayDiagramStepCaptionBar measure;
    measure.setCompact(true);
    int caption = measure.minimumSizeHint().height();
    for (const PlayStep& step : m_steps) {
        if (!step.caption)
            continue;
        measure.setCaption(step.caption);
        caption = std::max(caption, measure.heightForWidth(int(width)));
    }
    return kMargin + int(std::ceil(width)) + 6 + titleHeight() + caption + 6;
}

QRect PlayDiagramStepGridView::cardRect(int slot) const
{
    const int columns = columnCount();
    const int width = int(std::ceil(contentWidth())) + 2 * kMargin;
    const int height = cardHeight();
    const int row = slot / columns;
    const int column = slot % columns;
    return QRect(kInset + column * (width + kGap), kInsetY + row * (height + kGap), width, height);
}

void PlayDiagramStepGridView::clearCards()
{
    qDeleteAll(m_cards);
    m_cards.clear();
}

void PlayDiagramStepGridView::relayout()
{
    const int slotCount = int(m_steps.size()) + 1;
    const QRect last = cardRect(slotCount - 1);
    const int width = std::max(m_scroll->viewport()->width(),
                               kInset * 2 + columnCount() * (last.width() + kGap) - kGap);
    m_content->resize(width, last.bottom() + 1 + kInsetY);
    const double content = contentWidth();
    m_addCard->setGeometry(last.x(), last.y(), int(std::ceil(content)) + 2 * kMargin,
                           int(std::ceil(content)) + 40);
    syncVisibleCards();
}

void PlayDiagramStepGridView::syncVisibleCards()
{
    const QRect visible(0, m_scroll->verticalScrollBar()->value(), m_content->width(),
                        std::max(m_scroll->viewport()->height(), 1));
    const int current = m_stepIndex.value();
    const int contentWidthPx = int(std::ceil(contentWidth()));
    for (int i = 0; i < m_steps.size(); ++i) {
        const QRect slot = cardRect(i);
        const bool shown = slot.intersects(visible);
        auto found = m_cards.find(i);
        if (!shown) {
            if (found != m_cards.end()) {
                delete *found;
                m_cards.erase(found);
            }
            continue;
        }
        if (found == m_cards.end()) {
            auto* card = new PlayDiagramStepCard(this, i, i == current, contentWidthPx);
            card->setGeometry(slot);
            card->show();
            m_cards.insert(i, card);
        }
    }
}

QList<int> PlayDiagramStepGridView::builtCardIndexes() const
{
    QList<int> indexes = m_cards.keys();
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

QWidget* PlayDiagramStepGridView::cardAt(int index) const
{
    return m_cards.value(index, nullptr);
}

void PlayDiagramStepGridView::chooseStep(int index)
{
    if (index == m_stepIndex.value())
        return;
    m_stepIndex.write(index);
    // Rebuilt after the click that chose it has been handled: the clicked card goes away.
    QMetaObject::invokeMethod(
        this, [this] { stepIndexDidChange(); }, Qt::QueuedConnection);
}

QMenu* PlayDiagramStepGridView::makeStepMenu(int index, QWidget* parent)
{
    return makePlayDiagramStepMenu(parent, index, int(m_steps.size()), true, m_actions.onRename,
                                   m_actions.onDuplicate, m_actions.onDelete);
}

void PlayDiagramStepGridView::pinchChanged(double magnification)
{
    if (!m_zoomPercent || !std::isfinite(magnification))
        return;
    if (!m_pinchReferenceZoom)
        m_pinchReferenceZoom = m_zoomPercent.value();
    m_zoomPercent.write(std::clamp(*m_pinchReferenceZoom * magnification, 40.0, 200.0));
    zoomPercentDidChange();
}

void PlayDiagramStepGridView::endPinch()
{
    m_pinchReferenceZoom.reset();
}

bool PlayDiagramStepGridView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            m_gestureMagnification = 1.0;
            break;
        case Qt::ZoomNativeGesture:
            m_gestureMagnification *= 1.0 + gesture->value();
            pinchChanged(m_gestureMagnification);
            break;
        case Qt::EndNativeGesture:
            m_gestureMagnification = 1.0;
            endPinch();
            break;
        default:
            break;
        }
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool PlayDiagramStepGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::NativeGesture)
            return this->event(event);
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // Each Ctrl+wheel notch is a pinch of its own, relative to the zoom before it.
                pinchChanged(std::pow(1.1, wheel->angleDelta().y() / 120.0));
                endPinch();
                return true;
            }
        }
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(
                this, [this] { clearCards(), relayout(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void PlayDiagramStepGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    clearCards();
    relayout();
}

void PlayDiagramStepGridView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_scrolledOnce) {
        relayout();
        scrollToCurrent(false);
    }
}

void PlayDiagramStepGridView::scrollToCurrent(bool animated)
{
    const int index = m_stepIndex.value();
    if (index < 0 || index >= m_steps.size() || !isVisible())
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int target = std::clamp(cardRect(index).center().y() - m_scroll->viewport()->height() / 2,
                                  bar->minimum(), bar->maximum());
    scrollPlayDiagramStepView(bar, target, animated && m_scrolledOnce, m_scrollAnimation);
    m_scrolledOnce = true;
}
