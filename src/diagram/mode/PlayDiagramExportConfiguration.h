#pragma once

#include "diagram/playback/PlayDiagramVideoExportSettings.h"
#include "model/PlayDiagramExportScope.h"
#include "model/PlaybookDocument.h"

#include <QList>
#include <QString>
#include <QUuid>

// What a diagram export writes: a PDF document or one of the three kinds of MP4.
enum class PlayDiagramExportFormat { pdf, animatedDiagram, animatedPlusVideo, linkedVideo };

// Every format, in the order of the format pickers.
QList<PlayDiagramExportFormat> allPlayDiagramExportFormats();
// animatedDiagram, animatedPlusVideo, linkedVideo.
QList<PlayDiagramExportFormat> playDiagramVideoExportFormats();
bool isVideoFormat(PlayDiagramExportFormat format);

enum class PlayDiagramPDFExportPreset { setsScouting, oneStepPerPage, custom };
enum class PlayDiagramPDFPlaySubtitleMode { none, category };
enum class PlayDiagramPDFPageTitleMode { none, playbookName, custom };
enum class PlayDiagramPDFPageNumberPosition { top, center, bottom };

QList<PlayDiagramPDFExportPreset> allPlayDiagramPDFExportPresets();
QList<PlayDiagramPDFPageTitleMode> allPlayDiagramPDFPageTitleModes();
QList<PlayDiagramPDFPageNumberPosition> allPlayDiagramPDFPageNumberPositions();

// The identifiers of the choices: their case names ("pdf", "setsScouting", ...).
QString rawValue(PlayDiagramExportFormat value);
QString rawValue(PlayDiagramPDFExportPreset value);
QString rawValue(PlayDiagramPDFPlaySubtitleMode value);
QString rawValue(PlayDiagramPDFPageTitleMode value);
QString rawValue(PlayDiagramPDFPageNumberPosition value);

// Localisation keys; labels are localizedAppString(titleKey(...)). A format has a name, the
// line explaining it under the name, and the label of the sheet's export action.
QString titleKey(PlayDiagramExportFormat format);
QString subtitleKey(PlayDiagramExportFormat format);
QString actionTitleKey(PlayDiagramExportFormat format);
QString titleKey(PlayDiagramPDFExportPreset preset);
QString titleKey(PlayDiagramPDFPageTitleMode mode);
QString titleKey(PlayDiagramPDFPageNumberPosition position);

// The save panel of an export: its title ("Save PDF" or "Save video") and its message, which
// says what the chosen format writes.
QString exportSavePanelTitleKey(PlayDiagramExportFormat format);
QString exportSavePanelMessageKey(PlayDiagramExportFormat format);

struct PlayDiagramPDFExportSettings {
    PlayDiagramPDFExportPreset preset = PlayDiagramPDFExportPreset::setsScouting;
    int stepsPerRow = 3;
    int rowsPerPage = 4;
    bool includeCover = true;
    bool includePlayLabels = true;
    bool includeFrameLabels = true;
    bool includePlayNotes = true;
    bool includeDiagramFrames = true;
    PlayDiagramPDFPlaySubtitleMode playSubtitleMode = PlayDiagramPDFPlaySubtitleMode::none;
    bool startEachPlayOnNewRow = true;
    bool startEachPlayOnNewPage = false;
    bool avoidPlayLineBreak = false;
    bool avoidPlayPageBreak = false;
    bool startEachSectionOnNewRow = false;
    bool startEachSectionOnNewPage = false;
    PlayDiagramPDFPageTitleMode pageTitleMode = PlayDiagramPDFPageTitleMode::playbookName;
    QString customPageTitle;
    QString pageSubtitleText;
    bool includePageNumbers = true;
    PlayDiagramPDFPageNumberPosition pageNumberPosition = PlayDiagramPDFPageNumberPosition::bottom;
    QString teamLogoPath;
    bool includeTableOfContents = false;
    bool includePlaysInTableOfContents = true;
    PlayDiagramBallStyle ballStyle = PlayDiagramBallStyle::orange;

    // Records the preset and writes the fields it fixes; custom changes nothing else. The
    // settings are never stored: every export view starts from the defaults above.
    void applyPreset(PlayDiagramPDFExportPreset newPreset);
    // The options panel's one-line summary: the grid counts, then the layout flags that are on,
    // joined by " · ".
    QString summaryLines() const;

    bool operator==(const PlayDiagramPDFExportSettings&) const = default;
};

// One export's choices. The default is the diagram screen's export header: the whole playbook
// as a PDF, at 0.375 speed, full HD muted video.
struct PlayDiagramExportConfiguration {
    PlayDiagramExportScope scope = PlayDiagramExportScope::entirePlaybook();
    PlayDiagramExportFormat format = PlayDiagramExportFormat::pdf;
    double playbackSpeed = 0.375;
    PlayDiagramVideoExportSettings videoSettings{ExportResolution::fullHD, ExportBitrate::media,
                                                 true};
    PlayDiagramPDFExportSettings pdfSettings;

    bool operator==(const PlayDiagramExportConfiguration&) const = default;
};

// The item of the export sheet; a new id shows the sheet again.
struct DiagramExportSheetRequest {
    QUuid id;
    PlayDiagramExportFormat initialFormat = PlayDiagramExportFormat::animatedDiagram;
    QList<PlayDiagramExportFormat> availableFormats;

    bool operator==(const DiagramExportSheetRequest&) const = default;
};
