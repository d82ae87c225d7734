#include "diagram/playback/PlayDiagramAnimationExportJob.h"

#include "platform/MainThreadHandOff.h"

#include <QPointer>

PlayDiagramAnimationExportJob::PlayDiagramAnimationExportJob(PlayDiagramAnimationRequest request,
                                                             QObject* parent)
    : QObject(parent), m_request(std::move(request))
{
}

PlayDiagramAnimationExportJob::~PlayDiagramAnimationExportJob()
{
    m_shared->cancelRequested = true;
}

void PlayDiagramAnimationExportJob::start()
{
    if (m_state != State::idle)
        return;
    m_state = State::running;
    QPointer<PlayDiagramAnimationExportJob> self(this);
    handOffToThreadPool([self, shared = m_shared, request = m_request] {
        const auto progress = [self](int done, int total) {
            const double fraction = double(done) / double(total);
            // Delivered on the application object's thread, which outlives every job.
            handOffToMainThread([self, fraction] {
                if (!self || self->m_state != State::running)
                    return;
                self->m_progress = fraction;
                emit self->progressChanged(fraction);
            });
        };
        auto error = PlayDiagramAnimationExporter::exportAnimation(request, progress,
                                                                   &shared->cancelRequested);
        handOffToMainThread([self, error] {
            if (self)
                self->complete(error);
        });
    });
}

void PlayDiagramAnimationExportJob::cancel()
{
    m_shared->cancelRequested = true;
}

void PlayDiagramAnimationExportJob::complete(std::optional<PlayDiagramExportError> error)
{
    if (m_state != State::running)
        return;
    m_error = error;
    if (!error)
        m_state = State::finished;
    else if (error->kind == PlayDiagramExportError::Kind::exportCancelled)
        m_state = State::cancelled;
    else
        m_state = State::failed;
    emit finished(error);
}
