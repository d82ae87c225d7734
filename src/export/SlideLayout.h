#pragma once

// Where a slide is shown: the clip preview and the title-card sheet, or the projection screen,
// its output window and exported video. The title card's default layout is sized by it.
enum class ProductionStaticSlideLayout { preview, projection };

inline bool isProjectionLayout(ProductionStaticSlideLayout layout)
{
    return layout == ProductionStaticSlideLayout::projection;
}
