#include "platform/ErrorDescriptions.h"

#include "model/DecodingError.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <cerrno>
#include <stdexcept>

#include <gtest/gtest.h>

// A decoding error reads by its kind and a system error by its number, in either language; an
// error the descriptions do not know keeps its own text.
TEST(ErrorDescriptions, ReadInTheInterfaceLanguage)
{
    using Kind = DecodingError::Kind;
    const DecodingError missing(Kind::keyNotFound, QStringLiteral("marks[3].id"), "No value");
    const DecodingError corrupted(Kind::dataCorrupted, QString(), "not valid JSON");
    const EncodingError unwritable(QStringLiteral("marks[0].tInMs"), "not a finite number");
    const std::runtime_error other("already said by its thrower");
    const struct {
        QuillmereLanguagePreference language;
        const std::exception* error;
        int errorNumber;
        const char* expected;
    } rows[] = {
        {QuillmereLanguagePreference::english, &missing, 0, "some data the file needs is missing"},
        {QuillmereLanguagePreference::spanish, &missing, 0, "faltan datos que el archivo necesita"},
        {QuillmereLanguagePreference::english, &corrupted, 0,
         "the file's data is not in the expected form"},
        {QuillmereLanguagePreference::spanish, &unwritable, 0,
         "los datos contienen un valor que no se puede escribir"},
        {QuillmereLanguagePreference::spanish, &other, 0, "already said by its thrower"},
        {QuillmereLanguagePreference::english, nullptr, ENOSPC,
         "there is no space left on the disk"},
        {QuillmereLanguagePreference::spanish, nullptr, EACCES, "no hay permiso"},
        {QuillmereLanguagePreference::spanish, nullptr, ENOENT, "no existe ese archivo o carpeta"},
        {QuillmereLanguagePreference::english, nullptr, EXDEV, "the system reported error 18"},
        {QuillmereLanguagePreference::spanish, nullptr, EXDEV, "el sistema informó del error 18"},
    };
    for (const auto& row : rows) {
        const ScopedInterfaceLanguage scoped(row.language);
        EXPECT_EQ(row.error ? localizedErrorDescription(*row.error)
                            : localizedSystemErrorDescription(row.errorNumber),
                  QString::fromUtf8(row.expected));
    }
}
