#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

// The product's mark and the user's team crest wherever a screen shows them.

// Where the logo views take their images. The profile store sets `storedCrest` (the crest the
// user chose, when stored and readable); `defaultCrest` is the application's own logo. Both are
// asked each time a view draws, so a new crest shows at the next redraw.
// `crestChanged` answers whether the user stored a crest file at all (readable or not).
struct QuillmereCrestImages {
    std::function<std::optional<QImage>()> defaultCrest;
    std::function<std::optional<QImage>()> storedCrest;
    std::function<bool()> crestChanged;
};
QuillmereCrestImages& quillmereCrestImages();

// The application's logo drawn at `side` pixels, on any thread; the full size is drawn once.
inline constexpr int kQuillmereLogoSide = 512;
QImage quillmereDrawnLogo(int side = kQuillmereLogoSide);
// The same drawing on any painter, in the square (0, 0, side, side): the icon files are made
// from it.
void paintQuillmereLogo(QPainter& painter, double side);

// Paints an image scaled to fit a square of `side`, centred, with a soft shadow; without an
// image, the orange court symbol.
void paintQuillmereLogoImageFrame(QPainter& painter, const QRectF& square,
                                  const std::optional<QImage>& image);

// The product logo alone, `side` square.
class QuillmereLogoView : public QWidget {
    Q_OBJECT
public:
    explicit QuillmereLogoView(double side, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    virtual std::optional<QImage> image() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // What a paint of `pixels` square shows: image(), with the application's own logo drawn at
    // that size rather than scaled down from its full one.
    virtual std::optional<QImage> imageForPixels(int pixels) const;

private:
    double m_side;
};

// The crest stored in the user's profile, else the product logo.
class QuillmereTeamLogoView : public QuillmereLogoView {
    Q_OBJECT
public:
    explicit QuillmereTeamLogoView(double side, QWidget* parent = nullptr)
        : QuillmereLogoView(side, parent)
    {
    }
    std::optional<QImage> image() const override;

protected:
    std::optional<QImage> imageForPixels(int pixels) const override;
};

// The product name beside the logo. In a narrow place the name shrinks to 55 % of its size
// before the logo gives up any room.
class QuillmereBrandMark : public QWidget {
    Q_OBJECT
public:
    QuillmereBrandMark(double logoSide, double titleSize, double spacing, const QColor& titleColor,
                       QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The size of the name's font at the current width.
    double shownTitleSize() const;
    // The name's width and line height at another font size, scaled from this mark's own:
    // measuring would load a font for that size (hinting moves the figures by a pixel or two).
    QSizeF scaledTitleSize(double size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont(double size) const;
    double titleWidth(double size) const;

    double m_logoSide;
    double m_titleSize;
    double m_spacing;
    QColor m_titleColor;
    QuillmereLogoView* m_logo;
};
