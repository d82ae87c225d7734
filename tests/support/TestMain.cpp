#include "support/FilePermissions.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char* argv[])
{
    // Before any thread starts, so that every thread of a child run for it lacks the rights.
    qmGiveUpFileRightsIfAsked();
    // The home folder and settings must be private to this run before Qt reads them.
    TestEnvironment::isolateHome();
    // Removed after every static that outlives main: the settings object is one, and it writes its
    // file as it goes, which would make the home folder again after an earlier removal.
    std::atexit(TestEnvironment::cleanUp);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Player surfaces share one GL context so that two windows can show one player directly.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // The application object takes the user's locale; libmpv refuses any numbers but "C".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // What the last tests handed to deleteLater is not a leak: destroy it first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Leaks are looked for while the OpenGL driver is still loaded: the application object unloads
    // it on exit, and its own leaks could then not be told apart by scripts/sanitize-lsan.supp.
    __lsan_do_leak_check();
#endif
    return result;
}
