#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

TEST(NotificationCenter, DeliversByNameOnTheMainThread)
{
    NotificationCenter center;
    auto receiver = std::make_unique<QObject>();
    QList<QVariantMap> received;
    QThread* deliveredOn = nullptr;
    center.observe("Quillmere.persistenceDidFail", receiver.get(), [&](const QVariantMap& info) {
        received.append(info);
        deliveredOn = QThread::currentThread();
    });

    center.post("Other.name");
    center.post("Quillmere.persistenceDidFail", {{"message", "disk full"}});
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().value("message").toString(), "disk full");

    std::unique_ptr<QThread> worker(QThread::create(
        [&] { center.post("Quillmere.persistenceDidFail", {{"message", "from worker"}}); }));
    worker->start();
    worker->wait();
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 2000));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());

    // A destroyed observer is never called again.
    receiver.reset();
    center.post("Quillmere.persistenceDidFail");
    EXPECT_EQ(received.size(), 2);
}

TEST(NotificationCenter, RemoveObserver)
{
    NotificationCenter center;
    QObject receiver;
    int calls = 0;
    center.observe("A", &receiver, [&](const QVariantMap&) { ++calls; });
    center.post("A");
    center.removeObserver(&receiver);
    center.post("A");
    EXPECT_EQ(calls, 1);
}
