// The reference the application's start is measured against: a Qt Widgets program that shows
// an empty 1280 x 800 main window and nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
