#pragma once

#include "export/ClipsExportRun.h"
#include "ui/ModalSheet.h"

#include <QString>

#include <functional>
#include <optional>

class BusySpinner;
class QLabel;
class QProgressBar;
class QPushButton;
class QuillmereLogoView;

// The sheet that accompanies a long export: while it runs, the mode's headline, the logo, a bar
// (or a spinner before the first fraction), a hint and Cancel; once it ended, the outcome, the
// run's final message cleaned of decorations, "Ok" and the button that shows the files. It keeps
// no state: the presenter hands it new fields whenever its own change. Escape and the window's
// close button do nothing while it runs (Cancel stops the run) and close it like Ok after. Main
// thread.

struct ExportProgressFields {
    QString listName;  // carried, not shown
    QString modeTitle; // localised headline while running
    QString caption;   // carried, not shown
    QString statusMessage;
    bool inProgress = true;
    std::optional<double> progress; // 0...1; none shows the spinner
    bool canCancel = false;
    // The run's own outcome. Runs that give one are headed and their Finder button enabled by it;
    // the message's words decide only for presenters without one.
    std::optional<ExportRunOutcome> outcome;
    std::function<void()> onDismiss;
    std::function<void()> onReveal;
    std::function<void()> onCancel;
};

// The result's headline key, from the outcome when given, else from the message's words.
QString exportProgressResultTitleKey(const QString& statusMessage,
                                     std::optional<ExportRunOutcome> outcome = std::nullopt);
// The message without its emoji prefixes and diagnostic decorations.
QString exportProgressDisplayMessage(const QString& statusMessage);
// Whether the Finder button is off: nothing to show after a cancel or a failure.
bool exportProgressRevealDisabled(const QString& statusMessage,
                                  std::optional<ExportRunOutcome> outcome = std::nullopt);
// "42%": whole percent, truncated.
QString exportProgressPercentText(double progress);

class ExportProgressModal : public ModalSheet {
    Q_OBJECT
public:
    explicit ExportProgressModal(const ExportProgressFields& fields, QWidget* parent = nullptr);

    void setFields(const ExportProgressFields& fields);
    const ExportProgressFields& fields() const { return m_fields; }

    QLabel* headline() const { return m_headline; }
    QProgressBar* progressBar() const { return m_bar; }
    QLabel* percentLabel() const { return m_percent; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* revealButton() const { return m_reveal; }
    bool showsSpinner() const;

protected:
    void cancelFromKeyboard() override;

private:
    QWidget* buildRunning();
    QWidget* buildResult();
    void refresh();

    ExportProgressFields m_fields;
    QLabel* m_headline = nullptr;
    QWidget* m_running = nullptr;
    QWidget* m_result = nullptr;
    QWidget* m_barBox = nullptr;
    BusySpinner* m_spinner = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_cancelRow = nullptr;
    QWidget* m_resultRow = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_reveal = nullptr;
};
