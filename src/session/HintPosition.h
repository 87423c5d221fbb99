#pragma once

#include <cstdint>

/// Where the booklet answers a question: a page (counted from 1) and a rectangle on it,
/// in PDF points from the page's top-left corner. Passed on unchanged.
struct HintPosition {
    std::int16_t page = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
