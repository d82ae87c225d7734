#include "ui/QuillmerePreferencesButton.h"

#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
const QString kGear = QStringLiteral("gearshape");
constexpr double kOverlayGear = 12;
constexpr double kOverlayPadding = 6;
} // namespace

QuillmerePreferencesButton::QuillmerePreferencesButton(AppState& store, bool usesBorderedStyle,
                                                       bool overlayOnVideo, const QFont& iconFont,
                                                       QWidget* parent)
    : QuillmerePreferencesButton([target = &store] { target->setIsQuillmerePreferencesPresented(true); },
                                 usesBorderedStyle, overlayOnVideo, iconFont, parent)
{
}

QuillmerePreferencesButton::QuillmerePreferencesButton(std::function<void()> open,
                                                       bool usesBorderedStyle, bool overlayOnVideo,
                                                       const QFont& iconFont, QWidget* parent)
    : QAbstractButton(parent), m_bordered(usesBorderedStyle), m_overlay(overlayOnVideo),
      m_iconFont(iconFont)
{
    setObjectName(QStringLiteral("preferencesButton"));
    const QString help = localizedAppString(QStringLiteral("preferences.open.help"));
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [open] {
        if (open)
            open();
    });
}

QSize QuillmerePreferencesButton::sizeHint() const
{
    if (m_overlay) {
        const int side = int(kOverlayGear + 2 * kOverlayPadding);
        return {side, side};
    }
    if (m_bordered)
        return {40, 32};
    const int side = QFontMetrics(m_iconFont).height();
    return {side, side};
}

void QuillmerePreferencesButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void QuillmerePreferencesButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void QuillmerePreferencesButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (m_overlay) {
        const double side = std::min(area.width(), area.height());
        const QRectF circle(area.center() - QPointF(side, side) / 2, QSizeF(side, side));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, int(255 * (isDown() ? 0.24 : 0.14))));
        painter.drawEllipse(circle);
        uiPaintSymbol(painter,
                      QRectF(circle.center() - QPointF(kOverlayGear, kOverlayGear) / 2,
                             QSizeF(kOverlayGear, kOverlayGear)),
                      kGear, Qt::white);
        return;
    }
    if (m_bordered) {
        QStyleOptionButton bezel;
        bezel.initFrom(this);
        bezel.rect = rect();
        if (isDown())
            bezel.state |= QStyle::State_Sunken;
        else
            bezel.state |= QStyle::State_Raised;
        if (m_hovered)
            bezel.state |= QStyle::State_MouseOver;
        painter.drawControl(QStyle::CE_PushButtonBevel, bezel);
        const QRectF icon(area.center() - QPointF(14, 14), QSizeF(28, 28));
        paintQuillmereWorkspaceHeaderIcon(painter, icon, kGear, uiColor(UiColor::primary));
        return;
    }
    const double side = std::min(area.width(), area.height());
    const QRectF icon(area.center() - QPointF(side, side) / 2, QSizeF(side, side));
    uiPaintSymbol(painter, icon, kGear,
                  isDown() ? uiColor(UiColor::primary) : uiColor(UiColor::secondary));
}
