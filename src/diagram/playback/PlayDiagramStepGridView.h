#pragma once

#include "diagram/playback/PlayDiagramStepThumbnails.h"
#include "model/PlayStep.h"
#include "ui/UiBinding.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class PlayDiagramStepCard;
class QMenu;
class QPropertyAnimation;
class QScrollArea;
class QAbstractButton;

// All steps of a play as a zoomable grid of cards with their titles and captions, and a card
// that adds a step. The current step's card hosts the widget the host builds for a width
// (activeCourt); the others show cached thumbnails. Cards are built only for the rows in view.
// Pinch (the native zoom gesture, or Ctrl+wheel) scales the cards relative to the zoom at its
// start, 40 % to 200 %. The grid owns no play data: index and zoom are bindings, every edit is a
// callback.
class PlayDiagramStepGridView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int)> onCaptionRequestEdit; // optional
        std::function<void()> onAddStep;
        std::function<void(int)> onDuplicate;
        std::function<void(int)> onDelete;
        std::function<void(int)> onRename; // optional: no rename entry without it
    };
    // Builds the current card's widget for a content width; the grid takes ownership.
    using ActiveCourt = std::function<QWidget*(double width)>;

    explicit PlayDiagramStepGridView(QWidget* parent = nullptr);
    ~PlayDiagramStepGridView() override;

    void setSteps(const QList<PlayStep>& steps);
    void setStepIndexBinding(UiBinding<int> stepIndex);
    void stepIndexDidChange();
    void setZoomPercentBinding(UiBinding<double> zoomPercent);
    void zoomPercentDidChange();
    void setThumbnailStyle(const PlayDiagramThumbnailStyle& style);
    void setColumnCount(int columnCount);
    void setPreferredCellWidth(std::optional<double> width);
    void setCaptionEditing(bool editable, std::optional<int> editIndex,
                           std::optional<PlayStepCaption> draft);
    void setActions(Actions actions);
    void setActiveCourt(ActiveCourt activeCourt);

    // The card content width for a grid width (algorithm of the card width: insets 12, gaps 12,
    // inner margin 16, floor 72 after the zoom).
    static double cardContentWidth(double gridWidth, int columnCount,
                                   std::optional<double> preferredCellWidth, double zoomPercent);
    double contentWidth() const;
    int columnCount() const;

    // One change of a pinch with magnification s; endPinch() forgets its reference.
    void pinchChanged(double magnification);
    void endPinch();

    QMenu* makeStepMenu(int index, QWidget* parent);
    // The cards built now, by step index.
    QList<int> builtCardIndexes() const;
    QWidget* cardAt(int index) const;
    QAbstractButton* addCard() const { return m_addCard; }
    QScrollArea* scrollArea() const { return m_scroll; }
    PlayDiagramStepThumbnailCache& thumbnailCache() { return m_thumbnails; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class PlayDiagramStepCard;

    void relayout();
    void syncVisibleCards();
    void clearCards();
    QRect cardRect(int slot) const;
    int cardHeight() const;
    void chooseStep(int index);
    void scrollToCurrent(bool animated);

    QList<PlayStep> m_steps;
    UiBinding<int> m_stepIndex;
    UiBinding<double> m_zoomPercent;
    PlayDiagramThumbnailStyle m_style;
    PlayDiagramStepThumbnailCache m_thumbnails;
    int m_columnCount = 2;
    std::optional<double> m_preferredCellWidth;
    bool m_captionEditable = false;
    std::optional<int> m_captionEditIndex;
    std::optional<PlayStepCaption> m_captionEditDraft;
    Actions m_actions;
    ActiveCourt m_activeCourt;
    std::optional<double> m_pinchReferenceZoom;
    double m_gestureMagnification = 1.0; // running product of a native zoom gesture
    bool m_scrolledOnce = false;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QHash<int, PlayDiagramStepCard*> m_cards;
    QAbstractButton* m_addCard = nullptr;
    QPointer<QPropertyAnimation> m_scrollAnimation;
};
