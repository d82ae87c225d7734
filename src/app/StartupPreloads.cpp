#include "app/StartupPreloads.h"

#include "app/AboutBox.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QFontMetrics>
#include <QImageReader>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <future>
#include <memory>

namespace {

std::future<QList<QImage>> g_iconImages;
std::future<void> g_fontConfiguration;
// Its own pool, so that leaving waits for these tasks alone.
std::unique_ptr<QThreadPool> g_pool;

} // namespace

void beginReadingFontConfiguration()
{
    if (!g_fontConfiguration.valid())
        g_fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
}

void loadInterfaceTexts()
{
    localizedAppString(QStringLiteral("app.ver.todas"), currentLanguageCode());
}

void preloadForFirstPaintInBackground()
{
    g_pool = std::make_unique<QThreadPool>();
    QThreadPool* pool = g_pool.get();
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
    pool->start([] { QDBusConnection::sessionBus(); });
    g_iconImages = std::async(std::launch::async, quillmereApplicationIconImages);
}

void finishStartupPreloads()
{
    if (g_pool) {
        g_pool->waitForDone();
        g_pool.reset();
    }
    if (g_iconImages.valid())
        g_iconImages.wait();
    if (g_fontConfiguration.valid())
        g_fontConfiguration.wait();
}

QIcon preloadedApplicationIcon()
{
    if (!g_iconImages.valid())
        return quillmereApplicationIcon();
    return quillmereApplicationIcon(g_iconImages.get());
}
