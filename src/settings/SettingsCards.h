#pragma once

#include "ui/ModalCards.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>

#include <functional>

class NotificationCenter;
class QDialog;
class QLabel;
class QVBoxLayout;

// The building blocks both sheets share. Every text is looked up when the block is built.

QString settingsText(const char* key);

// The body of a sheet that follows the interface language: built by `build`, and built again on
// the turn after a language change (never inside the click that changed it), with the keyboard
// focus and a text field's cursor where they were.
class SettingsSheetBody : public QObject {
    Q_OBJECT
public:
    SettingsSheetBody(QDialog& sheet, NotificationCenter* notifications,
                      std::function<QWidget*()> build);
    ~SettingsSheetBody() override;

    // Builds the body now, in place of the shown one.
    void rebuild();
    QWidget* body() const { return m_body; }
    // True while the old body goes: its fields' focus-out is no user's doing.
    bool isRebuilding() const { return m_rebuilding; }

private:
    QDialog& m_sheet;
    NotificationCenter* m_notifications;
    std::function<QWidget*()> m_build;
    QPointer<QWidget> m_body;
    bool m_rebuilding = false;
    bool m_queued = false;
};

// A section card: control background, clipped to radius 12, outlined 1 point in the secondary
// colour at 12 %.
ModalCardFrame* makeSettingsSectionCard(QWidget* parent);

// A caption title (caption, semibold, secondary) over a box with 12 points of padding on the
// control background, radius 10. The box's layout is returned through `boxLayout`.
QWidget* makeSettingsTitledBox(const char* titleKey, QVBoxLayout** boxLayout, int spacing,
                               QWidget* parent);

// Caption-sized secondary text, semibold when `semibold`.
QLabel* makeSettingsCaption(const QString& text, bool semibold, bool wrap, QWidget* parent);

// A button drawn wholly by its owner: the cursor and the accessible name follow the text given.
class SettingsPaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsPaintedButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A card that is one button: its children show the content and take no clicks; it paints its
// rounded background and outline, which follow `selected`.
class SettingsSelectableCard : public SettingsPaintedButton {
    Q_OBJECT
public:
    struct Look {
        double radius = 12;
        QColor selectedFill;
        QColor fill;
        QColor selectedOutline;
        double selectedOutlineWidth = 2;
        QColor outline;
        double outlineWidth = 1;
    };
    SettingsSelectableCard(Look look, bool selected, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    // Children added later take no clicks either.
    void finishContent();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    bool m_selected;
};

// A rounded square filled with the window background at 70 %, outlined, with the crest fitted
// inside `inset` or, without one, the shield symbol (and a caption under it when given).
class CrestPreview : public QWidget {
    Q_OBJECT
public:
    CrestPreview(int side, double radius, int inset, double shieldSize,
                 const QString& emptyCaption, QWidget* parent = nullptr);
    void setImage(const std::optional<QImage>& image);
    const std::optional<QImage>& image() const { return m_image; }
    // Where the crest is drawn: its fitted rectangle inside the inset square.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_side;
    double m_radius;
    int m_inset;
    double m_shieldSize;
    QString m_emptyCaption;
    std::optional<QImage> m_image;
    // The crest scaled once for the shown size, so a large picture is not scaled at every paint.
    mutable QImage m_scaled;
};
