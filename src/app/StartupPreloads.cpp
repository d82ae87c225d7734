#include "app/StartupPreloads.h"

#include "app/AboutBox.h"
#include "platform/Localization.h"
#include "platform/MainThreadHandOff.h"
#include "platform/ProcessMemory.h"

#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QThreadPool>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <future>
#include <memory>

namespace {

std::future<void> g_iconImages;
// Shared: the workers and the main thread that use fonts wait for it.
std::shared_future<void> g_fontConfiguration;
// Its own pool, so that leaving waits for these tasks alone.
std::unique_ptr<QThreadPool> g_pool;

} // namespace

void beginReadingFontConfiguration()
{
    if (!g_fontConfiguration.valid())
        g_fontConfiguration = std::async(std::launch::async, [] { FcInit(); }).share();
}

void waitForFontConfiguration()
{
    // fontconfig gives no lock: a second thread that needs the configuration while the first
    // still reads it reads it all again, and one copy is thrown away.
    if (g_fontConfiguration.valid())
        g_fontConfiguration.wait();
}

void loadInterfaceTexts()
{
    localizedAppString(QStringLiteral("app.ver.todas"), currentLanguageCode());
}

void preloadForFirstPaintInBackground()
{
    g_pool = std::make_unique<QThreadPool>();
    // Qt's list of the fonts is shared by every thread; font engines and their shaping are
    // each thread's own, so nothing is measured here (that cost 2-3 ms of processor twice over).
    handOffToThreadPool(
        [] {
            waitForFontConfiguration();
            QFontDatabase::families();
        },
        g_pool.get());
    handOffToThreadPool([] { QDBusConnection::sessionBus(); }, g_pool.get());
}

void prepareWindowSurfaceInBackground(QWidget* window)
{
    QBackingStore* store = window ? window->backingStore() : nullptr;
    if (!store || !g_pool)
        return;
    // The size that the first paint asks for, so that it keeps this memory.
    store->resize(window->size());
    const QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* image = static_cast<const QImage*>(device);
    const uchar* bits = image->constBits();
    const qsizetype size = image->sizeInBytes();
    handOffToThreadPool([bits, size] { populateForWriting(bits, size); }, g_pool.get());
}

void preloadAfterFirstPaintInBackground()
{
    if (!g_pool)
        g_pool = std::make_unique<QThreadPool>();
    handOffToThreadPool(
        [] {
            // A reader that is given no format asks every plugin about the device.
            QBuffer empty;
            empty.open(QIODevice::ReadOnly);
            QImageReader reader(&empty);
            reader.canRead();
        },
        g_pool.get());
    g_iconImages = std::async(std::launch::async, [] {
        QList<QImage> images = quillmereApplicationIconImages();
        // The application object outlives this task, which its end waits for.
        handOffToMainThread([images = std::move(images)] {
            QApplication::setWindowIcon(quillmereApplicationIcon(images));
        });
    });
}

void finishStartupPreloads()
{
    if (g_pool) {
        g_pool->waitForDone();
        g_pool.reset();
    }
    if (g_iconImages.valid())
        g_iconImages.wait();
    waitForFontConfiguration();
}
