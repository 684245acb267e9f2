/*
 * One class serves two wizard pages: the Kind given at construction picks the symbol, title,
 * subtitle and caption, and the layout is the same for both. The page does not open a folder panel
 * or keep the path as data. A click leaves as chooseRequested(), and the answer comes back through
 * setPath(), which only changes what the label shows.
 */
#include "views/onboarding/FolderStep.h"

#include "views/controls/SecondaryButton.h"
#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/onboarding/OnboardingCard.h"
#include "views/onboarding/PageIconView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int cardSpacing = 8;

// The names are plain ASCII, which is why the caller may convert them with fromLatin1().
const char *symbolOf(FolderStep::Kind kind)
{
    return kind == FolderStep::Kind::vault ? "folder.fill.badge.plus" : "doc.on.doc.fill";
}
} // namespace

FolderStep::FolderStep(Kind kind, QWidget *parent)
    : StepPage(new PageIconView(QString::fromLatin1(symbolOf(kind)), iconSize),
        QString::fromUtf8(kind == Kind::vault ? Texts::vaultTitle : Texts::templatesTitle),
        QString::fromUtf8(kind == Kind::vault ? Texts::vaultSubtitle : Texts::templatesSubtitle), Emphasis::regular,
        parent)
    , m_kind(kind)
    , m_path(new TextView(QString::fromUtf8(Texts::noFolder), Theme::font(Theme::TextStyle::body),
          TextView::Tone::secondary, TextView::Lines::one))
    , m_choose(new SecondaryButton(QString::fromUtf8(Texts::choose), ButtonSize::small))
    , m_caption(new TextView(QString::fromUtf8(kind == Kind::vault ? Texts::vaultCaption : Texts::templatesCaption),
          Theme::font(Theme::TextStyle::caption), TextView::Tone::secondary, TextView::Lines::wrapped))
{
    auto *card = new OnboardingCard(cardRadius);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    cardRow->setSpacing(cardSpacing);
    // Made here and not in the initializer list because it needs the card, both as parent and as
    // the source of the palette for its colour. Until then m_folderIcon is null, which
    // changeEvent() checks for.
    m_folderIcon = new SymbolView(
        QStringLiteral("folder"), Theme::font(Theme::TextStyle::body).pixelSize(), Theme::secondary(card), card);
    cardRow->addWidget(m_folderIcon);
    // The path takes the free width, so that only a path too long for the card is cut.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Cutting the middle keeps both ends readable: the start of the path and the chosen folder's
    // own name.
    m_path->setElideMode(Qt::ElideMiddle);
    cardRow->addWidget(m_path, 1);
    cardRow->addWidget(m_choose);
    m_caption->setAlignment(Qt::AlignHCenter);

    auto *content = new QVBoxLayout;
    content->setSpacing(contentSpacing);
    content->addWidget(card);
    content->addWidget(m_caption);
    addContent(content);

    // A signal connected to a signal: the click is passed on, and whoever listens decides what to
    // do.
    connect(m_choose, &SecondaryButton::clicked, this, &FolderStep::chooseRequested);
}

// The base class handles the event first, so its own reaction to a palette or other change is
// kept.
void FolderStep::changeEvent(QEvent *event)
{
    StepPage::changeEvent(event);
    // The symbol's colour is fixed when set; the secondary colour follows the palette.
    if (event->type() == QEvent::PaletteChange && m_folderIcon)
        m_folderIcon->setColor(Theme::secondary(this));
}

// An empty path brings back the state set by the constructor, placeholder text in the secondary
// tone, while a real path is shown in the primary tone. The two calls test the same condition and
// must stay in step, or a path would look like a placeholder.
void FolderStep::setPath(const QString &path)
{
    m_path->setText(path.isEmpty() ? QString::fromUtf8(Texts::noFolder) : path);
    m_path->setTone(path.isEmpty() ? TextView::Tone::secondary : TextView::Tone::primary);
}
