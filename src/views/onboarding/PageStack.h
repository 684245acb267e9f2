#pragma once
// Holds the wizard's pages on top of each other and shows one: a change cross-fades the old
// page out and the new one in with a spring (response 0.5 s, damping 0.85). The stack is as
// tall as its tallest page; a shorter page sits in its middle.
#include <QList>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QStackedLayout;
class SpringTimeline;

class PageStack : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal springResponse = 0.5;
    static constexpr qreal springDamping = 0.85;

    explicit PageStack(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    // 0 for the first page added.
    void showPage(int index);
    int currentIndex() const { return m_current; }
    // True while an old page is still fading out.
    bool isFading() const { return m_leaving != nullptr; }

private:
    void fade(qreal amount);
    void finishFade();

    QStackedLayout *m_layout;
    QList<QWidget *> m_pages;
    int m_current = -1;
    QPointer<QWidget> m_leaving;
    SpringTimeline *m_spring;
};
