// Alerts widened by the shared helper: their whole title, and a sentence kept on one line where
// it fits a reading width instead of wrapped into the narrow column a short title gives.

#include "ui/UiAlerts.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(UiAlerts, AnAlertKeepsItsSentenceOnOneLineUpToAReadingWidth)
{
    constexpr int kReadingWidth = 520;
    struct Case {
        const char* name;
        QString sentence;
        bool wraps;
    };
    const Case cases[] = {
        {"a short sentence", QStringLiteral("Se eliminará «Ataque» de esta lista."), false},
        {"a sentence of two lines",
         QStringLiteral("La acción se quita de la botonera.\nSus marcas se quedan."), false},
        {"a sentence longer than a reading width",
         QStringLiteral("Se eliminarán las 24 marcas de esta acción en todos los análisis que "
                        "la usan, también las que están en las producciones abiertas."),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox box;
        box.setWindowTitle(QStringLiteral("¿Eliminar?"));
        box.setText(QStringLiteral("¿Eliminar?"));
        box.setInformativeText(c.sentence);
        box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        uiKeepAlertTitleWhole(&box);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QCoreApplication::processEvents();
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_TRUE(label);
        int longest = 0;
        for (const QString& line : c.sentence.split(u'\n'))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
        EXPECT_GE(label->width(), std::min(longest, kReadingWidth));
        if (c.wraps) {
            EXPECT_LT(label->width(), longest);
        }
        box.close();
    }
}

} // namespace

namespace {

// Every alert the application shows, whoever made it: wide enough for its title, once however
// often it is shown.
TEST(UiAlerts, EveryAlertShownKeepsItsTitleWhole)
{
    uiKeepEveryAlertTitleWhole();
    uiKeepEveryAlertTitleWhole();
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Referencias añadidas"));
    box.setText(QStringLiteral("Hecho"));
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    QFont bold = box.font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(box.windowTitle());
    const auto spacers = [&box] {
        int count = 0;
        for (int i = 0; i < box.layout()->count(); ++i)
            count += box.layout()->itemAt(i)->spacerItem() ? 1 : 0;
        return count;
    };
    QList<int> spacersShown;
    for (int showing = 0; showing < 2; ++showing) {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QCoreApplication::processEvents();
        EXPECT_GE(box.width(), title + 120) << "showing " << showing;
        spacersShown.append(spacers());
        box.hide();
    }
    // One room for the title, not one more at each showing.
    EXPECT_EQ(spacersShown[0], spacersShown[1]);
}

} // namespace
