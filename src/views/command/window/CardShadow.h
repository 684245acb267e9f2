#pragma once
// The shadow the command card casts into the clear area of its window: black, soft over 16
// points, 6 points down, as a window's shadow falls.
#include <QMargins>
#include <QPixmap>
#include <QSize>

namespace CardShadow {

// How far the shadow reaches beyond the card on each side.
QMargins margins();

// The shadow of a card of this size and corner radius, with the card's place inside it at
// margins().left() and margins().top(); the part under the card is filled too.
QPixmap draw(QSize card, qreal cornerRadius, qreal devicePixelRatio);

} // namespace CardShadow
