#pragma once

#include "ui/ModalSheet.h"

#include <QWidget>

#include <functional>

class QPushButton;

// The half court in a square, card-framed; a press that starts on the square and is released
// anywhere picks the released place (clamped to the square's edges). Beside the square, clicks
// do nothing. It draws no marker and keeps no state.
class BasketballCourtPickerCard : public QWidget {
    Q_OBJECT
public:
    explicit BasketballCourtPickerCard(QWidget* parent = nullptr);

    std::function<void(double x, double y)> onPick;
    QRectF squareRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressedOnSquare = false;
};

// Asks where on the half court an action happened. Its presenter closes it by ending the view
// model's wait; both callbacks end it. Escape is Skip.
class BasketballCourtCoordinatePicker : public QWidget {
    Q_OBJECT
public:
    BasketballCourtCoordinatePicker(std::function<void(double x, double y)> onPick,
                                    std::function<void()> onSkip, QWidget* parent = nullptr);

    BasketballCourtPickerCard* card() const { return m_card; }
    QPushButton* skipButton() const { return m_skip; }
    void skip();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onSkip;
    BasketballCourtPickerCard* m_card;
    QPushButton* m_skip;
};

// The picker as a sheet over a window; Escape and closing it are Skip.
class BasketballCourtCoordinatePickerSheet : public ModalSheet {
    Q_OBJECT
public:
    BasketballCourtCoordinatePickerSheet(std::function<void(double x, double y)> onPick,
                                         std::function<void()> onSkip, QWidget* parent = nullptr);
    BasketballCourtCoordinatePicker* picker() const { return m_picker; }

protected:
    void cancelFromKeyboard() override;

private:
    BasketballCourtCoordinatePicker* m_picker;
};
