#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QRegularExpression>

bool DesktopUrlOpener::openUrl(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

QUrl mailtoUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    // One local part and one domain, no spaces and nothing that would add headers or recipients.
    static const QRegularExpression shape(QStringLiteral(R"(^[^@\s?&,;:<>"]+@[^@\s?&,;:<>"/]+$)"));
    if (!shape.match(trimmed).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(trimmed);
    return url.isValid() ? url : QUrl();
}
