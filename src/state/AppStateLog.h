#pragma once

#include <QString>
#include <QStringList>

// The store's diagnostic lines, printed to standard output; a test can capture them.
void appStateLog(const QString& line);

// While a capture is active every line is appended to it (main thread only).
class AppStateLogCapture {
public:
    AppStateLogCapture();
    ~AppStateLogCapture();
    AppStateLogCapture(const AppStateLogCapture&) = delete;
    AppStateLogCapture& operator=(const AppStateLogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& line) const { return m_lines.contains(line); }
    bool containsPrefix(const QString& prefix) const;

private:
    friend void appStateLog(const QString& line);
    QStringList m_lines;
    AppStateLogCapture* m_previous = nullptr;
};
