#pragma once

#include "export/ProductionStaticSlideExporter.h"

#include <QObject>

#include <atomic>
#include <memory>

// One slide export as a job: start() looks the slide up on the main thread, then a worker draws
// and encodes it; progress and the end are reported on the main thread. cancel() stops it at the
// next frame and leaves no file. Deleting a running job cancels it.
class ProductionStaticSlideExportJob : public QObject {
    Q_OBJECT
public:
    enum class State { idle, running, finished, failed, cancelled };

    ProductionStaticSlideExportJob(
        const ProductionItem& item, const ProductionStaticSlideExportSettings& settings,
        PersistenceManager& store,
        std::shared_ptr<SlideDiagramAnimationWriter> animationWriter = slideDiagramAnimationWriter(),
        QObject* parent = nullptr);
    ~ProductionStaticSlideExportJob() override;

    void start();
    void cancel();

    State state() const { return m_state; }
    double progress() const { return m_progress; }
    // Set once the job ended.
    const ProductionStaticSlideExportOutcome& outcome() const { return m_outcome; }

signals:
    void progressChanged(double fraction);
    void finished();

private:
    struct Shared {
        std::atomic<bool> cancelRequested{false};
    };
    void deliver(const ProductionStaticSlideExportOutcome& outcome);

    ProductionItem m_item;
    ProductionStaticSlideExportSettings m_settings;
    PersistenceManager& m_store;
    std::shared_ptr<SlideDiagramAnimationWriter> m_animationWriter;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    State m_state = State::idle;
    double m_progress = 0.0;
    ProductionStaticSlideExportOutcome m_outcome;
};
