#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    // Player surfaces share one GL context so that two windows can show one player directly.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));

    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
