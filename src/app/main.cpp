#include "app/AboutBox.h"
#include "app/ApplicationInstanceGuard.h"
#include "app/DisplayServer.h"
#include "app/MissingLibraryWindow.h"
#include "app/QtAccessibilityAnswers.h"
#include "app/QuillmereApp.h"
#include "app/SessionBus.h"
#include "app/StartupPreloads.h"
#include "app/TerminalRequest.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/ProcessMemory.h"
#include "state/AnalysisStoreContents.h"
#include "storage/PersistenceManager.h"
#include "ui/ItemViewAccessibility.h"
#include "ui/LineEditAccessibility.h"
#include "ui/QuillmereStyle.h"
#include "ui/ScrollAreaAccessibility.h"
#include "ui/TextEditAccessibility.h"
#include "ui/UiSymbols.h"

#include <QApplication>
#include <QMessageBox>
#include <QThreadPool>

#include <clocale>
#include <cstdio>
#include <future>

namespace {

// Another process holds the data folder but does not answer: starting over its files could
// lose what either of them saves.
void showAlreadyOpenAlert()
{
    QApplication::setWindowIcon(quillmereApplicationIcon());
    QuillmereLanguageSettings::shared();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillmere"),
                    localizedAppString(QStringLiteral("app.quillmere.ya.esta.abierto.no.responde")),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    limitAllocatorArenas();
    // Named before the application object: the data folder's lock records the name, and the
    // settings that give the interface's language are found by it.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(quillmereVersion());
    // Answered on the terminal, before any display or the data folder's lock is looked at.
    QString refused;
    switch (const TerminalRequest request = terminalRequest(argc, argv, &refused)) {
    case TerminalRequest::none:
        break;
    case TerminalRequest::unknownOption:
    case TerminalRequest::unexpectedArgument:
        std::fputs(refusedArgumentAnswer(request, refused).toLocal8Bit().constData(), stderr);
        return kRefusedArgumentStatus;
    case TerminalRequest::version:
    case TerminalRequest::help:
        std::fputs(terminalAnswer(request).toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Before the threads: what Qt answers an accessibility client is not the program's output.
    quietQtAccessibilityAnswers();
    chooseDisplayServerPlatform();
    // Without a display Qt would end the process with its own message and an abort.
    if (!displayIsReachable(argc, argv)) {
        std::fputs(noDisplayAnswer().toLocal8Bit().constData(), stderr);
        return kNoDisplayStatus;
    }
    avoidSessionBusLaunchThatCannotStart();
    // The installed desktop entry's name (resources/desktop): the desktop groups the windows
    // with the entry and takes its icon and name.
    QApplication::setDesktopFileName(QStringLiteral("com.quillmere.Quillmere"));
    // One application per data folder. Its lock needs no application object and may wait on
    // the disk: it is taken on a worker that, once the folder is ours, starts the store reading
    // what the home shows and reads the interface's texts, all while Qt starts, as another
    // reads the font configuration. What the store posts to the main thread goes through objects
    // made here first.
    beginReadingFontConfiguration();
    ApplicationInstanceGuard instance(PersistenceManager::defaultDataRootPath());
    NotificationCenter::defaultCenter();
    QThreadPool::globalInstance();
    std::future<void> lockTaken = std::async(std::launch::async, [&instance] {
        if (!instance.takeLock())
            return;
        PersistenceManager::shared().beginStartupReads();
        beginPreparingStartupAnalysisStore(PersistenceManager::shared());
        loadInterfaceTexts();
    });
    QApplication application(argc, argv);
    // The application object takes the user's locale; libmpv refuses any numbers but "C".
    std::setlocale(LC_NUMERIC, "C");
    // A library opened later that cannot be loaded is said in a window, and the program ends.
    installMissingLibraryWindow();
    // A screen reader's question about a child or a cell gone past the end leaves the program
    // running; one about a text field's text past its end is answered, and nothing written; one
    // about the word at the end of a one-line field is answered at once.
    installScrollAreaAccessibility();
    installItemViewAccessibility();
    installTextEditAccessibility();
    installLineEditAccessibility();
    preloadForFirstPaintInBackground();
    // Destroyed before the application object, whichever way main ends.
    const struct PreloadsEnd {
        ~PreloadsEnd() { finishStartupPreloads(); }
    } preloadsEnd;
    QApplication::setStyle(makeQuillmereStyle());
    installQuillmereIconTheme();
    // A second launch brings the first forward and leaves.
    lockTaken.wait();
    // What follows measures texts (the home, or the alert). Leaving waits for it anyway.
    waitForFontConfiguration();
    switch (instance.start()) {
    case ApplicationInstanceGuard::Role::handedOver:
        return 0;
    case ApplicationInstanceGuard::Role::unanswered:
        showAlreadyOpenAlert();
        return 1;
    case ApplicationInstanceGuard::Role::primary:
    case ApplicationInstanceGuard::Role::unguarded:
        break;
    }
    QuillmereApp app;
    QObject::connect(&instance, &ApplicationInstanceGuard::activationRequested, &app,
                     &QuillmereApp::bringToFront);
    return application.exec();
}
