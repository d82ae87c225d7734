#include "app/StartupPreloads.h"

#include "app/AboutBox.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QThreadPool>

#include <future>

namespace {

std::future<QList<QImage>> g_iconImages;

} // namespace

void preloadForFirstPaintInBackground(const QString& languageCode)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->start([] {
        // A reader that is given no format asks every plugin about the device.
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty);
        reader.canRead();
    });
    pool->start([] {
        const QFontMetrics metrics(uiFont(UiTextStyle::title3));
        metrics.horizontalAdvance(QStringLiteral("Quillmere"));
    });
    pool->start([languageCode] {
        localizedAppString(QStringLiteral("app.ver.todas"), languageCode);
    });
    g_iconImages = std::async(std::launch::async, quillmereApplicationIconImages);
}

QIcon preloadedApplicationIcon()
{
    if (!g_iconImages.valid())
        return quillmereApplicationIcon();
    return quillmereApplicationIcon(g_iconImages.get());
}
