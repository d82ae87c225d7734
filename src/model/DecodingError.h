#pragma once

#include <QString>

#include <stdexcept>

// A document that does not decode: what went wrong and where ("marks[3].categoryId").
class DecodingError : public std::runtime_error {
public:
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, QString codingPath, QString debugDescription);

    Kind kind() const { return m_kind; }
    const QString& codingPath() const { return m_codingPath; }
    const QString& debugDescription() const { return m_debugDescription; }

    // Called while the error travels up through enclosing records and lists.
    void prependPath(const QString& component);

    static QString kindName(Kind kind);

private:
    void refreshWhat();

    Kind m_kind;
    QString m_codingPath;
    QString m_debugDescription;
    std::string m_what;

public:
    const char* what() const noexcept override { return m_what.c_str(); }
};

// A value that cannot be written (a non-finite real).
class EncodingError : public std::runtime_error {
public:
    EncodingError(QString codingPath, const QString& description);
    const QString& codingPath() const { return m_codingPath; }

private:
    QString m_codingPath;
};
