#include "export/ProductionStaticSlideExportJob.h"

#include "platform/MainThreadHandOff.h"

#include <QPointer>

ProductionStaticSlideExportJob::ProductionStaticSlideExportJob(
    const ProductionItem& item, const ProductionStaticSlideExportSettings& settings,
    PersistenceManager& store, std::shared_ptr<SlideDiagramAnimationWriter> animationWriter,
    QObject* parent)
    : QObject(parent), m_item(item), m_settings(settings), m_store(store),
      m_animationWriter(animationWriter ? std::move(animationWriter)
                                        : slideDiagramAnimationWriter())
{
}

ProductionStaticSlideExportJob::~ProductionStaticSlideExportJob()
{
    m_shared->cancelRequested = true;
}

void ProductionStaticSlideExportJob::start()
{
    if (m_state != State::idle)
        return;
    m_state = State::running;
    // The store and the crest belong to the main thread.
    const ProductionStaticSlideContent content = prepareStaticSlideContent(m_item, m_store);
    QPointer<ProductionStaticSlideExportJob> job(this);
    const auto onMainThread = [job](std::function<void(ProductionStaticSlideExportJob&)> call) {
        handOffToMainThread([job, call] {
            if (job)
                call(*job);
        });
    };
    handOffToThreadPool([content, settings = m_settings, writer = m_animationWriter,
                         shared = m_shared, onMainThread] {
        double reported = 0.0;
        const ProductionStaticSlideExportOutcome outcome = writeStaticSlide(
            content, settings, *writer, &shared->cancelRequested, [&](double fraction) {
                // About a hundred reports, not one per frame.
                if (fraction < 1.0 && fraction - reported < 0.01)
                    return;
                reported = fraction;
                onMainThread([fraction](ProductionStaticSlideExportJob& job) {
                    if (job.m_state != State::running)
                        return;
                    job.m_progress = fraction;
                    emit job.progressChanged(fraction);
                });
            });
        onMainThread([outcome](ProductionStaticSlideExportJob& job) { job.deliver(outcome); });
    });
}

void ProductionStaticSlideExportJob::cancel()
{
    m_shared->cancelRequested = true;
}

void ProductionStaticSlideExportJob::deliver(const ProductionStaticSlideExportOutcome& outcome)
{
    using Status = ProductionStaticSlideExportOutcome::Status;
    m_outcome = outcome;
    switch (outcome.status) {
    case Status::finished:
        m_state = State::finished;
        m_progress = 1.0;
        break;
    case Status::failed:
        m_state = State::failed;
        break;
    case Status::cancelled:
        m_state = State::cancelled;
        break;
    }
    emit finished();
}
