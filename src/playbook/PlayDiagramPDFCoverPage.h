#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookDocument.h"
#include "playbook/PlayDiagramPDFPageImage.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>

class QPainter;

// The cover of the playbook PDF: the logo and the name in a framed box, the category, the date,
// the play and step counts, the notes, the tags and the closing caption, in a 595.28 x 841.89
// frame with 48 points of white around it. No chrome and no page number.
struct PlayDiagramPDFCoverPage {
    PlaybookDocument document;
    QList<Play> plays; // each once, in the order the export meets them
    std::optional<QImage> teamLogo; // the export's logo (loadPDFTeamLogoImage)
    QDate date = QDate::currentDate();

    static QSizeF outerSize() { return playDiagramPDFFrontPageSize(); }

    // Category, date and counts, localised.
    QStringList informationLines() const;
    std::optional<QString> notesText() const; // trimmed; none when blank
    std::optional<QString> tagsLine() const;

    // Where the parts of the column go, in points of the outer page.
    struct Layout {
        QRectF nameBox;
        QRectF logo; // empty without a logo
        QRectF name;
        QRectF information;
        QRectF notes; // the notes block, heading included; empty without notes
        QRectF tags;
        // Lines kept of texts too long for the page; 0 keeps every line.
        int nameMaxLines = 0;
        int notesMaxLines = 0;
        int tagsMaxLines = 0;
        QRectF caption;
    };
    Layout layout() const;

    void paint(QPainter& painter) const;
};
