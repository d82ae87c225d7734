#pragma once

#include "app/ShellMarking.h"

// The marking workspace before the marking screen is part of the application: it keeps no
// actions and shows a screen with the ways out.
class StandInMarking : public ShellMarking {
public:
    void installWiring(const Wiring& wiring) override { m_wiring = wiring; }
    MarkingViewState makeViewState() const override { return {}; }
    void resetViewModel() override {}
    void restoreState(const MarkingViewState&, const QList<Mark>&, const QList<Category>&,
                      const QList<Descriptor>&) override
    {
    }
    void restoreFromMarks(const QList<Mark>&, const QList<Category>&,
                          const QList<Descriptor>&) override
    {
    }
    std::optional<qsizetype> selectedActionIndex() const override { return std::nullopt; }
    void selectNextIASegment(std::optional<qsizetype>) override {}
    std::optional<qint64> actionStartMs(qsizetype) override { return std::nullopt; }
    bool courtCoordinatesEnabled() const override { return m_courtCoordinates; }
    void setCourtCoordinatesEnabled(bool enabled) override { m_courtCoordinates = enabled; }
    bool isIAClipTaggingMode() const override { return false; }
    void resetPickerMemory() override { m_palette.reset(); }
    void restorePickerMemory(const std::optional<DynamicButtonPalette>& palette) override
    {
        m_palette = palette;
    }
    DynamicButtonPalette makeDynamicButtonPalette() const override
    {
        return m_palette.value_or(DynamicButtonPalette{});
    }
    void resolvePendingSystemDiagramLink(AppState&) override {}
    void seekPlayerToSeconds(double) override {}
    QWidget* makeMarkingScreen(std::function<void()> onGoToProduction,
                               std::function<void()> onReturnToStart, QWidget* parent) override;
    void tearDown() override {}

private:
    Wiring m_wiring;
    bool m_courtCoordinates = false;
    std::optional<DynamicButtonPalette> m_palette;
};
