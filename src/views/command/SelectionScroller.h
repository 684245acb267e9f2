#pragma once
// Brings the selected row of a pop-up list into view with a 0.1 s ease-out scroll: at the
// top edge after a move down, at the bottom edge after a move up, in the centre otherwise.
#include "models/ArrowDirection.h"

#include <QObject>
#include <QVariantAnimation>
#include <optional>

class QRect;
class QScrollArea;

class SelectionScroller : public QObject {
    Q_OBJECT
public:
    explicit SelectionScroller(QScrollArea *scrollArea);

    // row: the row's geometry in the scrolled content.
    void bringIntoView(const QRect &row, std::optional<ArrowDirection> direction);
    // At once, stopping a scroll under way: where a new list starts.
    void jumpToTop();

private:
    QScrollArea *m_scrollArea;
    QVariantAnimation m_animation;
};
