#pragma once
// Edge and corner radius of the square icon buttons.

enum class SingleButtonSize { small, regular, large };

struct SingleButtonSizeMetrics {
    int buttonSize;
    int cornerRadius;
};

constexpr SingleButtonSizeMetrics metricsOf(SingleButtonSize size)
{
    switch (size) {
    case SingleButtonSize::small:
        return {24, 4};
    case SingleButtonSize::regular:
        break;
    case SingleButtonSize::large:
        return {48, 8};
    }
    return {32, 6};
}
