#pragma once

#include "app/ShellMarking.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

// A marking workspace that records what the window asks of it; the test sets what it answers.
class RecordingMarking : public ShellMarking {
public:
    struct Log {
        int wirings = 0;
        int viewModelResets = 0;
        int pickerResets = 0;
        QList<std::optional<DynamicButtonPalette>> pickerRestores;
        int stateRestores = 0;
        int markRestores = 0;
        QList<std::optional<qsizetype>> segmentSelections;
        QList<double> seeks;
        int diagramLinks = 0;
        int tearDowns = 0;
        int screensMade = 0;
    };

    explicit RecordingMarking(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    void installWiring(const Wiring& value) override
    {
        wiring = value;
        ++m_log->wirings;
    }
    MarkingViewState makeViewState() const override { return viewState; }
    void resetViewModel() override { ++m_log->viewModelResets; }
    void restoreState(const MarkingViewState&, const QList<Mark>&, const QList<Category>&,
                      const QList<Descriptor>&) override
    {
        ++m_log->stateRestores;
    }
    void restoreFromMarks(const QList<Mark>&, const QList<Category>&,
                          const QList<Descriptor>&) override
    {
        ++m_log->markRestores;
    }
    std::optional<qsizetype> selectedActionIndex() const override { return selected; }
    void selectNextIASegment(std::optional<qsizetype> after) override
    {
        m_log->segmentSelections.append(after);
        selected = nextSegment;
    }
    std::optional<qint64> actionStartMs(qsizetype) override { return segmentStartMs; }
    bool courtCoordinatesEnabled() const override { return courtCoordinates; }
    void setCourtCoordinatesEnabled(bool enabled) override { courtCoordinates = enabled; }
    bool isIAClipTaggingMode() const override { return clipTagging; }
    void resetPickerMemory() override
    {
        ++m_log->pickerResets;
        palette.reset();
    }
    void restorePickerMemory(const std::optional<DynamicButtonPalette>& value) override
    {
        m_log->pickerRestores.append(value);
        palette = value;
    }
    DynamicButtonPalette makeDynamicButtonPalette() const override
    {
        return palette.value_or(DynamicButtonPalette{});
    }
    void resolvePendingSystemDiagramLink(AppState&) override { ++m_log->diagramLinks; }
    void seekPlayerToSeconds(double seconds) override { m_log->seeks.append(seconds); }
    QWidget* makeMarkingScreen(std::function<void()> onGoToProduction,
                               std::function<void()> onReturnToStart, QWidget* parent) override
    {
        ++m_log->screensMade;
        auto* screen = new QWidget(parent);
        screen->setObjectName(QStringLiteral("markingScreen"));
        auto* layout = new QVBoxLayout(screen);
        auto* production = new QPushButton(QStringLiteral("production"), screen);
        production->setObjectName(QStringLiteral("markingGoToProduction"));
        auto* home = new QPushButton(QStringLiteral("home"), screen);
        home->setObjectName(QStringLiteral("markingReturnToStart"));
        QObject::connect(production, &QPushButton::clicked, screen, onGoToProduction);
        QObject::connect(home, &QPushButton::clicked, screen, onReturnToStart);
        layout->addWidget(production);
        layout->addWidget(home);
        return screen;
    }
    void tearDown() override { ++m_log->tearDowns; }

    Wiring wiring;
    MarkingViewState viewState;
    bool courtCoordinates = false;
    bool clipTagging = false;
    std::optional<qsizetype> selected;
    std::optional<qsizetype> nextSegment;
    std::optional<qint64> segmentStartMs;
    std::optional<DynamicButtonPalette> palette;

private:
    std::shared_ptr<Log> m_log;
};
