// The least a window that shows text pays on top of the empty one: a menu bar, a large bold
// title and six buttons in a 1280 x 800 main window, Qt Widgets alone. Its ratio to the empty
// window is the floor under the application's, since any text brings fontconfig, the font
// database and a font engine for each size with it.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Quillmere"))->addAction(QStringLiteral("About"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(QStringLiteral("Quillmere"));
    QFont font = title->font();
    font.setPointSize(30);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    for (int i = 1; i <= 6; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("Open %1").arg(i)));
    layout->addStretch();
    window.setCentralWidget(content);
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
