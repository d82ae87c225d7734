#include "app/ShellSymbols.h"

#include "ui/UiSymbols.h"

#include <QHash>
#include <QIcon>
#include <QPainter>

namespace {

QString themeName(const QString& symbol)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("info.circle"), QStringLiteral("help-about")},
        {QStringLiteral("list.bullet"), QStringLiteral("format-list-unordered")},
        {QStringLiteral("ipad.and.arrow.forward"), QStringLiteral("document-import")},
    };
    return names.value(symbol);
}

// The theme icon as a mask filled with one colour.
QPixmap tintedThemeIcon(const QString& name, int side, const QColor& color, double ratio)
{
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
    if (pixmap.isNull())
        return {};
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace

bool paintShellSymbol(QPainter& painter, const QRectF& rect, const QString& symbol,
                      const QColor& color)
{
    if (uiHasSymbol(symbol))
        return uiPaintSymbol(painter, rect, symbol, color);
    const QString name = themeName(symbol);
    if (name.isEmpty())
        return false;
    const int side = int(std::min(rect.width(), rect.height()));
    const QPixmap pixmap = tintedThemeIcon(
        name, side, color, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    if (pixmap.isNull())
        return false;
    const QRectF target(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side);
    painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
    return true;
}

QPixmap shellSymbolPixmap(const QString& symbol, int side, const QColor& color,
                          double devicePixelRatio)
{
    if (uiHasSymbol(symbol))
        return uiSymbolPixmap(symbol, side, color, devicePixelRatio);
    return tintedThemeIcon(themeName(symbol), side, color, devicePixelRatio);
}
