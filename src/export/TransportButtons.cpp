#include "export/TransportButtons.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QToolButton>

namespace {

QIcon whiteSymbol(const QString& symbol)
{
    return QIcon(uiSymbolPixmap(symbol, 32, Qt::white, 2.0));
}

QToolButton* circleButton(const QString& symbol, bool primary, const QString& tooltipKey,
                          QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(whiteSymbol(symbol));
    button->setIconSize(QSize(16, 16));
    if (!tooltipKey.isEmpty())
        button->setToolTip(localizedAppString(tooltipKey));
    button->setAccessibleName(button->toolTip());
    // The symbol padded 9 points on every side, 12 when primary.
    const int side = primary ? 40 : 34;
    button->setFixedSize(side, side);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: %1px; background: %2; color: white; }")
            .arg(side / 2)
            .arg(primary ? QStringLiteral("rgba(255,0,0,166)")
                         : QStringLiteral("rgba(255,255,255,36)")));
    return button;
}

} // namespace

QToolButton* transportIconLabel(const QString& symbol, bool primary, const QString& tooltipKey,
                                QWidget* parent)
{
    return circleButton(symbol, primary, tooltipKey, parent);
}

QToolButton* transportSpeedLabel(const QString& symbol, const QString& caption,
                                 const QString& tooltipKey, QWidget* parent)
{
    QToolButton* button = circleButton(symbol, false, tooltipKey, parent);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(12, 12));
    button->setFont(uiSystemFont(8, UiFontWeight::semibold));
    button->setText(caption);
    return button;
}

void setTransportSymbol(QToolButton* button, const QString& symbol)
{
    button->setIcon(whiteSymbol(symbol));
}
