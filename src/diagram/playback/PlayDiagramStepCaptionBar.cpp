#include "diagram/playback/PlayDiagramStepCaptionBar.h"

#include "model/HexColor.h"
#include "model/PlayDiagramFonts.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

PlayDiagramStepCaptionBar::PlayDiagramStepCaptionBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stepCaptionBar"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh();
}

void PlayDiagramStepCaptionBar::setCaption(const std::optional<PlayStepCaption>& caption)
{
    m_caption = caption;
    refresh();
}

void PlayDiagramStepCaptionBar::setEditable(bool editable)
{
    m_editable = editable;
    refresh();
}

void PlayDiagramStepCaptionBar::setEditing(bool editing)
{
    m_editing = editing;
    refresh();
}

void PlayDiagramStepCaptionBar::setCompact(bool compact)
{
    m_compact = compact;
    refresh();
}

void PlayDiagramStepCaptionBar::setFallbackColorHex(const QString& hex)
{
    m_fallbackColorHex = hex;
    refresh();
}

void PlayDiagramStepCaptionBar::setOnRequestEdit(std::function<void()> onRequestEdit)
{
    m_onRequestEdit = std::move(onRequestEdit);
}

void PlayDiagramStepCaptionBar::refresh()
{
    const QString tip =
        m_editable ? localizedAppString(QStringLiteral("Editar pie del cuadro")) : QString();
    setToolTip(tip);
    setAccessibleName(shownText());
    updateGeometry();
    update();
}

PlayStepCaption PlayDiagramStepCaptionBar::effectiveCaption() const
{
    return m_caption.value_or(PlayStepCaption{});
}

QString PlayDiagramStepCaptionBar::shownText() const
{
    const QString trimmed = effectiveCaption().text.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (m_editable)
        return localizedAppString(QStringLiteral("diagram.pie.del.cuadro"));
    return QString();
}

bool PlayDiagramStepCaptionBar::showsPlaceholder() const
{
    return effectiveCaption().text.trimmed().isEmpty() && m_editable;
}

double PlayDiagramStepCaptionBar::fontSize() const
{
    const double size = effectiveCaption().fontSize * (m_compact ? 0.85 : 1.0);
    return std::isfinite(size) ? std::max(size, 10.0) : 10.0;
}

QFont PlayDiagramStepCaptionBar::textFont() const
{
    const PlayStepCaption caption = effectiveCaption();
    QFont font = playDiagramFont(fontSize(), caption.fontWeight, caption.fontDesign, 1.0);
    // One pixel per point of the design.
    font.setPixelSize(std::max(1, int(std::lround(std::min(fontSize(), 1000.0)))));
    const bool styled = !effectiveCaption().text.trimmed().isEmpty();
    font.setItalic(styled && caption.isItalic);
    font.setUnderline(styled && caption.isUnderline);
    return font;
}

PlayDiagramStepCaptionBar::Layout PlayDiagramStepCaptionBar::layoutText(double width) const
{
    Layout layout;
    const QString text = shownText();
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    layout.lineHeight = metrics.height();
    if (text.isEmpty())
        return layout;
    const double available = std::max(width - 2 * insetX(), 1.0);
    QTextLayout textLayout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textLayout.setTextOption(option);
    textLayout.beginLayout();
    for (int i = 0; i < maximumLineCount(); ++i) {
        QTextLine line = textLayout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(available);
        layout.lines.append(text.mid(line.textStart(), line.textLength()));
    }
    const bool cut = textLayout.createLine().isValid();
    textLayout.endLayout();
    if (cut && !layout.lines.isEmpty())
        layout.lines.last() = metrics.elidedText(
            layout.lines.last().trimmed() + QStringLiteral("…"), Qt::ElideRight, available);
    for (QString& line : layout.lines) {
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    return layout;
}

int PlayDiagramStepCaptionBar::shownLineCount() const
{
    return int(layoutText(width()).lines.size());
}

int PlayDiagramStepCaptionBar::heightForWidth(int width) const
{
    const Layout layout = layoutText(width);
    const double content = layout.lines.size() * layout.lineHeight + 2 * insetY();
    return int(std::ceil(std::max(content, minimumHeight())));
}

QSize PlayDiagramStepCaptionBar::sizeHint() const
{
    return QSize(200, heightForWidth(200));
}

QSize PlayDiagramStepCaptionBar::minimumSizeHint() const
{
    return QSize(40, int(minimumHeight()));
}

void PlayDiagramStepCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    const QColor accent = uiColor(UiColor::accent, palette());
    QPainterPath outline;
    const QRectF inner = frame.adjusted(0.6, 0.6, -0.6, -0.6);
    outline.addRoundedRect(inner, 4, 4);
    if (m_editing)
        painter.fillPath(outline, uiColorWithOpacity(accent, 0.08));
    const QColor border = m_editing
                              ? uiColorWithOpacity(accent, 0.55)
                              : uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.08);
    painter.setPen(QPen(border, m_editing ? 1.2 : 0.8));
    painter.drawPath(outline);

    const Layout layout = layoutText(width());
    if (layout.lines.isEmpty())
        return;
    const PlayStepCaption caption = effectiveCaption();
    QColor color;
    if (showsPlaceholder())
        color = uiColor(UiColor::tertiary, palette());
    else
        color = colorFromHex(caption.colorHex.value_or(m_fallbackColorHex));
    const Qt::Alignment alignment =
        showsPlaceholder()                                        ? Qt::AlignLeft
        : caption.alignment == PlayDiagramTextAlignment::center   ? Qt::AlignHCenter
        : caption.alignment == PlayDiagramTextAlignment::trailing ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
    painter.setFont(textFont());
    painter.setPen(color);
    const double textHeight = layout.lines.size() * layout.lineHeight;
    double y = std::max(insetY(), (frame.height() - textHeight) / 2);
    const QRectF column(insetX(), 0, frame.width() - 2 * insetX(), frame.height());
    for (const QString& line : layout.lines) {
        painter.drawText(QRectF(column.left(), y, column.width(), layout.lineHeight),
                         int(alignment | Qt::AlignVCenter), line);
        y += layout.lineHeight;
    }
}

void PlayDiagramStepCaptionBar::mousePressEvent(QMouseEvent* event)
{
    // A bar that cannot ask for editing leaves the click to its container.
    if (event->button() == Qt::LeftButton && m_editable && m_onRequestEdit)
        event->accept();
    else
        event->ignore();
}

void PlayDiagramStepCaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_editable && m_onRequestEdit) {
        m_onRequestEdit();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
