#include "app/AboutBox.h"
#include "app/DisplayServer.h"
#include "app/QuillmereApp.h"
#include "ui/UiSymbols.h"

#include <QApplication>
#include <QStyleFactory>

#include <clocale>

int main(int argc, char* argv[])
{
    chooseDisplayServerPlatform();
    // Player surfaces share one GL context so that two windows can show one player directly.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // The application object takes the user's locale; libmpv refuses any numbers but "C".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(quillmereVersion());
    QApplication::setWindowIcon(quillmereApplicationIcon());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installQuillmereIconTheme();
    QuillmereApp app;
    return application.exec();
}
