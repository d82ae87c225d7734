#include "ui/UiWidgets.h"

#include "ui/QuillmereStyle.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiTintedButton.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QVariant>

#include <cmath>

UiSymbolView::UiSymbolView(const QString& symbol, const QColor& color, double symbolSize,
                           double frameWidth, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_color(color), m_symbolSize(symbolSize),
      m_frameWidth(frameWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UiSymbolView::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void UiSymbolView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize UiSymbolView::sizeHint() const
{
    const int side = int(std::ceil(m_symbolSize));
    return QSize(m_frameWidth > 0 ? int(std::ceil(m_frameWidth)) : side, side);
}

void UiSymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box(QPointF(0, 0), size());
    const QRectF square(box.center().x() - m_symbolSize / 2, box.center().y() - m_symbolSize / 2,
                        m_symbolSize, m_symbolSize);
    uiPaintSymbol(painter, square, m_symbol, m_color);
}

ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : QWidget(parent), m_text(text), m_mode(mode)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ElidedLabel::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(m_text, m_mode, width());
}

void ElidedLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

QSize ElidedLabel::sizeHint() const
{
    // Eliding measures the text's fractional advance against the width: a width rounded from it
    // could be the fraction short and cut the text it was meant to show.
    const double advance = QFontMetricsF(font()).horizontalAdvance(m_text);
    return QSize(int(std::ceil(advance)), fontMetrics().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void showAddedWidgetsNow(QLayout* layout)
{
    QWidget* parent = layout ? layout->parentWidget() : nullptr;
    if (!parent || !parent->isVisible())
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        // As Qt's own later showing: a widget hidden on purpose stays hidden.
        if (widget && widget->isHidden() && !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            widget->show();
    }
    layout->activate();
}

QLabel* makeStyledLabel(const QString& text, const QFont& font, const QColor& color, bool wrap,
                        QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    uiApplyTextColor(label, color);
    label->setWordWrap(wrap);
    return label;
}

namespace {

constexpr char kProminentFillProperty[] = "quillmereProminentFill";

// Filled, white text; the style draws the fill (see QuillmereStyle). A style sheet did it
// once, but the first one in the program builds Qt's style sheet machinery, a millisecond
// and more of the home's first frame.
void setProminentFill(QPushButton* button, const QColor& fill)
{
    // Only the application's style draws the fill; a program that runs another still shows it.
    if (!isQuillmereStyle(QApplication::style()))
        button->setStyle(sharedQuillmereStyle());
    button->setProperty(kProminentFillProperty, fill);
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 180));
    button->setPalette(palette);
    button->updateGeometry();
    button->update();
}

} // namespace

std::optional<QColor> uiProminentFill(const QWidget* button)
{
    if (!button)
        return std::nullopt;
    const QVariant fill = button->property(kProminentFillProperty);
    if (!fill.isValid())
        return std::nullopt;
    return fill.value<QColor>();
}

void applyTintedProminentLook(QPushButton* button, const QColor& tint)
{
    applyButtonLook(button, UiButtonLook::prominent);
    setProminentFill(button, tint);
}

QColor uiSystemGreen()
{
    return QColor(0x34, 0xc7, 0x59);
}

void applyButtonLook(QPushButton* button, UiButtonLook look)
{
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setPalette(QPalette());
    if (uiProminentFill(button)) {
        button->setProperty(kProminentFillProperty, QVariant());
        button->updateGeometry();
        button->update();
    }
    switch (look) {
    case UiButtonLook::bordered:
        break;
    case UiButtonLook::prominent:
    case UiButtonLook::prominentDestructive:
        // Filled with the accent colour (red for a destructive action), white text.
        setProminentFill(button, look == UiButtonLook::prominent
                                     ? uiColor(UiColor::accent, QPalette())
                                     : uiSystemRed());
        break;
    case UiButtonLook::borderedDestructive: {
        // Red while it can be pressed; a disabled one keeps the style's grey text.
        QPalette palette = button->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, uiSystemRed());
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, uiSystemRed());
        button->setPalette(palette);
        break;
    }
    }
}
