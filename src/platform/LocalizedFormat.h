#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <variant>

// One argument of a looked-up format: a text, a whole number or a real number.
class FormatArgument {
public:
    FormatArgument(const QString& text) : m_value(text) {}
    FormatArgument(const char* text) : m_value(QString::fromUtf8(text)) {}
    FormatArgument(int number) : m_value(qint64(number)) {}
    FormatArgument(long number) : m_value(qint64(number)) {}
    FormatArgument(long long number) : m_value(qint64(number)) {}
    FormatArgument(unsigned number) : m_value(qint64(number)) {}
    FormatArgument(double number) : m_value(number) {}

    const std::variant<QString, qint64, double>& value() const { return m_value; }

private:
    std::variant<QString, qint64, double> m_value;
};

// What a placeholder of a format takes.
enum class FormatArgumentKind { text, integer, real };

// Fills the placeholders of a format text (the texts of ".fmt" keys and the few format keys
// without that ending) with the arguments, by position: %@ and %s take a text, %d %i %u %ld %lld
// %lu %llu %x a whole number, %f %e %g (with a precision such as %.1f) a real number; %1$@ picks
// an argument by number; %% is a percent sign. Numbers are written in the C locale. The format
// is never handed to printf: an argument of the wrong kind is converted, a missing one leaves the
// placeholder empty, and the arguments' own text is never read as a format.
QString formatLocalized(const QString& format, std::initializer_list<FormatArgument> arguments);
QString formatLocalized(const QString& format, const QList<FormatArgument>& arguments);

// The text of a key in the current language, filled as above; whole-number arguments pick the
// entry for their numbers where the table has one ("<key>.one", "<key>.other.one"...).
QString localizedAppFormat(const QString& key, std::initializer_list<FormatArgument> arguments);
QString localizedAppFormat(const QString& key, const QList<FormatArgument>& arguments);

// The kinds of the arguments a format takes, in argument order; an argument that two
// placeholders take with different kinds is reported by `conflict`.
QList<FormatArgumentKind> formatArgumentKinds(const QString& format, bool* conflict = nullptr);
