#include "export/OverlayStylePreviewView.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kRatio = 16.0 / 9.0;

MarkingOverlayTextBlock blockOf(const OverlayStylePreviewView::Inputs& inputs,
                                const OverlayMetadataPlacement& placement)
{
    MarkingOverlayTextBlock block;
    block.settings = inputs.settings;
    block.categoryName = inputs.categoryName;
    block.descriptorNames = inputs.descriptorNames;
    block.note = inputs.note;
    block.availableWidth = placement.availableWidth;
    block.availableHeight = placement.availableHeight;
    block.layoutScale = placement.layoutScale;
    return block;
}

// The area that holds the card and paints it: sample picture, box or hint, border and shadow.
class CardArea final : public QWidget {
public:
    explicit CardArea(OverlayStylePreviewView& owner) : QWidget(&owner), m_owner(owner)
    {
        setObjectName(QStringLiteral("overlayStylePreviewCard"));
        QSizePolicy policy(QSizePolicy::Expanding, owner.inputs().fillsAvailableSpace
                                                       ? QSizePolicy::Expanding
                                                       : QSizePolicy::Preferred);
        policy.setHeightForWidth(!owner.inputs().fillsAvailableSpace);
        setSizePolicy(policy);
        setMinimumSize(160, 90);
    }

    bool hasHeightForWidth() const override { return !m_owner.inputs().fillsAvailableSpace; }
    int heightForWidth(int width) const override { return int(std::ceil(width / kRatio)); }
    QSize sizeHint() const override { return {480, 270}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRectF card = m_owner.cardRect();
        QPainterPath clip;
        clip.addRoundedRect(card, 12, 12);
        QPainter painter(this);
        painter.drawPixmap(0, 0, background(card, clip));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.save();
        painter.setClipPath(clip);
        if (m_owner.showsHint()) {
            painter.setPen(QColor(255, 255, 255, int(255 * 0.75)));
            painter.setFont(uiFont(UiTextStyle::subheadline));
            painter.drawText(card.adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                             localizedAppString(QStringLiteral(
                                 "editor.activa.categoria.descriptores.o.notas.para.ver.e")));
        } else {
            const OverlayMetadataPlacement placement = m_owner.placement();
            paintOverlayMetadataStack(painter, card.topLeft() + QPointF(placement.x, placement.y),
                                      blockOf(m_owner.inputs(), placement));
        }
        painter.restore();
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * 0.12)), 1));
        painter.drawPath(clip);
    }

private:
    // Shadow, sample picture and symbol change only with the size: a slider dragged over the
    // style repaints the box alone on top of them.
    const QPixmap& background(const QRectF& card, const QPainterPath& clip)
    {
        const qreal ratio = devicePixelRatioF();
        if (!m_background.isNull() && m_backgroundCard == card &&
            m_background.devicePixelRatio() == ratio && m_backgroundSize == size())
            return m_background;
        m_background = QPixmap(size() * ratio);
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::transparent);
        m_backgroundCard = card;
        m_backgroundSize = size();
        QPainter painter(&m_background);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shadow: black at 0.35 spread over about 12 points, 4 down.
        for (int i = 6; i >= 1; --i) {
            QPainterPath shadow;
            const QRectF r = card.translated(0, 4).adjusted(-i * 2, -i * 2, i * 2, i * 2);
            shadow.addRoundedRect(r, 12 + i * 2, 12 + i * 2);
            painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.35 / 6)));
        }
        painter.setClipPath(clip);
        painter.fillRect(card, Qt::black);
        QLinearGradient gradient(card.topLeft(), card.bottomRight());
        gradient.setColorAt(0, QColor::fromRgbF(0.14f, 0.2f, 0.3f, 0.55f));
        gradient.setColorAt(1, QColor::fromRgbF(0.04f, 0.06f, 0.1f, 0.85f));
        painter.fillRect(card, gradient);
        painter.setPen(QPen(QColor(255, 255, 255, int(255 * 0.1)), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(32.5, 32.5, -32.5, -32.5), 6, 6);
        const int symbolSide = m_owner.inputs().fillsAvailableSpace ? 72 : 44;
        const QPixmap symbol = uiSymbolPixmap(QStringLiteral("play.circle.fill"), symbolSide,
                                              QColor(255, 255, 255, int(255 * 0.12)), ratio);
        const QSizeF symbolSize = QSizeF(symbol.size()) / symbol.devicePixelRatio();
        painter.drawPixmap(QRectF(card.center() - QPointF(symbolSize.width(), symbolSize.height()) / 2,
                                  symbolSize)
                               .toRect(),
                           symbol);
        return m_background;
    }

    QPixmap m_background;
    QRectF m_backgroundCard;
    QSize m_backgroundSize;
    OverlayStylePreviewView& m_owner;
};

} // namespace

QRectF overlayStylePreviewCardRect(const QSizeF& space)
{
    const double w = space.width();
    const double h = space.height();
    if (!(w > 1) || !(h > 1))
        return QRectF(0, 0, 16, 9);
    const QSizeF size = w / h <= kRatio ? QSizeF(w, w / kRatio) : QSizeF(h * kRatio, h);
    return QRectF(QPointF((w - size.width()) / 2, (h - size.height()) / 2), size);
}

OverlayStylePreviewView::OverlayStylePreviewView(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("overlayStylePreviewView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_cardArea = new CardArea(*this);
    layout->addWidget(m_cardArea, m_inputs.fillsAvailableSpace ? 1 : 0);
    m_caption = new QLabel(
        localizedAppString(QStringLiteral("editor.referencia.1920.px.misma.proporcion.en.visor.y.e")),
        this);
    m_caption->setObjectName(QStringLiteral("overlayStylePreviewCaption"));
    m_caption->setWordWrap(true);
    m_caption->setFont(uiFont(UiTextStyle::caption2));
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    m_caption->setPalette(palette);
    layout->addWidget(m_caption);
    if (!m_inputs.fillsAvailableSpace)
        layout->addStretch(1);
}

void OverlayStylePreviewView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    m_cardArea->update();
}

QRectF OverlayStylePreviewView::cardRect() const
{
    const QSizeF space = m_cardArea->size();
    if (m_inputs.fillsAvailableSpace)
        return overlayStylePreviewCardRect(space);
    // A plain card fitted to the width.
    return QRectF(0, 0, space.width(), space.width() / kRatio);
}

OverlayMetadataPlacement OverlayStylePreviewView::placement() const
{
    const QRectF card = cardRect();
    return overlayMetadataPreviewPlacement(m_inputs.settings, card.width(), card.height(), kRatio);
}

bool OverlayStylePreviewView::showsHint() const
{
    return overlayMetadataPreviewLines(m_inputs.settings, m_inputs.categoryName,
                                       m_inputs.descriptorNames, m_inputs.note)
        .isEmpty();
}
