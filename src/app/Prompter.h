#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// One question a flow waits for: a modal alert with a message, an informative text and its
// buttons in order. The texts are shown as given (callers look their keys up).
struct PromptRequest {
    enum class Style { informational, warning };

    Style style = Style::informational;
    QString messageText;
    QString informativeText;
    QStringList buttons;
    // The button that Escape and closing the alert choose; none makes them answer -1.
    std::optional<int> cancelButton;
};

// Asks on the main thread and returns the index of the chosen button, or -1 when the alert was
// closed without one. Tests answer with a scripted prompter.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual int ask(const PromptRequest& request) = 0;
};

// The alert of the desktop: a QMessageBox run modally over the window.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(std::function<QWidget*()> parentWindow);
    int ask(const PromptRequest& request) override;

private:
    std::function<QWidget*()> m_parentWindow;
};
