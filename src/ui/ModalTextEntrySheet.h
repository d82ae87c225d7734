#pragma once

#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"

#include <QStringList>

#include <optional>

class ModalFooter;
class QLabel;
class QLineEdit;

// The common body of the sheets that ask for one name: header, text field, a message line and
// the footer. Return in the field submits only when the name can be accepted; every edit clears
// the error message; the field takes the focus shortly after the sheet shows.
class ModalTextEntrySheet : public ModalSheet {
    Q_OBJECT
public:
    QString text() const;
    // As if typed: the message line and the primary button follow.
    void setText(const QString& text);
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    QLineEdit* textField() const { return m_field; }
    QLabel* messageLabel() const { return m_message; }
    ModalFooter* footer() const { return m_footer; }

    virtual bool canSubmit() const = 0;
    virtual void submit() = 0;
    virtual void cancel() = 0;

protected:
    struct Texts {
        QString title;
        std::optional<QString> subtitle;
        QString placeholder;
        QString primaryTitle;
        QString initialText;
        QList<ModalFooterButton> secondaryButtons;
    };
    explicit ModalTextEntrySheet(QWidget* parent) : ModalSheet(parent) {}
    void build(const Texts& texts);

    // The orange warning shown while typing, when there is one.
    virtual std::optional<QString> liveWarning() const = 0;
    void setErrorMessage(const std::optional<QString>& message);
    void cancelFromKeyboard() override { cancel(); }

private:
    void refresh();

    QLineEdit* m_field = nullptr;
    QLabel* m_message = nullptr;
    ModalFooter* m_footer = nullptr;
    std::optional<QString> m_errorMessage;
};

// The name with white space and line breaks removed at both ends.
QString trimmedEntryName(const QString& name);
// Whether `name` is one of `names`: exact text, canonically equivalent forms count as equal.
bool entryNameIsTaken(const QString& name, const QStringList& names);
