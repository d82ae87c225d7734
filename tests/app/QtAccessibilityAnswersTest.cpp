#include "app/QtAccessibilityAnswers.h"

#include <QAccessible>
#include <QListView>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcAnswersTestAtSpi, "qt.accessibility.atspi")
Q_LOGGING_CATEGORY(lcAnswersTestCore, "qt.accessibility.core")
Q_LOGGING_CATEGORY(lcAnswersTestOwn, "quillmere.diagnostic")

QMutex g_passedMutex;
QStringList g_passed;

void keepPassed(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_passedMutex);
    g_passed.append(message);
}

// What reaches the handler that was there before.
class QtAccessibilityAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_replaced = qInstallMessageHandler(&keepPassed);
        quietQtAccessibilityAnswers();
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_replaced);
        QLoggingCategory::setFilterRules(QString());
        QMutexLocker lock(&g_passedMutex);
        g_passed.clear();
    }

    static QStringList passed()
    {
        QMutexLocker lock(&g_passedMutex);
        return g_passed;
    }

private:
    QtMessageHandler m_replaced = nullptr;
};

} // namespace

// A client's questions about a cell past the end of a table, a list or a tree, as a screen
// reader asks with a count read before the rows went.
TEST_F(QtAccessibilityAnswers, ItemViewsAskedPastTheirEndWriteNothing)
{
    QStandardItemModel model(2, 2);
    QTableView table;
    QListView list;
    QTreeView tree;
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(&table), static_cast<QAbstractItemView*>(&list),
          static_cast<QAbstractItemView*>(&tree)}) {
        SCOPED_TRACE(view->metaObject()->className());
        view->setModel(&model);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
        ASSERT_TRUE(face);
        // What they answer is Qt's; that they say nothing of it is ours.
        const int count = face->childCount();
        for (const int past : {count, count + 1, count + 40})
            face->child(past);
        ASSERT_TRUE(face->tableInterface());
        face->tableInterface()->cellAt(5, 0);
        face->tableInterface()->cellAt(0, -1);
    }
    EXPECT_EQ(passed(), QStringList());
}

// A screen reader that stops answering while it listens to keys: the bridge says so for each key
// the user presses, in Qt's words.
TEST_F(QtAccessibilityAnswers, AScreenReaderThatDoesNotAnswerForKeysWritesNothing)
{
    for (int key = 0; key < 3; ++key)
        qWarning() << "QSpiApplication::keyEventError "
                   << QStringLiteral("org.freedesktop.DBus.Error.NoReply")
                   << QStringLiteral("Did not receive a reply.");
    EXPECT_EQ(passed(), QStringList());
}

// Asked for with the adaptor's warnings, they come as Qt writes them.
TEST_F(QtAccessibilityAnswers, AskedForTheyComeBack)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=true"));
    qWarning("QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\"");
    qWarning("QAccessibleTable::cellAt: invalid index");
    EXPECT_EQ(passed().size(), 2) << passed().join(QLatin1Char('\n')).toStdString();
}

TEST_F(QtAccessibilityAnswers, TheAdaptorsWarningsAreOff)
{
    qCWarning(lcAnswersTestAtSpi) << "Accessible invalid:";
    EXPECT_FALSE(lcAnswersTestAtSpi().isWarningEnabled());
    EXPECT_EQ(passed(), QStringList());
}

// Everything else goes on: other warnings, the same words at another level or in a category,
// and the application's own lines.
TEST_F(QtAccessibilityAnswers, EveryOtherMessageGoesOn)
{
    const QString pastTheEnd = QStringLiteral("QAccessibleTable::child: Invalid index at: 3 0");
    qWarning("QPainter::begin: Paint device returned engine == 0");
    qCritical("%s", qPrintable(pastTheEnd));
    qCWarning(lcAnswersTestCore) << qPrintable(pastTheEnd);
    qCWarning(lcAnswersTestOwn) << qPrintable(pastTheEnd);
    EXPECT_EQ(passed(), (QStringList{QStringLiteral("QPainter::begin: Paint device returned "
                                                    "engine == 0"),
                                     pastTheEnd, pastTheEnd, pastTheEnd}));
}
