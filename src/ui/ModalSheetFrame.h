#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame every dialog is assembled from: a fixed-width body, a header and a row of buttons.
// Texts handed in may be localisation keys or finished texts (localizedIfKey).

// A body `width` wide and at least `minHeight` tall, inset by 24, whose children stack from the
// top with 20 between them; with spare height the stack sits in the middle. No look of its own.
class ModalSheetLayout : public QWidget {
    Q_OBJECT
public:
    ModalSheetLayout(int width, std::optional<int> minHeight, QWidget* parent = nullptr);

    // Adds a child to the stack; `stretch` lets it take spare height.
    void addContent(QWidget* widget, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_content; }

private:
    QVBoxLayout* m_content;
};

// The title (title 2, bold) and an optional subtitle under it (subheadline, secondary; wraps).
class ModalHeader : public QWidget {
    Q_OBJECT
public:
    ModalHeader(const QString& title, const std::optional<QString>& subtitle,
                QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; } // null without a subtitle

private:
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
};

enum class ModalButtonRole { destructive };

struct ModalFooterButton {
    QString title;
    std::function<void()> action;
};

struct ModalFooterConfig {
    QString cancelTitle = QStringLiteral("app.cancelar");
    std::function<void()> onCancel;
    QList<ModalFooterButton> secondaryButtons;
    std::optional<QString> primaryTitle;
    bool primaryDisabled = false;
    std::optional<ModalButtonRole> primaryRole;
    std::function<void()> onPrimary;
    bool cancelOnlyTrailing = false;
};

// Cancel at the leading end, then the secondary buttons and the primary button at the trailing
// end; with `cancelOnlyTrailing` only the cancel button, at the trailing end. No button is a
// default button: a dialog that wants Return bound does it itself.
class ModalFooter : public QWidget {
    Q_OBJECT
public:
    explicit ModalFooter(ModalFooterConfig config, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* primaryButton() const { return m_primary; } // null when not shown
    const QList<QPushButton*>& secondaryButtons() const { return m_secondary; }
    void setPrimaryDisabled(bool disabled);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ModalFooterConfig m_config;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_primary = nullptr;
    QList<QPushButton*> m_secondary;
};
