#include "ui/DialogFocusReturn.h"

#include "support/SettledFrames.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Which window gets the keyboard back when a dialog that has it closes. The offscreen platform
// moves the keyboard nowhere by itself when a window closes, so whatever has it afterwards was
// handed it back. On a real display under a window manager: tests/app's DialogFocusReturnDisplay.

namespace {

QDialog* sheetOver(QWidget* parent, const char* name)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QString::fromLatin1(name));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    return sheet;
}

// Opened and with the keyboard.
QDialog* opened(QDialog* dialog)
{
    dialog->open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 5000))
        << dialog->objectName().toStdString() << " never had the keyboard";
    return dialog;
}

class DialogFocusReturnTest : public ::testing::Test {
protected:
    void SetUp() override { installDialogFocusReturn(); }

    // The window, its keyboard in its field.
    void showWindow()
    {
        window = std::make_unique<QMainWindow>();
        window->setObjectName(QStringLiteral("window"));
        field = new QLineEdit(window.get());
        window->setCentralWidget(field);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
    }

    // Once the closing is done and the keyboard handed back (or not).
    static QWidget* settledActiveWindow()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        waitForSettledFrames([] { return QApplication::activeWindow(); }, 300, 5000);
        return QApplication::activeWindow();
    }

    std::unique_ptr<QMainWindow> window;
    QLineEdit* field = nullptr;
};

TEST_F(DialogFocusReturnTest, TheWindowADialogCameFromGetsTheKeyboardBack)
{
    const struct {
        const char* name;
        // Opens and closes dialogs over the window; the name of the one expected to have the
        // keyboard afterwards.
        std::function<QString(QMainWindow& window)> run;
    } cases[] = {
        {"a sheet closed by its Escape",
         [](QMainWindow& window) {
             opened(sheetOver(&window, "sheet"))->reject();
             return window.objectName();
         }},
        {"a message over a sheet, closing with it",
         [](QMainWindow& window) {
             QDialog* sheet = opened(sheetOver(&window, "sheet"));
             QDialog* message = opened(sheetOver(sheet, "message"));
             message->accept();
             sheet->reject();
             return window.objectName();
         }},
        {"a message over a sheet, closing alone",
         [](QMainWindow& window) {
             QDialog* sheet = opened(sheetOver(&window, "sheet"));
             opened(sheetOver(sheet, "message"))->accept();
             return sheet->objectName();
         }},
        {"a sheet that opens another as it closes",
         [](QMainWindow& window) {
             QDialog* first = opened(sheetOver(&window, "first"));
             QObject::connect(first, &QDialog::rejected, &window,
                              [&window] { sheetOver(&window, "second")->open(); });
             first->reject();
             return QStringLiteral("second");
         }},
        {"a message of no window, opened from this one",
         [](QMainWindow& window) {
             auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Quillmere"),
                                         QStringLiteral("Hecho"), QMessageBox::Ok);
             box->setObjectName(QStringLiteral("message"));
             box->setAttribute(Qt::WA_DeleteOnClose);
             opened(box)->reject();
             return window.objectName();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showWindow();
        const QString expected = c.run(*window);
        QWidget* active = settledActiveWindow();
        EXPECT_EQ(active ? active->objectName().toStdString() : "no window",
                  expected.toStdString());
        if (active == window.get()) {
            EXPECT_EQ(QApplication::focusWidget(), field);
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top))
                top->close();
        }
        window.reset();
    }
}

// A dialog that closes while another window has the keyboard leaves it there.
TEST_F(DialogFocusReturnTest, ADialogClosingWithoutTheKeyboardTakesNothing)
{
    showWindow();
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.show();
    QPointer<QDialog> sheet = opened(sheetOver(window.get(), "sheet"));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    sheet->reject();
    EXPECT_EQ(settledActiveWindow(), &other);
}

} // namespace
