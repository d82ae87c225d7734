#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The button count of panel files, decoded only when a file changed since it was last read (by
// device, inode, size and modification time), so listing a large library again costs a stat per
// file. Main thread only.
class ButtonLayoutFileSummaries {
public:
    struct Summary {
        std::optional<qsizetype> buttonCount; // none when the file did not read as a panel
        QString error;
    };

    static ButtonLayoutFileSummaries& shared();

    Summary summary(const QString& path);
    // How many files were decoded since the start; for tests and benchmarks.
    int decodeCount() const { return m_decodeCount; }
    void clear() { m_entries.clear(); }

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        Summary summary;
    };

    static std::optional<Stamp> stampOf(const QString& path);

    QHash<QString, Entry> m_entries;
    int m_decodeCount = 0;
};
