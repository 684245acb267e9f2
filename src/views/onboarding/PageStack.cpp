/*
 * Keeps the pages on top of each other and cross-fades when another is shown. showPage() ends a
 * fade still under way, raises the new page and starts the spring. The spring's progress reaches
 * fade(), which sets both opacities until finishFade() hides the old page and removes the effects.
 * A null m_leaving means that no fade is under way.
 */
#include "views/onboarding/PageStack.h"

#include "views/onboarding/SpringTimeline.h"

#include <QGraphicsOpacityEffect>
#include <QStackedLayout>

namespace {
void setOpacity(QWidget *page, qreal opacity)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(page->graphicsEffect());
    // The page owns its effect, and finishFade() deletes it by setting null, so each fade creates
    // a new one.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(effect);
    }
    effect->setOpacity(qBound(0.0, opacity, 1.0));
}
} // namespace

PageStack::PageStack(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QStackedLayout(this))
    , m_spring(new SpringTimeline(springResponse, springDamping, this))
{
    // Every page keeps its place, so that the old one can fade out over the new one.
    m_layout->setStackingMode(QStackedLayout::StackAll);
    connect(m_spring, &SpringTimeline::progressed, this, &PageStack::fade);
}

void PageStack::addPage(QWidget *page)
{
    m_pages.append(page);
    m_layout->addWidget(page);
    page->setVisible(m_pages.size() - 1 == m_current);
}

void PageStack::showPage(int index)
{
    if (index == m_current || index < 0 || index >= m_pages.size())
        return;
    // On a quick second turn the page still fading out is hidden now, before m_leaving is given to
    // another.
    finishFade();
    QWidget *previous = m_current >= 0 ? m_pages.at(m_current) : nullptr;
    m_current = index;
    QWidget *page = m_pages.at(index);
    page->show();
    page->raise();
    if (!previous)
        return;
    m_leaving = previous;
    setOpacity(page, 0.0);
    m_spring->start();
}

void PageStack::fade(qreal amount)
{
    if (!m_leaving)
        return;
    setOpacity(m_pages.at(m_current), amount);
    setOpacity(m_leaving, 1.0 - amount);
    // A spring can pass 1 and swing back, so the fade ends only once it has also stopped.
    if (amount >= 1.0 && !m_spring->isRunning())
        finishFade();
}

void PageStack::finishFade()
{
    if (m_leaving) {
        m_leaving->hide();
        m_leaving->setGraphicsEffect(nullptr);
        m_leaving = nullptr;
    }
    // Drawing through an effect costs a pixmap per frame; none is kept at rest.
    if (m_current >= 0)
        m_pages.at(m_current)->setGraphicsEffect(nullptr);
}
