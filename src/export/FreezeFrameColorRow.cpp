#include "export/FreezeFrameColorRow.h"

#include "export/FreezeFrameEditorContext.h"
#include "model/HexColor.h"
#include "ui/HexColorWell.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QHBoxLayout>
#include <QPainter>

FreezeFrameColorSwatch::FreezeFrameColorSwatch(const QString& hex, int diameter, QWidget* parent)
    : QAbstractButton(parent), m_hex(hex), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setToolTip(localizedColorName(hex));
    setAccessibleName(localizedColorName(hex));
}

void FreezeFrameColorSwatch::setRinged(bool ringed)
{
    m_ringed = ringed;
    update();
}

QSize FreezeFrameColorSwatch::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void FreezeFrameColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    painter.setBrush(colorFromHex(m_hex));
    painter.drawEllipse(disc);
    if (m_ringed) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(uiColor(UiColor::primary, palette()), 2));
        painter.drawEllipse(disc);
    }
}

FreezeFrameColorRow::FreezeFrameColorRow(int swatchDiameter,
                                         std::function<void(const QString&)> onPick,
                                         QWidget* parent)
    : QWidget(parent), m_onPick(std::move(onPick))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const FreezeFrameEditorPaletteEntry& entry : freezeFrameEditorPalette()) {
        auto* swatch = new FreezeFrameColorSwatch(entry.hex, swatchDiameter, this);
        swatch->setObjectName(QStringLiteral("swatch") + entry.name);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex = entry.hex] {
            if (m_onPick)
                m_onPick(hex);
        });
        m_swatches.append(swatch);
        layout->addWidget(swatch);
    }
    m_well = new HexColorWellView(QString(), this);
    m_well->setFixedSize(26, 22);
    connect(m_well, &HexColorWellView::colorHexChanged, this, [this](const QString& hex) {
        if (m_onPick)
            m_onPick(hex);
    });
    layout->addWidget(m_well);
    layout->addStretch();
}

void FreezeFrameColorRow::setColor(const std::optional<QString>& hex, const QString& wellHex)
{
    for (FreezeFrameColorSwatch* swatch : m_swatches)
        swatch->setRinged(hex && *hex == swatch->hex());
    m_well->setColorHex(wellHex);
}
