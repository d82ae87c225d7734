#pragma once

#include "ui/ModalSheet.h"

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

// Asks where the movie goes: "Elegir ubicación" opens a save panel for one ".mp4" file proposed
// as the project's name + ".mp4", in the given folder. A chosen file calls onExport; the panel
// closed any other way, or the dialog's cancel, calls onCancel.
class ExportDialogView : public ModalSheet {
    Q_OBJECT
public:
    // Shows a save panel for MPEG-4 movies open at the folder (none: the panel's own) with the
    // proposed name and later calls back with the chosen path, or none. Tests replace it.
    using SavePanel =
        std::function<void(QWidget* parent, const QString& folder, const QString& proposedName,
                           std::function<void(std::optional<QString>)> done)>;

    ExportDialogView(const QString& projectName, std::function<void(const QString& path)> onExport,
                     std::function<void()> onCancel, QWidget* parent = nullptr,
                     const QString& folder = QString());
    void setSavePanel(SavePanel panel) { m_panel = std::move(panel); }

    static QString proposedFileName(const QString& projectName);
    void chooseLocation();
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void cancelFromKeyboard() override;

private:
    static SavePanel defaultSavePanel();

    QString m_projectName;
    QString m_folder;
    std::function<void(const QString&)> m_onExport;
    std::function<void()> m_onCancel;
    SavePanel m_panel;
    QPushButton* m_choose;
    QPushButton* m_cancel;
};

// The running export: its progress, the whole percentage, the stage text and, while the
// progress is below 1, a cancel button. A dismissal from outside is asked of onDismiss, which
// decides.
class ExportProgressView : public ModalSheet {
    Q_OBJECT
public:
    ExportProgressView(std::function<void()> onCancel, std::function<void()> onDismiss,
                       QWidget* parent = nullptr);
    void setProgress(double progress, const QString& statusMessage);

    static QString percentText(double progress);
    QLabel* percentLabel() const { return m_percent; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* bar() const { return m_bar; }

protected:
    void cancelFromKeyboard() override;

private:
    std::function<void()> m_onCancel;
    std::function<void()> m_onDismiss;
    QProgressBar* m_bar;
    QLabel* m_percent;
    QLabel* m_status;
    QPushButton* m_cancel;
};
