#pragma once

#include "model/Play.h"

#include <QList>
#include <QUuid>
#include <QWidget>

class DiagramModeController;
class PlayDiagramHeaderActionField;
class PlayDiagramHeaderZoomField;
class PlayLibraryMetadataMenuPicker;

// The row above the drawn play while the video column is hidden: the play's season, team and
// group pickers on the left; court style, grid, zoom, projection and linked clips on the right.
// Empty while the video column shows.
class DiagramDrawHeader final : public QWidget {
    Q_OBJECT
public:
    DiagramDrawHeader(DiagramModeController& controller, const QUuid& playId,
                      QWidget* parent = nullptr);

    // Builds the row again when its controls changed; the pickers' values and options change in
    // place.
    void refresh();

    PlayLibraryMetadataMenuPicker* picker(int kindIndex) const;
    PlayDiagramHeaderActionField* courtStyleField() const { return m_courtStyle; }
    PlayDiagramHeaderActionField* gridField() const { return m_grid; }
    PlayDiagramHeaderZoomField* zoomField() const { return m_zoom; }
    PlayDiagramHeaderActionField* projectionField() const { return m_projection; }
    PlayDiagramHeaderActionField* linkedClipsField() const { return m_linkedClips; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString signature() const;
    // True when the options offered by the pickers changed.
    bool updatePickerOptions();
    void rebuild();

    DiagramModeController& m_controller;
    QUuid m_playId;
    QString m_builtSignature;
    QList<PlayLibraryEntry> m_seenEntries;
    QList<QStringList> m_seenValues;
    bool m_optionsKnown = false;
    QStringList m_options[3];
    QString m_shownSelections[3];
    QWidget* m_row = nullptr;
    PlayLibraryMetadataMenuPicker* m_pickers[3] = {nullptr, nullptr, nullptr};
    PlayDiagramHeaderActionField* m_courtStyle = nullptr;
    PlayDiagramHeaderActionField* m_grid = nullptr;
    PlayDiagramHeaderZoomField* m_zoom = nullptr;
    PlayDiagramHeaderActionField* m_projection = nullptr;
    PlayDiagramHeaderActionField* m_linkedClips = nullptr;
};
