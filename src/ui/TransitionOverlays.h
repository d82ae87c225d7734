#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class ModalLoadingCard;
class QPushButton;

// Dims the whole window and shows a loading card in its middle while a step runs that the user
// must wait for. It covers its parent (the window's content) and follows its size, and takes
// every click and drag over it, so nothing beneath can be pressed. The caller deletes it when
// the step ends; it has no way to be dismissed but the Cancel button a step may give it.
class QuillmereTransitionLoadingOverlay : public QWidget {
    Q_OBJECT
public:
    QuillmereTransitionLoadingOverlay(const QString& title, const std::optional<QString>& subtitle,
                                      QWidget* parent);

    ModalLoadingCard* card() const { return m_card; }
    // For a step that can be ended: a Cancel button under the card's texts runs `onCancel`;
    // removing the overlay is still the caller's business.
    QPushButton* addCancelButton(std::function<void()> onCancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ModalLoadingCard* m_card;
};

// An invisible layer over a video picture: a click anywhere on it runs the caller's action
// while enabled; clicks never reach the view beneath, enabled or not.
class VideoTapPlayPauseOverlay : public QWidget {
    Q_OBJECT
public:
    VideoTapPlayPauseOverlay(std::function<void()> action, QWidget* parent = nullptr);

    bool isTapEnabled() const { return m_enabled; }
    void setTapEnabled(bool enabled) { m_enabled = enabled; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_enabled = true;
    bool m_pressed = false;
};
