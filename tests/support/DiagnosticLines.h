#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>

// Collects the application's diagnostic lines while it lives: it turns on the logging categories
// named `area` or below it ("quillmere" takes every area, "quillmere.state" the application
// state's), takes their messages from Qt's message handler and passes every other message on.
// Both the handler and the categories' filter are put back at its end. Of nested captures, the
// innermost that covers a line keeps it; lines from any thread are kept.
class DiagnosticLines {
public:
    explicit DiagnosticLines(QByteArray area = "quillmere");
    ~DiagnosticLines();
    DiagnosticLines(const DiagnosticLines&) = delete;
    DiagnosticLines& operator=(const DiagnosticLines&) = delete;

    QStringList lines() const;
    bool contains(const QString& line) const { return lines().contains(line); }
    bool containsPrefix(const QString& prefix) const;
    // The number of lines that hold `text`.
    int count(const QString& text) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static void filter(QLoggingCategory* category);
    bool covers(const char* category) const;

    QByteArray m_area;
    mutable QMutex m_mutex;
    QStringList m_lines;
    DiagnosticLines* m_outer = nullptr;
};
