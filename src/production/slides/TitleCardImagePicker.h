#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The title card's picture picker: one picture file (PNG, JPEG, HEIC or any image), shown without
// blocking; the completion gets the chosen file, or none, on the main thread after the picker
// closed. Tests answer with their own picker.
class TitleCardImagePicker {
public:
    virtual ~TitleCardImagePicker() = default;
    virtual void chooseTitleCardImage(
        QWidget* parent, std::function<void(const std::optional<QString>& path)> completion) = 0;
};

// Qt's file dialog, with the message "Elige una imagen para la portada".
class DialogTitleCardImagePicker final : public TitleCardImagePicker {
public:
    void chooseTitleCardImage(
        QWidget* parent,
        std::function<void(const std::optional<QString>& path)> completion) override;
};

std::shared_ptr<TitleCardImagePicker> defaultTitleCardImagePicker();
