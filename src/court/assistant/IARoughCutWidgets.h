#pragma once

#include <QDialog>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// A red arc turning clockwise once every 0.9 s while it is shown.
class IARedProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit IARedProgressSpinner(QWidget* parent = nullptr);
    double rotation() const { return m_rotation; }
    bool isTurning() const;
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_animation;
    double m_rotation = 0;
};

// Dims the assistant and takes all of its input while a run is under way.
class IARoughCutScanProgressOverlay : public QWidget {
    Q_OBJECT
public:
    explicit IARoughCutScanProgressOverlay(QWidget* parent);
    IARedProgressSpinner* spinner() const { return m_spinner; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    IARedProgressSpinner* m_spinner;
};

// What to do after a run that created marks. Each button closes the sheet first, then acts.
class IARoughCutNextStepSheet : public QDialog {
    Q_OBJECT
public:
    IARoughCutNextStepSheet(int clipCount, std::function<void()> onTagClips,
                            std::function<void()> onGoToProduction,
                            std::function<void()> onContinueLiveMarking, QWidget* parent);
};
