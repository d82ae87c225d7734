#pragma once

#include "ui/ModalCards.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// An indeterminate progress indicator: a ring of fading spokes that turns while shown.
class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(double side, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_side;
    int m_step = 0;
    QTimer m_timer;
};

// A spinner over a title and an optional subtitle, on a translucent rounded card.
class ModalLoadingCard : public ModalCardFrame {
    Q_OBJECT
public:
    ModalLoadingCard(const QString& title, const std::optional<QString>& subtitle,
                     QWidget* parent = nullptr);
    QLabel* subtitleLabel() const { return m_subtitle; } // null without a subtitle

private:
    QLabel* m_subtitle = nullptr;
};

// A loading card centred in an area of exactly `width` by `height`.
class ModalLoadingState : public QWidget {
    Q_OBJECT
public:
    ModalLoadingState(const QString& title, const std::optional<QString>& subtitle, int width,
                      int height, QWidget* parent = nullptr);
};

// What is missing and what to do about it, with an optional way out.
class ModalEmptyState : public QWidget {
    Q_OBJECT
public:
    ModalEmptyState(const QString& systemImage, const QString& title, const QString& subtitle,
                    const std::optional<QString>& primaryTitle = std::nullopt,
                    std::function<void()> onPrimary = {}, QWidget* parent = nullptr);
    QPushButton* primaryButton() const { return m_primary; } // null when not shown

private:
    std::function<void()> m_onPrimary;
    QPushButton* m_primary = nullptr;
};

// Fills a dialog whose content failed to load: a warning, a title, a message and one button.
// Always 400 × 200; closing is the button's action's business.
class ModalErrorState : public QWidget {
    Q_OBJECT
public:
    ModalErrorState(const QString& title, const QString& message, const QString& closeTitle,
                    std::function<void()> onClose, QWidget* parent = nullptr);
    QPushButton* closeButton() const { return m_close; }

private:
    std::function<void()> m_onClose;
    QPushButton* m_close;
};
