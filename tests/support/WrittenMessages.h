#pragma once

#include <QStringList>
#include <QtGlobal>

// Every message Qt's logging would write while it lives (Qt's warnings and the application's
// lines alike), kept instead of written; the handler it replaced is put back at its end.
class WrittenMessages {
public:
    WrittenMessages();
    ~WrittenMessages();
    WrittenMessages(const WrittenMessages&) = delete;
    WrittenMessages& operator=(const WrittenMessages&) = delete;

    QStringList all() const;
    // What was written since the last time it was taken.
    QStringList taken();

private:
    QtMessageHandler m_replaced;
};
