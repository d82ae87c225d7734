#include "diagram/editor/PlayDiagramStrokePaletteView.h"

#include "platform/Localization.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

constexpr double iconLineWidth = 1.8;

void fillArrowhead(QPainter& painter, double x1, double y, const QColor& color)
{
    QPainterPath head;
    head.moveTo(x1, y);
    head.lineTo(x1 - 7, y - 4.2);
    head.lineTo(x1 - 7, y + 4.2);
    head.closeSubpath();
    painter.fillPath(head, color);
}

// One kind of the palette: the icon on a clear or highlighted background.
class StrokeKindButton : public QAbstractButton {
public:
    StrokeKindButton(PlayDiagramStrokeKind kind, QSize size, QWidget* parent)
        : QAbstractButton(parent), m_kind(kind)
    {
        setFixedSize(size);
        setCursor(Qt::PointingHandCursor);
        setObjectName(rawValue(kind));
    }
    bool current = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (current) {
            QColor red(Qt::red);
            red.setAlphaF(0.92);
            painter.setPen(Qt::NoPen);
            painter.setBrush(red);
            painter.drawRoundedRect(QRectF(rect()), 3, 3);
        }
        const QColor color = current ? QColor(Qt::white) : palette().color(QPalette::WindowText);
        const QRectF icon(QPointF(width() / 2.0 - 15, height() / 2.0 - 7), QSizeF(30, 14));
        paintStrokeKindIcon(painter, icon, m_kind, color);
    }

private:
    PlayDiagramStrokeKind m_kind;
};

class PaletteCloseButton : public QAbstractButton {
public:
    PaletteCloseButton(int width, QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(width, 16);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("close"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = palette().color(QPalette::WindowText);
        color.setAlphaF(0.6);
        painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        painter.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        painter.drawLine(c + QPointF(3, -3), c + QPointF(-3, 3));
    }
};

} // namespace

QPainterPath strokeKindIconWave(const QRectF& rect)
{
    const double w = rect.width();
    const double h = rect.height();
    const double y = rect.top() + 0.5 * h;
    const double x0 = rect.left() + 0.12 * w;
    const double x1 = rect.left() + 0.88 * w;
    QPainterPath wave;
    const double length = x1 - x0;
    if (!(length > 0.001))
        return wave;
    const double a = 0.16 * h;
    const double lambda = std::max(4 * a, 0.18 * w);
    const double step = std::max(1.5, lambda / 10);
    // Along the x axis: the direction is (1, 0) and its normal (0, 1).
    wave.moveTo(x0, y);
    for (double t = step; t <= length; t += step)
        wave.lineTo(x0 + t, y + a * std::sin(2 * std::numbers::pi * t / lambda));
    return wave;
}

void paintStrokeKindIcon(QPainter& painter, const QRectF& rect, PlayDiagramStrokeKind kind,
                         const QColor& color)
{
    const double w = rect.width();
    const double h = rect.height();
    const double y = rect.top() + 0.5 * h;
    const double x0 = rect.left() + 0.12 * w;
    const double x1 = rect.left() + 0.88 * w;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    QPen pen(color, iconLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    switch (kind) {
    case PlayDiagramStrokeKind::screen:
        painter.setPen(pen);
        painter.drawLine(QPointF(x0, y), QPointF(x1, y));
        painter.drawLine(QPointF(x1, y - 0.38 * h), QPointF(x1, y + 0.38 * h));
        break;
    case PlayDiagramStrokeKind::movement:
        painter.setPen(pen);
        painter.drawLine(QPointF(x0, y), QPointF(x1, y));
        fillArrowhead(painter, x1, y, color);
        break;
    case PlayDiagramStrokeKind::dribble:
        painter.setPen(pen);
        painter.drawPath(strokeKindIconWave(rect));
        fillArrowhead(painter, x1, y, color);
        break;
    case PlayDiagramStrokeKind::pass: {
        QPen dashed(color, iconLineWidth, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
        dashed.setMiterLimit(10);
        // Qt's dash pattern counts in line widths.
        dashed.setDashPattern({3 / iconLineWidth, 2.5 / iconLineWidth});
        painter.setPen(dashed);
        painter.drawLine(QPointF(x0, y), QPointF(x1, y));
        fillArrowhead(painter, x1, y, color);
        break;
    }
    }
    painter.restore();
}

PlayDiagramStrokePaletteView::PlayDiagramStrokePaletteView(double buttonWidth,
                                                           double buttonHeight, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("strokePalette"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    const QSize buttonSize(int(std::lround(buttonWidth)), int(std::lround(buttonHeight)));
    for (const PlayDiagramStrokeKind kind : allPlayDiagramStrokeKinds()) {
        auto* button = new StrokeKindButton(kind, buttonSize, this);
        connect(button, &QAbstractButton::clicked, this, [this, kind] {
            // The callbacks may delete the palette: keep them.
            const auto select = onSelect;
            const auto dismiss = onDismiss;
            if (select)
                select(kind);
            if (dismiss)
                dismiss();
        });
        layout->addWidget(button, 0, Qt::AlignHCenter);
        m_kindButtons.append(button);
    }
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(5);
    layout->addWidget(divider);
    m_closeButton = new PaletteCloseButton(buttonSize.width(), this);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        const auto dismiss = onDismiss;
        if (dismiss)
            dismiss();
    });
    layout->addWidget(m_closeButton, 0, Qt::AlignHCenter);
    retranslate();
    adjustSize();
    setFixedSize(sizeHint());
}

void PlayDiagramStrokePaletteView::setCurrentKind(std::optional<PlayDiagramStrokeKind> kind)
{
    m_currentKind = kind;
    const QList<PlayDiagramStrokeKind> kinds = allPlayDiagramStrokeKinds();
    for (int i = 0; i < m_kindButtons.size(); ++i)
        static_cast<StrokeKindButton*>(m_kindButtons[i])->current = kind == kinds.value(i);
    update();
}

void PlayDiagramStrokePaletteView::retranslate()
{
    const QList<PlayDiagramStrokeKind> kinds = allPlayDiagramStrokeKinds();
    for (int i = 0; i < m_kindButtons.size(); ++i) {
        const QString title = localizedAppString(titleKey(kinds.value(i)));
        m_kindButtons[i]->setToolTip(title);
        m_kindButtons[i]->setAccessibleName(title);
    }
    m_closeButton->setToolTip(localizedAppString(QStringLiteral("app.cerrar")));
}

void PlayDiagramStrokePaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    painter.setBrush(palette().color(QPalette::Window));
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.18);
    painter.setPen(QPen(border, 0.5));
    painter.drawRoundedRect(box, 6, 6);
}

void PlayDiagramStrokePaletteView::mousePressEvent(QMouseEvent* event)
{
    // The gaps and padding belong to the palette, not to the court beneath.
    event->accept();
}

void PlayDiagramStrokePaletteView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

PlayDiagramStrokeExtendOverlay::PlayDiagramStrokeExtendOverlay(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("chainOffer"));
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setToolTip(localizedAppString(QStringLiteral("diagram.encadenar.anadir.otra.flecha.en.angulo")));
}

void PlayDiagramStrokeExtendOverlay::setEndPoint(QPointF endPoint)
{
    const QPointF centre = centreFor(endPoint);
    move(int(std::lround(centre.x() - 18)), int(std::lround(centre.y() - 18)));
}

void PlayDiagramStrokeExtendOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor red(Qt::red);
    red.setAlphaF(0.95);
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    const QRectF square(7, 7, 22, 22);
    painter.drawRoundedRect(square, 4, 4);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = square.center();
    painter.drawLine(c + QPointF(-5, 0), c + QPointF(5, 0));
    painter.drawLine(c + QPointF(0, -5), c + QPointF(0, 5));
}

void PlayDiagramStrokeExtendOverlay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setToolTip(
            localizedAppString(QStringLiteral("diagram.encadenar.anadir.otra.flecha.en.angulo")));
    QAbstractButton::changeEvent(event);
}
