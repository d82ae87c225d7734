#pragma once

#include "model/CourtEnvironmentSessionV11.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// Court pictures drawn in code: the pictures that diagrams, shot charts and the court picker
// show under their marks. A half court fills a square with its baseline at the top, so that the
// normalised corners (0, 0) and (1, 1) are the picture's corners; a full court lies across.

enum class BasketballCourtLook { classic, lineArt };
enum class BasketballCourtLayout { halfCourt, fullCourt };

// Regulation sizes in metres.
struct BasketballCourtDimensions {
    double lengthM = 28.0;
    double widthM = 15.0;
    double keyWidthM = 4.9;
    double freeThrowLineFromBaselineM = 5.8;
    double freeThrowCircleRadiusM = 1.8;
    double threePointRadiusM = 6.75;
    double threePointCornerFromSidelineM = 0.9;
    double basketFromBaselineM = 1.575;
    double backboardFromBaselineM = 1.2;
    double backboardWidthM = 1.8;
    double ringRadiusM = 0.225;
    double restrictedAreaRadiusM = 1.25;
    double centreCircleRadiusM = 1.8;
    double innerCentreCircleRadiusM = 0.0; // none when 0

    static BasketballCourtDimensions forRegulation(BasketballCourtRegulation regulation);
};

struct BasketballCourtPictureSpec {
    BasketballCourtLook look = BasketballCourtLook::classic;
    BasketballCourtLayout layout = BasketballCourtLayout::halfCourt;
    BasketballCourtRegulation regulation = BasketballCourtRegulation::fiba;

    bool operator==(const BasketballCourtPictureSpec&) const = default;
};

class BasketballCourtPicture {
public:
    // The resource names the other platform used: "BasketballHalfCourt" (classic half court)
    // and "PistaQuillmereLineArt" (line-art half court). None for any other name.
    static std::optional<BasketballCourtPictureSpec> specForImageName(const QString& name);

    // Width over height of the area a picture shows (1 for a half court).
    static double aspectRatio(const BasketballCourtPictureSpec& spec);

    // Draws the picture as vectors, stretched to `target` (for PDF pages and other vector
    // devices).
    static void paint(QPainter& painter, const QRectF& target,
                      const BasketballCourtPictureSpec& spec);

    // A new picture of `pixelSize`; every look fills its whole area.
    static QImage render(const BasketballCourtPictureSpec& spec, QSize pixelSize);

    // The same picture, rendered once per spec and size and shared afterwards. Safe to call
    // from any thread: exporters render off the main thread.
    static QImage cached(const BasketballCourtPictureSpec& spec, QSize pixelSize);

    // Draws the picture into `target` of the painter: a cached raster at the device's
    // resolution, or vectors on PDF and print devices.
    static void draw(QPainter& painter, const QRectF& target,
                     const BasketballCourtPictureSpec& spec);
};
