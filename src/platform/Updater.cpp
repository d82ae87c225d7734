#include "platform/Updater.h"

Updater& Updater::shared()
{
    static Updater updater;
    return updater;
}

void Updater::checkForUpdates()
{
    ++m_checkRequests;
}
