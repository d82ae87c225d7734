#include "court/CourtPistaFilterViews.h"

#include "court/CourtChartStyle.h"
#include "model/HexColor.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kDotSide = 8.0;

} // namespace

void paintCourtFilterColorDot(QPainter& painter, const QPointF& centre, const QString& colorHex)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dot(centre - QPointF(kDotSide / 2, kDotSide / 2), QSizeF(kDotSide, kDotSide));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHex(colorHex));
    painter.drawEllipse(dot);
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::primary), 0.15), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
    painter.restore();
}

QPixmap courtFilterColorDotPixmap(const QString& colorHex, double devicePixelRatio)
{
    const int side = int(std::ceil(kDotSide * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintCourtFilterColorDot(painter, QPointF(kDotSide / 2, kDotSide / 2), colorHex);
    return pixmap;
}

QString courtFilterMenuTitle(const QString& titleKey, int activeCount)
{
    const QString title = localizedAppString(titleKey);
    return activeCount == 0 ? title : QStringLiteral("%1 (%2)").arg(title).arg(activeCount);
}

void configureCourtFilterMenuRow(QAction* action, bool isSelected, const QString& colorHex,
                                 const QString& name, int count, double devicePixelRatio)
{
    action->setCheckable(true);
    action->setChecked(isSelected);
    action->setIcon(QIcon(courtFilterColorDotPixmap(colorHex, devicePixelRatio)));
    action->setIconVisibleInMenu(true);
    // Text after a tab is drawn at the menu's right edge; "&" would make a mnemonic.
    QString shown = name;
    shown.replace(u'&', QStringLiteral("&&"));
    shown.replace(u'\t', u' ');
    shown.replace(u'\n', u' ');
    action->setText(shown + QStringLiteral("\t(%1)").arg(count));
}

CourtPistaFilterMenuLabel::CourtPistaFilterMenuLabel(const QString& titleKey,
                                                     const QString& systemImage, QWidget* parent)
    : QToolButton(parent), m_titleKey(titleKey)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(uiHasSymbol(systemImage) ? Qt::ToolButtonTextBesideIcon
                                                : Qt::ToolButtonTextOnly);
    setIcon(uiSymbolIcon(systemImage));
    setIconSize(QSize(11, 11));
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(QFont::Medium);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QColor border = uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.12);
    // The menu's chevron sits after the title, inside the field.
    setStyleSheet(QStringLiteral("QToolButton { padding: 5px 22px 5px 10px; border: 1px solid %1;"
                                 " border-radius: 6px; background: %2; }"
                                 "QToolButton:disabled { color: %3; }"
                                 "QToolButton::menu-indicator { subcontrol-origin: padding;"
                                 " subcontrol-position: center right; right: 8px; }")
                      .arg(courtStyleSheetRgba(border),
                           courtStyleSheetRgba(uiColor(UiColor::controlBackground, palette())),
                           courtStyleSheetRgba(uiColor(UiColor::tertiary, palette()))));
    setActiveCount(0);
}

void CourtPistaFilterMenuLabel::setActiveCount(int activeCount)
{
    m_activeCount = activeCount;
    setText(courtFilterMenuTitle(m_titleKey, activeCount));
    setAccessibleName(text());
}

CourtPistaActiveFilterPill::CourtPistaActiveFilterPill(const QString& name, const QString& colorHex,
                                                       int count, std::function<void()> onRemove,
                                                       QWidget* parent)
    : QWidget(parent), m_name(name), m_colorHex(colorHex), m_count(count)
{
    setObjectName(QStringLiteral("courtActiveFilterPill"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8 + int(kDotSide) + 5, 4, 8, 4);
    row->setSpacing(5);
    QFont nameFont = uiFont(UiTextStyle::caption);
    nameFont.setWeight(QFont::Medium);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setText(QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, 220));
    m_nameLabel->setToolTip(name);
    auto* countLabel = new QLabel(QStringLiteral("(%1)").arg(count), this);
    countLabel->setObjectName(QStringLiteral("courtPillCount"));
    countLabel->setFont(uiFont(UiTextStyle::caption2, true));
    uiApplyTextColor(countLabel, uiColor(UiColor::secondary, palette()));
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("courtPillRemove"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(QIcon(uiSymbolPixmap(
        QStringLiteral("xmark"), 8, uiColor(UiColor::secondary, palette()), devicePixelRatioF())));
    m_remove->setIconSize(QSize(8, 8));
    m_remove->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 1px; }"));
    const QString tip = courtPlatformText(QStringLiteral("court.quitar.filtro"));
    m_remove->setToolTip(tip);
    m_remove->setAccessibleName(tip);
    connect(m_remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    row->addWidget(m_nameLabel);
    row->addWidget(countLabel);
    row->addWidget(m_remove);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CourtPistaActiveFilterPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = colorFromHex(m_colorHex);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    painter.setPen(QPen(uiColorWithOpacity(colour, 0.35), 1));
    painter.setBrush(uiColorWithOpacity(colour, 0.14));
    painter.drawRoundedRect(capsule, radius, radius);
    paintCourtFilterColorDot(painter, QPointF(8 + kDotSide / 2, height() / 2.0), m_colorHex);
}
