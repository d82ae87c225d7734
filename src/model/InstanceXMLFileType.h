#pragma once

#include "model/Json.h"

#include <QString>

#include <optional>

// The kind of XML export of the outside analysis tool that an analysis was imported from.
enum class InstanceXMLFileType { actions, players };

QString storedText(InstanceXMLFileType value);
std::optional<InstanceXMLFileType> instanceXMLFileTypeFromText(const QString& text);
// Any text other than "actions" and "players" is dataCorrupted.
InstanceXMLFileType instanceXMLFileTypeFromJson(const Json& value);
Json toJson(InstanceXMLFileType value);
