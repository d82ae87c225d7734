#pragma once

#include "support/TestEnvironment.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A fake mdb-json first on PATH: it prints "<table>.out" of its folder and ends with the status
// in "<table>.rc" (0 when missing), after running "<table>.sh" when there is one.
class FakeMdbJson {
public:
    FakeMdbJson() : m_folder(TestEnvironment::makeTempFolder(QStringLiteral("mdbjson")))
    {
        write(QStringLiteral("mdb-json"), R"(#!/bin/sh
here=$(dirname "$0")
printf '%s\n' "$1" >> "$here/arguments"
printf '%s\n' "$2" >> "$here/arguments"
[ -f "$here/$2.sh" ] && . "$here/$2.sh"
[ -f "$here/$2.out" ] && cat "$here/$2.out"
exit $(cat "$here/$2.rc" 2>/dev/null || echo 0)
)");
        QFile::setPermissions(m_folder + "/mdb-json",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", m_folder.toUtf8() + ":" + m_oldPath);
    }
    ~FakeMdbJson() { qputenv("PATH", m_oldPath); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void table(const QString& table, const QByteArray& output, int status = 0) const
    {
        write(table + ".out", output);
        write(table + ".rc", QByteArray::number(status));
    }
    void script(const QString& table, const QByteArray& shell) const
    {
        write(table + ".sh", shell);
    }
    QStringList arguments() const
    {
        QFile file(m_folder + "/arguments");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QByteArray m_oldPath;
};
