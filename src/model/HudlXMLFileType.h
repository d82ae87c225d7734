#pragma once

#include "model/Json.h"

#include <QString>

#include <optional>

// The kind of XML export of the outside analysis tool that an analysis was imported from.
enum class HudlXMLFileType { actions, players };

QString storedText(HudlXMLFileType value);
std::optional<HudlXMLFileType> hudlXMLFileTypeFromText(const QString& text);
// Any text other than "actions" and "players" is dataCorrupted.
HudlXMLFileType hudlXMLFileTypeFromJson(const Json& value);
Json toJson(HudlXMLFileType value);
