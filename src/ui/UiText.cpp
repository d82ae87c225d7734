#include "ui/UiText.h"

#include "model/HexColor.h"
#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"

#include <QColor>

#include <utility>

QString localizedIfKey(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}

QLocale interfaceLocale()
{
    return currentLanguageCode() == QLatin1String("en") ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                        : QLocale(QLocale::Spanish, QLocale::Spain);
}

QString localizedDecimal(double value, int decimals)
{
    QLocale locale = interfaceLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString localizedDateTime(const QDateTime& dateTime)
{
    return interfaceLocale().toString(dateTime, QLocale::ShortFormat);
}

QString localizedColorName(const QString& hex)
{
    static const std::pair<QRgb, const char*> named[] = {
        {0x000000, "app.color.negro"},       {0xFFFFFF, "app.color.blanco"},
        {0x333333, "app.color.gris.oscuro"}, {0x0A1628, "app.color.azul.marino"},
        {0x4A0E0E, "app.color.rojo.oscuro"}, {0xE85D04, "app.color.naranja"},
        {0xFFA500, "app.color.naranja"},     {0xFFFF00, "app.color.amarillo"},
        {0xFF0000, "app.color.rojo"},        {0x0080FF, "app.color.azul"},
        {0x00FF00, "app.color.verde"},
    };
    const QColor color = colorFromHex(hex);
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    if (color.alpha() == 255) {
        for (const auto& [value, key] : named) {
            if (value == rgb)
                return localizedAppString(QString::fromLatin1(key));
        }
    }
    return localizedAppFormat(QStringLiteral("app.color.hex.fmt"),
                              {hexString(color).mid(3).prepend(u'#')});
}
