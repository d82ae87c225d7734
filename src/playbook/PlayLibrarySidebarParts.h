#pragma once

#include <optional>

// What the library table's files share: the columns' titles and width limits.

struct PlayLibraryColumnSpec {
    const char* titleKey;
    int minimum;
    int ideal;
    std::optional<int> maximum;
};

constexpr int kPlayLibraryColumnCount = 4;

// A column's widths by its logical index (PlayLibraryTableColumnKind's order).
PlayLibraryColumnSpec playLibraryColumnSpec(int column);
