#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations()
{
    removeInstalled();
}

QString QtTranslations::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTranslations::removeInstalled()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    m_language.clear();
}

bool QtTranslations::install(const QString& languageCode)
{
    if (languageCode == m_language && (m_translator || languageCode == QLatin1String("en")))
        return true;
    removeInstalled();
    m_language = languageCode;
    if (languageCode == QLatin1String("en"))
        return true;
    // "qt_<language>" gathers the translations of every Qt module.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(languageCode), QStringLiteral("qt"), QStringLiteral("_"),
                          folder()))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}
