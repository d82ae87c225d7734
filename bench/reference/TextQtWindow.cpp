// The least a window that shows text pays on top of the empty one: a menu bar, a large bold
// title and six buttons in a 1280 x 800 main window, Qt Widgets alone. Its ratio to the empty
// window is the floor under the application's, since any text brings fontconfig, the font
// database and a font engine for each size with it.
//
// Qt's own style gives a menu bar an icon that it reads through every image format plugin
// (loading all ten, about 7 ms of processor); the application's style draws its own and pays
// nothing of the kind, so here that icon is left out: it is no cost of text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class NoMenuBarIconStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return {};
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(new NoMenuBarIconStyle);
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
