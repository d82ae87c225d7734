#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (the file dialog's "Look in:", the message boxes' buttons, the text fields'
// menus) in the interface's language, from the translations the distribution installs beside
// Qt. English needs none. Main thread only; one instance for the application.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();

    // Replaces the installed translations with those of `languageCode` ("es", "en"). False when
    // the language has translations but none could be read; English is always true.
    bool install(const QString& languageCode);
    QString installedLanguage() const { return m_language; }

    // The folder Qt's translations are read from.
    static QString folder();

private:
    void removeInstalled();

    std::unique_ptr<QTranslator> m_translator;
    QString m_language;
};
