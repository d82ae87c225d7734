#pragma once

#include "MarkingStoreFixture.h"

#include <QApplication>
#include <QTest>

// The em dash the panels show for a missing value.
inline const QString dash = QString(QChar(0x2014));

// The real store, session and view model with a scripted player, and actions made the way the
// button panel makes them: a master press and a category press at player times.
class MarkingPanelsFixture : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        openVideo();
        readyPlayer(0.0, 600.0);
    }

    // One action: master at `inSeconds`, then the category (and descriptors) at `outSeconds`.
    QUuid tag(double inSeconds, double outSeconds, const QString& category,
              const QList<QString>& descriptors = {})
    {
        fake().time = inSeconds;
        session->captureMarkTime(model, *store, std::nullopt, false);
        model.handleMasterTap();
        fake().time = outSeconds;
        session->captureMarkTime(model, *store, MarkingViewModel::MarkLead{0, 0}, true);
        model.handleCategoryTap(category, 0, 0);
        for (const QString& descriptor : descriptors) {
            session->captureMarkTime(model, *store, std::nullopt, true);
            model.handleDescriptorToggle(descriptor);
        }
        // Done with this action: the next master press opens a new one.
        model.clearEditingState();
        return model.metadata().last().id;
    }

    // An action that got only its master press.
    QUuid masterOnly(double inSeconds)
    {
        fake().time = inSeconds;
        session->captureMarkTime(model, *store, std::nullopt, false);
        model.handleMasterTap();
        model.clearEditingState();
        return model.metadata().last().id;
    }

    qsizetype indexOfAction(const QUuid& id) const
    {
        for (qsizetype i = 0; i < model.metadata().size(); ++i) {
            if (model.metadata()[i].id == id)
                return i;
        }
        return -1;
    }

    // The last exact seek asked of the store's player, in seconds.
    std::optional<double> lastSeek() const
    {
        if (players.last->seeks.isEmpty())
            return std::nullopt;
        return players.last->seeks.last().seconds;
    }
};
