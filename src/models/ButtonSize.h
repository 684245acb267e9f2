#pragma once
// Text size, padding and corner radius of the text buttons.

enum class ButtonSize { small, regular };

struct ButtonSizeMetrics {
    int fontSize;
    int horizontalPadding;
    int verticalPadding;
    int cornerRadius;
};

constexpr ButtonSizeMetrics metricsOf(ButtonSize size)
{
    switch (size) {
    case ButtonSize::small:
        return {12, 8, 4, 4};
    case ButtonSize::regular:
        break;
    }
    return {14, 20, 10, 8};
}
