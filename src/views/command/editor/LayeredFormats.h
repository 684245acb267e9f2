#pragma once
// Character formats laid over a text one after another, as attributes are added to a text
// storage: each later format replaces the properties it sets on its range and keeps the rest.
#include "common/Utf16Range.h"

#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>

class LayeredFormats {
public:
    explicit LayeredFormats(qsizetype textLength);

    // Clipped to the text; empty ranges are ignored.
    void add(Utf16Range range, const QTextCharFormat &format);

    // Sorted, non-overlapping runs that cover every character touched by some format.
    QList<QTextLayout::FormatRange> flatten() const;

private:
    struct Layer {
        qsizetype start;
        qsizetype end;
        QTextCharFormat format;
    };

    qsizetype m_textLength;
    QList<Layer> m_layers;
};
