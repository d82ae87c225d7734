#include "ui/HexColorWell.h"

#include "model/HexColor.h"
#include "ui/UiText.h"

#include <QColorDialog>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

HexColorWellView::HexColorWellView(const QString& colorHex, QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("hexColorWell"));
    setMinimumSize(44, 24);
    setColorHex(colorHex);
    connect(this, &QToolButton::clicked, this, &HexColorWellView::openColorDialog);
}

void HexColorWellView::setColorHex(const QString& colorHex)
{
    m_colorHex = colorHex;
    m_color = colorFromHexIfReadable(colorHex).value_or(QColor(Qt::black));
    // Named by its colour, for the eye and for a screen reader, unless the caller named it.
    const QString name = localizedColorName(hexString(m_color));
    if (accessibleName().isEmpty() || accessibleName() == m_shownName)
        setAccessibleName(name);
    if (toolTip().isEmpty() || toolTip() == m_shownName)
        setToolTip(name);
    m_shownName = name;
    update();
}

void HexColorWellView::openColorDialog()
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    m_dialog = new QColorDialog(this);
    m_dialog->setObjectName(QStringLiteral("hexColorWellDialog"));
    m_dialog->setOption(QColorDialog::ShowAlphaChannel);
    m_dialog->setCurrentColor(m_color); // after the option, or the opacity is dropped
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QColorDialog::colorSelected, this, &HexColorWellView::colorPicked);
    m_dialog->open();
}

void HexColorWellView::colorPicked(const QColor& color)
{
    if (!color.isValid())
        return;
    const QString text = hexString(color);
    setColorHex(text);
    emit colorHexChanged(text);
}

void HexColorWellView::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QRectF swatch = QRectF(rect()).adjusted(5, 5, -5, -5);
    QPainterPath shape;
    shape.addRoundedRect(swatch, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.setClipPath(shape);
    // A chequerboard under a colour that lets some of it through.
    const int cell = 5;
    for (int y = 0; y * cell < swatch.height(); ++y)
        for (int x = 0; x * cell < swatch.width(); ++x)
            painter.fillRect(QRectF(swatch.left() + x * cell, swatch.top() + y * cell, cell, cell),
                             (x + y) % 2 ? QColor(0xcc, 0xcc, 0xcc) : Qt::white);
    painter.fillPath(shape, m_color);
    painter.restore();
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(shape);
}
