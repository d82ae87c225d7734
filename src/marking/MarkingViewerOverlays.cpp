#include "marking/MarkingViewerOverlays.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// --- Text preview --------------------------------------------------------------------------------

MarkingOverlayTextPreview::MarkingOverlayTextPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markingOverlayTextPreview"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void MarkingOverlayTextPreview::setBlock(const MarkingOverlayTextBlock& block, double aspect)
{
    m_block = block;
    m_aspect = aspect;
    relayout();
    update();
}

void MarkingOverlayTextPreview::relayout()
{
    m_layout = MarkingViewerLayout::overlayPreview(QSizeF(size()), m_aspect,
                                                   m_block.settings.horizontalPosition,
                                                   m_block.settings.verticalPosition);
    m_block.availableWidth = m_layout.availableWidth;
    m_block.availableHeight = m_layout.availableHeight;
    m_block.layoutScale = m_layout.scale;
}

void MarkingOverlayTextPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MarkingOverlayTextPreview::paintEvent(QPaintEvent*)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(m_layout.picture);
    m_painter->paint(painter, m_layout.origin, m_block);
}

// --- Edit notice ---------------------------------------------------------------------------------

MarkingViewerEditNotice::MarkingViewerEditNotice(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markingViewerEditNotice"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new QLabel(this);
    icon->setPixmap(uiSymbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), 36,
                                   uiSystemOrange(), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("markingEditNoticeTitle"));
    m_title->setFont(uiFont(UiTextStyle::headline));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);
    column->addWidget(m_title);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("markingEditNoticeDetail"));
    m_detail->setFont(uiFont(UiTextStyle::subheadline));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    QPalette dim = m_detail->palette();
    dim.setColor(QPalette::WindowText, QColor(255, 255, 255, int(0.9 * 255)));
    m_detail->setPalette(dim);
    column->addWidget(m_detail);
    column->addStretch(1);
    retranslate();
}

void MarkingViewerEditNotice::retranslate()
{
    m_title->setText(localizedAppString(QStringLiteral("marking.modo.edicion.de.botonera.activo")));
    m_detail->setText(localizedAppString(
        QStringLiteral("marking.sal.del.modo.edicion.para.usar.el.visor.con.vent")));
}

void MarkingViewerEditNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(0.7 * 255)));
}

void MarkingViewerEditNotice::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// --- Button panel over the video -------------------------------------------------------------

MarkingViewerPanelOverlayHost::MarkingViewerPanelOverlayHost(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markingViewerButtonPanelHost"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void MarkingViewerPanelOverlayHost::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        content->setGeometry(rect());
        content->show();
    }
}

void MarkingViewerPanelOverlayHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

void MarkingViewerPanelOverlayHost::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onEmptyPress)
        onEmptyPress();
    event->accept();
}

// --- Banner ----------------------------------------------------------------------------------

MarkingViewerBanner::MarkingViewerBanner(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("markingFlowBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    QFont font = uiFont(UiTextStyle::subheadline);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setContentsMargins(18, 11, 18, 11);
    hide();
    m_transition.setDuration(transitionMs);
    m_transition.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toDouble()); });
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        if (!m_showing)
            hide();
    });
}

void MarkingViewerBanner::setBanner(const std::optional<QString>& banner)
{
    const bool showing = banner.has_value();
    if (banner) {
        setText(isLocalizationKey(*banner) ? localizedAppString(*banner) : *banner);
        adjustSize();
    }
    if (showing == m_showing) {
        place();
        return;
    }
    m_showing = showing;
    m_transition.stop();
    m_transition.setStartValue(m_progress);
    m_transition.setEndValue(showing ? 1.0 : 0.0);
    if (showing) {
        show();
        raise();
    }
    m_transition.start();
}

void MarkingViewerBanner::applyProgress(double progress)
{
    m_progress = progress;
    place();
    update();
}

void MarkingViewerBanner::place()
{
    if (!parentWidget())
        return;
    adjustSize();
    const int width = std::min(sizeHint().width(), parentWidget()->width() - 16);
    resize(std::max(width, 40), sizeHint().height());
    // Slides in from above the region's top edge.
    const double travel = topInset + height();
    const int y = int(std::lround(topInset - (1.0 - m_progress) * travel));
    move((parentWidget()->width() - this->width()) / 2, y);
}

void MarkingViewerBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_progress);
    const QRectF capsule = QRectF(rect()).adjusted(2, 1, -2, -4);
    const double radius = capsule.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(capsule, radius, radius);
    // A soft shadow under the capsule.
    for (int step = 3; step >= 1; --step) {
        QPainterPath shadow;
        shadow.addRoundedRect(capsule.translated(0, step), radius, radius);
        painter.fillPath(shadow, QColor(0, 0, 0, int(0.28 * 255 / (step + 1))));
    }
    // The application's colours, not the inherited ones: the video region's black would make a
    // black capsule with black text, unseen over dark video.
    const QPalette colours = QApplication::palette();
    painter.fillPath(shape, uiMaterialFill(UiMaterial::ultraThin, colours));
    painter.setPen(uiColor(UiColor::primary, colours));
    painter.setFont(font());
    painter.drawText(capsule, Qt::AlignCenter, text());
}
