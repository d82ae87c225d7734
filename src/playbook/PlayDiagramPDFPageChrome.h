#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookDocument.h"
#include "playbook/PlayDiagramPDFPageImage.h"
#include "playbook/PlayDiagramPDFTeamLogo.h"

#include <QDate>
#include <QLocale>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// The error of the PDF export.
struct PlayDiagramPDFExportError {
    enum class Kind {
        noPlaysToExport,
        cannotCreatePDF, // the document or one of its pages could not be made
        writeFailed,
    };
    Kind kind = Kind::cannotCreatePDF;

    QString errorDescription() const;
    bool operator==(const PlayDiagramPDFExportError&) const = default;
};

// The texts the chrome and the play cells take from the playbook and the settings.
struct PlayDiagramPDFPageLabels {
    PlaybookDocument document;
    PlayDiagramPDFExportSettings settings;

    std::optional<QString> pageTitle() const;
    std::optional<QString> pageSubtitle() const;
    // The localised category title in category mode, else none.
    std::optional<QString> playSubtitle() const;
};

// Long dates without time in the interface language ("en" or "es"), read at each call.
struct PlaybookPDFDateFormatter {
    QLocale locale;
    QString string(const QDate& date) const { return locale.toString(date, QLocale::LongFormat); }
};
PlaybookPDFDateFormatter playbookPDFDateFormatter();

// Where the page number of a chrome page is drawn, if anywhere.
enum class PlayDiagramPDFPageNumberPlace { header, center, footer };

// The frame of every step and grid page: a header row (logo, title, subtitle, top number), the
// body, a footer row (playbook name, bottom number) and a centred number over the body, in a
// 595.28 x 841.89 frame with 36 points of white around it. Rectangles are in points of the
// outer page, from its top-left corner.
class PlayDiagramPDFPageChrome {
public:
    // `teamLogo` is the export's logo (loadPDFTeamLogoImage), read once for all pages.
    PlayDiagramPDFPageChrome(PlaybookDocument document, PlayDiagramPDFExportSettings settings,
                             std::optional<int> pageNumber, std::optional<QImage> teamLogo);

    static QSizeF outerSize() { return playDiagramPDFChromePageSize(); }
    static QRectF contentFrame();

    PlayDiagramPDFPageLabels labels() const { return {m_document, m_settings}; }
    bool showsHeaderRow() const;
    std::optional<PlayDiagramPDFPageNumberPlace> numberPlace() const;

    QRectF headerRect() const; // empty when the row is not shown
    QRectF footerRect() const;
    QRectF bodyRect() const;   // between the header row (or the top) and the footer row
    QRectF logoRect() const;   // empty without a shown logo or header row
    QRectF numberRect() const; // empty without a number

    // The whole page: chrome, and the body painted by `body` into bodyRect (clipped to it).
    void paint(QPainter& painter,
               const std::function<void(QPainter&, const QRectF& body)>& body) const;

private:
    PlayDiagramPDFTeamLogoView logoView() const;
    QString numberText() const;

    PlaybookDocument m_document;
    PlayDiagramPDFExportSettings m_settings;
    std::optional<int> m_pageNumber;
    std::optional<QImage> m_teamLogo;
};
