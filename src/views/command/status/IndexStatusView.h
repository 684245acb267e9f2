#pragma once
// The strip at the bottom of the command window while a full build of the index runs:
// a spinner, "Indexing vault...", the file count and a progress bar. Hidden otherwise.
#include "views/command/status/IndexProgressBar.h"

#include <QWidget>

class EdgeFadeTransition;
class TagIndexService;
class TextView;

class IndexStatusView : public QWidget {
    Q_OBJECT
public:
    static constexpr int progressBarWidth = IndexProgressBar::barWidth;
    // A regular wheel's room; the wheel itself is drawn at 0.8 of it.
    static constexpr int spinnerDiameter = 32;
    static constexpr qreal spinnerScale = 0.8;

    // Who brings the strip in and takes it out.
    enum class Placement {
        // The strip follows the index itself, moving in from and out to its top edge as it fades.
        onItsOwn,
        // The host places it only while the index is building and moves it in and out itself;
        // the strip stays drawn, so that only the host's transition plays.
        byHost,
    };

    explicit IndexStatusView(
        TagIndexService &tagIndex, Placement placement = Placement::onItsOwn, QWidget *parent = nullptr);

    QString titleText() const;
    QString countText() const;
    IndexProgressBar *progressBar() const { return m_progressBar; }
    // The width the progress fill is heading for.
    qreal targetFillWidth() const;

    static QString countText(int indexedFileCount, int totalFileCount);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    TagIndexService &m_tagIndex;
    TextView *m_title;
    TextView *m_count;
    IndexProgressBar *m_progressBar;
    EdgeFadeTransition *m_transition = nullptr;
};
