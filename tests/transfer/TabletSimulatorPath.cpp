#include "transfer/TabletSimulatorProcess.h"

QString TabletSimulatorProcess::programPath()
{
    return QStringLiteral(QM_TABLET_SIMULATOR);
}
