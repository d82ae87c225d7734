#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char* argv[])
{
    // Player surfaces share one GL context so that two windows can show one player directly.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // The application object takes the user's locale; libmpv refuses any numbers but "C".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));

    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
