#include "transfer/WiFiTransferTitles.h"

#include <QLocale>

namespace {
// As a file path loses its extension: the last dot of the last component and what follows,
// unless the dot starts the component.
QString withoutPathExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash + 1 || dot == path.size() - 1)
        return path;
    return path.left(dot);
}
} // namespace

QString WiFiTransferTitles::proposedRenameTitle(
    const std::optional<OrvendaleTransferProtocol::Payload>& payload) const
{
    QString base = QStringLiteral("Análisis");
    if (payload && payload->displayTitle)
        base = *payload->displayTitle;
    else if (payload && payload->videoFilename)
        base = withoutPathExtension(*payload->videoFilename);
    return iPadCopyTitle(base);
}

QString WiFiTransferTitles::iPadCopyTitle(const QString& base) const
{
    const QDate today = m_now().toLocalTime().date();
    const QString date = QLocale::system().toString(today, QStringLiteral("d/M/yy"), QCalendar());
    return base + QStringLiteral(" (iPad ") + date + u')';
}
