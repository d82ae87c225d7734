#pragma once

#include <QObject>

// What the rough-cut assistant needs of the marking workspace, which it may not include: the
// video's display aspect ratio, the next-step flag and the clip count of the last run (with
// their change signals), starting to tag the new clips and closing the assistant's window. The
// application implements it over the marking session; every call is safe once the workspace is
// gone (it then does nothing).
class RoughCutMarkingHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual double videoDisplayAspectRatio() const = 0;
    virtual bool showNextStep() const = 0;
    virtual void setShowNextStep(bool show) = 0;
    virtual int generatedClipCount() const = 0;
    virtual void setGeneratedClipCount(int count) = 0;
    // The session's beginIAClipTagging with its view model and the store.
    virtual void beginClipTagging() = 0;
    // Closes the auxiliary window that hosts the assistant; nothing when it is not open.
    virtual void closeAssistantWindow() = 0;

signals:
    void videoDisplayAspectRatioChanged();
    void showNextStepChanged();
    void generatedClipCountChanged();
};
