#pragma once

#include "model/CGRectCodable.h"
#include "model/Date.h"
#include "model/DynamicButtonPalette.h"
#include "model/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A button panel (the content of a ".bt" file) and its buttons.

enum class ButtonType { category, descriptor, master, systemPicker, playerPicker };
enum class ButtonShape { roundedRect, capsule, circle };

QString storedText(ButtonType value);
QString storedText(ButtonShape value);
std::optional<ButtonType> buttonTypeFromText(const QString& text);
std::optional<ButtonShape> buttonShapeFromText(const QString& text);

// The types that carry lead times: category and systemPicker.
bool isMarkCreating(ButtonType type);
// systemPicker and playerPicker, the types that can be disabled.
bool isPicker(ButtonType type);

// Settings that do not belong to the button's type are reset on reading and left out on writing.
struct ButtonDefinition {
    QUuid id;
    QString title; // for category and descriptor buttons also the tag's name
    ButtonType type = ButtonType::category;
    CGRectCodable frame; // points on the panel canvas
    QString backgroundColor;
    QString foregroundColor;
    ButtonShape shape = ButtonShape::roundedRect;
    std::optional<QString> shortcut;
    double fontSize = 16.0;      // 8 to 96 after reading
    double markPreSeconds = 0.0; // category and systemPicker only
    double markPostSeconds = 0.0;
    bool requestsCourtCoordinates = false; // descriptor only
    bool isEnabled = true;                 // written for pickers only

    static ButtonDefinition fromJson(const Json& json);
    Json toJson() const;
};

struct ButtonLayoutSnapshot {
    QList<ButtonDefinition> buttons;
    std::optional<CGRectCodable> masterButtonFrame; // where a missing master button goes
    Date createdAt;
    std::optional<DynamicButtonPalette> dynamicPalette;

    static ButtonLayoutSnapshot fromJson(const Json& json);
    Json toJson() const;
};
