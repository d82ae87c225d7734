#pragma once

#include "storage/StoreSettingsRecords.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QSlider;

// One named colour of the form's lists: a localisation key and its hex text.
struct OverlayColorChoice {
    QString nameKey;
    QString hex;
};
const QList<OverlayColorChoice>& overlayFontColors();
const QList<OverlayColorChoice>& overlayBackgroundColors();

// The round (font) or rounded-square (background) colour button; selected by exact hex text.
class OverlayColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    OverlayColorSwatch(bool rounded, const QString& hex, QWidget* parent = nullptr);
    const QString& hex() const { return m_hex; }
    bool isSelectedSwatch() const { return m_selected; }
    void setSelectedSwatch(bool selected);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_rounded;
    QString m_hex;
    bool m_selected = false;
};

// The overlay style form: four titled cards whose every control writes the whole record through
// `write`. The form shows the record handed to setSettings and never writes on its own: a value
// shown from the record, even one outside a slider's bounds, stays until the user moves it.
class OverlayStyleEditorForm : public QWidget {
    Q_OBJECT
public:
    OverlayStyleEditorForm(const OverlayStyleSettings& settings,
                           std::function<void(const OverlayStyleSettings&)> write,
                           QWidget* parent = nullptr);

    void setSettings(const OverlayStyleSettings& settings);
    const OverlayStyleSettings& settings() const { return m_settings; }

    // Integer positions of the sliders for each field, and back.
    static int opacityPosition(double opacity);
    static double opacityFromPosition(int position);
    // The header's value texts.
    static QString textSizeHeader(double textSize);
    static QString percentHeader(double percent);

    QCheckBox* toggle(const QString& objectName) const;
    QSlider* slider(const QString& objectName) const;
    QLabel* sliderValue(const QString& objectName) const;
    QList<OverlayColorSwatch*> fontSwatches() const { return m_fontSwatches; }
    QList<OverlayColorSwatch*> backgroundSwatches() const { return m_backgroundSwatches; }
    QWidget* backgroundDetails() const { return m_backgroundDetails; }

private:
    void change(const std::function<void(OverlayStyleSettings&)>& edit);
    QCheckBox* addToggle(QLayout* layout, const char* key, const QString& name,
                         bool OverlayStyleSettings::*field);
    QWidget* addSlider(QLayout* layout, const char* key, const QString& name, int minimum,
                       int maximum, std::function<int(const OverlayStyleSettings&)> position,
                       std::function<void(OverlayStyleSettings&, int)> store);
    QWidget* makeSwatchGrid(const QList<OverlayColorChoice>& choices, bool rounded,
                            QString OverlayStyleSettings::*field,
                            QList<OverlayColorSwatch*>& swatches);
    void showSettings();

    OverlayStyleSettings m_settings;
    std::function<void(const OverlayStyleSettings&)> m_write;
    struct SliderRow {
        QSlider* slider;
        QLabel* value;
        std::function<int(const OverlayStyleSettings&)> position;
        std::function<QString(const OverlayStyleSettings&)> header;
    };
    QList<SliderRow> m_sliders;
    QList<std::pair<QCheckBox*, bool OverlayStyleSettings::*>> m_toggles;
    QList<OverlayColorSwatch*> m_fontSwatches;
    QList<OverlayColorSwatch*> m_backgroundSwatches;
    QWidget* m_backgroundDetails = nullptr;
};
