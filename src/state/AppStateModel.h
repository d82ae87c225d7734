#pragma once

// The document records the store works with, gathered in one place.
#include "model/AnalysisSnapshot.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/CourtEnvironmentSessionV11.h"
#include "model/DynamicButtonPalette.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "model/ProductionSnapshot.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/StoreSettingsRecords.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

using AnalysisFileTypeMarker = std::optional<InstanceXMLFileType>;
using MediaIdTextMap = QMap<QString, QString>;
